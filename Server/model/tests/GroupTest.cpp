/*
 * Builds small scenes of boxes and checks how a Group finds its bounds, moves and scales its
 * members, clones itself, goes through XML and undoes grouping. BoxItem does plain arithmetic on
 * its center and axes, so expected positions can be worked out by hand. MakeGroup takes children
 * from the top level, adds them to a new group and puts that group at the top level in their
 * place. Ids are given by the scene from 0 in order of creation, and several expected texts and id
 * lists rely on that.
 */
#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/tests/support/TestItems.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DmData;
using DmTest::TestItem;

namespace {

// A box with real corners that scales along its own axes and reports flips
// and kinds.
class BoxItem : public TestItem {
public:
    using TestItem::TestItem;

    // The axes are half extents: a box at x = 4 with halfWidth 1 reaches from 3 to 5. The up axis
    // stays as TestItem sets it. The item goes to the scene and starts at the top level, from
    // where MakeGroup can take it.
    static BoxItem* Add(Scene& scene, Vertex c, float halfWidth = 1.0f) {
        auto* item = new BoxItem(&scene, scene.NewItemId());
        item->center = c;
        item->right = Vertex(halfWidth, 0, 0);
        item->depth = Vertex(0, 0, 1);
        item->normal = Vertex(0, 0, 1);
        scene.AddItem(item);
        scene.AddTopLevel(item);
        return item;
    }

    // Eight corners, the center plus or minus each axis. An item without a position adds none and
    // so has no part in a group's bounds.
    void AddCornerVertices(std::vector<Vertex>& corners) override {
        if (!hasPosition)
            return;
        for (int sr : {-1, 1})
            for (int su : {-1, 1})
                for (int sd : {-1, 1})
                    corners.push_back(center + right * sr + up * su + depth * sd);
    }
    // A nonzero mode just switches its axis on, and the center stays where it is. Shifts of the
    // center expected in the tests must therefore come from the group.
    void Scale(int mx, double fx, int my, double fy, int mz, double fz) override {
        if (mx)
            right = right * fx;
        if (my)
            up = up * fy;
        if (mz)
            depth = depth * fz;
    }
    void MoveWithGroup(const Vertex& d) override { center = center + d; }
    // Records the call without mirroring the axes, so tests can see how often and in which
    // direction a member was flipped.
    void Flip(bool horizontal) override { flips.push_back(horizontal); }
    int GetShapeType() const override { return kind; }
    // A negative value marks an item that cannot have transparency.
    bool CanHaveTransparency() const override { return transparency >= 0; }
    double GetTransparency() override { return transparency; }
    bool CanClone() const override { return clonable; }
    DisplayItem* Clone(Scene* target, ItemOwner* owner) override {
        return clonable ? TestItem::Clone(target, owner) : nullptr;
    }

    // One entry for each call, true for horizontal.
    std::vector<bool> flips;
    int kind = 0;
    double transparency = -1;
    bool clonable = true;
};

// Children are numbered from 0 in the order given. Each leaves the top level before it joins the
// group, so it is not listed in both places, and the group itself goes to the top level once it is
// finished. A primary of -1 names no item.
Group* MakeGroup(Scene& scene, std::initializer_list<DisplayItem*> children, int primary = -1) {
    auto* group = new Group(&scene, primary);
    scene.AddItem(group);
    int seq = 0;
    for (DisplayItem* child : children) {
        scene.EraseTopLevel(child);
        child->SetSeq(seq++);
        group->AddChild(child);
    }
    group->FinishGrouping();
    scene.AddTopLevel(group);
    return group;
}

// Scaling and axis arithmetic can leave rounding errors, so coordinates are compared within 1e-5.
void ExpectNear(const Vertex& expected, const Vertex& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5);
    EXPECT_NEAR(expected.y, actual.y, 1e-5);
    EXPECT_NEAR(expected.z, actual.z, 1e-5);
}

std::vector<int> TopLevelIds(const Scene& scene) {
    std::vector<int> ids;
    for (const auto& [id, item] : scene.GetTopLevelItems())
        ids.push_back(id);
    return ids;
}

// Collects all items the scene owns into an owner.
class ListOwner : public ItemOwner {
public:
    // Deletes what was handed over through AddItem, so clones need no cleanup in a test and must
    // not be used once their owner is gone.
    ~ListOwner() override {
        for (DisplayItem* item : items)
            delete item;
    }
    void AddItem(DisplayItem* item) override { items.push_back(item); }
    std::vector<DisplayItem*> items;
};

} // namespace

TEST(GroupGeometry, BoundsLieInThePrimaryItemsFrame) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex(0, 0, 0));
    BoxItem* b = BoxItem::Add(scene, Vertex(4, 0, 0));
    b->right = Vertex(0, 1, 0); // turned: its corners still span x 3..5
    b->up = Vertex(-1, 0, 0);
    // In a's frame the first box spans x -1..1 and the second 3..5. Together that is -1..5, so the
    // center is 2 and the half width 3.
    Group* group = MakeGroup(scene, {a, b}, a->GetId());
    ExpectNear(Vertex(2, 0, 0), group->GetCenter());
    ExpectNear(Vertex(3, 0, 0), group->GetRightAxis());
    ExpectNear(Vertex(0, 1, 0), group->GetUpAxis());
    // The depth axis points along -z although both members have theirs along +z, so it is not
    // simply copied from the primary item.
    ExpectNear(Vertex(0, 0, -1), group->GetDepthAxis());

    // A stale primary id: the first child with a position is the frame.
    Group* other = MakeGroup(scene, {}, 99);
    EXPECT_EQ(nullptr, other->GetPrimaryItem());
    Scene second(false);
    BoxItem* c = BoxItem::Add(second, Vertex(1, 1, 1));
    c->right = Vertex(0, 2, 0);
    c->up = Vertex(-1, 0, 0);
    Group* g = MakeGroup(second, {c}, 42);
    // With a single member the bounds are the box itself: its right axis runs along y with half
    // length 2, and the group takes both direction and length from it.
    ExpectNear(Vertex(0, 2, 0), g->GetRightAxis());
    ExpectNear(Vertex(1, 1, 1), g->GetCenter());
}

TEST(GroupGeometry, ScaleKeepsTheAnchoredFaceAndSkipsMembersWithoutPosition) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex(0, 0, 0));
    BoxItem* b = BoxItem::Add(scene, Vertex(4, 0, 0));
    Group* group = MakeGroup(scene, {a, b}, a->GetId());
    // Mode 1 holds the right face at x = 5 while the width doubles, so the bounds go from -1..5 to
    // -7..5. Distances from that face double: a moves from 0 to 5 - 10 = -5, b from 4 to 5 - 2 =
    // 3. The other axes have mode 0 and stay as they are.
    group->Scale(1, 2.0, 0, 1.0, 0, 1.0);
    ExpectNear(Vertex(-5, 0, 0), a->center);
    ExpectNear(Vertex(2, 0, 0), a->right);
    ExpectNear(Vertex(3, 0, 0), b->center);
    ExpectNear(Vertex(5, 0, 0), group->GetCenter() + group->GetRightAxis()); // right face stays at 5
    ExpectNear(Vertex(-1, 0, 0), group->GetCenter());

    // Members without a position (connectors): nothing is scaled.
    Scene lines(false);
    BoxItem* l1 = BoxItem::Add(lines, Vertex(1, 0, 0));
    BoxItem* l2 = BoxItem::Add(lines, Vertex(3, 0, 0));
    l1->hasPosition = l2->hasPosition = false;
    Group* connectors = MakeGroup(lines, {l1, l2});
    // Every axis is asked to double, so an unchanged result shows that the group found nothing to
    // scale.
    connectors->Scale(3, 2.0, 3, 2.0, 3, 2.0);
    ExpectNear(Vertex(1, 0, 0), l1->right);
    ExpectNear(Vertex(1, 0, 0), l1->center);
    ExpectNear(Vertex(0, 0, 0), connectors->GetCenter()); // no renderer: the origin frame
}

TEST(GroupGeometry, FlipSwapsMembersSideBySideAndFlipsEach) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex(0, 0, 0));
    BoxItem* b = BoxItem::Add(scene, Vertex(4, 0, 0));
    Group* group = MakeGroup(scene, {a, b}, a->GetId());
    // Centers are mirrored about the middle of the bounds, x = 2, so 0 and 4 change places. Each
    // member is then told once to flip itself in the same direction.
    group->Flip(true);
    ExpectNear(Vertex(4, 0, 0), a->center);
    ExpectNear(Vertex(0, 0, 0), b->center);
    EXPECT_EQ(std::vector<bool>{true}, a->flips);
    EXPECT_EQ(std::vector<bool>{true}, b->flips);
}

TEST(GroupGeometry, PositionMementoRestoresMembersAndBounds) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex(0, 0, 0));
    BoxItem* b = BoxItem::Add(scene, Vertex(4, 0, 0));
    Group* group = MakeGroup(scene, {a, b}, a->GetId());
    // Taken before the move. The caller keeps the memento and only lends it for the restore, which
    // has to bring back the group's own bounds as well as the members.
    std::unique_ptr<Memento> before = group->CreatePositionMemento();
    group->MoveBy(Vertex(0, 3, 0));
    ExpectNear(Vertex(4, 3, 0), b->center);
    group->RestorePositionMemento(before.get());
    ExpectNear(Vertex(4, 0, 0), b->center);
    ExpectNear(Vertex(0, 0, 0), a->center);
    ExpectNear(Vertex(2, 0, 0), group->GetCenter());
}

// A group reports a value when the children that can have it agree, and 0 otherwise. Kinds 5 and 7
// give 0, while 5 and 5 give 5.
TEST(GroupValues, CommonValuesOfTheChildren) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    BoxItem* b = BoxItem::Add(scene, Vertex());
    Group* group = MakeGroup(scene, {a, b});
    EXPECT_EQ(0.0, group->GetTransparency()); // none can have it
    EXPECT_EQ(0.0, group->GetLineWidth());    // none can have a line
    a->kind = 5;
    b->kind = 7;
    EXPECT_EQ(0, group->GetShapeType());
    b->kind = 5;
    EXPECT_EQ(5, group->GetShapeType());
    // b still has -1 and so cannot have transparency; it is passed over and does not count as a
    // disagreement. Once it has 0.25 against 0.5, the answer is 0.
    a->transparency = 0.5;
    EXPECT_EQ(0.5, group->GetTransparency()); // the only child that can
    b->transparency = 0.25;
    EXPECT_EQ(0.0, group->GetTransparency());
    EXPECT_FALSE(group->GetPictureWrap());
    // A start value that could not be mistaken for an answer; the call has to report that there is
    // no common alignment.
    int alignment = 9;
    EXPECT_FALSE(group->GetVerticalAlignment(alignment));
    RichText::CharFormat format;
    EXPECT_EQ(0u, MakeGroup(scene, {})->GetCharFormat(format));
}

TEST(GroupClone, ClonesTheClonableChildrenIntoANewGroup) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex(1, 0, 0));
    BoxItem* b = BoxItem::Add(scene, Vertex(2, 0, 0));
    // A member that cannot be cloned is left out without stopping the clone of the group.
    b->clonable = false;
    Group* group = MakeGroup(scene, {a, b}, a->GetId());
    group->SetSeq(3);

    ListOwner owner;
    auto* clone = dynamic_cast<Group*>(group->Clone(&scene, &owner));
    ASSERT_NE(nullptr, clone);
    ASSERT_EQ(2u, owner.items.size()); // the clone of a, then the group
    EXPECT_EQ(clone, owner.items.back());
    EXPECT_EQ(1, clone->GetChildCount());
    // The links must lead to the new items: the primary id names the clone of a, and that clone
    // names the new group as its parent. A copied old id would tie the clone to the original.
    EXPECT_EQ(owner.items.front()->GetId(), clone->GetPrimaryItemId());
    EXPECT_EQ(clone->GetId(), owner.items.front()->GetParentGroup());
    EXPECT_TRUE(clone->IsCurrentlyGrouped());
    EXPECT_EQ(3, clone->GetSeq());

    a->clonable = false;
    ListOwner none;
    // With no member left to clone there is no group either, and the owner receives nothing that
    // would have to be taken back.
    EXPECT_EQ(nullptr, group->Clone(&scene, &none));
    EXPECT_TRUE(none.items.empty());
}

TEST(GroupXml, WritesItsLinksAndReadsThemBack) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    Group* group = MakeGroup(scene, {a}, a->GetId());
    XmlDocument document;
    // The box was created first and has id 0, the group id 1. Links that are not set are left out
    // of the text.
    EXPECT_EQ("<Group id=\"1\" primaryItem=\"0\" isCurrentlyGrouped=\"1\"/>",
              group->WriteXml(document).ToXml());

    XmlDocument source;
    // The reader accepts the lower-case "group", while the writer uses "Group".
    source.LoadXml(
        "<group id='7' seq='2' primaryItem='3' isCurrentlyGrouped='0' parentGroup='9' lastGroup='8'/>");
    ASSERT_TRUE(Group::IsGroupElement(source.DocumentElement()));
    // The ids 3, 8 and 9 belong to no item in this scene. They are kept as plain numbers, so
    // reading does not depend on the linked items being there.
    Group read(&scene, source.DocumentElement());
    EXPECT_EQ(7, read.GetId());
    EXPECT_EQ(2, read.GetSeq());
    EXPECT_EQ(3, read.GetPrimaryItemId());
    EXPECT_FALSE(read.IsCurrentlyGrouped());
    EXPECT_EQ(9, read.GetParentGroup());
    EXPECT_EQ(8, read.GetLastGroup());
    XmlDocument out;
    EXPECT_EQ("<Group id=\"7\" seq=\"2\" primaryItem=\"3\" isCurrentlyGrouped=\"0\" parentGroup=\"9\" "
              "lastGroup=\"8\"/>",
              read.WriteXml(out).ToXml());

    source.LoadXml("<Group/>");
    Group bare(&scene, source.DocumentElement());
    // Missing ids become -1, not 0, because 0 is the id of a real item.
    EXPECT_EQ(-1, bare.GetId());
    EXPECT_EQ(-1, bare.GetPrimaryItemId());
}

TEST(GroupXml, WhatTheReaderDoesNotKnowIsWrittenBackAsRead) {
    // A list is also a Group, as the cast below shows, so both kinds must keep unknown attributes
    // and child elements.
    for (const char* name : {"Group", "List"}) {
        const std::string group = std::string("<") + name +
                                  " id='9' primaryItem='1' isCurrentlyGrouped='1' glow='soft' gap='0,1,0'>"
                                  "<Bevel depth='2'><Edge/></Bevel><Position/></" +
                                  name + ">";
        Scene scene(false);
        // The group is loaded as part of a scene document, with a shape that names 9 as its
        // parent, so it passes through the scene's own reader.
        ASSERT_TRUE(scene.LoadDocumentXml("<Dioramix majorVersion='1' minorVersion='500'><Scene>"
                                          "<Shape id='1' parentGroup='9' lastGroup='9' type='Rectangle'/>" +
                                              group + "</Scene></Dioramix>",
                                          0, 0))
            << name;
        auto* read = dynamic_cast<Group*>(scene.FindItem(9));
        ASSERT_NE(nullptr, read) << name;
        XmlDocument document;
        const std::string written = read->WriteXml(document).ToXml();
        // A group reads no "gap": only a list's is its own.
        const bool list = read->IsList();
        for (const char* part : {"glow=\"soft\"", "<Bevel depth=\"2\">", "<Edge/>", "<Position/>"})
            EXPECT_NE(std::string::npos, written.find(part)) << name << " " << part << "\n" << written;
        // A plain group does not know "gap" and returns the text as it was. A list reads it as
        // numbers and writes them with six decimals.
        EXPECT_EQ(!list, written.find("gap=\"0,1,0\"") != std::string::npos) << written;
        EXPECT_EQ(list, written.find("gap=\"0.000000,1.000000,0.000000\"") != std::string::npos) << written;

        ListOwner owner;
        auto* clone = dynamic_cast<Group*>(read->Clone(&scene, &owner));
        ASSERT_NE(nullptr, clone) << name;
        XmlDocument copyDocument;
        XmlElement copy = clone->WriteXml(copyDocument);
        // The clone has ids of its own. They are set back to the original ones so that the rest of
        // the text can be compared as a whole.
        copy.SetAttribute("id", "9");
        copy.SetAttribute("primaryItem", "1");
        EXPECT_EQ(written, copy.ToXml()) << name;
    }
}

TEST(GroupMembership, UngroupedGroupHasChildrenUntilItsLastFormerMemberIsDeleted) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    BoxItem* b = BoxItem::Add(scene, Vertex());
    Group* group = MakeGroup(scene, {a, b});
    // The members leave but remember the group as their last one. As long as one of them exists,
    // the group could be put together again, so it still counts as having children.
    group->Ungroup(nullptr);
    EXPECT_TRUE(group->HasChildren());
    EXPECT_EQ(group->GetId(), a->GetLastGroup());
    a->RemoveFromScene(true);
    EXPECT_TRUE(group->HasChildren());
    b->RemoveFromScene(true);
    EXPECT_FALSE(group->HasChildren());
}

// The outer group holds a and the inner group with b and c, so the leaves are a, b, c with indexes
// 0, 1, 2. A group is no leaf and gets -1, and an index past the end gives null.
TEST(GroupMembership, LeavesAreCountedDepthFirst) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    BoxItem* b = BoxItem::Add(scene, Vertex());
    BoxItem* c = BoxItem::Add(scene, Vertex());
    Group* inner = MakeGroup(scene, {b, c});
    Group* outer = MakeGroup(scene, {a, inner});
    EXPECT_EQ(0, outer->GetLeafIndex(a));
    EXPECT_EQ(2, outer->GetLeafIndex(c));
    EXPECT_EQ(-1, outer->GetLeafIndex(outer));
    EXPECT_EQ(b, outer->GetLeafAt(1));
    EXPECT_EQ(nullptr, outer->GetLeafAt(3));
    // Stepping to a neighbor stays among the direct children: after a comes the inner group, not
    // b. b lies one level deeper, so it has no neighbor here.
    EXPECT_EQ(inner, outer->GetNextChild(a));
    EXPECT_EQ(nullptr, outer->GetNextChild(inner));
    EXPECT_EQ(nullptr, outer->GetPreviousChild(b));
}

TEST(GroupMementos, RegroupRestoresNestedGroupsAndUndoesBack) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    BoxItem* b = BoxItem::Add(scene, Vertex());
    BoxItem* c = BoxItem::Add(scene, Vertex());
    Group* inner = MakeGroup(scene, {b, c}, b->GetId());
    Group* outer = MakeGroup(scene, {a, inner}, a->GetId());
    // The outer group goes first, which brings the inner one to the top level, where it is
    // ungrouped in turn. Both emptied groups stay listed there, with ids 3 and 4, beside their
    // former members.
    outer->Ungroup(nullptr);
    inner->Ungroup(nullptr);
    ASSERT_EQ((std::vector<int>{0, 1, 2, 3, 4}), TopLevelIds(scene));

    RegroupMemento memento;
    // c lies inside the inner group but may still become the primary item of the outer one. The
    // memento keeps the earlier primary, a, and an entry for the inner group, which was regrouped
    // along the way.
    outer->RegroupWithMemento(memento, c);
    EXPECT_TRUE(outer->IsCurrentlyGrouped());
    EXPECT_TRUE(inner->IsCurrentlyGrouped());
    EXPECT_EQ(2, inner->GetChildCount());
    EXPECT_EQ(std::vector<int>{outer->GetId()}, TopLevelIds(scene));
    EXPECT_EQ(c->GetId(), outer->GetPrimaryItemId());
    EXPECT_EQ(a->GetId(), memento.savedPrimaryItem);
    ASSERT_EQ(1u, memento.nested.count(inner));

    // Undoing from a copy shows that a copied memento carries everything needed, the nested entry
    // included.
    RegroupMemento copy(memento);
    outer->RestoreRegroupMemento(copy);
    EXPECT_FALSE(outer->IsCurrentlyGrouped());
    EXPECT_FALSE(inner->IsCurrentlyGrouped());
    EXPECT_EQ(0, outer->GetChildCount());
    EXPECT_EQ(a->GetId(), outer->GetPrimaryItemId());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), TopLevelIds(scene));
    // No current members, but former ones that still name the groups, so regrouping stays
    // possible.
    EXPECT_TRUE(outer->HasChildren());
    EXPECT_TRUE(inner->HasChildren());

    // A member deleted meanwhile stays out of the regroup.
    a->RemoveFromScene(true);
    RegroupMemento again;
    outer->RegroupWithMemento(again, nullptr);
    // The inner group alone comes back, while the member list of the memento still has two
    // entries.
    EXPECT_EQ(1, outer->GetChildCount());
    EXPECT_EQ(2u, again.memberList.size());
}

TEST(GroupMementos, GroupingRemovesEmptiedFormerGroupsAndItsUndoBringsThemBack) {
    Scene scene(false);
    BoxItem* a = BoxItem::Add(scene, Vertex());
    BoxItem* b = BoxItem::Add(scene, Vertex());
    Group* former = MakeGroup(scene, {a, b});
    former->Ungroup(nullptr);

    GroupingMemento memento;
    // Notes which group each item belonged to before the new group takes it over. The undo needs
    // this to give the items their old last group again.
    memento.previousGroups = {{a, former->GetId()}, {b, former->GetId()}};
    auto* group = new Group(&scene);
    scene.AddItem(group);
    for (DisplayItem* item : {static_cast<DisplayItem*>(a), static_cast<DisplayItem*>(b)}) {
        scene.EraseTopLevel(item);
        group->AddChild(item);
    }
    // Both items now belong to the new group, so nothing is left that names the former one. It is
    // removed from the scene and noted in the memento.
    group->FinishGrouping(&memento);
    scene.AddTopLevel(group);
    EXPECT_EQ(std::vector<Group*>{former}, memento.removedGroups);
    // The removed group is only marked and the object lives on, which is why the pointer can still
    // be used and the undo can bring it back.
    EXPECT_TRUE(former->IsRemoved());

    // The items leave the new group without a parent, and the former group is back with both as
    // its former members.
    group->RestoreMembers(memento);
    EXPECT_FALSE(former->IsRemoved());
    EXPECT_EQ(former->GetId(), a->GetLastGroup());
    EXPECT_EQ(-1, a->GetParentGroup());
    EXPECT_FALSE(group->IsCurrentlyGrouped());
    EXPECT_TRUE(former->HasChildren());
}
