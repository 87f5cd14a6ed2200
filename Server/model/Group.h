#pragma once
#include "Server/model/DisplayItem.h"

#include <set>
#include <vector>

namespace DmData {

class Scene;

// An item that binds other items into one. The scene owns the members; a
// group refers to them. While grouped its children name it as parent and
// last group; after ungrouping it remembers its former members so that a
// regroup can restore it.
//
// This holds the membership and removal the scene relies on; geometry,
// XML, formatting and the regroup records come with the rest of the group.
class Group : public DisplayItem {
public:
    // A new id from the scene, no primary item.
    explicit Group(Scene* scene);
    Group(Scene* scene, int primaryItemId);
    ~Group() override;

    int GetId() const override { return id_; }
    void SetSeq(int seq) override { seq_ = seq; }
    int GetSeq() const override { return seq_; }
    int GetParentGroup() const override { return parentGroup_; }
    int GetLastGroup() const override { return lastGroup_; }
    void SetParentGroup(int groupId) override { parentGroup_ = groupId; }
    void SetLastGroup(int groupId) override { lastGroup_ = groupId; }
    bool IsGroup() const override { return true; }
    bool IsRemoved() const override;
    bool IsSelectable() const override { return isCurrentlyGrouped_; }
    bool IsTopLevel() const override { return !IsInGroup(); }
    bool HasPosition() const override { return true; }
    bool CanHaveText() const override { return false; }
    // Grouped: the children's items first, then the group itself.
    void AddToSet(ItemSet& set) override;
    std::string GetPlainTextLine() override;

    // The scene removes the group (taking it out of its parent with
    // detach), then every child without detaching it.
    void RemoveFromScene(bool detach) override;
    // Every child without attaching, then the group.
    void RestoreToScene(bool attach) override;
    std::unique_ptr<Memento> Delete() override;
    void Undelete(Memento* memento) override;

    int GetChildCount() const { return static_cast<int>(children_.size()); }
    bool IsCurrentlyGrouped() const { return isCurrentlyGrouped_; }
    int GetPrimaryItemId() const { return primaryItem_; }
    const std::vector<DisplayItem*>& GetChildren() const { return children_; }

    // Keeps the children in ascending seq order; the item takes the group
    // as parent and last group.
    virtual void AddChild(DisplayItem* item);
    virtual void AddMember(DisplayItem* item);
    // The first child with the item's id; nothing when absent.
    virtual void RemoveChild(DisplayItem* item);
    // Numbers the children by their order and marks the group grouped.
    virtual void FinishGrouping();
    // The children go back to the scene's top level (into the set when
    // given) and are kept as members for a later regroup.
    virtual void Ungroup(ItemSet* set);
    // Grouped: some child. Ungrouped: some member that is not removed and
    // still names the group as its last group.
    virtual bool HasChildren() const;
    // Tab order among the leaves: the smallest id greater than the item's
    // (the smallest of all without an item); null when none.
    virtual DisplayItem* GetNextMemberById(DisplayItem* item);
    // The largest id smaller than the item's (the largest without one).
    virtual DisplayItem* GetPreviousMemberById(DisplayItem* item);
    virtual DisplayItem* GetFirstChild() const;
    virtual DisplayItem* GetLastChild() const;
    // seq 0, no parent or last group, ungrouped, no children or members.
    virtual void Reset();

protected:
    Scene* scene_;
    int id_;
    int seq_ = 0;
    int parentGroup_ = -1;
    int lastGroup_ = -1;
    int primaryItem_;
    bool isCurrentlyGrouped_ = false;
    std::vector<DisplayItem*> children_;
    std::set<DisplayItem*> members_;
};

} // namespace DmData
