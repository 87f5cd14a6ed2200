/*
 * Builds the handles of a selected item and hands them to the renderer's component set. The
 * constructor creates the fixed handles, AddDetailHandle appends further ones, and
 * CollectComponents visits them in drawing order. The item is kept by id and looked up through the
 * scene.
 */
#include "Server/model/SlideSelection.h"

#include "Server/model/Scene.h"

namespace DmData {

SlideSelection::SlideSelection(Scene* scene, DisplayItem* item)
    : scene_(scene), itemId_(item ? item->GetId() : -1), moveHandle_(scene, item), bar_(scene, item) {
    for (int kind = 0; kind < 3; ++kind)
        rotationHandles_[kind] = std::make_unique<SlideRotationHandle>(scene, item, kind);
    // GetResizeHandle counts positions in this list, not kinds: index 0 is kind 5.
    static constexpr int kinds[10] = {5, 1, 7, 3, 6, 4, 0, 2, 8, 9};
    for (int i = 0; i < 10; ++i)
        resizeHandles_[i] = std::make_unique<ResizeHandle>(scene, item, kinds[i]);
    // Read once here; a later change of the item's depth doesn't update it.
    hasDepth_ = item && item->GetDepthAxis().Length() != 0.0;
}

SlideSelection::~SlideSelection() = default;

DisplayItem* SlideSelection::GetItem() const {
    return scene_ ? scene_->FindItem(itemId_) : nullptr;
}

ResizeHandle* SlideSelection::FindResizeHandle(int kind) {
    for (auto& handle : resizeHandles_)
        if (handle->GetKind() == kind)
            return handle.get();
    return nullptr;
}

void SlideSelection::AddDetailHandle(std::unique_ptr<Handle> handle) {
    if (handle)
        detailHandles_.push_back(std::move(handle));
}

void SlideSelection::CollectComponents(ComponentSet& components) {
    moveHandle_.CollectComponents(components);
    bar_.CollectComponents(components);
    for (auto& handle : rotationHandles_)
        handle->CollectComponents(components);
    for (auto& handle : resizeHandles_)
        if (handle->GetKind() < 8 || hasDepth_)
            handle->CollectComponents(components);
    for (auto& handle : detailHandles_)
        handle->CollectComponents(components);
}

} // namespace DmData
