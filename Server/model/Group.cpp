#include "Server/model/Group.h"

#include "Server/model/Memento.h"
#include "Server/model/Scene.h"

#include <algorithm>

namespace DmData {

Group::Group(Scene* scene) : Group(scene, -1) {}

Group::Group(Scene* scene, int primaryItemId)
    : scene_(scene), id_(scene ? scene->NewItemId() : -1), primaryItem_(primaryItemId) {
    Reset();
}

Group::~Group() = default;

bool Group::IsRemoved() const {
    return scene_ && scene_->IsRemovedItem(id_);
}

void Group::AddToSet(ItemSet& set) {
    if (isCurrentlyGrouped_)
        for (DisplayItem* child : children_)
            child->AddToSet(set);
    set.insert(this);
}

std::string Group::GetPlainTextLine() {
    std::string text;
    for (DisplayItem* child : children_)
        text += child->GetPlainTextLine();
    return text;
}

void Group::RemoveFromScene(bool detach) {
    if (!scene_)
        return;
    scene_->RemoveItem(id_, detach);
    // The children may change while they leave; walk a copy.
    const std::vector<DisplayItem*> children = children_;
    for (DisplayItem* child : children)
        child->RemoveFromScene(false);
}

void Group::RestoreToScene(bool attach) {
    if (!scene_)
        return;
    const std::vector<DisplayItem*> children = children_;
    for (DisplayItem* child : children)
        child->RestoreToScene(false);
    scene_->RestoreItem(id_, attach);
}

std::unique_ptr<Memento> Group::Delete() {
    RemoveFromScene(true);
    return nullptr;
}

void Group::Undelete(Memento*) {
    RestoreToScene(true);
}

void Group::AddChild(DisplayItem* item) {
    if (!item)
        return;
    const int seq = item->GetSeq();
    auto at = std::lower_bound(children_.begin(), children_.end(), seq,
                               [](DisplayItem* child, int s) { return child->GetSeq() < s; });
    children_.insert(at, item);
    item->SetParentGroup(id_);
    item->SetLastGroup(id_);
}

void Group::AddMember(DisplayItem* item) {
    if (item)
        members_.insert(item);
}

void Group::RemoveChild(DisplayItem* item) {
    if (!item)
        return;
    const int id = item->GetId();
    auto it = std::find_if(children_.begin(), children_.end(),
                           [id](DisplayItem* child) { return child->GetId() == id; });
    if (it != children_.end())
        children_.erase(it);
}

void Group::FinishGrouping() {
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetSeq(static_cast<int>(i));
    isCurrentlyGrouped_ = true;
}

void Group::Ungroup(ItemSet* set) {
    const std::vector<DisplayItem*> children = std::move(children_);
    children_.clear();
    for (DisplayItem* child : children) {
        if (scene_)
            scene_->AddTopLevel(child);
        members_.insert(child);
        if (set)
            set->insert(child);
    }
    isCurrentlyGrouped_ = false;
}

bool Group::HasChildren() const {
    if (isCurrentlyGrouped_)
        return !children_.empty();
    return std::any_of(members_.begin(), members_.end(), [this](DisplayItem* member) {
        return !member->IsRemoved() && member->GetLastGroup() == id_;
    });
}

namespace {

// The group's leaves: its members at every depth that are not groups.
std::vector<DisplayItem*> CollectLeaves(Group& group) {
    ItemSet set;
    group.AddToSet(set);
    std::vector<DisplayItem*> leaves;
    for (DisplayItem* item : set)
        if (!item->IsGroup())
            leaves.push_back(item);
    return leaves;
}

} // namespace

DisplayItem* Group::GetNextMemberById(DisplayItem* item) {
    const int reference = item ? item->GetId() : -1;
    DisplayItem* best = nullptr;
    for (DisplayItem* leaf : CollectLeaves(*this)) {
        const int id = leaf->GetId();
        if ((item == nullptr || id > reference) && (!best || id < best->GetId()))
            best = leaf;
    }
    return best;
}

DisplayItem* Group::GetPreviousMemberById(DisplayItem* item) {
    const int reference = item ? item->GetId() : -1;
    DisplayItem* best = nullptr;
    for (DisplayItem* leaf : CollectLeaves(*this)) {
        const int id = leaf->GetId();
        if ((item == nullptr || id < reference) && (!best || id > best->GetId()))
            best = leaf;
    }
    return best;
}

DisplayItem* Group::GetFirstChild() const {
    return children_.empty() ? nullptr : children_.front();
}

DisplayItem* Group::GetLastChild() const {
    return children_.empty() ? nullptr : children_.back();
}

void Group::Reset() {
    seq_ = 0;
    parentGroup_ = -1;
    lastGroup_ = -1;
    isCurrentlyGrouped_ = false;
    children_.clear();
    members_.clear();
}

} // namespace DmData
