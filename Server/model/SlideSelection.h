#pragma once
#include "Server/model/Handle.h"
#include "Server/model/MovementBar.h"
#include "Server/model/SelectionItem.h"
#include "Server/model/SlideHandles.h"

#include <array>
#include <memory>
#include <vector>

namespace DmData {

// The selection of a top-level item (all but connectors): the depth
// movement handle, the movement bar, three rotation handles, ten resize
// handles (the two depth ones drawn only when the item has depth) and the
// shape's adjustment handles.
class SlideSelection : public SelectionItem {
public:
    SlideSelection(Scene* scene, DisplayItem* item);
    ~SlideSelection() override;

    DisplayItem* GetItem() const override;
    int GetItemId() const override { return itemId_; }
    void CollectComponents(ComponentSet& components) override;
    // Takes the handle; it is drawn after the others, in the order added.
    virtual void AddDetailHandle(std::unique_ptr<Handle> handle);

    bool HasDepth() const { return hasDepth_; }
    SlideMovementHandle& GetMoveHandle() { return moveHandle_; }
    MovementBar& GetBar() { return bar_; }
    SlideRotationHandle& GetRotationHandle(int kind) { return *rotationHandles_[kind]; }
    // In the order of kinds 5, 1, 7, 3, 6, 4, 0, 2, 8, 9.
    ResizeHandle& GetResizeHandle(int index) { return *resizeHandles_[index]; }
    ResizeHandle* FindResizeHandle(int kind);
    const std::vector<std::unique_ptr<Handle>>& GetDetailHandles() const { return detailHandles_; }

private:
    Scene* scene_;
    int itemId_;
    SlideMovementHandle moveHandle_;
    MovementBar bar_;
    std::array<std::unique_ptr<SlideRotationHandle>, 3> rotationHandles_;
    std::array<std::unique_ptr<ResizeHandle>, 10> resizeHandles_;
    bool hasDepth_ = false;
    std::vector<std::unique_ptr<Handle>> detailHandles_;
};

} // namespace DmData
