#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/ItemSet.h"

#include <vector>

namespace DmData {

// The selection of a scene: the selected items in the order they were
// selected. Refers to the items and never owns them.
class SelectionHolder : public DisplayItem {
public:
    SelectionHolder() = default;
    ~SelectionHolder() override;

    // Deselects everything and leaves the sub-item mode.
    virtual void Clear();
    virtual bool IsEmpty() const;
    virtual int GetCount() const;
    virtual bool IsSelected(const DisplayItem* item) const;
    // Makes the item the selection; returns it.
    virtual DisplayItem* Select(DisplayItem* item, bool showMenu);
    // Takes the item out of the selection; nothing when it is not selected.
    virtual void Deselect(DisplayItem* item);
    // Selects the item when it is not selected, else deselects it.
    virtual void ToggleItem(DisplayItem* item);
    // Inserts the selected items: outside the sub-item mode every one; in it
    // the grouped ones only with includeGrouped and the top-level ones only
    // with includeTopLevel.
    virtual void GetItems(ItemSet& out, bool includeGrouped, bool includeTopLevel) const;

    // Moves every selected item.
    void MoveBy(const Vertex& delta) override;
    // Forwarded to every selected item.
    void BeginDragDisplay() override;
    void EndDragDisplay() override;

    // Records the movement of the selected items, which a drag has already
    // moved, as one undoable step. The command itself comes with the
    // selection's commands; until then nothing is recorded.
    virtual void Translate(const Vertex& vector);
    // Copies the selected items, moves the copies by the offset and
    // records the copy under the undo text. Comes with the selection's
    // commands; until then nothing is copied.
    virtual void Duplicate(const Vertex& offset, bool flag, int undoTextId);

protected:
    std::vector<DisplayItem*> items_;
    bool subItemMode_ = false;
};

} // namespace DmData
