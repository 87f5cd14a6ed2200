/*
 * Tests chart formatting at three levels: the function that places the dialog, the actions that
 * turn a changed parameter into an undo step, and the dialog that drives them through its property
 * grid. The fixtures work on the scene and history of the shared context, so a test first loads a
 * description and then looks at the chart that scene holds. Changes are checked from both ends:
 * the chart's parameters or shapes, and the names or count of the steps in the history.
 */
#include "Server/charting/FormatChartDlg.h"
#include "Platform/ui/PropertyGrid.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/charting/ChartBar.h"
#include "Server/charting/ChartFormatActions.h"
#include "Server/charting/ChartPie.h"
#include "Server/charting/FormatChartCmd.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/shapes/ShapeObj.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <set>

using namespace DmData;
using DmView::ChartFormatActions;
using DmView::CommandHistory;
using DmView::FormatChartDlg;

namespace {

const char* const PieDescription =
    "<Dioramix majorVersion='1' minorVersion='500'><Chart type='pie'><ChartData seriesInRows='1'>"
    "<ChartValues><ChartValues label='S'><ChartValue label='a' value='1' valueText='1'/>"
    "<ChartValue label='b' value='3' valueText='3'/></ChartValues></ChartValues></ChartData></Chart>"
    "<Scene/></Dioramix>";
const char* const BarDescription =
    "<Dioramix majorVersion='1' minorVersion='500'><Chart type='bar'><ChartData seriesInRows='1'>"
    "<ChartValues><ChartValues label='S'><ChartValue label='a' value='2' valueText='2'/>"
    "<ChartValue label='b' value='5' valueText='5'/></ChartValues></ChartValues></ChartData></Chart>"
    "<Scene/></Dioramix>";

TEST(ChartFormatPlacement, FirstOpeningAndTheSmallestSize) {
    // With nothing stored the dialog is 235 by 246 at (5, 5), and an inner top of 100 moves it
    // down to 110 if autosize is on. A stored place is kept whatever the inner top, but each side
    // grows to at least 150: 100 by 80 at (40, 50) becomes 150 by 150, so right is 190 and bottom
    // 200.
    struct Case {
        Rect stored;
        bool autoSize;
        std::optional<int> innerTop;
        Rect placed;
    } cases[] = {
        {{}, false, std::nullopt, {5, 5, 240, 251}},
        {{}, true, 100, {5, 110, 240, 356}},
        {{}, true, std::nullopt, {5, 5, 240, 251}},
        {{40, 50, 140, 130}, false, std::nullopt, {40, 50, 190, 200}},
        {{40, 50, 440, 650}, true, 100, {40, 50, 440, 650}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.placed,
                  ChartFormatActions::PlaceFormatDialog(c.stored, {0, 0, 1024, 738}, c.autoSize, c.innerTop))
            << c.stored.left << "," << c.autoSize;
}

// The chart in the context's scene, its changes recorded in the context's
// history, as in the editor.
class ChartFormatUndo : public ::testing::Test {
protected:
    // Uses EXPECT because a fatal assertion cannot return from a function with a result. Each call
    // replaces the scene's chart, so only the newest reference may be used.
    Chart& Load(const char* description) {
        EXPECT_TRUE(scene.LoadDocumentXml(description, 400, 300));
        EXPECT_NE(nullptr, scene.GetChart());
        return *Chart::Of(scene);
    }
    DmTest::ContextFixture fixture;
    // Members are initialised in the order declared, so the fixture is set up before these
    // references are taken from the context.
    Scene& scene = *DmControl::Context::Instance().GetScene();
    CommandHistory& history = *DmControl::Context::Instance().GetHistory();
    int changes = 0;
    std::function<void()> changed = [this] { ++changes; };
};

TEST_F(ChartFormatUndo, APieRadiusChangeIsOneStepThatUndoesTheSlices) {
    auto& pie = dynamic_cast<ChartPie&>(Load(PieDescription));
    // The pointer is kept across change, undo and redo: the slice has to be resized in place, not
    // replaced by a new shape.
    ShapeObjBase* slice = pie.FindShape(pie.GetSlices()[0].sliceShapeId);
    double w0 = 0, h0 = 0, d0 = 0;
    slice->GetSize(w0, h0, d0);
    const double radius = pie.GetParams().radius;
    // The caller writes the parameter first and then names the property that changed; the action
    // brings the shapes into line and records the step.
    pie.GetParams().radius = radius / 2;
    ASSERT_TRUE(ChartFormatActions::ApplyPropertyChange(pie, 5106, &history, changed));
    EXPECT_EQ(1, changes);
    ASSERT_EQ(history.GetNames(false), (std::vector<std::string>{"Format Chart"}));
    history.Undo();
    double w1 = 0, h1 = 0, d1 = 0;
    slice->GetSize(w1, h1, d1);
    // The radius comes back exactly as stored, while the slice's width is worked out again and
    // gets a small tolerance.
    EXPECT_EQ(radius, pie.GetParams().radius);
    EXPECT_NEAR(w0, w1, 1e-5);
    history.Redo();
    slice->GetSize(w1, h1, d1);
    EXPECT_EQ(radius / 2, pie.GetParams().radius);
    EXPECT_NEAR(w0 / 2, w1, 1e-5);
}

TEST_F(ChartFormatUndo, ARefusedChangeAddsNoStep) {
    auto& bar = dynamic_cast<ChartBar&>(Load(BarDescription));
    // Equal bounds leave the axis no range, which the action refuses.
    bar.GetParams().minValue = bar.GetParams().maxValue;
    EXPECT_FALSE(ChartFormatActions::ApplyPropertyChange(bar, 5661, &history, changed));
    EXPECT_EQ(0, history.GetCount());
    EXPECT_EQ(0, changes);
    // A macro left open by the refusal would swallow the commands that come later.
    EXPECT_FALSE(history.IsRecordingMacro());
}

TEST_F(ChartFormatUndo, ValuesDialogStepKeptOnOkDroppedOnCancel) {
    auto& bar = dynamic_cast<ChartBar&>(Load(BarDescription));
    // What the dialog records while it runs.
    const auto run = [&](bool ok) {
        // The flag is copied because run's parameter is gone by the time the returned function is
        // called; the chart and the history outlive it.
        return [&, ok] {
            auto command = std::make_unique<DmView::FormatChartCmd>(bar);
            command->CaptureBefore();
            command->CaptureAfter();
            // The command is in the history before the answer is known, so a cancel has to take
            // out a step that was already recorded.
            history.Record(std::move(command), 0);
            return ok;
        };
    };
    EXPECT_FALSE(ChartFormatActions::EditValues(&history, run(false), changed));
    EXPECT_EQ(0, history.GetCount());
    EXPECT_TRUE(ChartFormatActions::EditValues(&history, run(true), changed));
    // The step carries the action's own name, although the command inside was recorded with text
    // identifier 0.
    EXPECT_EQ(history.GetNames(false), (std::vector<std::string>{"Format Object"}));
    EXPECT_EQ(1, changes);
}

TEST_F(ChartFormatUndo, UndoAfterTheSceneLoadedAnotherChartChangesNothing) {
    auto& pie = dynamic_cast<ChartPie&>(Load(PieDescription));
    pie.GetParams().tilt = 30;
    ASSERT_TRUE(ChartFormatActions::ApplyPropertyChange(pie, 5502, &history, changed));
    // The recorded step belongs to the first chart, which this load replaces. The new chart gets a
    // different tilt, so an undo that wrote to it would show.
    auto& other = dynamic_cast<ChartPie&>(Load(PieDescription));
    other.GetParams().tilt = 7;
    history.Undo();
    EXPECT_EQ(7, other.GetParams().tilt);
    EXPECT_TRUE(ChartFormatActions::HasChart(&scene));
    EXPECT_FALSE(ChartFormatActions::HasChart(nullptr));
}

class FormatChartDialog : public QtAppTest {
protected:
    void SetUp() override {
        QtAppTest::SetUp();
        // Set before the options are made, so that data kept under this folder stays in the
        // scratch folder.
        scratch_.SetEnv("XDG_DATA_HOME", scratch_.Folder() + "data");
        DmControl::UserOptionsSetup setup;
        setup.root = &store_;
        setup.deploymentDefaults = DmData::DeploymentDefaults{};
        options_ = std::make_unique<DmControl::UserOptions>(setup);
    }
    void TearDown() override {
        // The dialog was given a plain pointer to the options, so it goes first. If it is already
        // gone the QPointer is null, and deleting null does nothing.
        delete open_.data();
        options_.reset();
        QtAppTest::TearDown();
    }
    FormatChartDlg& Open(const char* description) {
        EXPECT_TRUE(scene_.LoadDocumentXml(description, 400, 300));
        FormatChartDlg::Setup setup;
        setup.history = &history_;
        setup.options = options_.get();
        // ShowFor stores the dialog in open_, through which a later call finds it again.
        return *FormatChartDlg::ShowFor(nullptr, Chart::Of(scene_), setup, open_);
    }

    ScratchFolder scratch_;
    Registry::Store store_{scratch_.Path() / "registry.json"};
    std::unique_ptr<DmControl::UserOptions> options_;
    DmTest::ContextFixture fixture_;
    Scene& scene_ = *DmControl::Context::Instance().GetScene();
    CommandHistory& history_ = *DmControl::Context::Instance().GetHistory();
    QPointer<FormatChartDlg> open_;
};

TEST_F(FormatChartDialog, GridChangesBecomeUndoStepsAndItemStatesFollow) {
    FormatChartDlg& dialog = Open(BarDescription);
    EXPECT_EQ("Chart Properties", dialog.windowTitle().toStdString());
    // A second call returns the open dialog. Its empty setup does not displace the first one: the
    // change below still reaches the history.
    EXPECT_EQ(&dialog, FormatChartDlg::ShowFor(nullptr, Chart::Of(scene_), {}, open_));
    Ui::PropertyGrid& grid = *dialog.GetGrid();
    auto& bar = dynamic_cast<ChartBar&>(*Chart::Of(scene_));
    EXPECT_FALSE(grid.IsItemReadOnly(5102));
    // One choice in the grid has three effects: the shape type goes from 60 to 54, the text of
    // item 5002 becomes "Above", and the depth item turns read-only.
    ASSERT_TRUE(grid.ChooseText(5204, "Cone"));
    EXPECT_EQ(54, bar.GetParams().shapeType);
    EXPECT_EQ("Above", grid.ItemText(5002));
    EXPECT_TRUE(grid.IsItemReadOnly(5102));
    EXPECT_EQ(history_.GetNames(false), (std::vector<std::string>{"Format Chart"}));
    // Undo shows the earlier values in the grid and frees the depth again.
    history_.Undo();
    EXPECT_EQ(60, bar.GetParams().shapeType);
    EXPECT_EQ("Block", grid.ItemText(5204));
    EXPECT_FALSE(grid.IsItemReadOnly(5102));
    // A refused bound is shown again as it was and records nothing.
    const std::string upper = grid.ItemText(5662);
    // The values are 2 and 5, so an upper bound of 0 is refused. TypeText still succeeds, as it
    // reports on the typing and not on the outcome.
    ASSERT_TRUE(grid.TypeText(5662, "0"));
    EXPECT_EQ(upper, grid.ItemText(5662));
    // The index stays at 0, where the undo left it.
    EXPECT_EQ(0, history_.GetCurrentIndex());
}

TEST_F(FormatChartDialog, ItemsFollowTheSeriesCountOfTheTableReadTheOtherWay) {
    FormatChartDlg& dialog = Open(BarDescription);
    Ui::PropertyGrid& grid = *dialog.GetGrid();
    EXPECT_FALSE(grid.HasItem(5104)); // one series: no series gap
    // The table has one row, S, with columns a and b. Read by columns it has two series, so a gap
    // between series has a meaning.
    ASSERT_TRUE(grid.ChooseText(5710, "Series in columns"));
    // Runs what is still queued before the grid's items are looked at.
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.HasItem(5104));
    EXPECT_EQ("Series in columns", grid.ItemText(5710));
}

// A place stored on a screen that is gone: the dialog opens on this one.
TEST_F(FormatChartDialog, OpensInsideTheScreensWorkArea) {
    // The stored rectangle is 240 by 300, above the smallest size, so only its position has to
    // change.
    options_->SetFormatChartDlgRect({4000, 3000, 4240, 3300});
    FormatChartDlg& dialog = Open(PieDescription);
    QCoreApplication::processEvents();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    EXPECT_GE(dialog.width(), 150); // moved, not shrunk
}

// The Shape Type choice shows the picture of each kind beside its name.
TEST_F(FormatChartDialog, TheShapeTypeChoicesShowTheirKindsPictures) {
    std::vector<int> asked;
    Ui::PropertyGrid::SetImageSource([&asked](int command) {
        asked.push_back(command);
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        return QIcon(picture);
    });
    FormatChartDlg& dialog = Open(BarDescription);
    // The source holds a reference to the local list, so it is removed before an assertion can
    // leave the test.
    Ui::PropertyGrid::SetImageSource(nullptr);
    QComboBox* shapes = nullptr;
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        if (box->findText("Cone") >= 0)
            shapes = box;
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->count(), 10);
    for (int i = 0; i < shapes->count(); ++i)
        EXPECT_FALSE(shapes->itemIcon(i).isNull()) << shapes->itemText(i).toStdString();
    // One picture per kind, and a picture of each kind's own.
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 10u);
}

TEST_F(FormatChartDialog, StaysOpenOnEnterAndEscapeAndKeepsItsPlace) {
    FormatChartDlg& dialog = Open(PieDescription);
    // Qt's dialogs call accept on Enter and reject on Escape; neither may close this one.
    dialog.accept();
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.move(70, 80);
    EXPECT_EQ(70, options_->GetFormatChartDlgRect().left);
    // A move is stored at once while the dialog is visible. Once it is hidden, moves and sizes are
    // ignored, so the stored left edge stays at 70.
    dialog.hide();
    dialog.move(300, 300);
    dialog.resize(400, 400);
    EXPECT_EQ(70, options_->GetFormatChartDlgRect().left);
    Chart* chart = Chart::Of(scene_);
    dialog.show();
    // Unlike accept and reject, close does hide the dialog, and the chart must then no longer
    // point at its grid.
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(nullptr, chart->GetPropertyGrid());
}

TEST_F(FormatChartDialog, LetsGoOfAChartTheSceneReplaces) {
    FormatChartDlg& dialog = Open(PieDescription);
    // The dialog is not told directly: loading another description into the scene has to make it
    // drop its chart and empty its grid.
    ASSERT_TRUE(scene_.LoadDocumentXml(BarDescription, 400, 300));
    EXPECT_EQ(nullptr, dialog.GetChart());
    EXPECT_TRUE(dialog.GetGrid()->ItemIds().empty());
    int runs = 0;
    FormatChartDlg::Setup setup;
    // Counts its calls and answers as if OK was pressed.
    setup.runValuesDialog = [&runs](QWidget*, Chart&) { return ++runs > 0; };
    EXPECT_FALSE(FormatChartDlg::EditChartValues(&dialog, dialog.GetChart(), setup)); // nothing to edit
    EXPECT_EQ(0, runs);
    EXPECT_TRUE(FormatChartDlg::EditChartValues(nullptr, Chart::Of(scene_), setup));
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(nullptr, Chart::Of(scene_)->GetPropertyGrid());
}

TEST_F(FormatChartDialog, NewValuesUndoWithTheirShapesAsOneStep) {
    ASSERT_TRUE(scene_.LoadDocumentXml(BarDescription, 400, 300));
    auto& bar = dynamic_cast<ChartBar&>(*scene_.GetChart());
    const std::size_t shapes = scene_.GetActiveItems().size();
    FormatChartDlg::Setup setup;
    setup.history = &history_;
    setup.runValuesDialog = [](QWidget*, Chart& chart) {
        // Two series of three values make 6 records where there were 2, and the largest value, 60,
        // raises the upper bound from 5.
        chart.GetData().SetTable({"a", "b", "c"}, {"S", "T"}, {{"1", "2", "3"}, {"4", "5", "60"}});
        chart.Regenerate(true);
        return true;
    };
    ASSERT_TRUE(FormatChartDlg::EditChartValues(nullptr, &bar, setup));
    EXPECT_EQ(history_.GetNames(false), (std::vector<std::string>{"Format Object"}));
    EXPECT_EQ(6u, bar.GetRecords().size());
    const std::size_t grown = scene_.GetActiveItems().size();
    history_.Undo();
    EXPECT_EQ(2u, bar.GetRecords().size());
    EXPECT_EQ(5.0, bar.GetParams().maxValue);
    // Undo has to remove the shapes the larger table added as well as restore the data, and redo
    // has to bring them back.
    EXPECT_EQ(shapes, scene_.GetActiveItems().size());
    history_.Redo();
    EXPECT_EQ(6u, bar.GetRecords().size());
    EXPECT_EQ(60.0, bar.GetParams().maxValue);
    EXPECT_EQ(grown, scene_.GetActiveItems().size());
}

} // namespace
