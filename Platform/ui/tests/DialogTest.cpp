/*
 * Checks dialogs built from a template measured in dialog units: where controls land in pixels,
 * how keys and closing become command ids, and how focus, visibility and the modal loop behave.
 * SizeLayout supplies the small dialog most tests share, and Key hands a key press directly to a
 * widget. Tests address controls by their template ids and go to the Qt widgets beneath mainly to
 * send events or inspect labels.
 */
#include "Platform/ui/Dialog.h"
#include "Platform/ui/DialogUnits.h"
#include "QtApp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <vector>

using Ui::ControlKind;

namespace {

// The expected values fit 1.5 pixels a unit across and 1.625 down, with halves rounded away from
// zero. Across, 7 gives 10.5 and so 11, and -3 gives -4.5 and so -5; down, 4 gives 6.5 and so 7.
TEST(DialogUnitsTest, EightPointFontConversion) {
    struct Case {
        int units, x, y;
    } cases[] = {{0, 0, 0}, {1, 2, 2}, {4, 6, 7}, {7, 11, 11}, {207, 311, 336}, {-3, -5, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(Ui::DialogUnitsToPixelsX(c.units), c.x) << c.units;
        EXPECT_EQ(Ui::DialogUnitsToPixelsY(c.units), c.y) << c.units;
    }
    // Edges are converted, not sizes, so neighbours never leave gaps.
    EXPECT_EQ(Ui::DialogRectToPixels(7, 7, 193, 7), (Desktop::Rect{11, 11, 300, 23}));
}

// The order of the controls matters: the label must come just before edit 11 to lead to it, and
// edit 11 must stay ahead of edit 12 because the tests take the first QLineEdit to be control 11.
Ui::DialogTemplate SizeLayout() {
    Ui::DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.caption = "Size";
    t.controls = {{10, ControlKind::Static, "&Width:", 4, 4, 30, 8},
                  {11, ControlKind::Edit, "5", 40, 4, 40, 12},
                  {12, ControlKind::Edit, "6", 40, 20, 40, 12},
                  {Ui::IdOk, ControlKind::DefaultPushButton, "OK", 4, 40, 40, 14},
                  {Ui::IdCancel, ControlKind::PushButton, "Cancel", 50, 40, 40, 14},
                  {20, ControlKind::ProgressBar, "", 4, 30, 90, 6}};
    return t;
}

// sendEvent delivers at once, so whatever the key sets off has happened when this returns.
void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

using DialogTest = QtAppTest;

TEST_F(DialogTest, ControlsSitAtTheirDialogUnits) {
    Ui::Dialog dialog(SizeLayout());
    // The height of 60 units is 97.5 pixels, rounded up to 98.
    EXPECT_EQ(dialog.ClientSize(), (Desktop::Size{150, 98}));
    EXPECT_EQ(dialog.ControlRect(11), Ui::DialogRectToPixels(40, 4, 40, 12));
    EXPECT_EQ(dialog.Text(11), "5");
    EXPECT_EQ(dialog.Title(), "Size");
    // An id that the template lacks is no error: it gives false here and an empty text below.
    EXPECT_FALSE(dialog.HasControl(99));
    EXPECT_EQ(dialog.Text(99), "");
    // A static's mnemonic leads to the next control.
    auto* label = dialog.Widget()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), dialog.Widget()->findChildren<QLineEdit*>().value(0));

    dialog.SetRange(20, 0, 4);
    dialog.SetPosition(20, 9);
    EXPECT_EQ(dialog.Position(20), 4); // clamped to the range
    EXPECT_EQ(dialog.RangeHigh(20), 4);
}

TEST_F(DialogTest, OneLineStaticsWidenInsteadOfWrapping) {
    Ui::DialogTemplate t;
    t.cx = 100;
    t.cy = 40;
    // Both boxes are 10 units wide, from 6 to 21 pixels, which is only 15 pixels for the text. The
    // first has one line and may grow; the second has line breaks.
    t.controls = {{1, ControlKind::Static, "Time Remaining:", 4, 4, 10, 8},
                  {2, ControlKind::Static, "Tips:\n - one\n - two", 4, 14, 10, 24}};
    Ui::Dialog dialog(t);
    const auto labels = dialog.Widget()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_FALSE(labels[0]->wordWrap());
    EXPECT_GE(dialog.ControlRect(1).Width(), labels[0]->sizeHint().width());
    EXPECT_EQ(dialog.ControlRect(1).left, Ui::DialogUnitsToPixelsX(4));
    EXPECT_EQ(dialog.ControlRect(2), Ui::DialogRectToPixels(4, 14, 10, 24)); // several lines keep their box
    // The choice between growing and keeping the box is made again for each new text: now that it
    // is one line, this label widens too.
    dialog.SetText(2, "A longer text on one line");
    EXPECT_GE(dialog.ControlRect(2).Width(), labels[1]->sizeHint().width());
}

TEST_F(DialogTest, EscapeCloseAndEnterBecomeCommands) {
    Ui::Dialog dialog(SizeLayout());
    std::vector<int> commands;
    // The handler only records, so the dialog stays open through all three steps. Escape and
    // closing the window both arrive as IdCancel, and Return in an edit presses the default
    // button, IdOk.
    dialog.SetCommandHandler([&](int id) { commands.push_back(id); });
    dialog.Show();
    Key(dialog.Widget(), Qt::Key_Escape);
    dialog.Widget()->close();
    dialog.SetFocus(11);
    Key(dialog.Widget()->findChildren<QLineEdit*>().value(0), Qt::Key_Return);
    EXPECT_EQ(commands, (std::vector<int>{Ui::IdCancel, Ui::IdCancel, Ui::IdOk}));
    EXPECT_TRUE(dialog.IsVisible()); // the handler decides whether the dialog ends
}

TEST_F(DialogTest, WithoutHandlerOkAndCancelEndTheModalLoop) {
    Ui::Dialog dialog(SizeLayout());
    // RunModal does not return until the dialog ends, so the command is queued first and runs once
    // the modal loop handles events. The second round shows that the same dialog can be run again.
    QMetaObject::invokeMethod(
        dialog.Widget(), [&] { dialog.SendCommand(Ui::IdOk); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.RunModal(), Ui::IdOk);
    QMetaObject::invokeMethod(
        dialog.Widget(), [&] { Key(dialog.Widget(), Qt::Key_Escape); }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.RunModal(), Ui::IdCancel);
    EXPECT_FALSE(dialog.IsVisible());
}

TEST_F(DialogTest, LeavingAnEditIsReported) {
    Ui::Dialog dialog(SizeLayout());
    std::vector<int> left;
    dialog.SetFocusLostHandler([&](int id) { left.push_back(id); });
    dialog.Show();
    dialog.Widget()->activateWindow();
    dialog.SetFocus(11);
    // The event is sent by hand, so the test does not depend on the platform moving the focus.
    // Exactly one report is expected, which means showing the dialog and focusing the edit must
    // not add any.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.Widget()->findChildren<QLineEdit*>().value(0), &out);
    EXPECT_EQ(left, (std::vector<int>{11}));
}

TEST_F(DialogTest, TopmostKeepsPlaceAndVisibility) {
    Ui::Dialog dialog(SizeLayout());
    dialog.Center();
    dialog.Show();
    const QPoint at = dialog.Widget()->pos();
    // Qt hides a widget when its window flags change, so place, size and visibility are all
    // checked after the switch.
    dialog.SetTopmost(true);
    EXPECT_TRUE(dialog.IsTopmost());
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(dialog.Widget()->pos(), at);
    EXPECT_EQ(dialog.ClientSize(), (Desktop::Size{150, 98}));
}

TEST_F(DialogTest, HiddenControlsStayHiddenWhenTheWindowShows) {
    Ui::Dialog dialog(SizeLayout());
    // The control is hidden before the window is first shown. Qt shows child widgets along with
    // their window unless they were hidden explicitly, and OK below is the one that follows that
    // rule.
    dialog.ShowControl(Ui::IdCancel, false);
    dialog.EnableControl(Ui::IdCancel, false);
    dialog.Show();
    EXPECT_FALSE(dialog.IsControlShown(Ui::IdCancel));
    EXPECT_FALSE(dialog.IsControlEnabled(Ui::IdCancel));
    EXPECT_TRUE(dialog.IsControlShown(Ui::IdOk));
}

} // namespace
