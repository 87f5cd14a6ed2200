#include "Addin/signals/ProgramSignals.h"
#include "Panel/app/ChartGallery.h"
#include "Panel/app/MainFrame.h"
#include "Panel/app/tests/TestApplication.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"
#include "Platform/windows/WindowFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <fstream>

#include <gtest/gtest.h>

#include <csignal>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;
using DioramixPanel::Testing::App;
namespace fs = std::filesystem;

namespace {

// The frame with the editor's starts written down instead of made.
class RecordingFrame : public MainFrame {
public:
    using MainFrame::MainFrame;
    std::vector<std::string> editorStarts;
    bool StartEditor(const std::string& editorSwitch) override {
        editorStarts.push_back(editorSwitch);
        return true;
    }
};

// The frame beside a presentation host running as its own process with the
// list deck open and an add-in connected under the panel's add-in
// identifier (the hosts' recording add-in stands in for ours).
class PanelHostTest : public testing::Test {
protected:
    fs::path dir_ = fs::path(testing::TempDir()) / ("panel-host-" + std::to_string(getpid()));
    std::unique_ptr<HostTest::HostProcess> host_;
    std::unique_ptr<Registry::Store> store_;
    std::unique_ptr<RecordingFrame> frame_;

    void SetUp() override {
        App();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("DIORAMIX_REGISTRY", (dir_ / "registry.json").c_str(), 1);
        setenv("DM_TEST_ADDIN_LOG", (dir_ / "addin.log").c_str(), 1);
        {
            Registry::Store store(Registry::Store::DefaultFile());
            const std::string key = std::string("Software\\Microsoft\\Office\\PowerPoint\\Addins\\") +
                                    PanelAutomation::AddInProgId;
            store.SetValue(key, "Path", Registry::Value::Sz(DM_TEST_ADDIN));
            store.SetValue(key, "LoadBehavior", Registry::Value::Dword(3));
        }
        fs::copy_file(fs::path(DM_SOURCE_DIR) / "Panel/core/tests/testdata/list-deck.pptx",
                      dir_ / "deck.pptx");
        host_ =
            std::make_unique<HostTest::HostProcess>(std::vector<std::string>{(dir_ / "deck.pptx").string()});
        store_ = std::make_unique<Registry::Store>(dir_ / "panel.json");
        frame_ = std::make_unique<RecordingFrame>(*store_, StartState{});
        frame_->show();
        ASSERT_TRUE(
            SettleUntil([&] { return frame_->CurrentPane() == 101 && frame_->EventSinkConnected(); }));
    }
    void TearDown() override {
        frame_.reset();
        host_.reset();
        unsetenv("DM_TEST_ADDIN_LOG");
        fs::remove_all(dir_);
    }
    static bool SettleUntil(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    bool LinkEnabled(int group, int link) const {
        TaskGroupWidget* g = frame_->Bar().Pane(group);
        return g && g->Control(link) && g->Control(link)->isEnabled();
    }
    static std::string Control(std::vector<std::string> args) {
        std::string out;
        EXPECT_EQ(0, HostTest::HostProcess::Control(std::move(args), &out)) << out;
        return out;
    }
};

} // namespace

TEST_F(PanelHostTest, HomeTasksFollowTheHostsViewAsItsSelectionChanges) {
    Control({"view", "slide"});
    ASSERT_TRUE(SettleUntil([&] { return LinkEnabled(139, 1002); }));
    EXPECT_TRUE(LinkEnabled(139, 1000));
    // A master view: pictures still, no new slide; heard without a poll.
    Control({"view", "master"});
    ASSERT_TRUE(SettleUntil([&] { return !LinkEnabled(139, 1002); }));
    EXPECT_TRUE(LinkEnabled(139, 1000));
    Control({"view", "slide"});
    EXPECT_TRUE(SettleUntil([&] { return LinkEnabled(139, 1002); }));
}

TEST_F(PanelHostTest, ConvertListMessageFindsTheListAndAChosenStyleReplacesIt) {
    Control({"goto", "2"}); // no list here: the Home pane stays
    testing::internal::CaptureStderr();
    frame_->ShowPane(102);
    frame_->OnPostedMessage(ProgramSignals::ShowConvertList);
    ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 101; })); // back Home, nothing found
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "There are no list placeholders or text lists on this slide."),
              std::string::npos);
    EXPECT_EQ(frame_->CurrentPane(), 101);

    Control({"goto", "1"});
    frame_->OnPostedMessage(ProgramSignals::ShowConvertList);
    ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 107; }));
    const Dispatch target = frame_->Placeholders().ConversionTarget();
    ASSERT_FALSE(target.IsEmpty());
    EXPECT_TRUE(PanelAutomation::IsListPlaceholder(target));
    const std::string listName = target.Get("Name").ToText();

    // A list style chosen (as the library's click does) after the user
    // selected another shape: the placeholder goes over the list, tagged
    // with its position, and the editor starts on it with no switch.
    Control({"select", "Note"});
    const std::string xml = PlaceholderSteps::WrapImageXml("<Scene/>");
    ASSERT_TRUE(
        frame_->Placeholders().InsertPlaceholder(PlaceholderSteps::ImageText, "Bullets", xml, 400, 100));
    EXPECT_EQ(frame_->editorStarts, std::vector<std::string>{""});
    EXPECT_EQ(frame_->CurrentPane(), 101);
    EXPECT_TRUE(frame_->Placeholders().ConversionTarget().IsEmpty()); // the Home pane let go of it
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
    const Dispatch placeholder = shapes.Wrap(shapes.Call("Item", {Variant::Text("Dioramix Bullets")}));
    const auto tag = [&](const char* name) {
        return placeholder.Wrap(placeholder.Get("Tags")).Call("Item", {Variant::Text(name)}).ToText();
    };
    EXPECT_EQ(tag("Dioramix-Data"), xml);
    EXPECT_EQ(tag("Dioramix-TemporaryShape"), "1");
    const Dispatch named =
        shapes.Wrap(shapes.Call("Item", {Variant::Long(std::stol(tag("Dioramix-ListShapeIndex")))}));
    EXPECT_EQ(named.Get("Name").ToText(), listName);
    EXPECT_EQ(PanelAutomation::GetSingleSelectedShape(app).Get("Name").ToText(), "Dioramix Bullets");
}

namespace {

// Clicks the thumbnail of a chart step as a mouse click does, then lets
// the click's work run.
void ClickThumbnail(MainFrame& frame, int pane, int index) {
    ChartGallery* gallery = frame.Charts().Gallery(pane);
    ASSERT_TRUE(gallery && index < gallery->ButtonCount()) << pane;
    gallery->ButtonClicked(gallery->Button(index), true);
    QApplication::processEvents();
}

Windows::Handle HostFrame() {
    return Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
}

Desktop::Rect RectOf(Windows::Handle window) {
    Desktop::Rect r;
    EXPECT_TRUE(Windows::GetWindowRect(window, r));
    return r;
}

} // namespace

TEST_F(PanelHostTest, AChartChosenOnTheSampleGoesOnTheSlideAsATaggedPlaceholderAndTheEditorStarts) {
    Control({"goto", "2"});
    frame_->ShowPane(106);
    frame_->OnLink(159, 1050);       // "Use sample values"
    ClickThumbnail(*frame_, 117, 0); // Column Chart
    ClickThumbnail(*frame_, 118, 0); // its first style
    ASSERT_EQ(frame_->CurrentPane(), 119);
    ClickThumbnail(*frame_, 119, 1);
    ASSERT_EQ(frame_->editorStarts, std::vector<std::string>{""});
    EXPECT_EQ(frame_->CurrentPane(), 101);

    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
    const Dispatch placeholder = shapes.Wrap(shapes.Call("Item", {Variant::Text("Dioramix Dioramix Chart")}));
    const auto tag = [&](const Dispatch& shape, const char* name) {
        return shape.Wrap(shape.Get("Tags")).Call("Item", {Variant::Text(name)}).ToText();
    };
    const ChartTemplate& chart = *frame_->Charts().Task().ChosenChart();
    EXPECT_EQ(tag(placeholder, "Dioramix-Data"),
              PlaceholderSteps::WrapImageXml(chart.ToXml(*frame_->Charts().Task().ChartData())));
    EXPECT_NE(tag(placeholder, "Dioramix-Data").find("<Chart type='bar'>"), std::string::npos);
    EXPECT_EQ(tag(placeholder, "Dioramix-TemporaryShape"), "1");
    EXPECT_EQ(tag(placeholder, "Dioramix-ListShapeIndex"), "");
    // Three quarters of the 720 x 540 slide, centred, selected for the editor.
    EXPECT_EQ(placeholder.Get("Width").ToDouble(), 540);
    EXPECT_EQ(placeholder.Get("Height").ToDouble(), 405);
    EXPECT_EQ(placeholder.Get("Left").ToDouble(), 90);
    EXPECT_EQ(placeholder.Get("Top").ToDouble(), 67.5);
    EXPECT_EQ(PanelAutomation::GetSingleSelectedShape(app).Get("Name").ToText(), "Dioramix Dioramix Chart");

    // "Dioramix %s" with the name; the next chart task on the same slide
    // gets a name of its own.
    frame_->OnLink(159, 1050);
    ClickThumbnail(*frame_, 117, 4); // Pie Chart
    ClickThumbnail(*frame_, 118, 0);
    ClickThumbnail(*frame_, 119, 0);
    ASSERT_EQ(frame_->editorStarts.size(), 2u);
    const Dispatch second = shapes.Wrap(shapes.Call("Item", {Variant::Text("Dioramix Dioramix Chart 2")}));
    EXPECT_NE(tag(second, "Dioramix-Data").find("<Chart type='pie'>"), std::string::npos);
}

TEST_F(PanelHostTest, AChartTaskFromTheAddInGivesTheHostItsPlacementBackWhenTheEditEnds) {
    // The panel was closed; the add-in's chart button opens it on the chart
    // task, which keeps the host's placement for the end of the edit.
    const Windows::Handle hostFrame = Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
    ASSERT_TRUE(hostFrame);
    frame_->close();
    ASSERT_TRUE(SettleUntil([&] { return !frame_->isVisible(); }));
    Desktop::Rect before;
    ASSERT_TRUE(Windows::GetWindowRect(hostFrame, before));
    frame_->OnPostedMessage(ProgramSignals::ShowCharts);
    ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 106 && frame_->isVisible(); }));

    frame_->OnLink(159, 1050);
    ClickThumbnail(*frame_, 117, 2); // Bar Chart
    ClickThumbnail(*frame_, 118, 0);
    ClickThumbnail(*frame_, 119, 0);
    ASSERT_EQ(frame_->editorStarts.size(), 1u);
    // The editor tells the panel its edit began and ended.
    frame_->OnPostedMessage(ProgramSignals::EditingStarted);
    EXPECT_TRUE(frame_->EditingBar().isVisibleTo(frame_.get()));
    frame_->OnPostedMessage(ProgramSignals::EditingFinished);
    EXPECT_FALSE(frame_->isVisible()) << "the panel stays after the chart task";
    Desktop::Rect after;
    ASSERT_TRUE(Windows::GetWindowRect(hostFrame, after));
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.top, before.top);

    // A later edit restores nothing: the mark went with the first.
    frame_->OnPostedMessage(ProgramSignals::ShowPanelHome);
    ASSERT_TRUE(SettleUntil([&] { return frame_->isVisible(); }));
    frame_->OnPostedMessage(ProgramSignals::EditingStarted);
    frame_->OnPostedMessage(ProgramSignals::EditingFinished);
    EXPECT_TRUE(frame_->isVisible());
}

namespace {

// The frame with a local library of its own: "pictures", images on four
// slides, and "slides", a presentation of three slides to insert; slide N
// of each holds a tagged "Picture N" over a "Frame N".
class PanelLibraryTest : public PanelHostTest {
protected:
    void SetUp() override {
        const char* data = std::getenv("XDG_DATA_HOME");
        savedData_ = data ? data : "";
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        PanelHostTest::SetUp();
    }
    void TearDown() override {
        PanelHostTest::TearDown();
        setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
    }
    std::string savedData_;
};

void MakeLibrary() {
    const fs::path folder = fs::path(std::getenv("XDG_DATA_HOME")) / "Dioramix/library";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "index.txt")
        << "pictures\t1\tPictures\tSamples\tS\nslides\t1\tSlides\tSlides\tP\n";
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const Dispatch presentations = app.Wrap(app.Get("Presentations"));
    for (const auto& [name, count] : {std::pair{"pictures", 4}, std::pair{"slides", 3}}) {
        const Dispatch deck = presentations.Wrap(presentations.Call("Add", {Variant::Long(0)}));
        const Dispatch slides = deck.Wrap(deck.Get("Slides"));
        for (int i = 1; i <= count; ++i) {
            const Dispatch slide = slides.Wrap(slides.Call("Add", {Variant::Long(i), Variant::Long(12)}));
            slide.Put("Name", Variant::Text("Slide " + std::to_string(i)));
            const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
            for (const char* kind : {"Frame ", "Picture "}) {
                const Dispatch box = shapes.Wrap(
                    shapes.Call("AddShape", {Variant::Long(1), Variant::Long(50), Variant::Long(50),
                                             Variant::Long(100), Variant::Long(100)}));
                box.Put("Name", Variant::Text(kind + std::to_string(i)));
                // The fourth image of "pictures" is no Dioramix picture.
                if (std::string(kind) == "Picture " && !(std::string(name) == "pictures" && i == 4))
                    box.Wrap(box.Get("Tags"))
                        .Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text("<Dioramix/>")});
            }
        }
        deck.Call("SaveAs", {Variant::Text((folder / (std::string(name) + ".ppt")).string())});
        deck.Call("Close");
    }
}

std::vector<std::string> ShapeNames(const Dispatch& shapes) {
    std::vector<std::string> names;
    for (long i = 1; i <= shapes.Get("Count").ToLong(); ++i)
        names.push_back(shapes.Wrap(shapes.Call("Item", {Variant::Long(i)})).Get("Name").ToText());
    return names;
}

} // namespace

TEST_F(PanelLibraryTest, AnImageOnSlidesIsPickedInItsStepsAndTakenBackWhenTheUserGoesBack) {
    MakeLibrary();
    Control({"goto", "2"});
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const Dispatch shapes = PanelAutomation::GetSlideShapes(app);
    const std::vector<std::string> before = ShapeNames(shapes);
    frame_->ShowPane(104);
    frame_->Library().OnThumbnailClicked("pictures");
    ASSERT_EQ(frame_->CurrentPane(), 110);
    // The three steps, the first highlighted, its list on the slide shown.
    EXPECT_EQ(frame_->Bar().Groups(), (std::vector<int>{135, 136, 137}));
    QListWidget* list = frame_->Bar().Pane(135)->List(1014);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentRow(), 0);
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), {"Frame 1", "Picture 1"});
    EXPECT_EQ(ShapeNames(shapes), expected);

    // Another entry: its shapes in place of the first ones.
    list->setCurrentRow(2);
    ASSERT_TRUE(SettleUntil([&] { return ShapeNames(shapes).back() == "Picture 3"; }));
    expected.resize(before.size());
    expected.insert(expected.end(), {"Frame 3", "Picture 3"});
    EXPECT_EQ(ShapeNames(shapes), expected);
    EXPECT_EQ(frame_->Bar().Pane(135)->List(1014)->currentRow(), 2);
    EXPECT_TRUE(LinkEnabled(136, 1019));
    // One that is no Dioramix picture cannot be edited.
    frame_->Bar().Pane(135)->List(1014)->setCurrentRow(3);
    ASSERT_TRUE(SettleUntil([&] { return ShapeNames(shapes).back() == "Picture 4"; }));
    EXPECT_FALSE(LinkEnabled(136, 1019));
    frame_->Bar().Pane(135)->List(1014)->setCurrentRow(2);
    ASSERT_TRUE(SettleUntil([&] { return ShapeNames(shapes).back() == "Picture 3"; }));
    // "Edit the 3D image": the tagged picture is selected for the editor.
    frame_->OnLink(136, 1019);
    ASSERT_TRUE(SettleUntil([&] { return !frame_->editorStarts.empty(); }));
    EXPECT_EQ(PanelAutomation::GetSingleSelectedShape(app).Get("Name").ToText(), "Picture 3");
    EXPECT_EQ(frame_->editorStarts, std::vector<std::string>{"/Edit"});

    // Going back to the library takes them away again.
    frame_->OnLink(135, 1013);
    ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 104; }));
    EXPECT_EQ(ShapeNames(shapes), before);
    // The item moved to the front of the library.
    EXPECT_EQ(frame_->Library().Local().Items().front().GetName(), "pictures");
}

TEST_F(PanelLibraryTest, ThePresentationItemsChosenSlidesGoInAtTheCurrentSlideInTheirOrder) {
    MakeLibrary();
    Control({"goto", "2"});
    const Dispatch app = PanelAutomation::GetPowerPointApp();
    const Dispatch slides = app.Wrap(app.Wrap(app.Get("ActivePresentation")).Get("Slides"));
    const long count = slides.Get("Count").ToLong();
    frame_->ShowPane(104);
    frame_->Library().OnThumbnailClicked("slides");
    ASSERT_EQ(frame_->CurrentPane(), 113);
    QListWidget* list = frame_->Bar().Pane(151)->List(1038);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->selectedItems().size(), 3);
    list->item(1)->setSelected(false);
    frame_->OnLink(151, 1039);
    ASSERT_TRUE(SettleUntil([&] { return slides.Get("Count").ToLong() == count + 2; }));
    ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 101; }));
    const auto names = [&](long i) {
        return ShapeNames(slides.Wrap(slides.Call("Item", {Variant::Long(i)}))
                              .Wrap(slides.Wrap(slides.Call("Item", {Variant::Long(i)})).Get("Shapes")));
    };
    EXPECT_EQ(names(2), (std::vector<std::string>{"Frame 1", "Picture 1"}));
    EXPECT_EQ(names(3), (std::vector<std::string>{"Frame 3", "Picture 3"}));
    // The view shows the slide it showed before (now the first inserted one).
    EXPECT_EQ(PanelAutomation::GetCurrentSlideIndex(app), 2);
}

// The add-in's Insert Chart while the panel is hidden: the host's placement
// is kept; the chart chosen goes to the editor.
class PanelChartTaskTest : public PanelHostTest {
protected:
    Desktop::Rect before_;

    void StartChartTaskAndInsert() {
        frame_->OnPostedMessage(ProgramSignals::PanelCommandAgain); // hides it
        ASSERT_TRUE(SettleUntil([&] { return !frame_->isVisible(); }));
        before_ = RectOf(HostFrame());
        frame_->OnPostedMessage(ProgramSignals::ShowCharts);
        ASSERT_TRUE(SettleUntil([&] { return frame_->CurrentPane() == 106 && frame_->isVisible(); }));
        EXPECT_NE(RectOf(HostFrame()), before_) << "docked beside the panel";
        frame_->OnLink(159, 1050); // "Use sample values"
        for (const int pane : {117, 118, 119}) {
            ASSERT_EQ(frame_->CurrentPane(), pane);
            ClickThumbnail(*frame_, pane, 0);
        }
        ASSERT_EQ(frame_->editorStarts, std::vector<std::string>{""});
        const Dispatch placed = PanelAutomation::GetSingleSelectedShape(PanelAutomation::GetPowerPointApp());
        ASSERT_FALSE(placed.IsEmpty());
        EXPECT_EQ(placed.Get("Name").ToText(), "Dioramix Dioramix Chart");
    }
};

TEST_F(PanelChartTaskTest, AnEditStartMissedWhileHiddenLeavesNothingToRestoreLater) {
    StartChartTaskAndInsert();
    // The edit starts while the panel is hidden, so the panel never sees
    // it; shown again, the edit's end restores nothing, and neither does
    // the end of a later edit.
    frame_->OnPostedMessage(ProgramSignals::PanelCommandAgain);
    ASSERT_TRUE(SettleUntil([&] { return !frame_->isVisible(); }));
    frame_->OnPostedMessage(ProgramSignals::EditingStarted);
    frame_->OnPostedMessage(ProgramSignals::ShowPanelHome);
    ASSERT_TRUE(SettleUntil([&] { return frame_->isVisible() && frame_->CurrentPane() == 101; }));
    const Desktop::Rect docked = RectOf(HostFrame());
    for (int edit = 0; edit < 2; ++edit) {
        if (edit == 1)
            frame_->OnPostedMessage(ProgramSignals::EditingStarted);
        frame_->OnPostedMessage(ProgramSignals::EditingFinished);
        EXPECT_TRUE(frame_->isVisible()) << edit;
        EXPECT_EQ(RectOf(HostFrame()), docked) << edit;
    }
}

TEST_F(PanelHostTest, AHostThatDiesIsReportedOnceAndTheNextOneIsJoined) {
    testing::internal::CaptureStderr();
    ASSERT_EQ(kill(host_->Pid(), SIGKILL), 0);
    host_->Exited(10000);
    ASSERT_TRUE(SettleUntil([&] { return !frame_->PowerPointReady(); }, 5000));
    EXPECT_EQ(frame_->CurrentPane(), 114);
    EXPECT_TRUE(frame_->isVisible());
    SettleUntil([] { return false; }, 2200); // two more polls
    const std::string said = testing::internal::GetCapturedStderr();
    const size_t first = said.find("PowerPoint has closed.");
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(said.find("PowerPoint has closed.", first + 1), std::string::npos) << "said again";

    // A new host: the panel docks beside it and is found under its title.
    host_->Start({(dir_ / "deck.pptx").string()});
    ASSERT_TRUE(SettleUntil([&] { return frame_->PowerPointReady() && frame_->CurrentPane() == 101; }));
    const Windows::Handle panel = Windows::FindWindow(std::nullopt, std::string(MainFrame::Title));
    ASSERT_NE(panel, 0u);
    EXPECT_EQ(Windows::GetWindowInfo(panel)->processId, static_cast<long>(getpid()));
    EXPECT_TRUE(Windows::IsWindowVisible(panel));
}
