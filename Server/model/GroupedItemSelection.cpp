/*
 * Builds the selection of one item from a movement bar and eight fixed marks, and hands their
 * components to the caller's set.
 */
#include "Server/model/GroupedItemSelection.h"

#include "Server/model/Scene.h"

namespace DmData {

GroupedItemSelection::GroupedItemSelection(Scene* scene, DisplayItem* item)
    : scene_(scene), itemId_(item ? item->GetId() : -1), bar_(scene, item) {
    // Mark index and kind differ: GetMark(0) has kind 5, the middle of the bottom edge.
    static constexpr int kinds[8] = {5, 1, 7, 3, 6, 4, 0, 2};
    for (int i = 0; i < 8; ++i)
        marks_[i] = std::make_unique<ImmovableHandle>(scene, item, kinds[i]);
}

GroupedItemSelection::~GroupedItemSelection() = default;

DisplayItem* GroupedItemSelection::GetItem() const {
    return scene_ ? scene_->FindItem(itemId_) : nullptr;
}

void GroupedItemSelection::CollectComponents(ComponentSet& components) {
    bar_.CollectComponents(components);
    for (auto& mark : marks_)
        mark->CollectComponents(components);
}

} // namespace DmData
