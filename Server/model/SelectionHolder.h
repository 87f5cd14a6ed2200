#pragma once
#include "Server/model/ItemSet.h"

#include <vector>

namespace DmData {

class DisplayItem;

// The selection of a scene: the selected items in the order they were
// selected. Refers to the items and never owns them.
class SelectionHolder {
public:
    SelectionHolder() = default;
    virtual ~SelectionHolder();
    SelectionHolder(const SelectionHolder&) = delete;
    SelectionHolder& operator=(const SelectionHolder&) = delete;

    // Deselects everything and leaves the sub-item mode.
    virtual void Clear();
    virtual bool IsEmpty() const;
    virtual int GetCount() const;
    virtual bool IsSelected(const DisplayItem* item) const;
    // Makes the item the selection; returns it.
    virtual DisplayItem* Select(DisplayItem* item, bool showMenu);
    // Inserts the selected items: outside the sub-item mode every one; in it
    // the grouped ones only with includeGrouped and the top-level ones only
    // with includeTopLevel.
    virtual void GetItems(ItemSet& out, bool includeGrouped, bool includeTopLevel) const;

protected:
    std::vector<DisplayItem*> items_;
    bool subItemMode_ = false;
};

} // namespace DmData
