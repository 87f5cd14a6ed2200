#pragma once
#include "Server/model/DisplayItem.h"

namespace DmData {

// One selected item inside the selection: made by the item itself, it owns
// the handles by which the user changes that item and tells the renderer
// which drawings mark it as selected.
class SelectionItem {
public:
    SelectionItem() = default;
    SelectionItem(const SelectionItem&) = delete;
    SelectionItem& operator=(const SelectionItem&) = delete;
    virtual ~SelectionItem();

    // The selected item; null once it has left the scene.
    virtual DisplayItem* GetItem() const = 0;
    virtual int GetItemId() const = 0;
    // The components of the selection marks and of every handle.
    virtual void CollectComponents(ComponentSet& components);
};

} // namespace DmData
