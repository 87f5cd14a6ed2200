#pragma once
#include "Server/model/ItemSet.h"

namespace DmData {
class SelectionHolder;
}

namespace DmView {

// Replaces the selection by the items that are still in the scene; removed
// items cannot be selected.
void SelectItems(DmData::SelectionHolder& selection, const DmData::ItemSet& items);

// Adds the item to the selection unless it is selected already.
void AddToSelection(DmData::SelectionHolder& selection, DmData::DisplayItem* item);

} // namespace DmView
