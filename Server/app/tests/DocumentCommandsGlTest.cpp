// The document's commands (the shape catalogue, the connector tools, the
// shape defaults, slides), run through the editor's menus and bars.
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/frame/PopupBars.h"
#include "Server/editor/states/DrawConnectorState.h"
#include "Server/editor/states/DrawShapeState.h"
#include "Server/editor/view/DmDoc.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Camera.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/tests/support/RecordingMessageBoxes.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PptWrappers.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeObj.h"

#include <QDialog>
#include <QTimer>

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using DmData::Color;

class DocumentCommands : public EditorFrameApp {
protected:
    void SetUp() override {
        if (!StartEditor())
            return;
        scene = context->GetScene();
    }

    static DmData::ShapeObj* AddShape(int kind, int left) {
        return EditorFrameApp::AddShape(kind, {left, 20}, {left + 60, 70});
    }
    std::size_t Steps() { return context->GetHistory()->GetNames(false).size(); }

    DmData::Scene* scene = nullptr;
};

TEST_F(DocumentCommands, ChangeShapeTurnsTheSelectionIntoTheKindInOneStep) {
    DmData::ShapeObj* a = AddShape(5, 20);
    DmData::ShapeObj* b = AddShape(5, 120);
    Select({a, b});
    EXPECT_TRUE(Checked(36200)); // Rectangle, the kind they have
    EXPECT_TRUE(Enabled(37003));
    EXPECT_FALSE(Checked(36208));

    ASSERT_TRUE(Commands().Run(36208)); // Oval
    EXPECT_EQ(20, a->GetShapeType());
    EXPECT_EQ(20, b->GetShapeType());
    EXPECT_EQ("Change Shape", context->GetHistory()->GetNames(false).front());
    EXPECT_TRUE(Checked(36208));
    context->GetHistory()->Undo();
    EXPECT_EQ(5, a->GetShapeType());
    EXPECT_EQ(5, b->GetShapeType());

    // Nothing that can change its kind: disabled and unchecked.
    Select({});
    EXPECT_FALSE(Enabled(36200));
    EXPECT_FALSE(Checked(36200));
    EXPECT_FALSE(Commands().Run(36208));
}

// The item's context menu and the Format menu carry the catalogue's change
// commands, by family, and nothing else.
TEST_F(DocumentCommands, ChangeShapeSubmenuHoldsTheCatalogueByFamily) {
    std::unique_ptr<QMenu> popup = Commands().MakePopup(142, nullptr);
    QMenu* change = nullptr;
    for (QAction* action : popup->actions())
        if (action->menu() && action->text() == "C&hange Shape")
            change = action->menu();
    ASSERT_NE(nullptr, change);
    std::set<int> ids;
    QStringList families;
    for (QAction* family : change->actions()) {
        ASSERT_NE(nullptr, family->menu());
        families << family->text();
        for (QAction* action : DmView::PopupEntries(*family->menu()))
            ids.insert(action->data().toInt());
    }
    EXPECT_EQ(QStringList({"3D Shapes", "Rectangles", "Basic Shapes", "3D Arrows", "Block Arrows",
                           "Flowchart", "Stars and Banners", "Callouts"}),
              families);
    EXPECT_EQ(138u, ids.size()); // kinds 5 to 142
    EXPECT_EQ(36200, *ids.begin());
    EXPECT_EQ(37003, *ids.rbegin());
}

TEST_F(DocumentCommands, ShapeDefaultsComeFromTheFirstItemAndAreNoStep) {
    DmData::ShapeObj* red = AddShape(5, 20);
    red->SetFillColor(Color(0x0000FF));
    red->SetLineWidth(3.0);
    Select({red});
    const std::size_t steps = Steps();
    ASSERT_TRUE(Commands().Run(40039));
    EXPECT_EQ(steps, Steps());
    DmData::ShapeObj* made = AddShape(20, 120);
    EXPECT_EQ(0x0000FFu, made->GetDisplayProperties()->GetFillColor().GetRgbValue());
    EXPECT_EQ(3.0, made->GetDisplayProperties()->GetLineWidth());

    // An arc has no fill: its fill does not become the default.
    DmData::ShapeObj* arc = AddShape(36, 200);
    arc->SetFillColor(Color(0x00FF00));
    Select({arc});
    ASSERT_TRUE(Commands().Run(40039));
    EXPECT_EQ(0x0000FFu, AddShape(5, 20)->GetDisplayProperties()->GetFillColor().GetRgbValue());

    // A connector sets the connectors' defaults only.
    const DmData::Area from(*context->GetRenderer(), {20, 220});
    const DmData::Area to(*context->GetRenderer(), {300, 220});
    auto* line = new DmData::Connector(scene, 34101, {&from, &to});
    scene->AddItem(line);
    scene->AddTopLevel(line);
    line->GetDisplayProperties()->SetLineWidth(5.0);
    Select({line});
    ASSERT_TRUE(Commands().Run(40039));
    EXPECT_EQ(5.0, scene->GetDefaultConnectorProperties().GetLineWidth());
    EXPECT_EQ(3.0, scene->GetDefaultShapeProperties().GetLineWidth());

    Select({});
    EXPECT_FALSE(Enabled(40039));
}

TEST_F(DocumentCommands, ToolsBecomeTheStateAndShowPressed) {
    ASSERT_TRUE(Commands().Run(34316)); // Block
    EXPECT_NE(nullptr, dynamic_cast<DmView::DrawShapeState*>(context->GetState()));
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(34316));
    EXPECT_FALSE(Checked(34300));
    EXPECT_FALSE(Enabled(34100)); // only with a connector tool

    ASSERT_TRUE(Commands().Run(34101));
    EXPECT_NE(nullptr, dynamic_cast<DmView::DrawConnectorState*>(context->GetState()));
    Commands().UpdateAll();
    EXPECT_TRUE(Checked(34101));
    EXPECT_FALSE(Checked(34316));
    ASSERT_TRUE(Commands().Run(34100));
    EXPECT_TRUE(Checked(34100));
    // Another connector tool starts with single connections again.
    ASSERT_TRUE(Commands().Run(34105));
    EXPECT_FALSE(Checked(34100));

    ASSERT_TRUE(Commands().Run(40076));
    EXPECT_FALSE(Enabled(34100));
    EXPECT_TRUE(Checked(40076));

    // Text with depth is not offered while new text is Unicode.
    context->GetUserOptions()->SetDefaultUnicode(true);
    Commands().UpdateAll();
    EXPECT_FALSE(Enabled(34199));
    EXPECT_TRUE(Enabled(34198));
    context->GetUserOptions()->SetDefaultUnicode(false);
    Commands().UpdateAll();
    EXPECT_TRUE(Enabled(34199));
}

// Without a presentation host the import says so and leaves no step.
TEST_F(DocumentCommands, ImportWithoutHostLeavesNoStep) {
    DmTest::RecordingMessageBoxes boxes;
    DmControl::SetMessageBoxService(&boxes);
    const std::size_t steps = Steps();
    const bool ran = Commands().Run(40019);
    DmControl::SetMessageBoxService(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(steps, Steps());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Unable to access the current slide", boxes.shown[0]);
}

// Insert Slide adds a slide facing the viewer, or one slide depth in front
// of the selected slide, and opens the slide dialog; all of it one step.
TEST_F(DocumentCommands, InsertSlidePlacesANewSlideAndAsksForItsSlide) {
    std::vector<QString> dialogs;
    auto cancelNextDialog = [&] {
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogs.push_back(modal->windowTitle());
                static_cast<QDialog*>(modal)->reject();
            }
        });
    };
    cancelNextDialog();
    ASSERT_TRUE(Commands().Run(33002));
    EXPECT_EQ(std::vector<QString>{"Select Slide"}, dialogs);
    EXPECT_EQ("Insert Slide", context->GetHistory()->GetNames(false).front());
    auto* first = dynamic_cast<DmData::Slide*>(context->GetSelection()->GetFirstItem());
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsPlaceholder());

    cancelNextDialog();
    ASSERT_TRUE(Commands().Run(33002));
    auto* second = dynamic_cast<DmData::Slide*>(context->GetSelection()->GetFirstItem());
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    // Positions keep single-precision numbers.
    EXPECT_NEAR(0.0, (second->GetCenter() - first->GetCenter() - first->GetNormal()).Length(), 1e-5);
    EXPECT_NEAR(0.0, (second->GetRightAxis() - first->GetRightAxis()).Length(), 1e-5);

    context->GetHistory()->Undo();
    EXPECT_TRUE(second->IsRemoved());
    EXPECT_FALSE(first->IsRemoved());

    // Add Slide on the selected placeholder opens the same dialog.
    context->GetSelection()->Select(first, false);
    Commands().UpdateAll();
    cancelNextDialog();
    ASSERT_TRUE(Commands().Run(40283));
    EXPECT_EQ(3u, dialogs.size());
    Select({AddShape(5, 20)});
    EXPECT_FALSE(Enabled(40283));
    EXPECT_FALSE(Enabled(40285));
}

TEST_F(DocumentCommands, MovementKeysAndPictureFill) {
    DmTest::RecordingMessageBoxes boxes;
    DmControl::SetMessageBoxService(&boxes);
    const bool ran = Commands().Run(40006);
    DmControl::SetMessageBoxService(nullptr);
    ASSERT_TRUE(ran);
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(0u, boxes.shown[0].find("Movement keys:\n\n    Space\t\t\t\tToggle Camera Movement Mode"));

    // A picture fill needs an item that can hold one.
    Select({});
    EXPECT_FALSE(Enabled(40059));
    Select({AddShape(5, 20)});
    EXPECT_TRUE(Enabled(40059));
}

// A layout's slides stand before the scene's camera as the layout shows
// them, however the camera was turned; undo and redo take and give back the
// same slides.
TEST_F(DocumentCommands, LayoutSlidesStandBeforeTheCamera) {
    auto seen = [&] {
        std::vector<DmData::Vertex> eye;
        for (const auto& [id, item] : scene->GetTopLevelItems())
            if (auto* slide = dynamic_cast<DmData::Slide*>(item); slide && !slide->IsRemoved()) {
                DmData::Vertex v = slide->GetCenter();
                v.Transform(scene->GetCamera().GetModelViewMatrix());
                eye.push_back(v);
            }
        return eye;
    };
    ASSERT_TRUE(Commands().Run(38040)); // four tiles
    EXPECT_EQ("Insert Layout", context->GetHistory()->GetNames(false).front());
    const std::vector<DmData::Vertex> before = seen();
    ASSERT_EQ(4u, before.size());
    context->GetHistory()->Undo();
    EXPECT_TRUE(seen().empty());
    context->GetHistory()->Redo();
    EXPECT_EQ(4, context->GetSelection()->GetCount());
    context->GetHistory()->Undo();

    scene->GetCamera().RotateViewY(0.5);
    scene->GetCamera().TranslateView(3.0, -2.0, 5.0);
    // The layout is placed from the view the user sees.
    context->UpdateAllViews();
    Pump(300);
    ASSERT_TRUE(Commands().Run(38040));
    const std::vector<DmData::Vertex> turned = seen();
    ASSERT_EQ(4u, turned.size());
    for (std::size_t i = 0; i < 4; ++i)
        // Positions keep single-precision numbers.
        EXPECT_NEAR(0.0, (turned[i] - before[i]).Length(), 1e-4) << i;
}

// With the presentation's window-to-slide scale a layout stands where a slide
// of the presentation's size would: a window smaller than the slide puts every
// slide of it further away by the same move, each keeping its size.
TEST_F(DocumentCommands, LayoutSlidesStandAtThePresentationsSlideScale) {
    struct Seen {
        DmData::Vertex centre;
        double width;
    };
    auto insert = [&] {
        std::set<DmData::DisplayItem*> before;
        for (const auto& [id, item] : scene->GetTopLevelItems())
            before.insert(item);
        EXPECT_TRUE(Commands().Run(38040)); // four tiles
        std::vector<Seen> seen;
        for (const auto& [id, item] : scene->GetTopLevelItems())
            if (auto* slide = dynamic_cast<DmData::Slide*>(item); slide && !before.count(item)) {
                DmData::Vertex v = slide->GetCenter();
                v.Transform(scene->GetCamera().GetModelViewMatrix());
                seen.push_back({v, slide->GetRightAxis().Length()});
            }
        return seen;
    };
    const std::vector<Seen> plain = insert();
    HostTest::HostProcess host;
    PptApplication app = PPHelper::GetApplication();
    ASSERT_FALSE(app.IsEmpty());
    app.GetPresentations().Add(-1).GetSlides().Add(1, 12);
    double sx = 0, sy = 0;
    ASSERT_TRUE(context->GetPPTRenderer()->GetWindowToSlideScale(sx, sy));
    ASSERT_LT(sx, 1.0) << "the editor's window is smaller than the slide";
    const std::vector<Seen> scaled = insert();
    ASSERT_EQ(4u, plain.size());
    ASSERT_EQ(4u, scaled.size());
    const DmData::Vertex move = scaled[0].centre - plain[0].centre;
    EXPECT_GT(move.Length(), 0.1);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(0.0, (scaled[i].centre - plain[i].centre - move).Length(), 1e-3) << i;
        EXPECT_GT(scaled[i].centre.Length(), plain[i].centre.Length()) << i;
        EXPECT_NEAR(scaled[i].width, plain[i].width, 1e-4) << i;
    }
}

} // namespace
