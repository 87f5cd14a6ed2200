/*
 * Runs picture jobs against fakes and checks the file, messages and progress they leave behind.
 * FakeSource draws a known moving square and logs the calls, FakeSink records progress and can ask
 * to cancel, and FakeBoxes records messages and answers them. The job reads its time from the
 * fixture's now, which moves only when a pass is drawn or a box is shown, so estimates are exact.
 * A test sets up fakes and settings first, then gets a job from Job and drives it with Run or
 * Step.
 */
#include "Server/model/MessageBoxService.h"
#include "Server/model/base/MagickRuntime.h"
#include "Server/render/picture/GenerateImageSink.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/picture/PictureSource.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using DmRenderer::OpenGLRendererGenerateImage;

namespace {

// 64 pixels of 3 bytes make 192, a multiple of 4, so the fake bitmap needs no row padding and its
// stride is kWidth * 3.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Draws one square item that moves right by 3 pixels a frame, on white; its
// mask is the square in black. The top-left pixel of the item is pure white
// and the next one grey 254, to follow what happens to those two shades.
class FakeSource : public DmRenderer::PictureSource {
public:
    int frames = 1;
    int passes = 1;
    // Pixels answers with an empty picture while this frame is the current one; -1 matches no
    // frame.
    int failReadAtFrame = -1;
    std::vector<std::string> log;
    std::chrono::steady_clock::time_point* now = nullptr; // advanced 1 s a pass when set

    static constexpr std::array<std::uint8_t, 3> kItem{200, 50, 20}; // blue, green, red

    // Frame 0 covers columns 8 to 23, frame 3 columns 17 to 32. The square lies wholly inside the
    // 64 columns up to frame 13 (47 to 62), so tests that look at pixels need to stay within that.
    static int ItemLeft(int frame) { return 8 + 3 * frame; }
    static constexpr int kItemTop = 6, kItemSize = 16;

    Counts Prepare(int passType, int level, int frameRate) override {
        log.push_back("prepare " + std::to_string(passType) + " " + std::to_string(level) + " " +
                      std::to_string(frameRate));
        return {frames, passes};
    }
    // Only notes the frame. Nothing is drawn until RenderPass, so Pixels gives the last pass
    // drawn, picture or mask.
    void RequestFrame(int frameIndex, int frameCount) override {
        frame_ = frameIndex;
        log.push_back("frame " + std::to_string(frameIndex) + "/" + std::to_string(frameCount));
    }
    void RenderPass(bool mask, int passIndex, int passCount) override {
        log.push_back(std::string(mask ? "mask " : "pass ") + std::to_string(passIndex) + "/" +
                      std::to_string(passCount));
        if (now)
            *now += std::chrono::seconds(1);
        // Each pass draws the full picture from scratch, so the number of passes changes the log
        // and the clock but not the pixels.
        Draw(mask);
    }
    DmRenderer::BgrPixels Pixels() override {
        if (frame_ == failReadAtFrame)
            return {};
        // Held, as the renderer's pictures are: frames keep them uncopied.
        return {bits_->data(), kWidth, kHeight, kWidth * 3, bits_};
    }

private:
    // Top-down coordinates; the bitmap is stored bottom-up.
    std::uint8_t* At(int x, int y) { return &(*bits_)[((kHeight - 1 - y) * kWidth + x) * 3]; }

    void Draw(bool mask) {
        // Pixels still held stay as they are: the pass gets a buffer of its own.
        if (bits_.use_count() > 1)
            bits_ = std::make_shared<std::vector<std::uint8_t>>();
        // Sizes and whitens the buffer whether it is new and empty or reused, so nothing of an
        // earlier frame or mask remains.
        bits_->assign(kWidth * kHeight * 3, 255);
        for (int y = kItemTop; y < kItemTop + kItemSize; ++y) {
            for (int x = ItemLeft(frame_); x < ItemLeft(frame_) + kItemSize; ++x) {
                std::uint8_t* p = At(x, y);
                if (mask) {
                    p[0] = p[1] = p[2] = 0;
                } else {
                    p[0] = kItem[0], p[1] = kItem[1], p[2] = kItem[2];
                }
            }
        }
        // The mask keeps these two pixels black, so they count as part of the item although one is
        // as white as the background.
        if (!mask) {
            std::uint8_t* white = At(ItemLeft(frame_), kItemTop);
            white[0] = white[1] = white[2] = 255;
            std::uint8_t* grey = At(ItemLeft(frame_) + 1, kItemTop);
            grey[0] = grey[1] = grey[2] = 254;
        }
    }

    int frame_ = 0;
    std::shared_ptr<std::vector<std::uint8_t>> bits_ =
        std::make_shared<std::vector<std::uint8_t>>(kWidth * kHeight * 3, 0);
};

class FakeBoxes : public DmControl::MessageBoxService {
public:
    std::vector<std::string> shown;
    int answer = DmControl::IdNo;
    std::chrono::steady_clock::time_point* now = nullptr;
    std::chrono::seconds openFor{0};

    int ShowMessage(const std::string& text, unsigned) override {
        shown.push_back(text);
        // Stands for the time the user leaves the box open; the default of 0 leaves the clock
        // alone.
        if (now)
            *now += openFor;
        return answer;
    }
};

class FakeSink : public DmRenderer::GenerateImageSink {
public:
    int range = -1;
    std::vector<int> positions;
    std::vector<std::string> texts;
    int pumps = 0;
    int cancelAtPump = -1; // the pump that answers "cancel" (0 is the one at the start)

    void ProgressStarted(int r) override { range = r; }
    void ProgressStepped(int position, int, const std::string& text) override {
        positions.push_back(position);
        texts.push_back(text);
    }
    // Counts calls from 0 and answers cancel on just one of them: with 4 the fifth call does, with
    // -1 none.
    bool PumpMessages() override { return pumps++ == cancelAtPump; }
};

struct Pixel {
    int b, g, r, a;
};

// Reads one pixel, counted from the top left. It works on a copy because Magick::Image::write is
// not const.
Pixel At(const Magick::Image& image, int x, int y) {
    std::array<std::uint8_t, 4> p{};
    Magick::Image copy = image;
    copy.write(x, y, 1, 1, "BGRA", Magick::CharPixel, p.data());
    return {p[0], p[1], p[2], p[3]};
}

// The bit count is two bytes, low one first, at offset 28 of the BMP header. A file that is
// missing or does not begin with BM gives -1, since the array starts as zeros.
int BmpBitsPerPixel(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 30> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    return header[0] == 'B' && header[1] == 'M' ? header[28] | header[29] << 8 : -1;
}

class PictureGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        DmRenderer::InitializeMagickOnce();
        // The process id and test name keep test processes that run side by side out of each
        // other's folder.
        folder =
            fs::temp_directory_path() / ("dm-picture-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Assigning a new source or boxes object in a test would drop this link to the clock. The
        // sink has none and can be replaced whole.
        source.now = &now;
        boxes.now = &now;
    }
    void TearDown() override { fs::remove_all(folder); }

    OpenGLRendererGenerateImage::Settings Settings(const std::string& name) {
        OpenGLRendererGenerateImage::Settings s;
        s.fileName = (folder / name).string();
        return s;
    }
    // Setup is given the settings here, so they have to be complete before the call. The job works
    // on the fixture's fakes themselves, so a test can still change those between steps.
    std::unique_ptr<OpenGLRendererGenerateImage> Job(const OpenGLRendererGenerateImage::Settings& s) {
        auto job =
            std::make_unique<OpenGLRendererGenerateImage>(source, &sink, &boxes, [this] { return now; });
        job->Setup(s);
        return job;
    }

    fs::path folder;
    std::chrono::steady_clock::time_point now{};
    FakeSource source;
    FakeBoxes boxes;
    FakeSink sink;
};

TEST_F(PictureGenerationTest, StillPictureIsA24BitBmpTheRightWayUpAndCropped) {
    struct Case {
        bool crop;
        Desktop::Rect rect;
        int width, height, dx, dy; // expected size; where the bitmap's (0, 0) lands
    };
    // The rectangle is left, top, right, bottom: {4, 2, 40, 32} gives 36 by 30 and moves the item
    // by -4, -2. The last one reaches past three edges, so columns 0 to 19 and all 48 rows remain.
    const Case cases[] = {
        {false, {}, kWidth, kHeight, 0, 0},
        {true, {4, 2, 40, 32}, 36, 30, -4, -2},
        {true, {-10, -10, 20, 100}, 20, kHeight, 0, 0}, // cut to the bitmap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rect.left);
        auto s = Settings("still.bmp");
        s.antialiasLevel = 3;
        s.crop = c.crop;
        s.cropRect = c.rect;
        source.passes = 16;
        auto job = Job(s);
        job->Run();

        EXPECT_TRUE(job->Succeeded());
        EXPECT_EQ(job->EndResult(), DmControl::IdOk);
        int type = 0;
        bool complete = false;
        job->GetResults(type, complete);
        // 59397 is expected when a still was written, also for a cancelled animation, and 59398
        // for a complete animation.
        EXPECT_EQ(type, 59397);
        EXPECT_TRUE(complete);
        EXPECT_EQ(BmpBitsPerPixel(s.fileName), 24);

        Magick::Image image(s.fileName);
        ASSERT_EQ(static_cast<int>(image.columns()), c.width);
        ASSERT_EQ(static_cast<int>(image.rows()), c.height);
        // Five pixels in from the corner avoids the white and grey pixels. Uncropped, the item
        // fills rows 6 to 21 and the checks look at rows 11 and 27; upside down it would fill rows
        // 26 to 41 and both would fail.
        const int itemX = FakeSource::ItemLeft(0) + 5 + c.dx, itemY = FakeSource::kItemTop + 5 + c.dy;
        const Pixel item = At(image, itemX, itemY);
        EXPECT_EQ(item.b, 200);
        EXPECT_EQ(item.g, 50);
        EXPECT_EQ(item.r, 20);
        // Below the item (the bitmap is stored bottom-up) lies background.
        EXPECT_EQ(At(image, itemX, itemY + FakeSource::kItemSize).b, 255);
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(PictureGenerationTest, SeeThroughStillHasTransparentBackgroundAndOpaqueItems) {
    auto s = Settings("clear.bmp");
    s.transparent = true;
    s.antialiasLevel = 1;
    source.passes = 4;
    auto job = Job(s);
    job->Run();
    ASSERT_TRUE(job->Succeeded());
    EXPECT_EQ(BmpBitsPerPixel(s.fileName), 32);

    Magick::Image image(s.fileName);
    const int left = FakeSource::ItemLeft(0), top = FakeSource::kItemTop;
    const Pixel background = At(image, 1, 1);
    EXPECT_EQ(background.a, 0);
    EXPECT_EQ(background.b, 255); // painted pure white
    const Pixel item = At(image, left + 5, top + 5);
    EXPECT_EQ(item.a, 255);
    EXPECT_EQ(item.r, 20);
    // Inside the item, pure white turns grey 254 (the picture is placed
    // with white as its transparent colour) and grey 254 turns 253; both
    // stay opaque.
    const Pixel white = At(image, left, top);
    EXPECT_EQ(white.a, 255);
    EXPECT_EQ(white.b, 254);
    // Both shades move down by one, so they stay different from each other as well as from the
    // pure white background.
    const Pixel grey = At(image, left + 1, top);
    EXPECT_EQ(grey.a, 255);
    EXPECT_EQ(grey.b, 253);
}

TEST_F(PictureGenerationTest, ProgressRangesAndMaskPasses) {
    struct Case {
        int frames, passes, version;
        bool transparent;
        int maskPasses, range, positionBeforeWrite;
    };
    // A still counts picture passes, mask passes if see-through, one reading and one writing: 4 +
    // 4 + 1 + 1 = 10 in the third case. An animation counts frames plus the write's share, 25 + 2
    // = 27, however many passes a frame takes. A mask pass count of 1 is reported even for opaque
    // pictures, which draw no mask.
    const Case cases[] = {
        {1, 16, 12, false, 1, 18, 17}, // passes + reading + writing
        {1, 4, 12, true, 1, 7, 6},     // + one mask pass
        {1, 4, 11, true, 4, 10, 9},    // older versions: as many mask passes as picture passes
        {25, 4, 11, true, 1, 27, 25},  // an animation counts frames; the write counts 2
        {5, 1, 12, false, 1, 6, 5},    // ... and at least 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames * 100 + c.passes);
        source.frames = c.frames;
        source.passes = c.passes;
        // The cases share the fakes, so the log and the sink start afresh; otherwise earlier masks
        // and positions would be counted again.
        source.log.clear();
        sink = FakeSink();
        auto s = Settings(c.frames > 1 ? "p.gif" : "p.bmp");
        s.transparent = c.transparent;
        s.powerPointVersion = c.version;
        auto job = Job(s);
        job->Run();
        ASSERT_TRUE(job->Succeeded());
        EXPECT_EQ(job->MaskPassCount(), c.maskPasses);
        EXPECT_EQ(sink.range, c.range);
        // The write is one step that covers its whole share, so the last two positions lie before
        // and after it, such as 25 and 27.
        ASSERT_GE(sink.positions.size(), 2u);
        EXPECT_EQ(sink.positions[sink.positions.size() - 2], c.positionBeforeWrite);
        EXPECT_EQ(sink.positions.back(), c.range);
        const auto masks = std::count_if(source.log.begin(), source.log.end(),
                                         [](const std::string& l) { return l.starts_with("mask"); });
        EXPECT_EQ(masks, c.transparent ? c.frames * c.maskPasses : 0);
    }
}

TEST_F(PictureGenerationTest, AnimationIsAGifOfAllFramesOnOneSmallPalette) {
    source.frames = 12;
    source.passes = 4;
    auto s = Settings("anim.gif");
    s.transparent = true;
    s.antialiasLevel = 1;
    s.animated = true;
    auto job = Job(s);
    job->Run();
    ASSERT_TRUE(job->Succeeded());
    int type = 0;
    bool complete = false;
    job->GetResults(type, complete);
    EXPECT_EQ(type, 59398);
    EXPECT_TRUE(complete);
    // Pass type 1, level 1 and 10 frames a second, which agrees with the delay of 10 hundredths of
    // a second checked on each frame.
    EXPECT_EQ(source.log.front(), "prepare 1 1 10");

    std::list<Magick::Image> frames;
    Magick::readImages(&frames, s.fileName);
    ASSERT_EQ(frames.size(), 12u);
    int index = 0;
    for (const auto& frame : frames) {
        SCOPED_TRACE(index);
        EXPECT_EQ(frame.animationDelay(), 10u);
        EXPECT_EQ(frame.gifDisposeMethod(), 3u);
        EXPECT_EQ(static_cast<int>(frame.columns()), kWidth);
        EXPECT_LE(frame.constImage()->colors, 256u);
        const int left = FakeSource::ItemLeft(index), top = FakeSource::kItemTop;
        EXPECT_EQ(At(frame, 1, 1).a, 0);
        const Pixel item = At(frame, left + 5, top + 5);
        EXPECT_EQ(item.a, 255);
        // Choosing a palette may shift a colour a little, so colours are compared within 4, while
        // alpha has to match exactly.
        EXPECT_NEAR(item.b, 200, 4);
        EXPECT_NEAR(item.r, 20, 4);
        // Pure white inside an item must not turn see-through.
        EXPECT_EQ(At(frame, left, top).a, 255);
        ++index;
    }
}

TEST_F(PictureGenerationTest, CancelledAnimationWritesFirstFrameMaskedWithItsOwnMask) {
    source.frames = 10;
    source.passes = 4;
    // Pump 0 comes at the start and one follows each frame, so pump 4 is the one after the fourth
    // frame.
    sink.cancelAtPump = 4; // after frame 3
    auto s = Settings("cancel.bmp");
    s.transparent = true;
    s.animated = true;
    s.antialiasLevel = 1;
    auto job = Job(s);
    job->Run();

    EXPECT_TRUE(job->IsCancelled());
    // A cancelled job still succeeds, because its first frame is saved as a still; EndResult and
    // complete tell the difference.
    EXPECT_TRUE(job->Succeeded());
    EXPECT_EQ(job->EndResult(), DmControl::IdCancel);
    int type = 0;
    bool complete = true;
    job->GetResults(type, complete);
    EXPECT_EQ(type, 59397);
    EXPECT_FALSE(complete);
    // No frame after the fourth was drawn; the first frame is set up again
    // for its mask.
    const std::vector<std::string> tail(source.log.end() - 3, source.log.end());
    // No pass stands between "frame 0/10" and the last mask: the first frame's picture was kept
    // and only its mask is drawn again.
    EXPECT_EQ(tail, (std::vector<std::string>{"mask 0/1", "frame 0/10", "mask 0/1"}));
    EXPECT_EQ(sink.positions.back(), 5); // four frames and the write

    Magick::Image image(s.fileName);
    EXPECT_EQ(BmpBitsPerPixel(s.fileName), 32);
    // Row 11 crosses the item. Column 9 belongs to frame 0 only and column 32 to frame 3 only, so
    // masking with the last frame's mask would turn both results round.
    const int top = FakeSource::kItemTop + 5;
    // Where only the first frame has its item, the item is opaque ...
    EXPECT_EQ(At(image, FakeSource::ItemLeft(0) + 1, top).a, 255);
    // ... and where only the fourth has it, the background is see-through.
    EXPECT_EQ(At(image, FakeSource::ItemLeft(3) + FakeSource::kItemSize - 1, top).a, 0);
}

TEST_F(PictureGenerationTest, FailuresAreReportedAndLeaveTheOldFile) {
    const std::string oldContent = "an older picture";
    struct Case {
        const char* name;
        int frames;
        int failReadAtFrame;
        bool limitWidth; // ImageMagick refuses pictures this wide
    };
    const Case cases[] = {
        {"read failure in an animation", 6, 2, false},
        {"read failure in a still", 1, 0, false},
        // Stills are written without ImageMagick; an animation's palette is
        // chosen with it.
        {"ImageMagick failure", 3, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.shown.clear();
        source.frames = c.frames;
        source.failReadAtFrame = c.failReadAtFrame;
        auto s = Settings("old.bmp");
        s.transparent = true;
        // The temporary stream closes at the end of this statement, so the old content is on disk
        // before the job runs.
        std::ofstream(s.fileName) << oldContent;

        // The limit holds for the whole process. It is put back before the checks, because a
        // failed ASSERT leaves the test at once and later tests would then be stuck at 16, below
        // the 64 used here.
        const auto oldLimit = MagickCore::GetMagickResourceLimit(MagickCore::WidthResource);
        if (c.limitWidth)
            MagickCore::SetMagickResourceLimit(MagickCore::WidthResource, 16);
        auto job = Job(s);
        EXPECT_NO_THROW(job->Run());
        MagickCore::SetMagickResourceLimit(MagickCore::WidthResource, oldLimit);

        EXPECT_FALSE(job->Succeeded());
        // EndResult is IdOk after a failure too, since nobody cancelled, so it can't be used to
        // tell whether there is a picture.
        EXPECT_EQ(job->EndResult(), DmControl::IdOk);
        int type = -1;
        bool complete = true;
        job->GetResults(type, complete);
        EXPECT_EQ(type, -1);
        EXPECT_FALSE(complete);
        // A failure gives one message, even with frames still to come, and a failed read carries
        // the same prefix as an error raised by ImageMagick.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].starts_with("Exception from ImageMagick package: ")) << boxes.shown[0];
        if (c.limitWidth) {
            EXPECT_NE(boxes.shown[0].find("exceeds limit"), std::string::npos) << boxes.shown[0];
        }
        std::ifstream in(s.fileName);
        std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content, oldContent);
        // The old file has to be alone in the folder, so a temporary file left behind fails here.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}

TEST(PictureGenerationTimeTest, TimeRemainingTexts) {
    // Minutes are rounded down and the seconds dropped: 119 gives 1 minute, 120 gives 2. There is
    // no unit above minutes, so 7200 stays 120 minutes.
    const std::pair<long long, std::string> cases[] = {
        {0, "0 seconds"},  {1, "1 second"},    {2, "2 seconds"},     {59, "59 seconds"},    {60, "1 minute"},
        {119, "1 minute"}, {120, "2 minutes"}, {3599, "59 minutes"}, {7200, "120 minutes"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(OpenGLRendererGenerateImage::FormatTimeRemaining(seconds), text) << seconds;
}

TEST_F(PictureGenerationTest, EstimateIsLinearAndLeavesOutTheCancelQuestion) {
    source.passes = 4; // range 6; each pass takes a second
    auto job = Job(Settings("t.bmp"));
    // Step does one piece of work at a time, so the estimate can be read between passes. Only
    // passes move the fake clock, not preparing or requesting a frame.
    job->Step(); // prepare
    job->Step(); // frame
    job->Step(); // pass 1: 1 s for 1 of 6 steps
    // Time so far divided by steps done, times steps left: 1 / 1 * 5 = 5 here, and 2 / 2 * 4 = 4
    // after the second pass.
    EXPECT_EQ(job->TimeText(), "5 seconds");
    // If these 100 seconds counted, the next estimate would be 102 / 2 * 4 = 204 seconds, shown as
    // 3 minutes.
    boxes.openFor = std::chrono::seconds(100);
    boxes.answer = DmControl::IdNo;
    EXPECT_FALSE(job->ConfirmCancel());
    EXPECT_EQ(boxes.shown.back(),
              "Are you sure you wish to cancel this animation? If you choose Yes, you can create "
              "it later by using Update.");
    job->Step(); // pass 2: 2 s for 2 of 6 steps
    EXPECT_EQ(job->TimeText(), "4 seconds");
    job->Run();
    EXPECT_TRUE(job->Succeeded());
    EXPECT_FALSE(job->IsCancelled());
}

TEST_F(PictureGenerationTest, TitleAndWindowLayout) {
    struct Case {
        bool animated, best, improving;
        int level;
        const char* title;
        bool time, cancel;
    };
    // Cancel goes with animations only. The remaining time is shown for an animation even at level
    // 0, but for a still only at the levels above 0.
    const Case cases[] = {
        {true, true, false, 1, "Creating Animation", true, true},
        {true, false, false, 0, "Creating Draft Animation", true, true},
        {false, true, true, 3, "Improving Image Quality", true, false},
        {false, true, false, 0, "Creating Image", false, false},
        {false, false, false, 2, "Creating Draft Image", true, false},
    };
    for (const auto& c : cases) {
        auto s = Settings("x.bmp");
        s.animated = c.animated;
        s.best = c.best;
        s.improving = c.improving;
        s.antialiasLevel = c.level;
        // The job is set up but not run, since title and layout follow from the settings alone.
        auto job = Job(s);
        EXPECT_EQ(job->Title(), c.title);
        EXPECT_EQ(job->ShowsTimeRemaining(), c.time) << c.title;
        EXPECT_EQ(job->CanCancel(), c.cancel) << c.title;
    }
}

} // namespace
