/*
 * Runs picture jobs over a fake drawing source and checks the window that reports on them: its
 * layout and title, its progress and time text, and how Escape or quitting reaches the job. A job
 * has to be set up before the window is built from it, because the window reads its layout from
 * the job. Tests that run the job then register the window as its sink and drive it with Step or
 * Run. Key and quit events are posted, so they wait in Qt's queue until the job pumps events. The
 * first bytes of the output file tell which format was written.
 */
#include "Server/render/windows/PictureWindow.h"
#include "Platform/ui/Dialog.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/model/base/StringTable.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/tests/PictureJobFakes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using DmRenderer::OpenGLRendererGenerateImage;
using DmRenderer::PictureWindow;

namespace {

class PictureWindowTest : public QtAppTest {
protected:
    void SetUp() override {
        QtAppTest::SetUp();
        // A skip in the base class only ends the base SetUp, so this one has to stop by itself;
        // dir_ then stays empty.
        if (IsSkipped())
            return;
        // The test's own name keeps the folders of different tests apart.
        dir_ = fs::temp_directory_path() /
               ("picwin-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        QtAppTest::TearDown();
        // An empty dir_ means SetUp stopped early and there is nothing to remove.
        if (!dir_.empty())
            fs::remove_all(dir_);
    }

    // Leaves best at its default. The file name has no extension, so a bitmap and an animation end
    // up under the same path.
    OpenGLRendererGenerateImage::Settings Settings(bool animated, int level) const {
        OpenGLRendererGenerateImage::Settings s;
        s.fileName = (dir_ / "picture").string();
        s.animated = animated;
        s.antialiasLevel = level;
        return s;
    }

    // Escape as the user would press it: waiting until the job pumps.
    static void PressEscapeLater(PictureWindow& window) {
        // Qt takes ownership of a posted event and deletes it after delivery, so it has to come
        // from new.
        QCoreApplication::postEvent(window.Dialog().Widget(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }

    static std::string FileStart(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        // Bytes that can't be read stay zero, so a missing or short file fails the comparison
        // instead of throwing.
        std::string start(3, '\0');
        in.read(start.data(), 3);
        return start;
    }

    // Jobs refer to these two fakes, which as fixture members outlive the job local to a test.
    PlainSource source;
    ScriptedBoxes boxes;
    fs::path dir_;
};

TEST_F(PictureWindowTest, LayoutFollowsStillOrAnimationAndLevel) {
    struct Case {
        bool animated;
        int level;
        bool best;
        Desktop::Size client;
        bool timeLine, cancel;
        unsigned title;
    } cases[] = {
        // 207 x 103 dialog units are 311 x 167 pixels.
        {false, 0, true, {311 - 144, 35}, false, false, 61469}, // half-width bar at (9, 12)
        {false, 2, false, {311, 55}, true, false, 61472},       // ends below the time line
        {true, 0, true, {311, 167}, true, true, 61467},
        {true, 3, false, {311, 167}, true, true, 61473},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.animated) + " level " + std::to_string(c.level));
        OpenGLRendererGenerateImage job(source, nullptr, &boxes);
        auto settings = Settings(c.animated, c.level);
        settings.best = c.best;
        job.Setup(settings);
        // Built without a sink or a step, so everything checked below comes from the settings
        // alone.
        PictureWindow window(job);
        Ui::Dialog& d = window.Dialog();
        // The small window is 311 - 144 = 167 pixels wide. Its bar ends at 9 + 144 = 153, leaving
        // 14 pixels on the right; the wide bar runs from 11 to 300 and leaves 11 on both sides of
        // 311.
        EXPECT_EQ(d.ClientSize(), c.client);
        EXPECT_EQ(d.Title(), DmControl::LoadResourceString(c.title));
        EXPECT_EQ(d.IsControlShown(PictureWindow::kTimeLabel), c.timeLine);
        EXPECT_EQ(d.IsControlShown(PictureWindow::kTimeEdit), c.timeLine);
        EXPECT_EQ(d.IsControlShown(PictureWindow::kCancel), c.cancel);
        // Checked apart from visibility, since a hidden button could still be enabled.
        EXPECT_EQ(d.IsControlEnabled(PictureWindow::kCancel), c.cancel);
        EXPECT_EQ(d.IsControlShown(PictureWindow::kTips), c.cancel);
        const Desktop::Rect bar = d.ControlRect(PictureWindow::kProgressBar);
        if (!c.animated && c.level == 0)
            EXPECT_EQ(bar, (Desktop::Rect{9, 12, 9 + 144, 24}));
        else
            EXPECT_EQ(bar, (Desktop::Rect{11, 11, 300, 23}));
        // Every control that is shown lies inside the window.
        for (int id : {PictureWindow::kProgressBar, PictureWindow::kTimeLabel, PictureWindow::kTimeEdit,
                       PictureWindow::kTips, PictureWindow::kCancel}) {
            if (d.IsControlShown(id)) {
                // Right and bottom are exclusive edges, so touching the client size is still
                // inside.
                EXPECT_LE(d.ControlRect(id).right, c.client.cx) << id;
                EXPECT_LE(d.ControlRect(id).bottom, c.client.cy) << id;
            }
        }
        EXPECT_FALSE(d.IsVisible()); // shown when the job starts
    }
}

TEST_F(PictureWindowTest, ShowsTopmostAndFollowsTheProgress) {
    source.passes = 4;
    std::chrono::steady_clock::time_point now{};
    // The job's clock reads now by reference, so the test moves time by changing the variable.
    OpenGLRendererGenerateImage job(source, nullptr, &boxes, [&] { return now; });
    // Level 2, because a still picture at level 0 has no time line to check.
    job.Setup(Settings(false, 2));
    PictureWindow window(job);
    job.SetSink(&window);
    Ui::Dialog& d = window.Dialog();

    ASSERT_TRUE(job.Step()); // start: shown, range passes + reading + writing
    EXPECT_TRUE(d.IsVisible());
    EXPECT_TRUE(d.IsTopmost());
    EXPECT_EQ(d.RangeHigh(PictureWindow::kProgressBar), 6);
    EXPECT_EQ(d.Position(PictureWindow::kProgressBar), 0);
    job.Step(); // frame set-up
    // One of six units takes ten seconds, so the five left are estimated at 5 x 10 = 50 seconds.
    now += std::chrono::seconds(10);
    job.Step(); // first pass
    EXPECT_EQ(d.Position(PictureWindow::kProgressBar), 1);
    EXPECT_EQ(d.Text(PictureWindow::kTimeEdit), "50 seconds");
    // Run carries on from the steps already taken and fills the bar to its upper end of 6.
    job.Run();
    EXPECT_EQ(d.Position(PictureWindow::kProgressBar), 6);
    EXPECT_EQ(d.Text(PictureWindow::kTimeEdit), job.TimeText());
    EXPECT_TRUE(job.Succeeded());
}

TEST_F(PictureWindowTest, CancelQuestionAnsweredNoGoesOn) {
    source.frames = 3;
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(true, 0));
    PictureWindow window(job);
    job.SetSink(&window);
    boxes.answer = DmControl::IdNo;
    // Queued before the job starts, so the key is handled the first time the job pumps events.
    PressEscapeLater(window);
    job.Run();
    // Comparing the whole list also proves that the question came up only once.
    ASSERT_EQ(boxes.shown, (std::vector<std::string>{DmControl::LoadResourceString(61483)}));
    EXPECT_FALSE(job.IsCancelled());
    EXPECT_EQ(FileStart(dir_ / "picture"), "GIF");
    EXPECT_EQ(job.EndResult(), DmControl::IdOk);
}

TEST_F(PictureWindowTest, CancelAnsweredYesKeepsTheFirstFrame) {
    source.frames = 5;
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(true, 0));
    PictureWindow window(job);
    job.SetSink(&window);
    int framesDrawn = 0;
    source.onPass = [&](int frame, int) {
        // Frame indices start at 0, so the count is one more than the last index drawn.
        framesDrawn = frame + 1;
        if (frame == 2) // pressed while frame 2 is made: handled after it
            PressEscapeLater(window);
    };
    boxes.answer = DmControl::IdYes;
    job.Run();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(job.IsCancelled());
    // Frames 0, 1 and 2 were drawn; the Yes stopped the job before frames 3 and 4.
    EXPECT_EQ(framesDrawn, 3);
    EXPECT_FALSE(window.Dialog().IsVisible());
    EXPECT_EQ(FileStart(dir_ / "picture").substr(0, 2), "BM");
    // A cancelled job still succeeds when its first frame was saved as a bitmap; only EndResult
    // tells the caller about the cancel.
    EXPECT_TRUE(job.Succeeded());
    EXPECT_EQ(job.EndResult(), DmControl::IdCancel);
}

TEST_F(PictureWindowTest, QuittingCancelsWithoutAsking) {
    source.frames = 4;
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(true, 1));
    PictureWindow window(job);
    job.SetSink(&window);
    // The boxes would answer No by default, so a job that asked would go on and fail the cancel
    // check below.
    source.onPass = [&](int frame, int) {
        if (frame == 1)
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    };
    job.Run();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(job.IsCancelled());
    EXPECT_EQ(FileStart(dir_ / "picture").substr(0, 2), "BM");
}

TEST_F(PictureWindowTest, StillPictureIgnoresEscape) {
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(false, 1));
    PictureWindow window(job);
    job.SetSink(&window);
    PressEscapeLater(window);
    job.Run();
    // With the default answer No a question would leave the result at IdOk too, so the empty list
    // is what proves that Escape did nothing.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(job.EndResult(), DmControl::IdOk);
}

TEST_F(PictureWindowTest, WindowMadeWhileAQtInterfaceRuns) {
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(false, 0));
    // The temporary window lives until the end of this statement, long enough for the cast and the
    // comparison.
    EXPECT_NE(dynamic_cast<PictureWindow*>(DmRenderer::MakePictureWindow(job).get()), nullptr);
    int made = 0;
    // A maker that returns null shows that its result is passed on as it is, with no fallback to
    // the usual window.
    DmRenderer::SetPictureWindowMaker([&](OpenGLRendererGenerateImage&) {
        ++made;
        return std::unique_ptr<DmRenderer::GenerateImageSink>();
    });
    EXPECT_EQ(DmRenderer::MakePictureWindow(job), nullptr);
    EXPECT_EQ(made, 1);
    // The maker outlives the test and refers to the local counter, so it must be cleared before
    // the test returns.
    DmRenderer::SetPictureWindowMaker({});
}

// A plain TEST, so the fixture's Qt set-up doesn't run for it; asking for a window then gives null
// rather than an error.
TEST(PictureWindowWithoutQt, NoWindow) {
    PlainSource source;
    OpenGLRendererGenerateImage job(source);
    EXPECT_EQ(DmRenderer::MakePictureWindow(job), nullptr);
}

} // namespace
