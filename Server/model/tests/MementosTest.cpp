/*
 * Checks the mementos that record an item's state and put it back. Some kinds also act as makers:
 * CreateFor takes an item and returns a new memento of the same kind, and RestoreTo later writes
 * the recorded state to the item. Others are filled in by hand and can form trees, keyed by the
 * items or groups they describe. The tests check that copies of such trees are independent and
 * that mementos own their nested records but not the items.
 */
#include "Server/model/Mementos.h"
#include "Server/model/Group.h"
#include "Server/model/tests/support/TestItems.h"
#include "Server/shapes/ShapeAdjustments.h"

#include <gtest/gtest.h>

using namespace DmData;
using DmTest::TestItem;

TEST(Mementos, OnlyPositionTextDisplayAndFontColorMementosAreMakers) {
    TestItem item(nullptr, 1);
    // Set so that a text-related maker is not held back by an item that cannot have text.
    item.canHaveText = true;
    struct Case {
        const char* name;
        std::unique_ptr<Memento> maker;
        bool makes;
    };
    Case cases[] = {
        {"Memento", std::make_unique<Memento>(), false},
        {"ShapePropertiesMemento", std::make_unique<ShapePropertiesMemento>(), false},
        {"GroupMemento", std::make_unique<GroupMemento>(), false},
        {"RegroupMemento", std::make_unique<RegroupMemento>(), false},
        {"GroupingMemento", std::make_unique<GroupingMemento>(), false},
        {"PositionMemento", std::make_unique<PositionMemento>(), true},
        {"TextMemento", std::make_unique<TextMemento>(), true},
        {"DisplayPropertiesMemento", std::make_unique<DisplayPropertiesMemento>(), true},
        {"FontColorMemento", std::make_unique<FontColorMemento>(), true},
    };
    // The cases hold unique pointers and cannot be copied, so the loop has to take them by
    // reference.
    for (Case& c : cases) {
        // Kinds that are not makers return null, so the type check below runs for the others
        // alone.
        std::unique_ptr<Memento> made = c.maker->CreateFor(&item);
        EXPECT_EQ(c.makes, made != nullptr) << c.name;
        EXPECT_FALSE(c.maker->GetNotifyHint()) << c.name;
        if (made) {
            // typeid on the dereferenced pointers gives the types of the actual objects, so a
            // maker that returned a plain base Memento would be caught.
            EXPECT_EQ(typeid(*c.maker), typeid(*made)) << c.name;
        }
    }
}

TEST(Mementos, MakersRoundTripTheItemsState) {
    TestItem item(nullptr, 1);
    item.canHaveText = true;
    item.center = Vertex(1, 2, 3);
    item.textFactor = 2.5;
    item.rtf = "{\\rtf1 before}";
    item.fill = Color(MakeRgb(10, 20, 30));

    PositionMemento positions;
    TextMemento texts;
    DisplayPropertiesMemento properties;
    // The makers take the state at this moment, so these calls have to come before the item is
    // changed. What they return holds the state; the makers themselves need no setup.
    auto p = positions.CreateFor(&item);
    auto t = texts.CreateFor(&item);
    auto d = properties.CreateFor(&item);

    item.center = Vertex(9, 9, 9);
    item.textFactor = 1.0;
    item.rtf = "{\\rtf1 after}";
    item.fill = Color(MakeRgb(1, 1, 1));

    // Each memento covers its own part of the item, so all three have to be restored before the
    // checks. The text factor belongs to the position memento, not to the text one.
    p->RestoreTo(&item);
    t->RestoreTo(&item);
    d->RestoreTo(&item);
    EXPECT_EQ(Vertex(1, 2, 3), item.center);
    EXPECT_EQ(2.5, item.textFactor);
    EXPECT_EQ("{\\rtf1 before}", item.rtf);
    EXPECT_EQ(MakeRgb(10, 20, 30), item.fill.GetRgb());
}

TEST(Mementos, FontColorMementoOfAnItemWithoutTextRestoresOnlyTheProperties) {
    TestItem connector(nullptr, 1); // cannot have text, like a connector
    connector.rtf = "kept";
    connector.fill = Color(MakeRgb(0, 0, 255));
    FontColorMemento maker;
    auto made = maker.CreateFor(&connector);
    // CreateFor returns the base type, so a cast is needed to look at the two parts.
    auto* memento = dynamic_cast<FontColorMemento*>(made.get());
    ASSERT_NE(nullptr, memento);
    EXPECT_NE(nullptr, memento->propertiesPart);
    // For an item that cannot have text the text part stays null, and RestoreTo has to cope with
    // that.
    EXPECT_EQ(nullptr, memento->textPart);

    connector.fill = Color(MakeRgb(255, 0, 0));
    // The text is changed after the memento is made, so an attempt to restore it would bring back
    // "kept". Finding "changed" shows that the text was left alone.
    connector.rtf = "changed";
    memento->RestoreTo(&connector);
    EXPECT_EQ(MakeRgb(0, 0, 255), connector.fill.GetRgb());
    EXPECT_EQ("changed", connector.rtf);
}

namespace {

// A memento of a group of groups: outer -> (inner -> (a, b), c).
std::unique_ptr<PositionMemento> NestedMemento(TestItem& inner, TestItem& a, TestItem& b, TestItem& c) {
    // The tree is built from the inside out, because SetNested takes over ownership of the record
    // passed in. The items serve just as keys and have to outlive any use of them.
    auto innerMemento = std::make_unique<PositionMemento>();
    innerMemento->SetNested(&a, std::make_unique<PositionMemento>());
    innerMemento->SetNested(&b, std::make_unique<PositionMemento>());
    auto outer = std::make_unique<PositionMemento>();
    outer->SetNested(&inner, std::move(innerMemento));
    outer->SetNested(&c, std::make_unique<PositionMemento>());
    // A recognisable value that lets a test see whether the outer record's own fields are copied
    // along with the tree.
    outer->position.SetCenter(Vertex(1, 1, 1));
    return outer;
}

} // namespace

TEST(PositionMementoTest, TextFactorStartsAtOneAndIsCopied) {
    PositionMemento fresh;
    EXPECT_EQ(1.0, fresh.textFactor);
    EXPECT_FALSE(fresh.notifyHint);

    fresh.textFactor = 0.25;
    // Copy construction and assignment are separate operations, so each is checked for carrying
    // the factor.
    PositionMemento copy(fresh);
    EXPECT_EQ(0.25, copy.textFactor);
    PositionMemento assigned;
    assigned = fresh;
    EXPECT_EQ(0.25, assigned.textFactor);
}

TEST(PositionMementoTest, CopiesAreDeepAndDeletingThemLeavesTheItems) {
    // Declared before the items, so it is destroyed after them and their pointers to it stay valid
    // until the end.
    int destroyed = 0;
    TestItem inner(nullptr, 1), a(nullptr, 2), b(nullptr, 3), c(nullptr, 4);
    for (TestItem* item : {&inner, &a, &b, &c})
        item->destroyed = &destroyed;

    auto source = NestedMemento(inner, a, b, c);
    auto copy = std::make_unique<PositionMemento>(*source);
    ASSERT_EQ(2u, copy->nested.size());
    // Different addresses at the first and second level show that the records were duplicated all
    // the way down, not shared. The keys are the same item pointers in both trees.
    EXPECT_NE(source->nested[&inner].get(), copy->nested[&inner].get());
    EXPECT_NE(source->nested[&inner]->nested[&a].get(), copy->nested[&inner]->nested[&a].get());
    EXPECT_EQ(Vertex(1, 1, 1), copy->position.GetCenter());

    // Self-assignment keeps everything.
    *copy = *copy;
    EXPECT_EQ(2u, copy->nested[&inner]->nested.size());

    // The hint spreads to the records two levels down. The source's tree must not change, which
    // would happen if the copy shared any of its records.
    copy->SetNotifyHint(true);
    EXPECT_TRUE(copy->GetNotifyHint());
    EXPECT_TRUE(copy->nested[&inner]->nested[&b]->GetNotifyHint());
    EXPECT_FALSE(source->nested[&inner]->nested[&b]->GetNotifyHint());

    // Records are released in two ways, by destroying a whole memento and by Clear. Neither may
    // delete the items, so the count is still 0 while they are in scope.
    copy.reset();
    source->Clear();
    EXPECT_TRUE(source->nested.empty());
    source.reset();
    EXPECT_EQ(0, destroyed);
}

TEST(RegroupMementoTest, ACopyOwnsItsOwnNestedRecords) {
    Group first(nullptr), second(nullptr);
    TestItem member(nullptr, 7);
    RegroupMemento source;
    source.memberList = {&member};
    source.savedPrimaryItem = 7;
    // Here the keys are groups, and each one gets a record of its own.
    source.nested[&first] = std::make_unique<RegroupMemento>();
    source.nested[&second] = std::make_unique<RegroupMemento>();
    source.nested[&second]->memberList = {&member};

    RegroupMemento copy(source);
    ASSERT_EQ(2u, copy.nested.size());
    EXPECT_NE(source.nested[&first].get(), copy.nested[&first].get());
    // The member lists compare equal because they hold the same item pointers: members are
    // referred to, while nested records are duplicated.
    EXPECT_EQ(source.nested[&second]->memberList, copy.nested[&second]->memberList);
    EXPECT_EQ(7, copy.savedPrimaryItem);

    // Clear empties the list of members as well as the nested records. The source must keep both,
    // down to the member inside its second record.
    copy.Clear();
    EXPECT_TRUE(copy.nested.empty());
    EXPECT_TRUE(copy.memberList.empty());
    ASSERT_EQ(2u, source.nested.size());
    EXPECT_EQ(1u, source.nested[&second]->memberList.size());
}

TEST(ShapePropertiesMementoTest, StartsEmptyAndOwnsItsParts) {
    ShapePropertiesMemento memento;
    // All three parts are optional and start as null, so code that reads them has to check first.
    EXPECT_EQ(nullptr, memento.adjustments);
    EXPECT_EQ(nullptr, memento.positionPart);
    EXPECT_EQ(nullptr, memento.propertiesPart);
    memento.adjustments = std::make_unique<ShapeAdjustments>();
    memento.positionPart = std::make_unique<PositionMemento>();
    memento.propertiesPart = std::make_unique<DisplayPropertiesMemento>();
    // Freed with the memento (checked under the address sanitizer).
}
