/*
 * Hiding walks a range from 1 and stores one flag per position; showing walks those flags back
 * over the same range. The range must therefore keep its shapes and their order between the two
 * calls. The selection functions work on the active window and swallow automation errors, while
 * hiding and showing let them through. The master variants only fetch the master's range and pass
 * it on.
 */
#include "Server/powerpoint/PPHelperSelection.h"

#include "Platform/automation/DispatchException.h"
#include "Server/powerpoint/PPHelperApplication.h"

namespace PPHelper {

namespace {
constexpr long SelectionShapes = 2;
constexpr long SelectionText = 3;
constexpr long PlaceholderType = 14;
constexpr long True = -1;
} // namespace

PptShapeRange GetSelectedShapeRange() {
    try {
        const PptSelection selection = GetApplication().GetActiveWindow().GetSelection();
        const long type = selection.GetType();
        if (type == SelectionShapes || type == SelectionText)
            return selection.GetShapeRange();
    } catch (const Automation::Exception&) {
    }
    return {};
}

void ClearSelection() {
    try {
        GetApplication().GetActiveWindow().GetSelection().Unselect();
    } catch (const Automation::Exception&) {
    }
}

void SelectShape(const PptShape& shape, bool replace) {
    try {
        shape.Select(replace ? True : 0);
    } catch (const Automation::Exception&) {
    }
}

VisibilityRecord HideShapes(const PptShapeRange& range, bool skipPlaceholders) {
    VisibilityRecord record;
    const long count = range.GetCount();
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = range.GetItem(i);
        // Only a shape whose visibility reads -1 is hidden. One that was already invisible gets
        // false, so ShowShapes leaves it invisible.
        const bool hide = !shape.IsEmpty() && !(skipPlaceholders && shape.GetType() == PlaceholderType) &&
                          shape.GetVisible() == True;
        if (hide)
            shape.SetVisible(0);
        // Skipped shapes get an entry too, otherwise later flags would slip to the wrong shapes.
        record.push_back(hide);
    }
    return record;
}

void ShowShapes(const PptShapeRange& range, const VisibilityRecord& record, bool select) {
    if (range.IsEmpty())
        return;
    bool first = true;
    for (size_t i = 0; i < record.size(); ++i) {
        if (!record[i])
            continue;
        // Flags count from 0 and range items from 1: flag 0 belongs to item 1.
        const PptShape shape = range.GetItem(static_cast<long>(i + 1));
        if (shape.IsEmpty())
            continue;
        shape.SetVisible(True);
        if (select) {
            // The first shape shown replaces the old selection; the later ones are added to it.
            SelectShape(shape, first);
            first = false;
        }
    }
}

VisibilityRecord HideMasterShapes(const PptMaster& master) {
    return HideShapes(master.GetShapes().GetRange(), true);
}

void ShowMasterShapes(const PptMaster& master, const VisibilityRecord& record) {
    ShowShapes(master.GetShapes().GetRange(), record, false);
}

} // namespace PPHelper
