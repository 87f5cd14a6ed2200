// The editor's frame around the view: ending an edit through its commands
// and its close box, and the toolbar layout kept between edits.
#include "Platform/ui/CommandBars.h"
#include "Platform/ui/XMessageBox.h"
#include "Server/app/ChartCommands.h"
#include "Server/app/EditorShell.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/charting/FormatChartDlg.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/dialogs/ShellBrowser.h"
#include "Server/editor/frame/MainFrame.h"
#include "Server/editor/session/SessionLink.h"
#include "Server/editor/session/UiMessageBoxService.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Dib24.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/tests/ScratchFolder.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

class RecordingLink : public DmView::SessionLink {
public:
    // Opens the file's description as the edit's picture when one is set.
    Opened OpenSelectedPicture() override {
        if (file.empty())
            return Opened::None;
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        DmData::Dioramix* description = DmControl::Context::Instance().GetImageDescription();
        if (!description->LoadXmlText(text, 0))
            return Opened::Refused;
        description->SetTarget(90, 67.5, 540, 405, false, true, false);
        description->Apply(-1);
        return Opened::Picture;
    }
    std::string file;
    bool PlacePicture(bool best, const Desktop::Rect& area) override {
        calls.push_back(std::string("place ") + (best ? "best" : "draft"));
        lastArea = area;
        DmControl::Context::Instance().GetScene()->GetCamera().GetModelViewMatrix().GetElements(placedCamera);
        return true;
    }
    void RestoreEditedPicture() override { calls.push_back("restore"); }
    void RemoveFrameMarker() override { calls.push_back("unmark"); }
    bool ComputeImagePixelSize(const Desktop::Rect& area, Desktop::Size& screen,
                               Desktop::Size& picture) override {
        screen = {area.Width(), area.Height()};
        picture = {300, 200};
        return true;
    }
    // A plain picture of the size asked for, as the renderer would write it.
    bool WriteImageFile(const std::string& file, Desktop::Size, Desktop::Size picture) override {
        calls.push_back("write " + std::to_string(picture.cx) + "x" + std::to_string(picture.cy));
        const std::vector<std::uint8_t> pixels(static_cast<size_t>(picture.cx) * picture.cy * 4, 0x80);
        const auto bitmap = DmRenderer::GdiplusBitmap::FromPixels(picture.cx, picture.cy, pixels.data());
        return DmRenderer::SaveGdiplusImage(bitmap.get(), file, "image/bmp");
    }
    std::vector<std::string> calls;
    Desktop::Rect lastArea;
    std::array<double, 16> placedCamera{};
};

// Answers boxes from a queue and keeps their texts.
class ScriptedBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        if (answers.empty())
            return DmControl::IdOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;
    std::vector<std::string> shown;
};

class EditorFrame : public EditorTestApp {
protected:
    void SetUp() override {
        if (!SetUpApp())
            return;
        previousBoxes = &DmControl::GetMessageBoxService();
        DmControl::SetMessageBoxService(&boxes);
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        frame = std::make_unique<DmView::MainFrame>(*document);
        frame->GetView().SetSessionLink(&link);
        // Room above the picture for the docked bars.
        frame->PlaceOver({200, 300, 600, 600});
    }
    void TearDown() override {
        frame.reset();
        document.reset();
        Ui::XMessageBox::SetPrompter({});
        DmControl::SetMessageBoxService(previousBoxes);
        app.reset();
    }

    // Shows the frame and waits until its edit has started.
    void StartEdit() { ShowAndWaitForEdit(*frame); }

    static DmControl::Context& Ctx() { return DmControl::Context::Instance(); }
    static DmData::Camera& Camera() { return Ctx().GetScene()->GetCamera(); }
    static std::array<double, 16> Matrix() {
        std::array<double, 16> m{};
        Camera().GetModelViewMatrix().GetElements(m);
        return m;
    }
    static DmData::DisplayItem* TheBox() { return Ctx().GetScene()->GetTopLevelItems().begin()->second; }
    // The box's centre in the view's pixels.
    QPoint BoxOnScreen() {
        const Desktop::Point p = Ctx().GetRenderer()->Project(TheBox()->GetCenter());
        return {p.x, Ctx().GetRenderer()->GetViewportSize().cy - p.y};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, frame->GetView().mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&frame->GetView(), &event);
    }
    bool Enabled(int command) {
        frame->GetCommands().UpdateAll();
        return frame->GetCommands().Action(command)->isEnabled();
    }

    ScriptedBoxes boxes;
    DmControl::MessageBoxService* previousBoxes = nullptr;
    RecordingLink link;
    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::MainFrame> frame;
};

} // namespace

TEST_F(EditorFrame, ApplyWritesThePictureEvenWithoutChangesAndEndsTheEdit) {
    struct Case {
        int command;
        const char* placed;
    };
    for (const Case& c : {Case{40160, "place best"}, Case{40260, "place draft"}}) {
        link.calls.clear();
        StartEdit();
        EXPECT_TRUE(frame->GetCommands().Run(c.command));
        const std::vector<std::string> expected = {c.placed, "unmark"};
        EXPECT_EQ(link.calls, expected);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(frame->GetView().IsEditActive());
        EXPECT_FALSE(document->IsModified());
        EXPECT_GT(link.lastArea.Width(), 0);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorFrame, DiscardAsksOnlyWhenSomethingChangedAndNoKeepsTheEdit) {
    StartEdit();
    DmControl::Context::Instance().SetModified(true);
    boxes.answers = {DmControl::IdNo};
    frame->GetCommands().Run(40131);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("close without applying changes"), std::string::npos);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(link.calls.empty());

    boxes.answers = {DmControl::IdYes};
    frame->GetCommands().Run(40131);
    const std::vector<std::string> expected = {"restore", "unmark"};
    EXPECT_EQ(link.calls, expected);
    EXPECT_FALSE(frame->isVisible());

    // Unchanged: no question.
    link.calls.clear();
    boxes.shown.clear();
    StartEdit();
    frame->GetCommands().Run(40131);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(link.calls, expected);
}

TEST_F(EditorFrame, ClosingAsksToKeepChanges) {
    StartEdit();
    DmControl::Context::Instance().SetModified(true);
    boxes.answers = {DmControl::IdCancel};
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(link.calls.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Do you want to keep the changes you made to this 3D image?");

    boxes.answers = {DmControl::IdYes};
    frame->close();
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls[0].rfind("place", 0), 0u);
    EXPECT_FALSE(frame->isVisible());

    // Without changes closing discards at once.
    link.calls.clear();
    boxes.shown.clear();
    StartEdit();
    frame->close();
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls[0], "restore");
}

TEST_F(EditorFrame, ToolbarLayoutIsKeptBetweenEdits) {
    StartEdit();
    frame->Toolbar(DmView::MainFrame::kTextBar)->setVisible(false);
    frame->GetCommands().Run(40131); // hiding stores the layout
    const std::string stored = DmControl::Context::Instance().GetUserOptions()->LoadCommandBarsLayout();
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.size() % 2, 0u);

    // A new frame of a later run shows the bars as they were left.
    frame.reset();
    frame = std::make_unique<DmView::MainFrame>(*document);
    frame->GetView().SetSessionLink(&link);
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kTextBar)->isVisibleTo(frame.get()));
    StartEdit();
    EXPECT_FALSE(frame->Toolbar(DmView::MainFrame::kTextBar)->isVisibleTo(frame.get()));
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kStandardBar)->isVisibleTo(frame.get()));
    // A damaged layout leaves the bars as they are.
    EXPECT_FALSE(frame->ApplyLayoutText("MDA"));
    EXPECT_FALSE(frame->ApplyLayoutText("PPPPPPPP"));
    EXPECT_TRUE(frame->Toolbar(DmView::MainFrame::kStandardBar)->isVisibleTo(frame.get()));
}

TEST_F(EditorFrame, ACustomisedBarSurvivesARestart) {
    using Ui::CommandBars;
    StartEdit();
    QToolBar* mine = CommandBars::AddCustom(*frame, "Mine");
    for (int command : {40007, 0, 40160, 40028})
        frame->AddControl(*mine, command);
    const int id = CommandBars::Id(*mine);
    CommandBars::RemoveControl(*frame->Toolbar(DmView::MainFrame::kStandardBar), 0);
    frame->GetCommands().Run(40131); // hiding stores the layout

    frame.reset();
    frame = std::make_unique<DmView::MainFrame>(*document);
    frame->GetView().SetSessionLink(&link);
    frame->PlaceOver({200, 300, 600, 600});
    StartEdit();
    mine = CommandBars::Find(*frame, id);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->windowTitle(), "Mine");
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(CommandBars::Controls(*mine), (std::vector<int>{40007, 0, 40160, 40028}));
    EXPECT_EQ(CommandBars::Controls(*frame->Toolbar(DmView::MainFrame::kStandardBar)).front(), 57634);
    // The colour button comes back as the popup it was.
    auto* fill = mine->findChild<QToolButton*>("40007");
    ASSERT_TRUE(fill);
    EXPECT_TRUE(fill->menu());
    // OK shows its caption on the Apply Changes bar only.
    auto style = [](QToolBar* bar) {
        for (QAction* action : bar->actions())
            if (action->data().toInt() == 40160)
                if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                    return button->toolButtonStyle();
        return Qt::ToolButtonFollowStyle;
    };
    EXPECT_EQ(style(frame->Toolbar(DmView::MainFrame::kApplyBar)), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(style(mine), Qt::ToolButtonIconOnly);
}

TEST_F(EditorFrame, BarsThatDoNotFitAboveTheScreenFloatOverThePicture) {
    using DmView::MainFrame;
    // The bars need more room above the picture than there is.
    frame->PlaceOver({200, 40, 700, 440});
    boxes.answers = {DmControl::IdYes};
    StartEdit();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], DmControl::LoadResourceString(2051));
    QToolBar* standard = frame->Toolbar(MainFrame::kStandardBar);
    QToolBar* formatting = frame->Toolbar(MainFrame::kFormattingBar);
    QToolBar* text = frame->Toolbar(MainFrame::kTextBar);
    for (QToolBar* bar : {standard, formatting, text}) {
        EXPECT_TRUE(bar->isFloating());
        EXPECT_TRUE(bar->isVisible());
    }
    EXPECT_EQ(standard->pos(), QPoint(210, 45));
    EXPECT_EQ(formatting->pos(), QPoint(210 + standard->width() + 15, 45));
    EXPECT_EQ(text->pos(), QPoint(210, 45 + standard->height() + 15));
    // The view still covers the picture, and the frame now fits below the screen's top.
    EXPECT_EQ(frame->GetInnerWindowRect(), (Desktop::Rect{200, 40, 700, 440}));
    EXPECT_GE(frame->geometry().top(), 0);

    // Only the bars docked at the top move: the Text bar stays where the user left it.
    frame->GetCommands().Run(40131);
    frame.reset();
    DmControl::Context::Instance().GetUserOptions()->SaveCommandBarsLayout("");
    frame = std::make_unique<DmView::MainFrame>(*document);
    frame->GetView().SetSessionLink(&link);
    frame->removeToolBar(frame->Toolbar(MainFrame::kTextBar));
    frame->addToolBar(Qt::BottomToolBarArea, frame->Toolbar(MainFrame::kTextBar));
    frame->Toolbar(MainFrame::kTextBar)->show();
    frame->PlaceOver({200, 40, 700, 440});
    boxes.answers = {DmControl::IdYes};
    StartEdit();
    EXPECT_FALSE(frame->Toolbar(MainFrame::kTextBar)->isFloating());
    EXPECT_TRUE(frame->Toolbar(MainFrame::kFormattingBar)->isFloating());
    EXPECT_EQ(frame->Toolbar(MainFrame::kFormattingBar)->x(),
              210 + frame->Toolbar(MainFrame::kStandardBar)->width() + 15);
}

TEST_F(EditorFrame, OkDraftAndCancelStayInSightAtEveryPictureWidth) {
    using DmView::MainFrame;
    struct Case {
        int width;
        bool besideView; // the Apply Changes bar still shares the View bar's row
    };
    for (const Case c : {Case{1000, true}, Case{500, false}, Case{300, false}}) {
        SCOPED_TRACE(c.width);
        frame->PlaceOver({200, 300, 200 + c.width, 600});
        if (!frame->isVisible())
            StartEdit();
        QToolBar* apply = frame->Toolbar(MainFrame::kApplyBar);
        QToolBar* view = frame->Toolbar(MainFrame::kViewBar);
        EXPECT_EQ(apply->y() == view->y(), c.besideView);
        // Every button on the bar itself, none behind the overflow button.
        for (int command : {40160, 40260, 40131}) {
            auto* button = apply->findChild<QToolButton*>(QString::number(command));
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->isVisible()) << command;
            const QRect onFrame(button->mapTo(frame.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(frame->rect().contains(onFrame)) << command;
        }
        // The view still covers the picture.
        EXPECT_EQ(frame->GetInnerWindowRect(), (Desktop::Rect{200, 300, 200 + c.width, 600}));
    }
}

TEST_F(EditorFrame, AFloatingBarLeftOffTheScreenComesBackWhenTheEditorShows) {
    StartEdit();
    QToolBar* text = frame->Toolbar(DmView::MainFrame::kTextBar);
    Ui::CommandBars::Float(*text, QPoint(-2000, -2000));
    frame->GetCommands().Run(40131);
    EXPECT_TRUE(text->isHidden());
    StartEdit();
    EXPECT_TRUE(text->isFloating());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(5, 5));
}

TEST_F(EditorFrame, TheUndockAnswerIsRememberedWhenTheUserAsksForIt) {
    using DmView::MainFrame;
    DmControl::UiMessageBoxService remembering;
    DmControl::SetMessageBoxService(&remembering);
    int asked = 0;
    Ui::XMessageBox::SetPrompter([&](const Ui::MessageBoxRequest& request) {
        ++asked;
        EXPECT_TRUE(request.style & Ui::MbDontShowAgain);
        return Ui::MessageBoxAnswer{Ui::IdBoxNo, true};
    });
    frame->PlaceOver({200, 10, 700, 410});
    for (int edit = 0; edit < 2; ++edit) {
        StartEdit();
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(frame->Toolbar(MainFrame::kStandardBar)->isFloating());
        frame->GetCommands().Run(40131);
    }
}

TEST_F(EditorFrame, SideViewsTurnTheCameraForAWhileAndFrontBringsItBack) {
    StartEdit();
    DmView::DmViewWindow& view = frame->GetView();
    Camera().SetPerspective(5.0, 10.0);
    const std::array<double, 16> front = Matrix();
    frame->GetCommands().Run(40135); // left
    EXPECT_EQ(view.GetViewDirection(), 1);
    EXPECT_NE(Matrix(), front);
    double x = -1, y = -1;
    Camera().GetPerspective(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    // Perspective presets wait for the front view.
    EXPECT_FALSE(Enabled(40116));
    EXPECT_FALSE(frame->GetCommands().Action(40116)->isChecked());

    frame->GetCommands().Run(40137); // above, leaving left first
    frame->GetCommands().Run(40137); // chosen again from the menu it stays
    EXPECT_EQ(view.GetViewDirection(), 3);
    view.ToggleViewFrom(3); // the arrow keys toggle back to the front
    EXPECT_EQ(view.GetViewDirection(), 0);
    const std::array<double, 16> back = Matrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back[i], front[i], 1e-4) << i; // the matrix holds floats
    Camera().GetPerspective(x, y);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 10.0);
    EXPECT_TRUE(Enabled(40116));
    EXPECT_TRUE(frame->GetCommands().Action(40116)->isChecked()); // Bottom-Left is (5, 10)
    // Side views are never undo steps.
    EXPECT_EQ(Ctx().GetHistory()->GetCount(), 0);
}

TEST_F(EditorFrame, PerspectivePresetsAreNotUndoneButACameraResetIs) {
    StartEdit();
    frame->GetCommands().Run(40112); // Top-Right
    double x = 0, y = -1;
    Camera().GetPerspective(x, y);
    EXPECT_EQ(x, -5.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(Ctx().GetHistory()->GetCount(), 0);
    // Only the perspective differs from the loaded camera: nothing to reset.
    EXPECT_FALSE(Enabled(40016));

    Camera().TranslateView(1.0, 2.0, 3.0);
    const std::array<double, 16> moved = Matrix();
    ASSERT_TRUE(Enabled(40016));
    frame->GetCommands().Run(40016);
    EXPECT_TRUE(DmData::CamerasEqual(Camera(), Ctx().GetScene()->GetBaseCamera()));
    EXPECT_EQ(Ctx().GetHistory()->GetNames(false), std::vector<std::string>{"Move Camera"});
    frame->GetCommands().Run(57643);
    EXPECT_EQ(Matrix(), moved);
}

TEST_F(EditorFrame, ContextMenusFollowWhatIsUnderThePointer) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    Pump(300);
    DmView::DmViewWindow& view = frame->GetView();
    struct Case {
        QPoint at;
        const char* menu;
        const char* has;
    };
    for (const Case& c :
         {Case{BoxOnScreen(), "142", "F&ormat Shape..."}, Case{QPoint(3, 3), "213", "Bac&kground..."}}) {
        QString shown;
        QStringList texts;
        // The menu runs its own loop; a timer reads it and closes it.
        QTimer::singleShot(200, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                for (QAction* action : popup->actions())
                    texts << action->text();
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, view.mapToGlobal(c.at));
        QApplication::sendEvent(&view, &event);
        EXPECT_EQ(shown.toStdString(), c.menu);
        EXPECT_TRUE(texts.contains(c.has)) << texts.join(", ").toStdString();
        EXPECT_TRUE(texts.contains("Cu&t"));
    }
    // The click on empty space cleared the selection.
    EXPECT_TRUE(Ctx().GetSelection()->IsEmpty());
}

TEST_F(EditorFrame, ConvertingSlideImagesNeedsALinkedSlideSelected) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    DmData::Scene& scene = *Ctx().GetScene();
    DmData::SelectionHolder& selection = *Ctx().GetSelection();
    DmData::DisplayItem* box = TheBox();
    auto* slide = new DmData::Slide(&scene);
    scene.AddItem(slide);
    scene.AddTopLevel(slide);
    selection.Select(slide, false);
    EXPECT_FALSE(Enabled(40025)); // an empty placeholder
    slide->LinkToSlide(256);
    EXPECT_TRUE(Enabled(40025));
    selection.ToggleItem(box);
    EXPECT_TRUE(Enabled(40025));
    selection.Clear();
    selection.Select(box, false);
    EXPECT_FALSE(Enabled(40025));
}

TEST_F(EditorFrame, AHeldMouseButtonDragsTheBoxAsOneStep) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    Pump(300);
    // Beside the movement handle that marks the middle of the front face.
    const QPoint centre = BoxOnScreen();
    const QPoint start = centre - QPoint(30, 0);
    const double x0 = TheBox()->GetCenter().x;
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    Pump(400); // the drag starts once the button stays down a moment
    for (int dx = 10; dx <= 60; dx += 10) {
        Mouse(QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
        Pump(20);
    }
    Mouse(QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
    Pump(100);
    EXPECT_GT(TheBox()->GetCenter().x, x0);
    EXPECT_EQ(Ctx().GetHistory()->GetNames(false), std::vector<std::string>{"Move Object"});
    EXPECT_NEAR(BoxOnScreen().x(), centre.x() + 60, 2);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(EditorFrame, AHeldArrowKeyNudgesUntilItIsReleased) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    Pump(300);
    ASSERT_FALSE(Ctx().GetSelection()->IsEmpty()); // the only item is selected
    const double x0 = TheBox()->GetCenter().x;
    DmView::DmViewWindow& view = frame->GetView();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    Pump(600);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&view, &up);
    Pump(300);
    const double moved = TheBox()->GetCenter().x;
    // The first step and at least one repeat after the first-repeat delay.
    EXPECT_GT(Ctx().GetHistory()->GetCount(), 1);
    for (const std::string& name : Ctx().GetHistory()->GetNames(false))
        EXPECT_EQ(name, "Nudge");
    EXPECT_GT(moved, x0);
    Pump(300);
    EXPECT_EQ(TheBox()->GetCenter().x, moved); // released: no more steps
    EXPECT_EQ(view.GetRenderMode(), DmView::DmViewWindow::kRenderIdle);
}

TEST_F(EditorFrame, LightingPresetsAreUndoneAndShowTheScenesLights) {
    StartEdit();
    DmData::Scene& scene = *Ctx().GetScene();
    scene.SetLightStrength(2, 0.0);
    // Light 3 off: none of its positions is checked.
    for (int id = 40238; id <= 40246; ++id)
        EXPECT_FALSE(Enabled(id) && frame->GetCommands().Action(id)->isChecked()) << id;

    // Top-Left for Light 3 switches it on as well; one undo restores both.
    frame->GetCommands().Run(40238);
    double x = 0, y = 0, z = 0;
    const std::array<double, 3> topLeft{-1.5, 1.0, 1.0};
    scene.GetLightDirection(2, x, y, z);
    EXPECT_EQ((std::array<double, 3>{x, y, z}), topLeft);
    EXPECT_EQ(scene.GetLightStrength(2), 0.3);
    EXPECT_TRUE(Enabled(40238) && frame->GetCommands().Action(40238)->isChecked());
    EXPECT_TRUE(frame->GetCommands().Action(40236)->isChecked()); // Medium
    EXPECT_EQ(Ctx().GetHistory()->GetNames(false), std::vector<std::string>{"Light Position"});
    frame->GetCommands().Run(57643);
    EXPECT_EQ(scene.GetLightStrength(2), 0.0);
    scene.GetLightDirection(2, x, y, z);
    EXPECT_NE((std::array<double, 3>{x, y, z}), topLeft);

    // The ambient presets: exactly the chosen one is checked.
    frame->GetCommands().Run(40203);
    EXPECT_EQ(scene.GetAmbientLightStrength(), 0.75);
    for (int id : {40207, 40202, 40203, 40204})
        EXPECT_EQ(Enabled(id) && frame->GetCommands().Action(id)->isChecked(), id == 40203) << id;
    frame->GetCommands().Run(40211); // Light 1 High
    EXPECT_EQ(scene.GetLightStrength(0), 1.0);
    EXPECT_EQ(Ctx().GetHistory()->GetNames(false),
              (std::vector<std::string>{"Light Strength", "Ambient Light Strength"}));
}

TEST_F(EditorFrame, OptionCheckMarksFollowTheStoredAnswers) {
    StartEdit();
    DmControl::UserOptions& options = *Ctx().GetUserOptions();
    auto checked = [&](int id) { return Enabled(id) && frame->GetCommands().Action(id)->isChecked(); };
    // The image-colour answers act as groups of three; both answers stored
    // check two items.
    struct Colours {
        bool scheme, stored;
        std::array<bool, 3> marks; // ask, presentation colours, image colours
    };
    for (const Colours& c :
         {Colours{false, false, {true, false, false}}, Colours{true, false, {false, true, false}},
          Colours{false, true, {false, false, true}}, Colours{true, true, {false, true, true}}}) {
        options.SetUseSchemeColors(true, c.scheme);
        options.SetUseStoredColors(true, c.stored);
        EXPECT_EQ((std::array<bool, 3>{checked(40339), checked(40337), checked(40338)}), c.marks)
            << c.scheme << c.stored;
    }
    frame->GetCommands().Run(40334);
    EXPECT_TRUE(options.GetUseSchemeColors(false));
    EXPECT_FALSE(options.GetUseStoredColors(false));

    // Solid whenever the see-through option is off; an odd brightness
    // checks nothing.
    const int levels[] = {40298, 40309, 40308, 40307, 40299, 40300};
    options.SetWindowTransparency(false);
    options.SetWindowTransparencyBrightness(40);
    for (int id : levels)
        EXPECT_EQ(checked(id), id == 40298) << id;
    options.SetWindowTransparency(true);
    options.SetWindowTransparencyBrightness(30);
    for (int id : levels)
        EXPECT_FALSE(checked(id)) << id;
    boxes.shown.clear();
    frame->GetCommands().Run(40308);
    EXPECT_TRUE(options.GetWindowTransparency());
    EXPECT_EQ(options.GetWindowTransparencyBrightness(), 40);
    EXPECT_EQ(boxes.shown,
              std::vector<std::string>{
                  "This change will not have an effect until the next time Dioramix is opened."});
    // No layered windows offscreen: the transparent window stays off.
    EXPECT_FALSE(Enabled(40262));
}

TEST_F(EditorFrame, ManualSizeOfAnAnimatedPictureAsksBeforeItIsLost) {
    StartEdit();
    DmData::Scene& scene = *Ctx().GetScene();
    scene.SetAutosize(false);
    scene.GetAnimationEffect().SetType(1); // any type enables the animation
    boxes.answers = {DmControl::IdNo};
    frame->GetCommands().Run(40304);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].rfind("Animation is not supported", 0), 0u);
    EXPECT_FALSE(scene.GetAutosize());
    EXPECT_FALSE(document->IsModified());

    // Yes: automatic size; without a presentation the frame stays where it
    // is.
    const Desktop::Rect before = frame->GetInnerWindowRect();
    boxes.answers = {DmControl::IdYes};
    frame->GetCommands().Run(40304);
    EXPECT_TRUE(scene.GetAutosize());
    frame->GetCommands().UpdateAll();
    EXPECT_FALSE(frame->GetCommands().Action(40304)->isChecked());
    EXPECT_EQ(frame->GetInnerWindowRect(), before);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(EditorFrame, HelpToursAndWebPagesOpenInTheBrowser) {
    StartEdit();
    std::vector<std::string> opened;
    DmView::SetBrowserOpener([&](const std::string& address) { opened.push_back(address); });
    for (int id : {9, 40097, 39004, 39012, 40305})
        frame->GetCommands().Run(id);
    DmView::SetBrowserOpener({});
    ASSERT_EQ(opened.size(), 5u);
    const std::string folder = "file://" + QCoreApplication::applicationDirPath().toStdString();
    EXPECT_EQ(opened[0], folder + "/help/index.htm");
    EXPECT_EQ(opened[1], folder + "/help/search.htm");
    EXPECT_EQ(opened[2], folder + "/videos/addtext.html");
    EXPECT_EQ(opened[3], folder + "/videos/tour.html");
    EXPECT_EQ(opened[4].rfind("https://", 0), 0u);
}

TEST_F(EditorFrame, SaveAsPictureWritesTheChosenTypeAtTheChosenSize) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    const std::string chosen = scratch.Folder() + "saved";
    bool sized = false;
    // The size dialog first (150 wide, the aspect kept), then the file
    // dialog with its first type, PNG.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // Typed as a user would: the whole path in the name box.
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            if (!name || !files->isVisible())
                return;
            name->setText(QString::fromStdString(chosen));
            QMetaObject::invokeMethod(files, "accept");
        } else if (modal) {
            auto* width = modal->findChildren<QLineEdit*>().value(0);
            if (!width || sized)
                return;
            sized = true;
            width->setText("150");
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(width, &out);
            for (QPushButton* button : modal->findChildren<QPushButton*>())
                if (button->text() == "OK")
                    button->click();
        }
    });
    answer.start(100);
    frame->GetCommands().Run(40330);
    answer.stop();
    EXPECT_EQ(link.calls, std::vector<std::string>{"write 150x100"});
    const auto saved = DmRenderer::LoadGdiplusBitmap(chosen + ".png");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Width(), 150);
    EXPECT_EQ(saved->Height(), 100);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorFrame, ChartCommandsOpenTheChartWindowsWhileTheSceneHasAChart) {
    DmControl::InstallChartCommands(frame->GetCommands(), frame.get());
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    EXPECT_FALSE(Enabled(40265));
    EXPECT_FALSE(Enabled(40311));
    frame->GetCommands().Run(40131);

    link.file = DM_SOURCE_DIR "/samples/team-chart.xml";
    StartEdit();
    ASSERT_TRUE(Enabled(40265));
    // The values dialog cancelled: no undo step.
    QTimer::singleShot(300, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_TRUE(frame->GetCommands().Run(40311));
    EXPECT_EQ(Ctx().GetHistory()->GetCount(), 0);
    // Chart Properties opens one window; asked again it brings that one
    // forward.
    frame->GetCommands().Run(40265);
    frame->GetCommands().Run(40265);
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<DmView::FormatChartDlg*>(widget) && widget->isVisible())
            ++open;
    EXPECT_EQ(open, 1);
}

// The picture is made from the real camera, even when a side view is shown.
TEST_F(EditorFrame, ApplyInASideViewPlacesThePictureSeenFromTheFront) {
    StartEdit();
    const std::array<double, 16> front = Matrix();
    frame->GetCommands().Run(40137); // above
    ASSERT_NE(Matrix(), front);
    ASSERT_TRUE(frame->GetCommands().Run(40160));
    ASSERT_FALSE(link.calls.empty());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(link.placedCamera[i], front[i], 1e-4) << i; // the matrix holds floats
    EXPECT_EQ(frame->GetView().GetViewDirection(), 0);
}

// A picture the side panel inserted as a placeholder is always asked about.
TEST_F(EditorFrame, ClosingATemporaryPictureAsksEvenWithoutChanges) {
    Ctx().GetImageDescription()->SetTarget(0, 0, 100, 100, false, false, true);
    StartEdit();
    boxes.answers = {DmControl::IdNo};
    frame->close();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Do you want to keep the changes you made to this 3D image?");
    EXPECT_EQ(link.calls.front(), "restore");
}

// A new picture takes the size mode of the option for new frames.
TEST_F(EditorFrame, ANewPictureIsSizedAsTheOptionSays) {
    Ctx().GetUserOptions()->SetDefaultAutoSize(true);
    StartEdit();
    EXPECT_TRUE(Ctx().GetScene()->GetAutosize());
    frame->GetCommands().UpdateAll();
    EXPECT_FALSE(frame->GetCommands().Action(40304)->isChecked());
    frame->GetCommands().Run(40131);
    Ctx().GetUserOptions()->SetDefaultAutoSize(false);
    StartEdit();
    EXPECT_FALSE(Ctx().GetScene()->GetAutosize());
}

// An edited chart opens its window at once; a chart inserted with sample
// values asks for its values first, which leaves no undo step; the window
// goes with the edit.
TEST_F(EditorFrame, AChartsWindowComesAndGoesWithTheEditAndSampleValuesAreAskedFirst) {
    DmControl::InstallChartCommands(frame->GetCommands(), frame.get());
    DmControl::InstallChartEditHooks(frame->GetView(), frame.get());
    std::ifstream in(DM_SOURCE_DIR "/samples/team-chart.xml", std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t data = text.find("<ChartData ");
    ASSERT_NE(data, std::string::npos);
    text.insert(data + 11, "isTemporary='1' ");
    link.file = scratch.Folder() + "sample-chart.xml";
    std::ofstream(link.file, std::ios::binary) << text;

    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++asked;
            dialog->accept();
        }
    });
    answer.start(50);
    StartEdit();
    Pump(1000);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Ctx().GetHistory()->GetCount(), 0);
    auto chartWindows = [] {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (dynamic_cast<DmView::FormatChartDlg*>(widget) && widget->isVisible())
                ++open;
        return open;
    };
    EXPECT_EQ(chartWindows(), 1);

    boxes.answers = {DmControl::IdYes};
    frame->GetCommands().Run(40131);
    EXPECT_EQ(chartWindows(), 0);
}
// The About box: the product, its tag line and build, the acknowledgements
// that cannot be edited, and the way to the diagnostics.
TEST_F(EditorFrame, AboutBoxShowsTheProductAndLeadsToTheDiagnostics) {
    StartEdit();
    QStringList seen;
    bool diagnostics = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal->windowTitle() == "About Dioramix" && seen.isEmpty()) {
            for (const char* name : {"1018", "1020", "1010"})
                if (auto* label = modal->findChild<QLabel*>(name))
                    seen << label->text();
            auto* thanks = modal->findChild<QPlainTextEdit*>("1049");
            if (thanks && thanks->isReadOnly() && !thanks->toPlainText().isEmpty())
                seen << "thanks";
            // Clicked from the event loop: the timer does not fire again
            // while its own handler waits for the diagnostics.
            if (auto* button = modal->findChild<QPushButton*>("1019"))
                QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
        } else if (modal->windowTitle() != "About Dioramix") {
            diagnostics = true;
            static_cast<QDialog*>(modal)->reject();
        } else {
            static_cast<QDialog*>(modal)->accept();
        }
    });
    answer.start(50);
    ASSERT_TRUE(frame->GetCommands().Run(57664));
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[0].startsWith("Dioramix "));
    EXPECT_FALSE(seen[1].isEmpty());
    EXPECT_TRUE(seen[2].startsWith("Build number: "));
    EXPECT_TRUE(diagnostics);
}

// With the see-through background on, the edit takes a picture of the screen
// with the frame out of the way, and the frame comes back; off, it takes
// none.
TEST_F(EditorFrame, SeeThroughBackgroundIsTakenWithTheFrameOutOfTheWay) {
    std::vector<bool> frameShownAtGrab;
    frame->GetView().SetDesktopGrabber([&] {
        frameShownAtGrab.push_back(frame->isVisible());
        return DmData::CreateDib24(64, 48);
    });
    StartEdit();
    Pump(1500);
    EXPECT_TRUE(frameShownAtGrab.empty());
    frame->GetCommands().Run(40131);

    Ctx().GetUserOptions()->SetWindowTransparency(true);
    Ctx().GetUserOptions()->SetWindowTransparencyBrightness(60);
    StartEdit();
    Pump(1500);
    EXPECT_EQ(frameShownAtGrab, std::vector<bool>{false});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->GetView().IsEditActive());
}

namespace {

// Labels that would show a literal "&": a mnemonic without a buddy.
std::vector<std::string> LiteralAmpersands(const QWidget& window) {
    std::vector<std::string> found;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        if (label->buddy() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            continue;
        QString single = text;
        single.replace("&&", "");
        if (single.contains('&'))
            found.push_back(window.windowTitle().toStdString() + ": " + text.toStdString());
    }
    return found;
}

} // namespace

// Every dialog the menus open, with all its pages, shows its labels'
// access keys as keys, never as a literal "&".
TEST_F(EditorFrame, NoDialogShowsALiteralAmpersandInItsLabels) {
    link.file = DM_SOURCE_DIR "/samples/list-and-picture.xml";
    StartEdit();
    DmView::SetBrowserOpener([](const std::string&) {});
    std::vector<std::string> problems;
    std::set<std::string> seen;
    // Each dialog that opens is looked at and closed.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window == frame.get() || !window->isWindow() ||
                qobject_cast<QMenu*>(window) || qobject_cast<QToolBar*>(window))
                continue;
            if (!qobject_cast<QDialog*>(window) && !window->isModal())
                continue;
            seen.insert(window->windowTitle().toStdString());
            for (const std::string& problem : LiteralAmpersands(*window))
                problems.push_back(problem);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            window->close();
        }
    });
    watcher.start(30);
    DmView::EditorCommands& commands = frame->GetCommands();
    for (QAction* action : frame->findChildren<QAction*>()) {
        const QString text = action->text().section('\t', 0, 0);
        if (!text.endsWith("..."))
            continue;
        // Something to format: the first item of the scene.
        Ctx().GetSelection()->Clear();
        Ctx().GetSelection()->ToggleItem(TheBox());
        commands.UpdateAll();
        if (!action->isEnabled())
            continue;
        action->trigger();
        Pump(60);
    }
    watcher.stop();
    DmView::SetBrowserOpener({});
    EXPECT_GE(seen.size(), 8u); // the walk reached the dialogs
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The splash shows a picture with the product's name and version, in no
// colour an item could be taken for, and goes at the user's first key.
TEST_F(EditorFrame, TheSplashShowsItsPictureAndGoesAtTheFirstKey) {
    DmControl::ShowSplash();
    QSplashScreen* splash = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<QSplashScreen*>(window); s && s->isVisible())
            splash = s;
    ASSERT_NE(splash, nullptr);
    const QImage shown = splash->grab().toImage();
    std::set<QRgb> colours;
    int dark = 0, blue = 0;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2) {
            const QRgb c = shown.pixel(x, y);
            colours.insert(c);
            dark += qGray(c) < 80;
            blue += qBlue(c) > qRed(c) + 50 && qBlue(c) > qGreen(c) + 20;
        }
    EXPECT_GT(colours.size(), 50u); // a picture, not a plain box
    EXPECT_GT(dark, 200);           // and its text
    EXPECT_EQ(blue, 0);             // nothing in the items' default blue
    const QPointer<QSplashScreen> open(splash);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&frame->GetView(), &key);
    Pump(50);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}

// A picture at the top of the screen: whether the top bars float (message
// 2051's Yes) or stay docked, the menu bar and every bar lie on the screen,
// no floating bar covers the menu bar, and the picture keeps its place and
// size: Apply places it where it was.
TEST_F(EditorFrame, APictureAtTheScreensTopKeepsTheMenusAndBarsOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const Desktop::Rect picture{screen.left() + 60, screen.top() + 10, screen.left() + 460,
                                screen.top() + 310};
    const std::string question = DmControl::LoadResourceString(2051);
    for (const int answer : {DmControl::IdNo, DmControl::IdYes}) {
        SCOPED_TRACE(answer == DmControl::IdYes ? "bars floated" : "bars docked");
        boxes.shown.clear();
        boxes.answers = {answer};
        link.calls.clear();
        frame->BeginSession();
        frame->PlaceOver(picture);
        StartEdit();
        Pump(50);
        EXPECT_EQ(std::count(boxes.shown.begin(), boxes.shown.end(), question), 1);
        const QRect menu(frame->menuBar()->mapToGlobal(QPoint(0, 0)), frame->menuBar()->size());
        EXPECT_TRUE(screen.contains(menu)) << menu.x() << "," << menu.y();
        int floating = 0;
        for (QToolBar* bar : frame->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            const QRect at(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            // Whole, or at least the grip by which a floating bar is moved.
            EXPECT_TRUE(bar->isWindow() ? screen.contains(at.topLeft()) : screen.contains(at))
                << bar->windowTitle().toStdString() << " at " << at.x() << "," << at.y();
            if (bar->isWindow()) {
                ++floating;
                EXPECT_FALSE(at.intersects(menu)) << bar->windowTitle().toStdString() << " covers the menus";
            }
        }
        EXPECT_EQ(floating, answer == DmControl::IdYes ? 3 : 0);
        EXPECT_EQ(frame->GetInnerWindowRect(), picture);
        EXPECT_EQ(frame->GetView().size(), QSize(400, 300));
        EXPECT_FALSE(frame->WasResized());
        ASSERT_TRUE(frame->GetCommands().Run(40160));
        EXPECT_EQ(link.lastArea, picture);
    }
}

// The undo list shows every step (up to ten rows) each time it opens,
// with its caption under the rows, however many steps there were before.
TEST_F(EditorFrame, TheUndoListGrowsWithTheSteps) {
    link.file = DM_SOURCE_DIR "/Server/app/tests/testdata/one-box.xml";
    StartEdit();
    Ctx().GetSelection()->Clear();
    Ctx().GetSelection()->ToggleItem(TheBox());
    QToolButton* button = nullptr;
    for (QToolButton* b : frame->findChildren<QToolButton*>("57643"))
        if (b->menu())
            button = b;
    ASSERT_NE(button, nullptr);
    QListWidget* list = button->menu()->findChild<QListWidget*>("57643");
    QLabel* caption = button->menu()->findChild<QLabel*>("57643");
    ASSERT_TRUE(list && caption);
    int steps = 0;
    for (const int more : {2, 4, 8}) {
        for (int i = 0; i < more; ++i, ++steps)
            ASSERT_TRUE(frame->GetCommands().Run(40028)); // Bold, on and off
        button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
        Pump(50);
        SCOPED_TRACE(steps);
        ASSERT_EQ(list->count(), steps);
        const int rows = std::min(steps, 10);
        EXPECT_GE(list->viewport()->height(), rows * list->sizeHintForRow(0));
        EXPECT_GE(caption->geometry().top(), list->geometry().bottom());
        EXPECT_TRUE(
            button->menu()->rect().contains(caption->mapTo(button->menu(), caption->rect().bottomRight())));
        button->menu()->close();
        Pump(20);
    }
}

// Every help entry opens a page that is installed beside the program; a
// page that is missing says so in a box and opens nothing.
TEST_F(EditorFrame, EveryHelpEntryOpensAnInstalledPage) {
    StartEdit();
    std::vector<std::string> opened;
    DmView::SetBrowserOpener([&](const std::string& address) { opened.push_back(address); });
    // The program's own folder, where the build puts the pages beside Dioramix1.
    const std::string program = std::filesystem::path(DM_DIORAMIX1).parent_path().string();
    DmView::SetProgramPageFolder(program);
    std::vector<int> entries = {9, 40097, 40281};
    for (int id = 39001; id <= 39012; ++id)
        entries.push_back(id);
    for (int id : entries)
        EXPECT_TRUE(frame->GetCommands().Run(id)) << id;
    for (const char* topic : {"performance_options", "select_slide", ""})
        DmView::OpenHelpTopic(topic);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front();
    ASSERT_EQ(opened.size(), entries.size() + 3);
    for (const std::string& address : opened) {
        const std::string file = QUrl(QString::fromStdString(address)).toLocalFile().toStdString();
        EXPECT_EQ(file.rfind(program, 0), 0u) << file;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }

    opened.clear();
    DmView::SetProgramPageFolder(scratch.Folder()); // no pages there
    frame->GetCommands().Run(9);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("help/index.htm is missing"), std::string::npos) << boxes.shown[0];
    DmView::SetProgramPageFolder({});
    DmView::SetBrowserOpener({});
}
