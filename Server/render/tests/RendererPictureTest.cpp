// Pictures made by OpenGLRenderer::GenerateImage: the rendering thread draws
// each pass into the attached bitmap through a list drawer that draws one
// coloured quad (black in mask passes).
#include "Server/model/base/MagickRuntime.h"
#include "Server/render/picture/GenerateImageSink.h"
#include "Server/render/picture/OpenGLRendererGenerateImage.h"
#include "Server/render/tests/RenderTestSupport.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <list>
#include <set>

namespace fs = std::filesystem;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;
using DmRenderer::OpenGLRenderingThread;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The quad covers these window pixels (top-down).
constexpr int kQuadLeft = 16, kQuadTop = 12, kQuadRight = 48, kQuadBottom = 36;
// Three different values, so that swapped channels would show.
constexpr std::array<int, 3> kColour{200, 60, 30}; // red, green, blue

struct Pass {
    int passType = 0;
    std::array<double, 16> modelView{};
};

// Draw runs in the rendering thread while the test calls Take in its own, so the mutex guards
// passes. The quad has no lock and must be set before a render starts.
class ColourQuadDrawer : public DmRenderer::ListDrawer {
public:
    bool Draw(OpenGLRenderingThread& thread, bool) override {
        Pass pass;
        pass.passType = thread.GetPassType();
        glGetDoublev(GL_MODELVIEW_MATRIX, pass.modelView.data());
        {
            std::lock_guard<std::mutex> hold(mutex);
            passes.push_back(pass);
        }
        const bool mask =
            pass.passType == DmRenderer::kPassStillMask || pass.passType == DmRenderer::kPassAnimatedMask;
        // The pushed groups cover the switches turned off below and the colour, so glPopAttrib
        // gives the thread its own state back.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        if (mask)
            glColor3ub(0, 0, 0);
        else
            glColor3ub(kColour[0], kColour[1], kColour[2]);
        glBegin(GL_QUADS);
        for (const DmData::Vertex& v : quad)
            glVertex3d(v.x, v.y, v.z);
        glEnd();
        glPopAttrib();
        return false;
    }
    std::vector<Pass> Take() {
        std::lock_guard<std::mutex> hold(mutex);
        // Hands over the passes and leaves the list empty, so the next call returns just those
        // drawn since.
        return std::exchange(passes, {});
    }

    std::vector<DmData::Vertex> quad;

private:
    std::mutex mutex;
    std::vector<Pass> passes;
};

// A window that asks to stop at one of its pumps (0 is the one at the start).
class CancellingWindow : public DmRenderer::GenerateImageSink {
public:
    explicit CancellingWindow(int cancelAtPump) : cancelAtPump_(cancelAtPump) {}
    void ProgressStarted(int) override {}
    void ProgressStepped(int, int, const std::string&) override {}
    // Counts from 0 and is true for that one call: with 1, the first pump returns false, the
    // second true and a third false again.
    bool PumpMessages() override { return pumps_++ == cancelAtPump_; }

private:
    int cancelAtPump_;
    int pumps_ = 0;
};

class PictureHost : public DmTest::TestHost {
public:
    std::unique_ptr<DmRenderer::GenerateImageSink>
    MakePictureWindow(DmRenderer::OpenGLRendererGenerateImage& job) override {
        // Noted before the choice below, so the title is known even when no window is made. A
        // negative cancelAtPump means no window, and so nothing that could cancel.
        title = job.Title();
        if (cancelAtPump < 0)
            return nullptr;
        return std::make_unique<CancellingWindow>(cancelAtPump);
    }
    int cancelAtPump = -1;
    std::string title;
};

struct Pixel {
    int r, g, b, a;
};

Pixel At(const Magick::Image& image, int x, int y) {
    std::array<std::uint8_t, 4> p{};
    // Writing pixels out is not a const call in Magick++, hence the copy. CharPixel gives 0 to 255
    // for each channel, with alpha 255 for opaque.
    Magick::Image copy = image;
    copy.write(x, y, 1, 1, "RGBA", Magick::CharPixel, p.data());
    return {p[0], p[1], p[2], p[3]};
}

void ExpectQuadColour(const Pixel& p, int tolerance) {
    EXPECT_NEAR(p.r, kColour[0], tolerance);
    EXPECT_NEAR(p.g, kColour[1], tolerance);
    EXPECT_NEAR(p.b, kColour[2], tolerance);
}

class RendererPictureTest : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // The base fixture may have skipped or failed; returning here leaves the renderer null,
        // which the reset in TearDown accepts.
        if (IsSkipped() || HasFatalFailure())
            return;
        DmRenderer::InitializeMagickOnce();
        // Process id and test name keep test processes that run side by side out of each other's
        // folder.
        folder =
            fs::temp_directory_path() / ("dm-renderer-picture-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = &drawer;
        renderer = std::make_unique<OpenGLRenderer>(setup);
        renderer->Attach(&dc, 0xFFFFFF, true, 24, kWidth, kHeight);
        renderer->SetViewport(&scene, kWidth, kHeight, kWidth, kHeight);
        // Window points map affinely onto a plane of constant window depth.
        const DmData::Vertex o = renderer->Unproject({0, 0}, 0.5);
        // World steps for one pixel to the right and one pixel down. The quad corner at pixel (16,
        // 12) is then o + ex * 16 + ey * 12.
        const DmData::Vertex ex = (renderer->Unproject({kWidth, 0}, 0.5) - o) / kWidth;
        const DmData::Vertex ey = (renderer->Unproject({0, kHeight}, 0.5) - o) / kHeight;
        auto at = [&](int x, int y) { return o + ex * x + ey * y; };
        drawer.quad = {at(kQuadLeft, kQuadTop), at(kQuadRight, kQuadTop), at(kQuadRight, kQuadBottom),
                       at(kQuadLeft, kQuadBottom)};
        // Drops passes drawn during set-up, if any, so that a test counts from zero.
        drawer.Take();
    }
    void TearDown() override {
        // Ends the renderer before the folder its pictures go to is removed.
        renderer.reset();
        fs::remove_all(folder);
    }

    struct Result {
        bool ok = false;
        // Keeps -1 when GenerateImage sets no type, which the test without a target relies on.
        int type = -1;
        bool complete = false;
    };
    Result Generate(const std::string& file, int level, bool best, bool transparent,
                    const Desktop::Rect* crop = nullptr) {
        Result r;
        r.ok = renderer->GenerateImage(file, false, &scene, level, best, nullptr, kWidth, kHeight,
                                       crop != nullptr, crop ? *crop : Desktop::Rect{}, transparent, r.type,
                                       r.complete);
        return r;
    }
    void Animate(double seconds) {
        scene.GetAnimationEffect().SetType(DmData::SpinRight);
        scene.GetAnimationEffect().SetDuration(seconds);
    }

    fs::path folder;
    PictureHost host;
    ColourQuadDrawer drawer;
    DeviceContext dc{DeviceContext::Kind::Bitmap, kWidth, kHeight};
    DmData::Scene scene{true};
    std::unique_ptr<OpenGLRenderer> renderer;
};

TEST_F(RendererPictureTest, StillBmpShowsTheDrawnQuad) {
    struct Case {
        const char* name;
        int level;
        bool best;
        bool crop;
        int passes;
        int passType;
    };
    // Level 1 takes 4 passes and level 0 a single one; best decides the pass type, the title and
    // whether the picture counts as complete.
    const Case cases[] = {
        {"best, 4 passes", 1, true, false, 4, DmRenderer::kPassBestImage},
        {"draft, cropped", 0, false, true, 1, DmRenderer::kPassDraftImage},
    };
    const Desktop::Rect crop{8, 4, 40, 28};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / "still.bmp").string();
        const Result r = Generate(file, c.level, c.best, false, c.crop ? &crop : nullptr);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.type, 59397);
        // A draft succeeds without being complete, so the two results have to be checked apart.
        EXPECT_EQ(r.complete, c.best);
        EXPECT_EQ(host.title, c.best ? "Creating Image" : "Creating Draft Image");
        const auto passes = drawer.Take();
        ASSERT_EQ(passes.size(), static_cast<std::size_t>(c.passes));
        for (const Pass& p : passes)
            EXPECT_EQ(p.passType, c.passType);

        Magick::Image image(file);
        // The crop shifts picture coordinates by its left and top: the quad point (19, 15) is
        // found at (11, 11) and the background point (12, 9) at (4, 5).
        const int dx = c.crop ? crop.left : 0, dy = c.crop ? crop.top : 0;
        EXPECT_EQ(static_cast<int>(image.columns()), c.crop ? crop.Width() : kWidth);
        EXPECT_EQ(static_cast<int>(image.rows()), c.crop ? crop.Height() : kHeight);
        // Inside the quad, near its top-left corner (the picture is upright).
        ExpectQuadColour(At(image, kQuadLeft + 3 - dx, kQuadTop + 3 - dy), 2);
        const Pixel background = At(image, kQuadLeft - 4 - dx, kQuadTop - 3 - dy);
        // The target was attached with a white background, so the three channels add up to 765.
        EXPECT_EQ(background.r + background.g + background.b, 3 * 255);
    }
}

TEST_F(RendererPictureTest, WithoutATargetNothingIsWritten) {
    // Takes the target away; the call then has to fail without creating the file or setting a
    // type.
    renderer->Detach(false);
    const std::string file = (folder / "none.bmp").string();
    const Result r = Generate(file, 0, true, false);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.type, -1);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(RendererPictureTest, SeeThroughStillHasClearBackgroundAndOpaqueQuad) {
    const std::string file = (folder / "clear.bmp").string();
    const Result r = Generate(file, 1, true, true);
    ASSERT_TRUE(r.ok);
    const auto passes = drawer.Take();
    // With no presentation program running, the mask takes as many passes
    // as the picture.
    ASSERT_EQ(passes.size(), 8u);
    // The picture's passes come first, 0 to 3, and the mask's follow, 4 to 7, so these two checks
    // look at both sides of the change.
    EXPECT_EQ(passes[3].passType, DmRenderer::kPassBestImage);
    EXPECT_EQ(passes[4].passType, DmRenderer::kPassStillMask);

    Magick::Image image(file);
    const Pixel background = At(image, 2, 2);
    // The drawer paints the quad black in mask passes; black there comes out opaque, while the
    // untouched background comes out clear.
    EXPECT_EQ(background.a, 0);
    const Pixel quad = At(image, kQuadLeft + 5, kQuadTop + 5);
    EXPECT_EQ(quad.a, 255);
    ExpectQuadColour(quad, 2);
}

TEST_F(RendererPictureTest, AnimatedSceneBecomesAGifWithAFramePerTenthOfASecond) {
    Animate(0.3);
    const std::string file = (folder / "anim.gif").string();
    const Result r = Generate(file, 0, true, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.type, 59398);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(host.title, "Creating Animation");

    // Each frame is drawn with the camera turned by the effect.
    const auto passes = drawer.Take();
    // An effect of 0.3 s at a tenth of a second per frame makes 3 frames, and level 0 draws one
    // pass for each.
    ASSERT_EQ(passes.size(), 3u);
    std::set<std::array<double, 16>> cameras;
    for (const Pass& p : passes)
        cameras.insert(p.modelView);
    // The set drops equal matrices, so a size of 3 proves that no two frames share a camera.
    EXPECT_EQ(cameras.size(), 3u);

    std::list<Magick::Image> frames;
    Magick::readImages(&frames, file);
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames) {
        // GIF delays count in hundredths of a second, so 10 is a tenth.
        EXPECT_EQ(frame.animationDelay(), 10u);
        EXPECT_EQ(frame.gifDisposeMethod(), 3u);
        EXPECT_EQ(static_cast<int>(frame.columns()), kWidth);
        EXPECT_EQ(static_cast<int>(frame.rows()), kHeight);
    }
    // The first frame is the unturned view.
    ExpectQuadColour(At(frames.front(), kQuadLeft + 5, kQuadTop + 5), 8);
}

TEST_F(RendererPictureTest, CancelledAnimationWritesItsFirstFrameMaskedWithItsOwnMask) {
    Animate(0.3);
    // Pump 0 returns false and lets the work begin; pump 1 stops it, so the other two frames are
    // not drawn.
    host.cancelAtPump = 1; // after the first frame
    const std::string file = (folder / "cancel.bmp").string();
    const Result r = Generate(file, 0, true, true);
    // A cancelled job still succeeds, since a picture was written; only the complete flag tells it
    // from a finished one.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.type, 59397);
    EXPECT_FALSE(r.complete);

    // Frame 0, its mask, then its mask once more with its own camera.
    const auto passes = drawer.Take();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].passType, DmRenderer::kPassBestImage);
    EXPECT_EQ(passes[2].passType, DmRenderer::kPassAnimatedMask);
    // With the camera of a later frame, the mask would be turned against the picture and its
    // opaque area would miss the drawn quad.
    EXPECT_EQ(passes[2].modelView, passes[0].modelView);

    Magick::Image image(file);
    EXPECT_EQ(static_cast<int>(image.columns()), kWidth);
    EXPECT_EQ(At(image, 2, 2).a, 0);
    const Pixel quad = At(image, kQuadLeft + 5, kQuadTop + 5);
    EXPECT_EQ(quad.a, 255);
    ExpectQuadColour(quad, 2);
}

} // namespace
