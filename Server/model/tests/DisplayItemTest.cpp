/*
 * Checks the behaviour that DisplayItem gives to every item, using a bare item for the defaults
 * and a TestItem for the geometry and text. TestItem stores its axes, centre and text in plain
 * fields and logs the basic operations it receives. The geometry tests compare that log, which
 * shows how calls such as ResizeTo, MoveTo and Rotate are reduced to Scale, MoveBy and
 * RotateAbout. An item type that overrides the basic operations gets the others from the base.
 */
#include "Server/model/DisplayItem.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/tests/support/TestItems.h"
#include "Server/shapes/SimpleTextRtf.h"

#include <gtest/gtest.h>

using DmData::DisplayItem;
using DmData::Vertex;
using DmTest::TestItem;

namespace {

// An item that answers every operation with the defaults.
struct Bare : DisplayItem {};

} // namespace

// Every call must be harmless on an item that overrides nothing, because callers ask all items
// alike and rely on -1, null, empty or zero to mean that there is nothing.
TEST(DisplayItemDefaults, AnswerAsAnItemThatSupportsNothing) {
    Bare item;
    DmData::XmlDocument doc;
    EXPECT_TRUE(item.WriteXml(doc).IsNull());
    EXPECT_EQ(-1, item.GetId());
    EXPECT_EQ(-1, item.GetParentGroup());
    EXPECT_EQ(-1, item.GetLastGroup());
    EXPECT_EQ(0, item.GetSeq());
    EXPECT_FALSE(item.IsInGroup());
    EXPECT_FALSE(item.IsSelectable());
    EXPECT_FALSE(item.HasPosition());
    EXPECT_FALSE(item.IsTopLevel());
    // Unlike most of the yes-or-no answers here, this one is true: an item has to opt out of being
    // picked.
    EXPECT_TRUE(item.IsPickable());
    // An item without parts is its own only leaf, so it has index 0 and is returned for any index,
    // even 7.
    EXPECT_EQ(0, item.GetLeafIndex(&item));
    EXPECT_EQ(&item, item.GetLeafAt(7));
    EXPECT_EQ(&item, item.ShowContextMenu());
    EXPECT_EQ(nullptr, item.CreateSelectionItem());
    EXPECT_EQ(nullptr, item.CreateConnectionArea({1, 2}, false));
    EXPECT_EQ(nullptr, item.Clone(nullptr, nullptr));
    EXPECT_EQ(nullptr, item.GetDisplayProperties());
    // The default Delete destroys nothing and returns null; the item is still used in the checks
    // that follow.
    EXPECT_EQ(nullptr, item.Delete());
    EXPECT_EQ(nullptr, item.CreatePositionMemento());
    EXPECT_EQ(nullptr, item.GetCursor(0));
    EXPECT_EQ(1, item.GetBeginArrowheadStyle());
    EXPECT_EQ(1, item.GetEndArrowheadStyle());
    EXPECT_EQ(1.0, item.GetTextFactor());
    EXPECT_EQ(0.0, item.GetTransparency());
    EXPECT_TRUE(item.GetFillColor().IsNone());
    EXPECT_TRUE(item.GetLineColor().IsNone());
    EXPECT_TRUE(item.GetFontColor().IsNone());
    EXPECT_EQ("", item.GetRtf());
    EXPECT_EQ("", item.GetPictureId());
    double x = 5, y = 5;
    EXPECT_FALSE(item.GetTextOffset(x, y));
    EXPECT_EQ(Vertex(), item.GetCenter());

    DmData::ItemSet set;
    item.AddToSet(set);
    EXPECT_EQ(DmData::ItemSet{&item}, set);
}

// Overriding CanHaveFill alone is enough to change UsesFill, while line and font keep answering
// no.
TEST(DisplayItemDefaults, UsesFollowCanHave) {
    struct FillOnly : DisplayItem {
        bool CanHaveFill() const override { return true; }
    } item;
    EXPECT_TRUE(item.UsesFill());
    EXPECT_FALSE(item.UsesLine());
    EXPECT_FALSE(item.UsesFont());
}

TEST(DisplayItemDefaults, IsInGroupFollowsTheParentGroup) {
    DmData::Scene scene(false);
    TestItem item(&scene, 3);
    EXPECT_FALSE(item.IsInGroup());
    // 0 is a valid group id, so membership must not be tested by treating the id as true or false.
    item.SetParentGroup(0);
    EXPECT_TRUE(item.IsInGroup());
}

// The axes run from the centre to the edge. The right axis (3, 4, 0) has length 5 and gives width
// 10, so the length counts and not a single coordinate.
TEST(DisplayItemGeometry, GetSizeIsTwiceTheHalfAxes) {
    TestItem item(nullptr, 1);
    item.right = Vertex(3, 4, 0);
    item.up = Vertex(0, 1, 0);
    item.depth = Vertex(0, 0, 0);
    double w = 0, h = 0, d = 0;
    item.GetSize(w, h, d);
    EXPECT_DOUBLE_EQ(10.0, w);
    EXPECT_DOUBLE_EQ(2.0, h);
    EXPECT_DOUBLE_EQ(0.0, d);
}

TEST(DisplayItemGeometry, ResizeToScalesAboutTheCentreAndKeepsAZeroAxisAtZero) {
    TestItem item(nullptr, 1);
    item.right = Vertex(2, 0, 0); // width 4
    item.up = Vertex(0, 0.5, 0);  // height 1
    item.depth = Vertex();        // depth 0
    item.ResizeTo(8, 3, 5);
    ASSERT_EQ(1u, item.calls.size());
    // The factors are the new size over the old one: 8/4 = 2, 3/1 = 3, and 0 for the depth, where
    // 5/0 has no usable result. In the log each factor follows a 3.
    EXPECT_EQ("Scale 3 2 3 3 3 0", item.calls[0]);
}

TEST(DisplayItemGeometry, MoveToMovesByTheDifferenceToTheCentre) {
    TestItem item(nullptr, 1);
    item.center = Vertex(1, 2, 3);
    item.MoveTo(Vertex(4, 4, 4));
    EXPECT_EQ(Vertex(4, 4, 4), item.center);
    ASSERT_EQ(1u, item.calls.size());
    // The move is target minus centre: 4-1, 4-2 and 4-3. A single call shows that the item is not
    // moved axis by axis.
    EXPECT_EQ("MoveBy 3 2 1", item.calls[0]);
}

TEST(DisplayItemGeometry, MoveWithGroupMovesUnlessTheItemIgnoresIt) {
    TestItem item(nullptr, 1);
    item.MoveWithGroup(Vertex(1, 0, 0));
    EXPECT_EQ(Vertex(1, 0, 0), item.center);

    // A connector ignores moves with its group, but MoveTo still moves it.
    struct ConnectorLike : TestItem {
        using TestItem::TestItem;
        // Ignores only moves that come from the group. MoveTo must therefore not go through this
        // method, or such an item could not be placed at all.
        void MoveWithGroup(const Vertex&) override {}
        bool HasPosition() const override { return false; }
    } connector(nullptr, 2);
    connector.center = Vertex(1, 1, 1);
    connector.MoveWithGroup(Vertex(5, 5, 5));
    EXPECT_EQ(Vertex(1, 1, 1), connector.center);
    connector.MoveTo(Vertex(2, 2, 2));
    EXPECT_EQ(Vertex(2, 2, 2), connector.center);
}

TEST(DisplayItemGeometry, OwnAxisRotationsNegateOnlyTheZAngle) {
    struct Case {
        // A pointer to a member of the base still calls the override of the actual item.
        const char* name;
        void (DisplayItem::*rotate)(double);
        const char* expected;
    };
    const Case cases[] = {
        {"X", &DisplayItem::RotateAboutOwnX, "RotateAbout 1 0 0 0.5"},
        {"Y", &DisplayItem::RotateAboutOwnY, "RotateAbout 0 1 0 0.5"},
        {"Z", &DisplayItem::RotateAboutOwnZ, "RotateAbout 0 0 1 -0.5"},
    };
    for (const Case& c : cases) {
        TestItem item(nullptr, 1);
        item.center = Vertex(5, 5, 5);
        // Axes of length 2 and 3 show that the direction is scaled to length 1 before it is passed
        // on: the log has 1 0 0 and 0 1 0.
        item.right = Vertex(2, 0, 0);
        item.up = Vertex(0, 3, 0);
        item.normal = Vertex(0, 0, 1);
        (item.*c.rotate)(0.5);
        ASSERT_EQ(1u, item.calls.size()) << c.name;
        EXPECT_EQ(c.expected, item.calls[0]) << c.name;
    }
}

// RotateInverse reverses the order of the turns and not their angles: 0.1 and 0.2 keep their
// signs, and the Z angle is negated in both directions. The order matters because turns about
// different axes do not commute.
TEST(DisplayItemGeometry, RotateTurnsXYZAndRotateInverseZYX) {
    TestItem item(nullptr, 1);
    item.Rotate(DmData::XYZ(0.1, 0.2, 0.3));
    item.RotateInverse(DmData::XYZ(0.1, 0.2, 0.3));
    const std::vector<std::string> expected = {
        "RotateAbout 1 0 0 0.1",  "RotateAbout 0 1 0 0.2", "RotateAbout 0 0 1 -0.3",
        "RotateAbout 0 0 1 -0.3", "RotateAbout 0 1 0 0.2", "RotateAbout 1 0 0 0.1",
    };
    EXPECT_EQ(expected, item.calls);
}

TEST(DisplayItemText, WithoutTextTheAnswersAreEmpty) {
    TestItem item(nullptr, 1);
    // Text it cannot have is never read, even when some is stored.
    item.rtf = DmData::SimpleTextRtf("._ placeholder", "Arial", 18, 0);
    // canHaveText is still off here, and that alone decides; the stored text would otherwise give
    // a placeholder.
    EXPECT_EQ("", item.GetPlainText());
    EXPECT_EQ("", item.GetPlainTextLine());
    EXPECT_FALSE(item.HasPlaceholderText());
}

TEST(DisplayItemText, PlainTextAndPlaceholderComeFromTheRtf) {
    // The line form adds a line end, but an empty text stays empty instead of becoming a blank
    // line. Text that begins with "._" is a placeholder, and the plain text keeps those two
    // characters, so code that displays it must expect them.
    struct Case {
        std::string text;
        std::string line;
        bool placeholder;
    };
    const Case cases[] = {
        {"Hello", "Hello\r\n", false},
        {"._Click to add text", "._Click to add text\r\n", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        TestItem item(nullptr, 1);
        // Without this the item would answer with empty text whatever its rtf holds.
        item.canHaveText = true;
        item.rtf = DmData::SimpleTextRtf(c.text, "Arial", 18, 0);
        EXPECT_EQ(c.text, item.GetPlainText()) << c.text;
        EXPECT_EQ(c.line, item.GetPlainTextLine()) << c.text;
        EXPECT_EQ(c.placeholder, item.HasPlaceholderText()) << c.text;
    }
}
