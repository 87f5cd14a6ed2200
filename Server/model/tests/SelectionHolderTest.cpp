/*
 * Checks which items a selection holds after clicks, toggles and clears, and what it reports or
 * changes for them as a whole. Most tests start from one scene with three grouped items and one
 * loose item, and compare the selected items in order, since the group's place in the list
 * matters. Sub-item mode is the state that runs through them: it tells whether an item inside a
 * group is selected along with the group. The last test builds a full context instead and reads
 * the event log.
 */
#include "Server/model/SelectionHolder.h"

#include "Server/model/Group.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionItem.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/TestItems.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace DmData;
using DmTest::TestItem;

namespace {

// A test item with the capabilities the selection asks about.
class Item : public TestItem {
public:
    using TestItem::TestItem;
    static Item* Add(Scene& scene) {
        auto* item = new Item(&scene, scene.NewItemId());
        scene.AddItem(item);
        scene.AddTopLevel(item);
        return item;
    }
    // Adds the offset to the centre, so an item moved twice by mistake would show a doubled
    // distance.
    void MoveWithGroup(const Vertex& d) override { center = center + d; }
    bool HasContextMenu() const override { return contextMenu; }
    bool CanHaveFill() const override { return canFill; }
    bool CanHaveLine() const override { return true; }
    // A negative value means the item has no transparency at all, which is the default here.
    bool CanHaveTransparency() const override { return transparency >= 0; }
    double GetTransparency() override { return transparency; }
    double GetLineWidth() override { return lineWidth; }
    bool GetTextOffset(double& x, double& y) override {
        if (!hasOffset)
            return false;
        x = offsetX;
        y = offsetY;
        return true;
    }

    bool contextMenu = false;
    bool canFill = true;
    double transparency = -1;
    double lineWidth = 1;
    bool hasOffset = false;
    double offsetX = 0, offsetY = 0;
};

// Turns top-level items into children of a new group. Each child leaves the top level before it is
// added, and is numbered from 0 in list order. FinishGrouping runs once all the children are in,
// and only then does the group become top level itself.
Group* MakeGroup(Scene& scene, std::initializer_list<DisplayItem*> children) {
    auto* group = new Group(&scene, -1);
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

// Members are initialised in the order they are declared: the scene must exist before the items,
// and a, b and c before the group that takes them in. The item named outside stays at top level.
struct Selection : ::testing::Test {
    Scene scene{false};
    SelectionHolder& selection = scene.GetSelection();
    Item* a = Item::Add(scene);
    Item* b = Item::Add(scene);
    Item* c = Item::Add(scene);
    Item* outside = Item::Add(scene);
    Group* group = MakeGroup(scene, {a, b, c});

    // Keeps the selection's own order, so the expected lists below check order as well as content.
    std::vector<DisplayItem*> Selected() const {
        std::vector<DisplayItem*> items;
        for (const auto& item : selection.GetSelectionItems())
            items.push_back(item->GetItem());
        return items;
    }
};

} // namespace

TEST_F(Selection, ClicksOnAGroupedItemSelectTheGroupFirstThenTheItemInside) {
    selection.Select(a, false);
    EXPECT_EQ((std::vector<DisplayItem*>{group}), Selected());
    EXPECT_FALSE(selection.IsSubItemMode());

    // The same click now goes one level deeper, because the group is already selected.
    selection.Select(a, false);
    EXPECT_EQ((std::vector<DisplayItem*>{group, a}), Selected());
    EXPECT_TRUE(selection.IsSubItemMode());

    // A plain click on a sibling replaces a but keeps the group at the front.
    selection.Select(b, false);
    EXPECT_EQ((std::vector<DisplayItem*>{group, b}), Selected());
    EXPECT_TRUE(selection.IsSubItemMode());

    // An item with a context menu (an empty placeholder) is reached at once.
    selection.Clear();
    c->contextMenu = true;
    selection.Select(c, false);
    EXPECT_EQ((std::vector<DisplayItem*>{group, c}), Selected());
    EXPECT_TRUE(selection.IsSubItemMode());
}

TEST_F(Selection, CtrlClicksFollowTheGroupRules) {
    selection.Select(a, false);
    selection.Select(a, false); // group + a
    selection.ToggleItem(b);
    EXPECT_EQ((std::vector<DisplayItem*>{group, a, b}), Selected());

    // Toggling the sub-items out leaves the group, without sub-item mode.
    selection.ToggleItem(a);
    selection.ToggleItem(b);
    EXPECT_EQ((std::vector<DisplayItem*>{group}), Selected());
    EXPECT_FALSE(selection.IsSubItemMode());

    // In sub-item mode a toggle on the group clears everything.
    selection.ToggleItem(a);
    // Stops the test here if the mode is off, since the next toggle is only meaningful in sub-item
    // mode.
    ASSERT_TRUE(selection.IsSubItemMode());
    selection.ToggleItem(group);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(selection.IsSubItemMode());

    // An item outside: the group and that item, sub-item mode off.
    selection.Select(a, false);
    selection.Select(a, false);
    selection.ToggleItem(outside);
    EXPECT_EQ((std::vector<DisplayItem*>{group, outside}), Selected());
    EXPECT_FALSE(selection.IsSubItemMode());

    // A grouped item whose group is selected with another item: the group goes.
    selection.ToggleItem(b);
    // Toggling b removes its group rather than adding b, because the group shares the selection
    // with an outside item.
    EXPECT_EQ((std::vector<DisplayItem*>{outside}), Selected());
}

TEST_F(Selection, ANestedGroupIsNeverSelected) {
    Item* d = Item::Add(scene);
    Item* e = Item::Add(scene);
    Group* inner = MakeGroup(scene, {d, e});
    Group* outer = MakeGroup(scene, {inner});
    selection.Select(d, false);
    EXPECT_EQ((std::vector<DisplayItem*>{outer}), Selected());

    // The clicked item comes first here and its group after it, the reverse of the order that
    // clicks give. The inner group is skipped in both cases.
    selection.SelectWithParents(d);
    EXPECT_EQ((std::vector<DisplayItem*>{d, outer}), Selected());
    EXPECT_TRUE(selection.IsSubItemMode());
}

TEST_F(Selection, GetItemsAndCountedItemsInSubItemMode) {
    selection.Select(a, false);
    selection.Select(a, false);
    ItemSet whole, contents, all;
    // With these flags the group stands for the selection; with the pair on the next line only the
    // item picked inside it is returned.
    selection.GetItems(whole, false, true);
    selection.GetItems(contents, true, false);
    EXPECT_EQ((ItemSet{group}), whole);
    EXPECT_EQ((ItemSet{a}), contents);
    EXPECT_EQ(nullptr, selection.GetSingleItem()); // a cannot have text
    a->canHaveText = true;
    EXPECT_EQ(a, selection.GetSingleItem());

    // The group's own colour is not asked; the first grouped item answers.
    a->fill = Color(MakeRgb(1, 2, 3));
    EXPECT_EQ(MakeRgb(1, 2, 3), selection.GetFillColor().GetRgbValue());

    // The whole selection moves through the group once.
    selection.MoveBy(Vertex(1, 0, 0));
    // b moves although it is not selected, because the group carries it. a is selected both by
    // itself and through the group, yet ends at 1, not 2.
    EXPECT_EQ(Vertex(1, 0, 0), a->center);
    EXPECT_EQ(Vertex(1, 0, 0), b->center);
}

TEST_F(Selection, CommonValuesOfSeveralItems) {
    Item* d = Item::Add(scene);
    selection.Select(outside, false);
    selection.ToggleItem(d);
    double x = 9, y = 9;
    EXPECT_FALSE(selection.GetTextOffset(x, y));
    outside->hasOffset = d->hasOffset = true;
    outside->offsetX = d->offsetX = 2;
    EXPECT_TRUE(selection.GetTextOffset(x, y));
    EXPECT_EQ(2, x);
    // The offsets are now (2, 0) and (2, 5). They differ only in y, yet x comes back as 0 too: the
    // pair is compared as a whole, and the call still returns true.
    d->offsetY = 5;
    EXPECT_TRUE(selection.GetTextOffset(x, y));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);

    // Neither item has a transparency (both hold -1), so the selection answers 1.0 and not -1.
    EXPECT_EQ(1.0, selection.GetTransparency());
    EXPECT_EQ(1, selection.GetCommonLineWidth());
    d->lineWidth = 3;
    // Widths 1 and 3 have no common value, which is reported as 0.
    EXPECT_EQ(0, selection.GetCommonLineWidth());

    EXPECT_TRUE(selection.CanGroup());
    // This click replaces the two loose items with the group alone.
    selection.Select(a, false);
    EXPECT_FALSE(selection.CanGroup()); // a single item
    selection.Select(a, false);
    EXPECT_FALSE(selection.CanGroup()); // a grouped item is selected
}

TEST_F(Selection, APositionMementoPutsEveryItemBack) {
    Item* d = Item::Add(scene);
    selection.Select(outside, false);
    selection.ToggleItem(d);
    d->center = Vertex(0, 0, 4);
    // Must be taken before the move, as it holds the positions to return to.
    const std::unique_ptr<Memento> memento = selection.CreatePositionMemento();
    selection.MoveBy(Vertex(3, 3, 3));
    EXPECT_EQ(Vertex(3, 3, 7), d->center);
    selection.RestorePositionMemento(memento.get());
    EXPECT_EQ(Vertex(0, 0, 0), outside->center);
    EXPECT_EQ(Vertex(0, 0, 4), d->center);
    // Halfway between the two items' z values, 0 and 4.
    EXPECT_EQ(Vertex(0, 0, 2), selection.GetCenter());
}

TEST(SelectionInDocument, TheRendererGetsEachSelectionItem) {
    DmTest::ContextFixture fixture;
    DmControl::Context context{fixture.MakeServices()};
    Scene& scene = *context.GetScene();
    SelectionHolder& selection = scene.GetSelection();
    selection.SetScene(&scene);
    Item* a = Item::Add(scene);
    Item* b = Item::Add(scene);
    // Drops the events caused by building the scene, so the log holds only those of the selection
    // calls.
    fixture.log.clear();
    selection.Select(a, false);
    selection.ToggleItem(b);
    selection.ToggleItem(a);
    selection.Clear();
    selection.Clear(); // an empty selection is left alone
    // The whole log is compared, so an extra, lost or reordered event fails the test. The two
    // additions belong to selecting a and toggling b in, the single removal to toggling a out.
    EXPECT_EQ((DmTest::EventLog{"selection clear", "add selection", "add selection", "remove selection",
                                "selection clear", "remove all selections", "selection clear"}),
              fixture.log);
}
