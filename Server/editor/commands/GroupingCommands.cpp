/*
 * Forms, dissolves and re-forms groups as undoable steps on the items picked when a command is
 * built. GroupCmd needs CaptureBefore ahead of Execute, since its Undo writes back the numbers
 * captured there. The group is created on the first run and kept through undo, so a redo restores
 * it and adds the members again. Ungrouping and regrouping leave the bookkeeping to the Group
 * objects, and the selection follows each step.
 */
#include "Server/editor/commands/GroupingCommands.h"

#include "Server/editor/commands/SelectionSteps.h"
#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

GroupCmd::GroupCmd(DmData::SelectionHolder& selection, bool list) : RootCommand(selection), list_(list) {}

// Null for a plain group, and also for a list until Execute has set group_.
DmData::List* GroupCmd::GetList() const {
    return list_ ? dynamic_cast<DmData::List*>(group_) : nullptr;
}

// Replaces the snapshots of ItemCommand: before_ stays empty, and Undo works from the last group
// and seq saved here.
void GroupCmd::CaptureBefore() {
    for (DmData::DisplayItem* item : items_) {
        memento_.previousGroups[item] = item->GetLastGroup();
        seqs_[item] = item->GetSeq();
    }
}

void GroupCmd::Execute() {
    DmData::Scene* scene = GetScene();
    if (group_) {
        group_->RestoreToScene(true);
    } else {
        std::unique_ptr<DmData::Group> made;
        // The first item of the set supplies the id passed to the constructor; with an empty set
        // the group is made without one.
        if (items_.empty())
            made = list_ ? std::make_unique<DmData::List>(scene) : std::make_unique<DmData::Group>(scene);
        else if (list_)
            made = std::make_unique<DmData::List>(scene, (*items_.begin())->GetId());
        else
            made = std::make_unique<DmData::Group>(scene, (*items_.begin())->GetId());
        group_ = made.release();
        scene->AddItem(group_);
        scene->AddTopLevel(group_);
    }
    // The group must exist by now, because ApplyToItem adds each item to group_.
    for (DmData::DisplayItem* item : items_)
        ApplyToItem(item);
    group_->FinishGrouping(&memento_);
    GetSelection()->Select(group_, true);
}

void GroupCmd::ApplyToItem(DmData::DisplayItem* item) {
    // Items below another parent stay where they are. A top-level item leaves that list before it
    // becomes a child, so it isn't held in both places.
    if (!item->IsTopLevel())
        return;
    GetScene()->EraseTopLevel(item);
    group_->AddChild(item);
}

void GroupCmd::Undo() {
    GetSelection()->Clear();
    if (!group_)
        return;
    // Members are restored first, then their seq numbers, so the captured numbers have the last
    // word; the group leaves the scene at the end.
    group_->RestoreMembers(memento_);
    for (const auto& [item, seq] : seqs_)
        item->SetSeq(seq);
    group_->RemoveFromScene(true);
    SelectItems(*GetSelection(), items_);
}

UngroupCmd::UngroupCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

void UngroupCmd::Execute() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        if (auto* group = dynamic_cast<DmData::Group*>(item))
            group->Ungroup(&released_);
    SelectItems(*GetSelection(), released_);
}

void UngroupCmd::Undo() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        if (auto* group = dynamic_cast<DmData::Group*>(item))
            group->Regroup();
    SelectItems(*GetSelection(), items_);
}

RegroupCmd::RegroupCmd(DmData::Scene* scene, DmData::SelectionHolder& selection)
    : ItemCommand(scene, &selection, {}) {
    // The base gets an empty set, as choosing items needs the scene that the base constructor
    // sets.
    ChooseItems(selection);
}

RegroupCmd::RegroupCmd(DmData::SelectionHolder& selection) {
    ChooseItems(selection);
}

DmData::Group* RegroupCmd::LastGroupOf(DmData::DisplayItem* item) const {
    // -1 means the item has no last group. An id that finds nothing, or something other than a
    // group, also gives null.
    if (!GetScene() || item->GetLastGroup() == -1)
        return nullptr;
    return dynamic_cast<DmData::Group*>(GetScene()->FindItem(item->GetLastGroup()));
}

void RegroupCmd::ChooseItems(DmData::SelectionHolder& selection) {
    DmData::ItemSet roots;
    selection.GetItems(roots, false, true);
    for (DmData::DisplayItem* item : roots) {
        if (item->IsInGroup())
            continue;
        DmData::Group* group = LastGroupOf(item);
        // One item stands for each group: if items 4 and 5 both last belonged to group 9, only the
        // one met first enters items_.
        if (group && !chosen_.contains(group)) {
            chosen_[group] = item;
            items_.insert(item);
        }
    }
}

void RegroupCmd::Execute() {
    ClearMementos();
    regroups_.clear();
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_) {
        DmData::Group* group = LastGroupOf(item);
        if (!group)
            continue;
        auto memento = std::make_unique<DmData::RegroupMemento>();
        group->RegroupWithMemento(*memento, item);
        regroups_[item] = std::move(memento);
        AddToSelection(*GetSelection(), group);
    }
}

void RegroupCmd::Undo() {
    GetSelection()->Clear();
    // The group is looked up again through the item's last group id, and an item whose lookup
    // fails is skipped.
    for (auto& [item, memento] : regroups_)
        if (DmData::Group* group = LastGroupOf(item))
            group->RestoreRegroupMemento(*memento);
    SelectItems(*GetSelection(), items_);
}

} // namespace DmView
