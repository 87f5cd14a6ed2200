/*
 * Builds a selection one item at a time by toggling, which would drop an item already selected, so
 * each addition tests for that first.
 */
#include "Server/editor/commands/SelectionSteps.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

void SelectItems(DmData::SelectionHolder& selection, const DmData::ItemSet& items) {
    // Clearing comes before reading items, so pass a separate set.
    selection.Clear();
    for (DmData::DisplayItem* item : items)
        if (item && !item->IsRemoved())
            AddToSelection(selection, item);
}

void AddToSelection(DmData::SelectionHolder& selection, DmData::DisplayItem* item) {
    if (item && !selection.IsSelected(item))
        selection.ToggleItem(item);
}

} // namespace DmView
