/*
 * Tests the line spacing and list format dialogs at two levels. The field structures, which
 * convert between stored values and what the edits show, are tested alone without widgets. The
 * dialogs on top of them run under a Qt application and are driven through their controls. Values
 * go from the format or list into the fields, from there into the edits, and for line spacing back
 * into the format on OK.
 */
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/editor/dialogs/FormatListDlg.h"
#include "Server/editor/dialogs/LineSpacingDlg.h"
#include "Server/model/List.h"
#include "Server/model/Scene.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <set>
#include <utility>

using namespace DmView;

namespace {

void ExpectXyz(const DmData::XYZ& expected, const DmData::XYZ& actual) {
    EXPECT_DOUBLE_EQ(expected.x, actual.x);
    EXPECT_DOUBLE_EQ(expected.y, actual.y);
    EXPECT_DOUBLE_EQ(expected.z, actual.z);
}

// Builds a format with the given stored values. Distances are in twips, 20 to a point, so 240
// stands for 12 points.
RichText::ParaFormat Spacing(int rule, int twips, int before = 0, int after = 0) {
    RichText::ParaFormat format;
    format.bLineSpacingRule = static_cast<uint8_t>(rule);
    format.dyLineSpacing = twips;
    format.dySpaceBefore = before;
    format.dySpaceAfter = after;
    return format;
}

// Rules 0, 1 and 2 have fixed spacings of 1, 1.5 and 2 lines and ignore the twips. OK writes them
// all as rule 5, which counts twentieths of a line: 1.5 x 20 = 30. Rules 3 and 4 hold twips, so
// 300 shows as 15 points. The unknown rule 9 is shown as single spacing and its value of 10 is
// dropped.
TEST(LineSpacingFields, ShowEachRuleAndWriteItBackInItsUnit) {
    const struct {
        int rule, twips;
        int unit;
        double shown;
        int ruleAfterOk, twipsAfterOk;
    } cases[] = {
        {0, 0, LineSpacingFields::Lines, 1.0, 5, 20},
        {1, 0, LineSpacingFields::Lines, 1.5, 5, 30},
        {2, 0, LineSpacingFields::Lines, 2.0, 5, 40},
        {3, 240, LineSpacingFields::Points, 12.0, 3, 240}, // "at least" stays
        {4, 300, LineSpacingFields::Points, 15.0, 4, 300},
        {5, 50, LineSpacingFields::Lines, 2.5, 5, 50},
        {9, 10, LineSpacingFields::Lines, 1.0, 5, 20}, // a rule the control does not know
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The same distances go with every rule: 120 twips show as 6 points and 250 as 12.5.
        RichText::ParaFormat format = Spacing(c.rule, c.twips, 120, 250);
        const LineSpacingFields fields = LineSpacingFields::FromFormat(format);
        EXPECT_EQ(c.unit, fields.unit);
        EXPECT_DOUBLE_EQ(c.shown, fields.spacing);
        EXPECT_DOUBLE_EQ(6.0, fields.before);
        EXPECT_DOUBLE_EQ(12.5, fields.after);
        fields.ApplyTo(format);
        // The mask is compared as a whole, so ApplyTo must not mark any other property as changed.
        EXPECT_EQ(0x1C0u, format.dwMask);
        EXPECT_EQ(c.ruleAfterOk, format.bLineSpacingRule);
        EXPECT_EQ(c.twipsAfterOk, format.dyLineSpacing);
        EXPECT_EQ(120, format.dySpaceBefore);
        EXPECT_EQ(250, format.dySpaceAfter);
    }
    LineSpacingFields tooMuch;
    tooMuch.after = 1e7;
    EXPECT_FALSE(tooMuch.IsValid());
}

struct TextDialogs : QtAppTest {};

TEST_F(TextDialogs, LineSpacingOkWritesTheChoiceAndCancelNothing) {
    RichText::ParaFormat format = Spacing(0, 0);
    {
        LineSpacingDlg dlg(format);
        EXPECT_EQ("Lines", dlg.UnitBox()->currentText().toStdString());
        dlg.UnitBox()->setCurrentIndex(LineSpacingFields::Points);
        dlg.SpacingEdit()->setValue(18);
        dlg.BeforeEdit()->setValue(3);
        dlg.reject();
    }
    // The dialog works on the caller's format, so the cancelled choice has to leave every field of
    // it as before.
    EXPECT_EQ(Spacing(0, 0), format);
    LineSpacingDlg dlg(format);
    dlg.UnitBox()->setCurrentIndex(LineSpacingFields::Points);
    dlg.SpacingEdit()->setValue(18);
    dlg.accept();
    EXPECT_EQ(QDialog::Accepted, dlg.result());
    // The format had rule 0, and choosing points turns it into rule 4; the 18 points become 18 x
    // 20 = 360 twips.
    EXPECT_EQ(4, format.bLineSpacingRule);
    EXPECT_EQ(360, format.dyLineSpacing);
}

// Directions are 0 vertical, 1 horizontal and 2 custom. In a vertical list the offset is the x gap
// and the space the y gap, so 5 and 10 give (5, 10, 0). Changing to custom or back carries the
// texts over, so that the gap stays the same.
TEST(FormatListFields, TheGapFollowsTheDirection) {
    FormatListFields f = FormatListFields::ForNewList(false);
    f.edits[FormatListFields::Offset] = "5.00 pt";
    ExpectXyz(DmData::XYZ(5, 10, 0), f.Gap());
    f.ChangeDirection(2);
    EXPECT_EQ("5.00 pt", f.edits[FormatListFields::CustomX]);
    EXPECT_EQ("10.00 pt", f.edits[FormatListFields::CustomY]);
    ExpectXyz(DmData::XYZ(5, 10, 0), f.Gap());
    f.ChangeDirection(0);
    EXPECT_EQ("10.00 pt", f.edits[FormatListFields::Space]);
    EXPECT_EQ("5.00 pt", f.edits[FormatListFields::Offset]);
    // Between vertical and horizontal the texts stay: the space is now the
    // horizontal gap.
    f.ChangeDirection(1);
    EXPECT_EQ("10.00 pt", f.edits[FormatListFields::Space]);
    // The same two texts now swap axes: the space of 10 is x and the offset of 5 is y.
    ExpectXyz(DmData::XYZ(10, 5, 0), f.Gap());
    // Text that is no number counts as zero and does not stop the other parts of the gap from
    // being read.
    f.edits[FormatListFields::GapZ] = "not a number";
    EXPECT_EQ(0.0, f.Gap().z);
}

TEST_F(TextDialogs, FormatListShowsTheEditsOfItsDirection) {
    // The list keeps to its scene, so the scene is declared first and destroyed last.
    DmData::Scene scene(false);
    DmData::List list(&scene);
    list.SetIsVertical(true);
    list.SetGap({5, 10, 0});
    list.SetItemRotation({0, 0, 2});
    FormatListDlg dlg(&list);
    auto edit = [&dlg](int id) { return static_cast<QLineEdit*>(dlg.Control(id)); };
    EXPECT_EQ("10.00 pt", edit(FormatListFields::Space)->text().toStdString());
    EXPECT_EQ("5.00 pt", edit(FormatListFields::Offset)->text().toStdString());
    // The three rotation edits have consecutive ids, so RotationX + 2 is the one for z.
    EXPECT_EQ("2", edit(FormatListFields::RotationX + 2)->text().toStdString());
    // The dialog is never shown, so isVisible() would be false for every edit. isVisibleTo() tells
    // whether the edit would appear if the dialog did.
    EXPECT_TRUE(edit(FormatListFields::Space)->isVisibleTo(&dlg));
    EXPECT_FALSE(edit(FormatListFields::CustomX)->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.Control(1181)->isVisibleTo(&dlg));

    // Custom replaces the edits for space and offset with one per axis and fills them with the gap
    // in force.
    static_cast<QRadioButton*>(dlg.Control(1180))->click();
    EXPECT_FALSE(edit(FormatListFields::Space)->isVisibleTo(&dlg));
    EXPECT_TRUE(edit(FormatListFields::CustomX)->isVisibleTo(&dlg));
    EXPECT_EQ("5.00 pt", edit(FormatListFields::CustomX)->text().toStdString());
    EXPECT_EQ("10.00 pt", edit(FormatListFields::CustomY)->text().toStdString());
    // Growth per item only for linear growth.
    EXPECT_TRUE(dlg.Control(1186)->isVisibleTo(&dlg));
    // Leaving linear growth hides 1186 and shows 1187 in its place.
    static_cast<QRadioButton*>(dlg.Control(1182))->click();
    EXPECT_FALSE(dlg.Control(1186)->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.Control(1187)->isVisibleTo(&dlg));
}

TEST_F(TextDialogs, FormatListMnemonicLabelsLeadToTheirEdits) {
    DmData::Scene scene(false);
    DmData::List list(&scene);
    FormatListDlg dlg(&list);
    // A label without a buddy shows its "&" as text.
    const std::pair<int, int> labelToEdit[] = {
        {1190, FormatListFields::Offset},    {1191, FormatListFields::Offset},
        {1201, FormatListFields::CustomX},   {1198, FormatListFields::CustomY},
        {1188, FormatListFields::Width},     {1189, FormatListFields::Width + 1},
        {1192, FormatListFields::Width + 2},
    };
    for (const auto& [labelId, editId] : labelToEdit) {
        // The checked cast turns a control of another type into a null pointer, which the next
        // line reports.
        auto* label = dynamic_cast<QLabel*>(dlg.Control(labelId));
        ASSERT_NE(nullptr, label) << labelId;
        EXPECT_EQ(dlg.Control(editId), label->buddy()) << labelId;
    }
    std::set<QWidget*> buddies;
    // Goes through all labels with a mnemonic, including those without a known id, and collects
    // where they lead. The loop after it then needs no label ids for the depth gap and the
    // rotations.
    for (QLabel* label : dlg.findChildren<QLabel*>())
        if (label->text().contains('&')) {
            EXPECT_NE(nullptr, qobject_cast<QLineEdit*>(label->buddy())) << label->text().toStdString();
            buddies.insert(label->buddy());
        }
    for (int id : {FormatListFields::GapZ, FormatListFields::RotationX, FormatListFields::RotationX + 1,
                   FormatListFields::RotationX + 2})
        EXPECT_EQ(1u, buddies.count(dlg.Control(id))) << id;
}

// Whatever the direction, the fields of the Direction group stand in one
// column, one under the other.
TEST_F(TextDialogs, FormatListDirectionFieldsLineUp) {
    DmData::Scene scene(false);
    DmData::List list(&scene);
    FormatListDlg dlg(&list);
    // Here the dialog must really be shown, because isVisible() and the final positions depend on
    // it.
    dlg.show();
    const int radios[] = {1165, 1166, 1180}; // vertical, horizontal, custom
    for (int direction = 0; direction < 3; ++direction) {
        SCOPED_TRACE(direction);
        static_cast<QRadioButton*>(dlg.Control(radios[direction]))->click();
        // The click changes which edits are shown, and the layout moves them only when its events
        // are handled.
        QApplication::processEvents();
        // The set keeps different left edges only, so a single entry means one column. An empty
        // set fails too, so at least one edit has to be visible.
        std::set<int> lefts;
        for (int id : {FormatListFields::Space, FormatListFields::Offset, FormatListFields::CustomX,
                       FormatListFields::CustomY, FormatListFields::GapZ})
            if (QWidget* edit = dlg.Control(id); edit->isVisible())
                lefts.insert(edit->mapTo(&dlg, QPoint(0, 0)).x());
        EXPECT_EQ(lefts.size(), 1u);
    }
}

} // namespace
