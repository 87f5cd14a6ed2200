// The editor's named popups as a user meets them on the offscreen platform:
// galleries of shape pictures in columns, popups torn off into bars, the
// drawing bar's Draw, Shapes and Shininess popups and the shininess box.
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/EditorBars.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/states/DrawShapeState.h"
#include "Server/model/Context.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ControlState.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <typeinfo>

namespace {

// Opens the editor's named popups on a real frame and checks their layout, their torn-off bars and
// the commands behind their buttons. SetUp starts the editor and selects one shape, which the
// shininess box and presets need in order to be enabled. Popups, controls and bars are found by
// object name, which is the decimal id, so a changed id makes a lookup return null. Sizes and
// positions are read only after a popup has been shown and events have run.
class PopupBars : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        shape = AddShape(5, {20, 20}, {90, 70});
        context->GetSelection()->Select(shape, false);
        context->UpdateAllViews();
        Pump(100);
    }
    // Gives null when the drawing bar holds no button of that id; only some of the tests check for
    // this before using the result.
    QToolButton* DrawingControl(int id) {
        return frame->Toolbar(DmView::MainFrame::kDrawingBar)->findChild<QToolButton*>(QString::number(id));
    }
    // popup() returns at once, unlike exec(), so the test keeps control. The event pass afterwards
    // lets the menu be laid out and shown before anything measures or clicks it.
    static QMenu* Open(QMenu* menu) {
        menu->popup(QPoint(10, 10));
        QApplication::processEvents();
        return menu;
    }
    // Read from the model, not from the box, so a check with it proves that the command reached
    // the shape.
    int Shininess() { return shape->GetDisplayProperties()->GetShininess(); }

    DmData::ShapeObj* shape = nullptr;
};

TEST_F(PopupBars, ShapeGalleriesShowPicturesInFourColumnsAndAPickStartsTheTool) {
    QToolButton* shapes = DrawingControl(195);
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(DmView::PopupBarId(*shapes->menu()), 195);
    auto* callouts = shapes->menu()->findChild<QMenu*>("1017");
    ASSERT_NE(callouts, nullptr);
    EXPECT_EQ(callouts->title(), "Callouts");
    Open(shapes->menu());
    Open(callouts);
    // Four 23-pixel buttons side by side and 22 pixels around them: 92 + 22 = 114.
    EXPECT_EQ(callouts->width(), 4 * 23 + 22);
    auto* panel = DmView::PopupPanel::In(*callouts);
    ASSERT_NE(panel, nullptr);
    const QList<QToolButton*> buttons = panel->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 4);
    for (QToolButton* button : buttons) {
        EXPECT_EQ(button->size(), QSize(23, 23));
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
    }

    // Flowchart's 28 kinds wrap into 4 columns of 7 rows.
    auto* flowchart = shapes->menu()->findChild<QMenu*>("1015");
    ASSERT_NE(flowchart, nullptr);
    Open(flowchart);
    // The sets keep each coordinate once, so their sizes count columns and rows without fixing the
    // pixel positions: 28 buttons leave 4 different x and 7 different y values.
    std::set<int> xs, ys;
    for (QToolButton* button : DmView::PopupPanel::In(*flowchart)->findChildren<QToolButton*>()) {
        xs.insert(button->x());
        ys.insert(button->y());
    }
    EXPECT_EQ(xs.size(), 4u);
    EXPECT_EQ(ys.size(), 7u);
    // Only with DM_LOOK_FOLDER set are pictures saved, for looking at by eye. Nothing is asserted
    // in this block, and save() does not create a folder that is absent.
    if (const char* folder = std::getenv("DM_LOOK_FOLDER")) {
        shapes->menu()->grab().save(QString(folder) + "/shapes.png");
        flowchart->grab().save(QString(folder) + "/flowchart.png");
        for (const char* id : {"1011", "1018", "1012", "1013", "1014", "1016", "1017"}) {
            QMenu* gallery = Open(shapes->menu()->findChild<QMenu*>(id));
            gallery->grab().save(QString(folder) + "/gallery" + id + ".png");
        }
        frame->grab().save(QString(folder) + "/frame.png");
        Open(DrawingControl(193)->menu())->grab().save(QString(folder) + "/draw.png");
        Open(DrawingControl(232)->menu())->grab().save(QString(folder) + "/shininess.png");
        for (const char* id : {"1032", "1037", "1033"}) {
            QMenu* menu = Open(frame->menuBar()->findChild<QMenu*>(id));
            menu->grab().save(QString(folder) + "/menu" + id + ".png");
            QToolBar* torn = DmView::TearOffPopup(*menu);
            QApplication::processEvents();
            torn->grab().save(QString(folder) + "/torn" + id + ".png");
        }
        // Other popups were opened for the pictures, so these two are opened again and the pick
        // below starts from the same popups with or without the pictures.
        Open(shapes->menu());
        Open(flowchart);
    }

    // A pick closes the popups and starts drawing that kind.
    buttons.front()->click();
    // The button picked belongs to Callouts, although Flowchart was opened last: click() acts on
    // the button object itself. Events run before the checks so that the closing of the popups can
    // finish.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // typeid of the dereferenced pointer gives the state's dynamic type, so a class derived from
    // DrawShapeState would fail here where a dynamic_cast would pass.
    EXPECT_EQ(typeid(*context->GetState()), typeid(DmView::DrawShapeState));
}

TEST_F(PopupBars, NamedPopupsOfMenusBarsAndContextMenusTearOffIntoBarsThatDockAnywhere) {
    // The Part's answers reach menus, bar popups and context menus alike.
    auto* perspective = frame->menuBar()->findChild<QMenu*>("1032");
    ASSERT_NE(perspective, nullptr);
    // Three columns this time: 3 * 23 + 22 = 91.
    EXPECT_EQ(perspective->width(), 3 * 23 + 22);
    // findChild searches all levels, so these popups may sit inside other menus; the check says
    // that they exist, not where.
    for (const char* id : {"1033", "1035", "1041", "1043", "1040", "1031", "1020"})
        EXPECT_NE(frame->menuBar()->findChild<QMenu*>(id), nullptr) << id;
    auto* draw = DrawingControl(193)->menu();
    EXPECT_NE(draw->findChild<QMenu*>("1030"), nullptr) << "Change Shape";
    EXPECT_NE(draw->findChild<QMenu*>("1033"), nullptr) << "Rotate or Flip";
    EXPECT_EQ(DmView::PopupBarId(*DrawingControl(232)->menu()), 232);
    // This popup belongs to the test and is destroyed with the pointer, so the submenus found in
    // it must not be used after the test body.
    const std::unique_ptr<QMenu> item = frame->GetCommands().MakePopup(142, &frame->GetView());
    auto* change = item->findChild<QMenu*>("1030");
    ASSERT_NE(change, nullptr);
    EXPECT_NE(change->findChild<QMenu*>("1011"), nullptr) << "3D Shapes in columns";

    // Torn off, Perspective is a floating bar of its nine presets in three
    // columns by a click on its tear-off handle; tearing it off again shows
    // the same bar.
    Open(perspective);
    EXPECT_TRUE(perspective->isTearOffEnabled());
    // A click is both events in this order. The point (20, 3) lies in the strip at the menu's top
    // edge where the tear-off handle is, and the release reports no button as still held.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, QPointF(20, 3), perspective->mapToGlobal(QPointF(20, 3)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(perspective, &click);
    }
    // The search takes direct children of the frame only and filters by QToolBar, so the menu,
    // which has the same object name, cannot match.
    QToolBar* bar = frame->findChild<QToolBar*>("1032", Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    // The popup closes on its own after the tear-off; events run first so that the check sees it
    // gone.
    QApplication::processEvents();
    EXPECT_FALSE(perspective->isVisible());
    EXPECT_EQ(bar->objectName(), "1032");
    EXPECT_EQ(bar->windowTitle(), "Perspective");
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar->isFloatable() && bar->isMovable());
    EXPECT_EQ(bar->parentWidget(), frame.get());
    const QList<QToolButton*> presets = DmView::PopupPanel::In(*bar)->findChildren<QToolButton*>();
    ASSERT_EQ(presets.size(), 9);
    std::set<int> xs;
    for (QToolButton* button : presets)
        xs.insert(button->x());
    // Nine presets at three different x positions.
    EXPECT_EQ(xs.size(), 3u);
    // Comparing the pointers shows that the bar is reused, and the count after it shows that no
    // second bar of that name was left under the frame.
    EXPECT_EQ(DmView::TearOffPopup(*perspective), bar);
    EXPECT_EQ(frame->findChildren<QToolBar*>("1032").size(), 1);

    // A torn-off bar's buttons run the commands.
    presets[2]->click();
    // The third button in child order stands for command 40112. Looking at the shared action
    // rather than at the button shows that the command itself ran.
    EXPECT_TRUE(frame->GetCommands().Action(40112)->isChecked());

    // Rotate or Flip tears off as a 400-pixel bar of captioned buttons.
    auto* rotate = frame->menuBar()->findChild<QMenu*>("1033");
    Open(rotate);
    QToolBar* rotateBar = DmView::TearOffPopup(*rotate);
    ASSERT_NE(rotateBar, nullptr);
    auto* panel = DmView::PopupPanel::In(*rotateBar);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 400);
    // One button stands for the whole panel here: the caption beside the icon is what sets this
    // bar apart from the picture-only galleries.
    EXPECT_EQ(panel->findChildren<QToolButton*>().front()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST_F(PopupBars, DrawingBarHasDrawAndShapesByCaptionAndShininessByPicture) {
    QToolBar* bar = frame->Toolbar(DmView::MainFrame::kDrawingBar);
    // The bar's first action is turned into the widget shown for it, so this checks the order on
    // the bar, which a lookup by name could not.
    auto* first = qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().front()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "193");
    const struct {
        int id;
        const char* caption;
        Qt::ToolButtonStyle style;
    } popups[] = {{193, "Draw", Qt::ToolButtonTextOnly},
                  {195, "Shapes", Qt::ToolButtonTextOnly},
                  {232, "Shininess", Qt::ToolButtonIconOnly}};
    for (const auto& p : popups) {
        QToolButton* button = DrawingControl(p.id);
        ASSERT_NE(button, nullptr) << p.id;
        EXPECT_EQ(button->text(), p.caption);
        EXPECT_EQ(button->toolButtonStyle(), p.style) << p.id;
        // InstantPopup opens the menu on a press anywhere on the button, with no separate arrow
        // and no action of the button's own.
        EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup) << p.id;
    }
    EXPECT_FALSE(DrawingControl(232)->icon().isNull());
    const QList<QAction*> draw = DrawingControl(193)->menu()->actions();
    // contains() compares pointers, so the popup must hold the very action that the commands
    // object enables and checks, not a copy with the same caption.
    EXPECT_TRUE(draw.contains(frame->GetCommands().Action(40023))) << "Group";

    // Perspective and Position of Light placed on a bar open as popups.
    auto* view = frame->menuBar()->findChild<QMenu*>("1032");
    auto* light = frame->menuBar()->findChild<QMenu*>("1039");
    auto* lighting = frame->menuBar()->findChild<QMenu*>("1041");
    ASSERT_TRUE(view && light && lighting);
    for (QMenu* menu : {view, light}) {
        auto* control = qobject_cast<QToolButton*>(frame->GetBars().CreateSubmenuControl(*menu, *bar));
        ASSERT_NE(control, nullptr) << menu->title().toStdString();
        EXPECT_EQ(control->menu(), menu);
        EXPECT_EQ(control->popupMode(), QToolButton::InstantPopup);
        // A QToolButton does not own its menu, so deleting the control takes it off the bar and
        // leaves the menu bar's popup usable.
        delete control;
    }
    // Not every named popup can become a control: for Lighting the answer is null, which callers
    // have to expect.
    EXPECT_EQ(frame->GetBars().CreateSubmenuControl(*lighting, *bar), nullptr);
}

TEST_F(PopupBars, ShininessBoxAppliesAWholePercentageAsOneStep) {
    QMenu* menu = Open(DrawingControl(232)->menu());
    auto* box = menu->findChild<QLineEdit*>("40121");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEnabled());
    // The box shows the level with a space and a percent sign, such as "45 %", yet takes a bare
    // number as input further down.
    EXPECT_EQ(box->text(), QString("%1 %").arg(Shininess()));

    // One value above the range, one below it and one that is no number.
    for (const char* refused : {"101", "-1", "glossy"}) {
        box->setText(refused);
        // setText alone applies nothing. Emitting the signal directly goes past key handling and
        // any validator, so the refusal has to come from the code connected to it.
        emit box->returnPressed();
    }
    // No step at all is expected, so neither the refused entries nor the shape added in SetUp may
    // show up in the history.
    EXPECT_TRUE(context->GetHistory()->GetNames(false).empty());
    box->setText("45");
    emit box->returnPressed();
    EXPECT_EQ(Shininess(), 45);
    EXPECT_EQ(context->GetHistory()->GetNames(false), std::vector<std::string>{"Shininess"});
    // An accepted value also closes the popup.
    EXPECT_FALSE(menu->isVisible());

    // The presets check the level they set; the box follows the selection.
    frame->GetCommands().UpdateAll();
    // 45 is the level of none of the four presets, so none may be checked.
    for (int id = 40100; id <= 40103; ++id)
        EXPECT_FALSE(frame->GetCommands().Action(id)->isChecked()) << id;
    ASSERT_TRUE(frame->GetCommands().Run(40102));
    // The check marks are read from the actions, which have to be brought up to date after the
    // level has changed.
    frame->GetCommands().UpdateAll();
    EXPECT_TRUE(frame->GetCommands().Action(40102)->isChecked());
    // The box follows while events run, so the test waits for the text; the check after the wait
    // reports the actual text if it never came.
    PumpUntil([box] { return box->text() == "60 %"; });
    EXPECT_EQ(box->text(), "60 %");

    // Without a selection the box is disabled.
    context->GetSelection()->Clear();
    PumpUntil([box] { return !box->isEnabled(); });
    EXPECT_FALSE(box->isEnabled());
    // The presets depend on the selection just as the box does.
    EXPECT_FALSE(frame->GetCommands().Action(40100)->isEnabled());
}

} // namespace
