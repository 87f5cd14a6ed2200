#pragma once
#include "Server/model/Handle.h"
#include "Server/model/MovementBar.h"
#include "Server/model/SelectionItem.h"

#include <array>
#include <memory>

namespace DmData {

// The selection of an item inside a group: its movement bar and eight
// marks on its front face that cannot be dragged.
class GroupedItemSelection : public SelectionItem {
public:
    GroupedItemSelection(Scene* scene, DisplayItem* item);
    ~GroupedItemSelection() override;

    DisplayItem* GetItem() const override;
    int GetItemId() const override { return itemId_; }
    void CollectComponents(ComponentSet& components) override;

    MovementBar& GetBar() { return bar_; }
    ImmovableHandle& GetMark(int index) { return *marks_[index]; }

private:
    Scene* scene_;
    int itemId_;
    MovementBar bar_;
    std::array<std::unique_ptr<ImmovableHandle>, 8> marks_;
};

} // namespace DmData
