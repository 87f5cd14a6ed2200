/*
 * Runs picture jobs over a scripted source and fake dialog boxes, and checks the text that a
 * console progress sink writes and how it treats Ctrl-C. A test shapes the source first, then
 * builds the job, calls Setup and passes it to RunJob, which attaches a sink for the length of the
 * run and gathers its text in the fixture's string. The source's pass callback is where tests act
 * in the middle of a run, by moving a fake clock or raising a signal. The last test needs no job:
 * it checks the note given when a file name does not match the picture's format.
 */
#include "Server/render/picture/ConsoleProgress.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/tests/PictureJobFakes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using DmRenderer::ConsoleProgress;
using DmRenderer::OpenGLRendererGenerateImage;

namespace {

class ConsoleProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not meet each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("console-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    OpenGLRendererGenerateImage::Settings Settings(bool animated, int level) const {
        OpenGLRendererGenerateImage::Settings s;
        s.fileName = (dir_ / "picture").string();
        s.animated = animated;
        s.antialiasLevel = level;
        return s;
    }

    // Runs a job with a console sink that writes into output.
    void RunJob(OpenGLRendererGenerateImage& job, bool terminal) {
        ConsoleProgress sink(
            job, [this](std::string_view text) { output += text; }, terminal);
        job.SetSink(&sink);
        job.Run();
        // The sink is a local of this function, so the job has to drop its pointer before the sink
        // is destroyed.
        job.SetSink(nullptr);
    }

    // Passing null as the new action makes sigaction a pure query: it fills in the current SIGINT
    // handler and changes nothing.
    static void (*InterruptHandler())(int) {
        struct sigaction now {};
        sigaction(SIGINT, nullptr, &now);
        return now.sa_handler;
    }

    PlainSource source;
    ScriptedBoxes boxes;
    std::string output;
    fs::path dir_;
};

TEST_F(ConsoleProgressTest, QuietWhenNotATerminal) {
    source.frames = 4;
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(true, 1));
    RunJob(job, false);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(job.Succeeded());
}

TEST_F(ConsoleProgressTest, OneLineRewrittenOnATerminal) {
    source.passes = 4;
    std::chrono::steady_clock::time_point now{};
    // The clock moves only here, 90 seconds a pass, which makes the estimates exact. After one of
    // six steps, five are left at 90 seconds each: 450 seconds, cut to 7 minutes. Reading adds no
    // time, so after five steps the estimate is 360 / 5 = 72 seconds, or 1 minute.
    source.onPass = [&](int, int) { now += std::chrono::seconds(90); };
    OpenGLRendererGenerateImage job(source, nullptr, &boxes, [&] { return now; });
    job.Setup(Settings(false, 2));
    RunJob(job, true);
    // Range 6: four passes, reading, writing. The line shrinks at the end,
    // so spaces wipe the rest of the longer one.
    const std::string expected = "\rCreating Image: 0%"
                                 "\rCreating Image: 16%  Time Remaining: 7 minutes"
                                 "\rCreating Image: 33%  Time Remaining: 6 minutes"
                                 "\rCreating Image: 50%  Time Remaining: 4 minutes"
                                 "\rCreating Image: 66%  Time Remaining: 3 minutes"
                                 "\rCreating Image: 83%  Time Remaining: 1 minute " // wipes the "s"
                                 "\rCreating Image: 100%" +
                                 std::string(25, ' ') + "\n";
    EXPECT_EQ(output, expected);
}

TEST_F(ConsoleProgressTest, LevelZeroStillShowsNoTime) {
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(false, 0));
    RunJob(job, true);
    EXPECT_EQ(output.find("Time"), std::string::npos);
    EXPECT_NE(output.find("\rCreating Image: 100%"), std::string::npos);
    // The closing newline leaves the cursor below the finished line.
    EXPECT_EQ(output.back(), '\n');
}

TEST_F(ConsoleProgressTest, InterruptCancelsAnAnimationAfterItsFrame) {
    source.frames = 6;
    int framesDrawn = 0;
    source.onPass = [&](int frame, int) {
        framesDrawn = frame + 1;
        // The signal arrives inside the third frame's pass, and raise returns only after the
        // handler has run. A count of 3 below therefore means that this frame was finished and
        // none of the other three was begun.
        if (frame == 2)
            std::raise(SIGINT);
    };
    const auto before = InterruptHandler();
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(true, 0));
    RunJob(job, true);
    EXPECT_EQ(InterruptHandler(), before); // restored
    EXPECT_EQ(framesDrawn, 3);
    EXPECT_TRUE(job.IsCancelled());
    EXPECT_TRUE(boxes.shown.empty()); // Ctrl-C is the confirmed answer
    // A cancelled animation still counts as a success because its first frame is kept, while the
    // end result reports the cancel.
    EXPECT_TRUE(job.Succeeded());
    EXPECT_EQ(job.EndResult(), DmControl::IdCancel);
    std::ifstream in(dir_ / "picture", std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    const std::string cancelled = "Cancelled: the first frame is kept as a still picture.\n";
    // Without this check a shorter output would make the unsigned subtraction below wrap round,
    // and substr would throw.
    ASSERT_GE(output.size(), cancelled.size());
    EXPECT_EQ(output.substr(output.size() - cancelled.size()), cancelled); // nothing after it
}

TEST_F(ConsoleProgressTest, StillLeavesCtrlCAlone) {
    const auto before = InterruptHandler();
    OpenGLRendererGenerateImage job(source, nullptr, &boxes);
    job.Setup(Settings(false, 0));
    // Constructing the sink is enough for this check, and it is still alive when the handler is
    // compared.
    ConsoleProgress sink(job, {}, false);
    EXPECT_EQ(InterruptHandler(), before);
}

TEST(PictureFormatNoteTest, NamesTheFormatWhenTheExtensionDiffers) {
    constexpr int kBmp = OpenGLRendererGenerateImage::kPictureTypeBmp;
    constexpr int kGif = OpenGLRendererGenerateImage::kPictureTypeGif;
    // The extension is compared without regard to case, so "a.GIF" needs no note. A bare "gif" has
    // no dot and hence no extension, which does call for one, and type 0 gives none whatever the
    // name.
    struct Case {
        const char* name;
        int type;
        const char* format; // in the note; null for no note
    } cases[] = {
        {"a.gif", kGif, nullptr}, {"a.GIF", kGif, nullptr}, {"a.Gif", kGif, nullptr},
        {"a.png", kGif, "GIF"},   {"gif", kGif, "GIF"},     {"a.bmp", kBmp, nullptr},
        {"a.gif", kBmp, "BMP"},   {"a", kBmp, "BMP"},       {"a.png", 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::string note = DmRenderer::PictureFormatNote(c.name, c.type);
        if (!c.format) {
            EXPECT_EQ(note, "") << c.name;
        } else {
            EXPECT_NE(note.find(c.format), std::string::npos) << note;
            EXPECT_NE(note.find(c.name), std::string::npos) << note;
        }
    }
    EXPECT_NE(DmRenderer::PictureFormatNote("a.png", kGif).find("animated"), std::string::npos);
}

} // namespace
