// The size, position and rotation pages of the format sheet over real
// shapes, confirmed as a user would, and undone.
#include "Server/editor/commands/TransformCommands.h"
#include "Server/editor/dialogs/FormatSheet.h"
#include "Server/editor/dialogs/GeometryPages.h"
#include "Server/editor/dialogs/tests/support/SheetFixture.h"
#include "Server/model/base/Position.h"

#include <QApplication>
#include <QLineEdit>

#include <cmath>
#include <numbers>

using namespace DmView;

namespace {

// Adds two ways to look at the result: the rotation as stored text and the position as numbers.
class GeometryPages : public DmTest::SheetFixture {
protected:
    // The item's rotation as the description stores it.
    std::string Rotation() {
        const std::string d = Description();
        const auto at = d.find(" rotation=");
        // The attribute's name, equals sign and opening quote take 11 characters, so the search
        // from there finds the closing quote, which is left out. Only the first rotation in the
        // description is returned.
        return d.substr(at, d.find('"', at + 11) - at);
    }
    DmData::Position PositionOf(DmData::DisplayItem* item) {
        DmData::Position p;
        item->GetPosition(p);
        return p;
    }
};

// On OK the sheet reads just the pages that were shown, so the two others cannot add steps.
TEST_F(GeometryPages, OnlyShownPagesAreAsked) {
    const std::string before = Description();
    FormatSheet sheet(Selection());
    AddGeometryPages(sheet);
    ASSERT_EQ(sheet.PageCount(), 3);
    // Size is shown first; rotation and position were never shown.
    auto* size = static_cast<SizePropertyPage*>(sheet.Page("Size"));
    size->Edits()[0]->setText("not a number");
    Confirm(sheet);
    // The emptied width reads as 0: a size step, and only that.
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Format Object"});
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(GeometryPages, SizeInPointsAndItsUndo) {
    const std::string before = Description();
    FormatSheet sheet(Selection());
    AddGeometryPages(sheet);
    auto* size = static_cast<SizePropertyPage*>(sheet.Page("Size"));
    // strtod stops at the unit, so "72.00 pt" would give 72.
    const double shownWidth = std::strtod(size->Edits()[0]->text().toStdString().c_str(), nullptr);
    EXPECT_TRUE(size->Edits()[0]->text().endsWith(" pt"));
    size->Edits()[0]->setText("88 pt");
    // A number without a unit is taken as points too.
    size->Edits()[2]->setText("44");
    Confirm(sheet);
    const DmData::Position p = PositionOf(shape);
    // The offset runs from the centre to one side and is half the width, 44 for 88, so it is
    // doubled before comparing.
    EXPECT_NEAR(2 * p.GetRightOffset().ToPoints(false, false).Length(), 88, 1e-3);
    EXPECT_NEAR(2 * p.GetFarOffset().ToPoints(false, false).Length(), 44, 1e-3);
    // Makes sure that 88 was a real change and not the width the shape already had.
    EXPECT_NE(shownWidth, 88);
    history->Undo();
    EXPECT_EQ(Description(), before);
}

TEST_F(GeometryPages, PositionMovesTheCentreInTheUserFrame) {
    FormatSheet sheet(Selection());
    AddGeometryPages(sheet);
    auto* page = static_cast<PositionPropertyPage*>(sheet.Page("Position"));
    sheet.ShowPage(page);
    page->Edits()[0]->setText("12.5 pt");
    page->Edits()[1]->setText("-30");
    // Z is not edited; its shown value is noted to check that moving x and y leaves it in place.
    const double z = std::strtod(page->Edits()[2]->text().toStdString().c_str(), nullptr);
    Confirm(sheet);
    const DmData::Vertex center = PositionOf(shape).GetCenter().ToUserPoints(true);
    EXPECT_NEAR(center.x, 12.5, 1e-3);
    EXPECT_NEAR(center.y, -30, 1e-3);
    EXPECT_NEAR(center.z, z, 0.01); // shown with two decimals
}

TEST_F(GeometryPages, RotationComparesWithTheWholeDegreesItShowed) {
    // Angles are brought into one positive turn, so -30 becomes 330.
    EXPECT_EQ(RotationPropertyPage::WholeDegrees(-30 * std::numbers::pi / 180), 330);
    // The fraction is cut off, not rounded: 359.7 gives 359, where rounding would give 360.
    EXPECT_EQ(RotationPropertyPage::WholeDegrees(359.7 * std::numbers::pi / 180), 359);

    // A turn of -30 degrees about the global Y axis shows 330; unchanged, no command.
    history->ExecuteAndRecord(
        std::make_unique<SetRotationCmd>(Selection(), -30 * std::numbers::pi / 180, 0, 0), 3017);
    const std::string turned = Description();
    const std::string rotation = Rotation();
    {
        FormatSheet sheet(Selection());
        AddGeometryPages(sheet);
        auto* page = static_cast<RotationPropertyPage*>(sheet.Page("Rotation"));
        sheet.ShowPage(page);
        EXPECT_EQ(page->Edits()[0]->text(), "330");
        Confirm(sheet);
        double y = 0, x = 0, z = 0;
        PositionOf(shape).GetUserRotationAngles(y, x, z);
        // The shape still has its own -30 degrees; the 330 on the page was only compared and not
        // written back.
        EXPECT_NEAR(y * 180 / std::numbers::pi, -30, 1e-3);
        history->Undo();
        EXPECT_EQ(Description(), turned);
    }
    // Own-axis turns: each its own rotation inside the one step.
    FormatSheet sheet(Selection());
    AddGeometryPages(sheet);
    auto* page = static_cast<RotationPropertyPage*>(sheet.Page("Rotation"));
    sheet.ShowPage(page);
    // The edits from index 3 on turn the shape about its own axes, the first three about the
    // global ones.
    page->Edits()[3]->setText("90");
    page->Edits()[4]->setText("45");
    Confirm(sheet);
    // Compares just the rotation text, so a change elsewhere in the description could not pass for
    // a turn.
    EXPECT_NE(Rotation(), rotation);
    EXPECT_EQ(UndoNames().front(), "Format Object");
    // A single undo takes back both turns and leaves the earlier one of -30 degrees.
    history->Undo();
    EXPECT_EQ(Description(), turned);
}

} // namespace
