// The editor's command bars: the colour, line and arrow popups, the Format
// Painter button and the theme, driven as a user would on the offscreen
// platform.
#include "Platform/ui/ColourPicker.h"
#include "Platform/ui/CommandBarControls.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/EditorBars.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/states/FormatPainterState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeObj.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

namespace {

// Resolve works on this function's own copy, taken by value. The mask keeps the low 24 bits, so
// the result compares directly with a plain RGB number.
std::uint32_t Rgb(DmData::Color color) {
    color.Resolve();
    return color.GetRgb() & 0xFFFFFF;
}

// Gives the tests a running editor with three shapes in a row, the first one selected. Controls
// are found by object name, which is the command id in decimal, and are driven with Qt events or
// signals; the results are read back from the shapes and from the undo history.
class CommandBars : public EditorFrameApp {
protected:
    void SetUp() override {
        // Without an editor there is no context to add shapes to, and the shapes array stays null.
        if (!StartEditor())
            return;
        // The shapes are 60 wide and 50 high, 80 apart: x runs from 20 to 80, 100 to 160 and 180
        // to 240, with y from 20 to 70. The Format Painter test clicks at their centres and relies
        // on these numbers.
        for (int i = 0; i < 3; ++i) {
            shapes[i] = AddShape(5, {20 + 80 * i, 20}, {80 + 80 * i, 70});
            // Set on the shape directly, not through a command. The tests expect undo lists that
            // hold nothing but the steps they make themselves.
            shapes[i]->SetFillColor(DmData::Color(0x123456));
        }
        Select(shapes[0]);
        context->UpdateAllViews();
        Pump(300);
    }
    // Replaces the selection and updates the commands at once, so that a test needn't wait for the
    // idle update.
    void Select(DmData::ShapeObj* shape) {
        context->GetSelection()->Clear();
        context->GetSelection()->Select(shape, false);
        frame->GetCommands().UpdateAll();
    }
    // The undo steps, latest first, so front() is the step just made. GetNames(true) gives the
    // redo steps instead.
    std::vector<std::string> UndoNames() { return context->GetHistory()->GetNames(false); }

    // The drawing bar's control of a command, and its popup opened.
    template <typename T = QToolButton> T* Control(int id) {
        return frame->Toolbar(DmView::MainFrame::kDrawingBar)->findChild<T*>(QString::number(id));
    }
    // popup() returns at once, where exec() would block the test. Processing the events lets the
    // menu appear before the caller looks into it.
    QMenu* OpenPopup(int id) {
        QMenu* menu = Control(id)->menu();
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        return menu;
    }
    // Sends a press and a release to the middle of the widget. The last button argument is what is
    // held down after the event: the left button for the press, none for the release.
    static void Click(QWidget* widget) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }

    DmData::ShapeObj* shapes[3] = {};
};

// Follows one colour through the popup, the undo history, the stored option and the button's face.
// The order matters, because the face can only repeat a colour that was picked before.
TEST_F(CommandBars, APaletteColourFillsTheSelectionInOneStepAndTheFaceRepeatsIt) {
    QMenu* menu = OpenPopup(40007);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isTearOffEnabled());
    auto* grid = menu->findChild<Ui::ColourGrid*>("109");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Current(), -1) << "the shapes' colour is not on the palette";
    // The grid's buttons are named by palette index, so the expected value is read from entry 13
    // of the same palette and not written out here.
    Click(grid->findChild<QToolButton*>("colour13"));
    const std::uint32_t blue = Ui::ColourPicker::PaletteColours()[13];
    EXPECT_EQ(Rgb(shapes[0]->GetFillColor()), blue);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Fill Color"});
    EXPECT_FALSE(menu->isVisible());

    // Reopened, the palette shows the colour; No Fill keeps the last colour.
    OpenPopup(40007);
    // Current() gives the colour value itself, or -1 for no match, so the unsigned palette value
    // is cast to compare.
    EXPECT_EQ(grid->Current(), std::int32_t(blue));
    menu->close();
    ASSERT_TRUE(frame->GetCommands().Run(62007));
    EXPECT_FALSE(shapes[0]->GetFillColor().IsSet());
    EXPECT_EQ(UndoNames().front(), "No Fill");

    // The last colour is a stored option; the face applies it to another
    // item.
    EXPECT_EQ(Rgb(DmControl::UserOptions().GetLastFillColor()), blue);
    // The second shape still has the fill from SetUp, so blue on it can only come from the face's
    // action.
    Select(shapes[1]);
    Control(40007)->defaultAction()->trigger();
    EXPECT_EQ(Rgb(shapes[1]->GetFillColor()), blue);
    // The three steps are the pick, No Fill and the face's click.
    EXPECT_EQ(UndoNames().size(), 3u);
}

TEST_F(CommandBars, SchemeAndAutomaticEntriesKeepTheirKindAndCheckMarks) {
    // The entries show the presentation's scheme.
    const std::vector<std::uint32_t> saved = DmData::SchemeColorTable::GetSchemeColors();
    // Eight different colours, so a wrong entry can't match by chance: entry 4 is 0x102030 * 5 =
    // 0x50A0F0.
    std::vector<std::uint32_t> scheme(8);
    for (unsigned i = 0; i < 8; ++i)
        scheme[i] = 0x102030 * (i + 1);
    // The scheme is set before the popup opens, so that the entries take up these colours. The
    // table is reached through static calls and so is shared; the saved colours go back in after
    // the click.
    DmData::SchemeColorTable::SetSchemeColors(scheme);
    QMenu* menu = OpenPopup(40021);
    auto* accent = menu->findChild<Ui::ColorButtonEntry*>("39125");
    ASSERT_NE(accent, nullptr);
    EXPECT_EQ(accent->Color(), scheme[4]);
    Click(accent);
    DmData::SchemeColorTable::SetSchemeColors(saved);
    // The scheme index is one above the position in the table: the entry that showed scheme[4]
    // gives index 5.
    EXPECT_EQ(shapes[0]->GetLineColor().GetSchemeIndex(), 5) << "a scheme colour, not an RGB copy";
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line Color"});
    // Check marks change with the command update, not with the click itself. The neighbouring
    // entry is tested too, so that marking them both would fail.
    frame->GetCommands().UpdateAll();
    EXPECT_TRUE(accent->Action()->isChecked());
    EXPECT_FALSE(frame->GetCommands().Action(39124)->isChecked());

    // Automatic takes the selection's default line colour.
    const DmData::Color automatic = context->GetSelection()->GetDefaultLineColor();
    ASSERT_TRUE(frame->GetCommands().Run(62009));
    EXPECT_EQ(Rgb(shapes[0]->GetLineColor()), Rgb(automatic));
    frame->GetCommands().UpdateAll();
    EXPECT_TRUE(frame->GetCommands().Action(62009)->isChecked());

    // Without a selection the entries are disabled and a click does nothing.
    context->GetSelection()->Clear();
    OpenPopup(40021);
    // Counted after the popup opens and just before the click, so that a difference can come from
    // the click alone.
    const auto steps = UndoNames().size();
    Click(accent);
    EXPECT_EQ(UndoNames().size(), steps);
}

TEST_F(CommandBars, ColourLineAndArrowPopupsTearOffIntoDockingBarsWithTheirControls) {
    // Fill Color torn off by its handle: a bar of the frame that docks.
    QMenu* fill = OpenPopup(40007);
    // A press and a release three pixels below the menu's top edge, where the tear-off handle is.
    // Only the press reports the button as held.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(20, 3), fill->mapToGlobal(QPointF(20, 3)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(fill, &click);
    }
    QApplication::processEvents();
    // The bar must belong to the frame itself, so the search looks at direct children only.
    QToolBar* bar = frame->findChild<QToolBar*>("1000", Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(fill->isVisible());
    EXPECT_EQ(bar->windowTitle(), "Fill Color");
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    // A torn-off bar starts out floating. Adding it to an area docks it, and the events are
    // processed before its state is read.
    frame->addToolBar(Qt::LeftToolBarArea, bar);
    QApplication::processEvents();
    EXPECT_FALSE(bar->isFloating());
    EXPECT_EQ(frame->toolBarArea(bar), Qt::LeftToolBarArea);

    // Its palette and entries work as the popup's do: one step per pick.
    EXPECT_EQ(bar->findChildren<Ui::ColorButtonEntry*>().size(), 7) << "Automatic and the six scheme colours";
    auto* grid = bar->findChild<Ui::ColourGrid*>("109");
    ASSERT_NE(grid, nullptr);
    // The grid was searched for in the bar, not in the menu, so this click tests the bar's own
    // connection to the command.
    Click(grid->findChild<QToolButton*>("colour13"));
    EXPECT_EQ(Rgb(shapes[0]->GetFillColor()), Ui::ColourPicker::PaletteColours()[13]);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Fill Color"});
    // A pick closes the popup but leaves a torn-off bar open. Tearing the same menu off again
    // gives back the bar that is already there instead of a second one.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(DmView::TearOffPopup(*fill), bar);

    // The other four carry their controls into their bars.
    struct Torn {
        // The command whose popup is opened, the id that becomes the bar's object name, its title,
        // and one control that must be found inside it.
        int command, barId;
        const char* caption;
        const char* control;
    };
    for (const Torn& torn :
         {Torn{40021, 1001, "Line Color", "111"}, Torn{40017, 1002, "Font Color", "112"},
          Torn{198, 1003, "Line Style", "33208"}, Torn{199, 1004, "Arrow Style", "33225"}}) {
        // Calls the tear-off directly; the way through the mouse was covered by the fill popup
        // above.
        QToolBar* other = DmView::TearOffPopup(*OpenPopup(torn.command));
        ASSERT_NE(other, nullptr) << torn.caption;
        EXPECT_EQ(other->objectName(), QString::number(torn.barId));
        EXPECT_EQ(other->windowTitle(), torn.caption);
        EXPECT_NE(other->findChild<QWidget*>(torn.control), nullptr) << torn.caption;
    }

    // The torn-off weight box applies a width as the popup's does.
    QToolBar* lines = frame->findChild<QToolBar*>("1003", Qt::FindDirectChildrenOnly);
    auto* weight = lines->findChild<QLineEdit*>("200");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(lines->findChild<QLabel*>()->text(), "Weight: ");
    // setText only fills the box. QLineEdit doesn't send returnPressed for it, so the signal that
    // applies the width is emitted by hand.
    weight->setText("3");
    emit weight->returnPressed();
    EXPECT_EQ(shapes[0]->GetLineWidth(), 3);
    EXPECT_EQ(UndoNames().front(), "Line Width");
    Click(lines->findChild<Ui::LineWidthEntry*>("33208"));
    EXPECT_EQ(shapes[0]->GetLineWidth(), 4.5);
}

TEST_F(CommandBars, TornOffColourAndLineBarsFollowTheSelection) {
    const std::uint32_t palette = Ui::ColourPicker::PaletteColours()[13];
    // The second shape gets its own look before the bars are torn off, so the later changes in the
    // bars come from the selection and not from an edit.
    shapes[1]->SetFillColor(DmData::Color(palette));
    shapes[1]->SetLineColor(DmData::Color(0x000000));
    shapes[1]->SetLineWidth(2.25);
    QToolBar* fill = DmView::TearOffPopup(*OpenPopup(40007));
    QToolBar* lines = DmView::TearOffPopup(*OpenPopup(198));
    ASSERT_TRUE(fill && lines);
    auto* grid = fill->findChild<Ui::ColourGrid*>("109");
    auto* weight = lines->findChild<QLineEdit*>("200");
    ASSERT_TRUE(grid && weight);
    // The bars start with the first shape's values. Without these two checks the matches below
    // could pass on bars that never change.
    EXPECT_NE(grid->Current(), std::int32_t(palette));
    EXPECT_NE(weight->text(), "2.25 pt");

    // The idle update shows each new selection, as an opened popup would.
    auto idle = [this] {
        // Clearing the selection through the context updates no commands, unlike the fixture's
        // Select, so this helper runs both halves of the idle update.
        frame->GetCommands().UpdateAll();
        frame->GetBars().Refresh();
    };
    Select(shapes[1]);
    idle();
    EXPECT_EQ(grid->Current(), std::int32_t(palette));
    EXPECT_EQ(weight->text(), "2.25 pt");
    context->GetSelection()->Clear();
    idle();
    // With nothing selected the weight box is emptied as well as disabled, so it doesn't go on
    // showing the last shape's width.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_FALSE(weight->isEnabled());
    EXPECT_EQ(weight->text(), "");
    Select(shapes[1]);
    idle();
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(weight->isEnabled());
}

TEST_F(CommandBars, TornOffShininessBarHoldsItsPresetsAndItsBox) {
    QToolBar* bar = DmView::TearOffPopup(*OpenPopup(232));
    ASSERT_NE(bar, nullptr);
    // This bar is named after its command, 232, whereas the colour, line and arrow bars have ids
    // of their own from 1000 to 1004.
    EXPECT_EQ(bar->objectName(), "232");
    // The four presets are recognised by the QAction they share with the command, so the test
    // doesn't depend on names for their buttons.
    for (int id = 40100; id <= 40103; ++id) {
        bool shown = false;
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            shown = shown || button->defaultAction() == frame->GetCommands().Action(id);
        EXPECT_TRUE(shown) << id;
    }
    auto* box = bar->findChild<QLineEdit*>("40121");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(bar->findChild<QLabel*>()->text(), "Shininess:");
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->text().endsWith(" %")) << box->text().toStdString();

    // The number is typed without the percent sign that the box shows. It must still be taken, as
    // a single undo step.
    box->setText("45");
    emit box->returnPressed();
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Shininess"});
    EXPECT_TRUE(bar->isVisible());
    context->GetSelection()->Clear();
    frame->GetCommands().UpdateAll();
    frame->GetBars().Refresh();
    EXPECT_FALSE(box->isEnabled());
    // Select updates the commands itself, so only the bars need a refresh. The "45 %" is then read
    // back from the shape, since the box was disabled in between.
    Select(shapes[0]);
    frame->GetBars().Refresh();
    EXPECT_EQ(box->text(), "45 %");
}

TEST_F(CommandBars, LineWidthAndArrowPresetsAndTheWeightBox) {
    QMenu* lines = OpenPopup(198);
    EXPECT_EQ(lines->title(), "Line Style");
    auto* width = lines->findChild<Ui::LineWidthEntry*>("33208");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->Width(), 4.5);
    Click(width);
    EXPECT_EQ(shapes[0]->GetLineWidth(), 4.5);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line Width"});

    // Opened again so that the box loads the current width, shown with two decimals and its unit:
    // 4.5 becomes "4.50 pt".
    OpenPopup(198);
    auto* weight = lines->findChild<QLineEdit*>("200");
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->text(), "4.50 pt") << "the box shows the selection's width";
    // One negative number and one text that is no number. Both must leave the width of 4.5 from
    // the preset alone.
    for (const char* refused : {"-1", "abc"}) {
        weight->setText(refused);
        emit weight->returnPressed();
        EXPECT_EQ(shapes[0]->GetLineWidth(), 4.5) << refused;
    }
    weight->setText("2.5");
    emit weight->returnPressed();
    EXPECT_EQ(shapes[0]->GetLineWidth(), 2.5);
    lines->close();

    // The ends lie at y 220, well below the shapes, which stop at y 70.
    const DmData::Area from(*context->GetRenderer(), {20, 220});
    const DmData::Area to(*context->GetRenderer(), {300, 220});
    auto* connector = new DmData::Connector(context->GetScene(), 34102, {&from, &to});
    context->GetScene()->AddItem(connector);
    context->GetScene()->AddTopLevel(connector);
    context->GetSelection()->Clear();
    // Selected without the fixture's Select, so no command update runs here before the arrow popup
    // opens.
    context->GetSelection()->Select(connector, false);
    QMenu* arrows = OpenPopup(199);
    auto* entry = arrows->findChild<Ui::ArrowStyleEntry*>("33225");
    ASSERT_NE(entry, nullptr);
    Click(entry);
    // One entry sets both ends, to different styles, so swapped ends would be noticed. The step is
    // called "Line Style", not "Arrow Style".
    EXPECT_EQ(connector->GetBeginArrowheadStyle(), 3);
    EXPECT_EQ(connector->GetEndArrowheadStyle(), 2);
    EXPECT_EQ(UndoNames().front(), "Line Style");
}

TEST_F(CommandBars, DoubleClickedFormatPainterKeepsPainting) {
    auto* painter =
        frame->Toolbar(DmView::MainFrame::kStandardBar)->findChild<Ui::FormatPainterButton*>("40181");
    ASSERT_NE(painter, nullptr);
    // Green differs from the fill that SetUp gave the other shapes, so finding it on them proves
    // that the format was copied.
    shapes[0]->SetFillColor(DmData::Color(0x00FF00));
    const QPointF at(painter->width() / 2.0, painter->height() / 2.0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, painter->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(painter, &twice);
    Pump(50);
    // typeid of the dereferenced pointer gives the state's actual class. It has to be exactly the
    // painter state; a derived class would fail.
    ASSERT_EQ(typeid(*context->GetState()), typeid(DmView::FormatPainterState));
    for (int i : {1, 2}) {
        // Clicks the centres of the second and third shapes, at x 130 and 210 with y 45. The state
        // is checked after each click because the double click is what must keep it active.
        context->GetState()->OnLButtonDown(DmView::MkLButton, 50 + 80 * i, 45);
        EXPECT_EQ(typeid(*context->GetState()), typeid(DmView::FormatPainterState)) << i;
        EXPECT_EQ(Rgb(shapes[i]->GetFillColor()), 0x00FF00u) << i;
    }
    // One step for each painted shape: the vector holds the same name twice.
    EXPECT_EQ(UndoNames(), std::vector<std::string>(2, "Apply Object Format"));
}

TEST_F(CommandBars, UndoAndRedoListsStepBackAsFarAsTheChosenLine) {
    // Three commands make three undo steps, each setting the line width of the selected shape.
    for (int id : {33201, 33202, 33203})
        ASSERT_TRUE(frame->GetCommands().Run(id));
    auto* undo = frame->Toolbar(DmView::MainFrame::kStandardBar)->findChild<QToolButton*>("57643");
    ASSERT_NE(undo, nullptr);
    undo->menu()->popup(QPoint(0, 0));
    QApplication::processEvents();
    // The button, the list and the caption all bear the name "57643", so the type given to
    // findChild is what tells them apart.
    auto* list = undo->menu()->findChild<QListWidget*>("57643");
    auto* caption = undo->menu()->findChild<QLabel*>("57643");
    ASSERT_TRUE(list && caption);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(caption->text(), "Undo 0 Actions");
    // Emitted by hand in place of the mouse moving over the line. Entering row 0 means one step,
    // so the caption counts the row plus one.
    emit list->itemEntered(list->item(0));
    EXPECT_EQ(caption->text(), "Undo 1 Action");

    // A click on the second line undoes the two latest steps.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // Sent to the viewport because visualItemRect uses its coordinates and an item view takes its
    // mouse events there.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &event);
    }
    QApplication::processEvents();
    // Two of the three steps are undone, so the width is the one that 33201 set, and the redo list
    // holds the other two.
    EXPECT_EQ(shapes[0]->GetLineWidth(), 0.25);
    EXPECT_EQ(context->GetHistory()->GetNames(true).size(), 2u);
    EXPECT_FALSE(undo->menu()->isVisible());

    auto* redo = frame->Toolbar(DmView::MainFrame::kStandardBar)->findChild<QToolButton*>("57644");
    redo->menu()->popup(QPoint(0, 0));
    QApplication::processEvents();
    auto* redoList = redo->menu()->findChild<QListWidget*>("57644");
    ASSERT_EQ(redoList->count(), 2);
    // Only the caption is tested here; without a click nothing is redone.
    emit redoList->itemEntered(redoList->item(1));
    EXPECT_EQ(redo->menu()->findChild<QLabel*>("57644")->text(), "Redo 2 Actions");

    // A list whose caption is gone keeps going without one.
    delete caption;
    // Deleting the label also took it out of its parent, so the search below would find a new
    // caption if this call had made one.
    DmView::SetCommandBarListText(*list, "Undo 5 Actions", 40);
    EXPECT_FALSE(undo->menu()->findChild<QLabel*>("57643"));
}

TEST_F(CommandBars, FontBoxesShowAndSetTheFontAndTakeTheFocusFromTheirKeys) {
    QToolBar* bar = frame->Toolbar(DmView::MainFrame::kFormattingBar);
    auto* face = bar->findChild<QComboBox*>("40031");
    auto* size = bar->findChild<QComboBox*>("40032");
    ASSERT_TRUE(face && size);
    // textActivated stands for the user's choice in the box; changing the text from code wouldn't
    // send it.
    emit size->textActivated("20");
    RichText::CharFormat format;
    context->GetState()->GetCharFormat(format);
    // The height is in twentieths of a point, so size 20 is 20 * 20 = 400.
    EXPECT_EQ(format.yHeight, 400);
    EXPECT_EQ(UndoNames().front(), "Font Size");
    // A size that is not positive, or the same size again, changes nothing.
    for (const char* text : {"-3", "20"})
        emit size->textActivated(text);
    EXPECT_EQ(UndoNames().size(), 1u);

    // Takes the last family in the box, so the test doesn't need a font of a certain name to be
    // installed.
    const QString family = face->itemText(face->count() - 1);
    emit face->textActivated(family);
    context->GetState()->GetCharFormat(format);
    EXPECT_EQ(format.szFaceName, family.toStdString());
    EXPECT_EQ(UndoNames().front(), "Font");

    // The idle update shows the font in the boxes.
    face->setEditText("");
    size->setEditText("");
    // Waits for the idle update, which must refill the boxes emptied above. The two checks after
    // it then say which box is wrong if the wait gives up.
    PumpUntil([&] { return face->currentText() == family && size->currentText() == "20"; });
    EXPECT_EQ(face->currentText(), family);
    EXPECT_EQ(size->currentText(), "20");

    // The focus keys reach only boxes that show.
    ASSERT_TRUE(frame->GetCommands().Run(40326));
    // The command runs and succeeds although the size box doesn't get the focus, so a true result
    // from Run says nothing about where the focus went.
    EXPECT_NE(frame->focusWidget(), size);
    frame->Toolbar(DmView::MainFrame::kStandardBar)->hide();
    frame->Toolbar(DmView::MainFrame::kTextBar)->hide();
    // Gives the frame time to lay out its bars again. The next line makes sure that the size box
    // really shows before the focus is tried a second time.
    Pump(100);
    ASSERT_TRUE(size->isVisible());
    ASSERT_TRUE(frame->GetCommands().Run(40326));
    EXPECT_EQ(frame->focusWidget(), size);
    ASSERT_TRUE(frame->GetCommands().Run(40325));
    EXPECT_EQ(frame->focusWidget(), face);
}

TEST_F(CommandBars, ThemedBarsShowPicturesAndNamedSubmenusTearOff) {
    bool themed = false;
    // Searches the frame's direct children by C++ type, so the theme needs no object name.
    for (QObject* child : frame->children())
        themed = themed || dynamic_cast<Ui::CustomTheme*>(child);
    EXPECT_TRUE(themed);

    // Every button of the bars has a picture; only Apply Changes shows
    // captions beside them, and Edit Text, Draw and Shapes their captions
    // alone.
    for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            // Font boxes and other widgets that aren't tool buttons give null here and are passed
            // over, as are separators.
            if (!button || action->isSeparator())
                continue;
            // toInt gives 0 for a name that isn't a number, so such a button goes on to the
            // general picture check.
            const int id = button->objectName().toInt();
            if (id == 40009 || id == 193 || id == 195) {
                EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
                continue;
            }
            EXPECT_FALSE(button->icon().isNull())
                << bar->windowTitle().toStdString() << " " << button->text().toStdString();
            // Compares two truths, so it works both ways: a button on the Apply bar must have its
            // caption beside the picture, and a button on another bar must not.
            EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon,
                      bar == frame->Toolbar(DmView::MainFrame::kApplyBar))
                << button->text().toStdString();
        }
    }

    auto* rotate = frame->menuBar()->findChild<QMenu*>("1033");
    ASSERT_NE(rotate, nullptr);
    EXPECT_EQ(rotate->title(), "Rotate or Flip");
    // The menu's object name and the id of the bar it would tear off into are the same number.
    EXPECT_EQ(DmView::PopupBarId(*rotate), 1033);
}

} // namespace
