#include "Server/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;
using DmRenderer::OpenGLRenderingThread;
using DmRenderer::PassJitter;

TEST(PassTables, PassCountsPerLevel) {
    const std::pair<int, int> table[] = {{0, 1}, {1, 4}, {2, 4}, {3, 16}, {4, 1}, {-1, 1}};
    for (auto [level, count] : table)
        EXPECT_EQ(OpenGLRenderingThread::PassCount(level), count) << "level " << level;
}

TEST(PassTables, JitterTablesCentredOnThePixel) {
    EXPECT_EQ(PassJitter(0, 0).x, 0.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PassJitter(1, i).x, PassJitter(2, i).x);
        EXPECT_EQ(PassJitter(1, i).y, PassJitter(2, i).y);
    }
    EXPECT_DOUBLE_EQ(PassJitter(1, 1).x, 0.125 - 0.5);
    EXPECT_DOUBLE_EQ(PassJitter(1, 3).y, 0.75 - 0.5);
    EXPECT_DOUBLE_EQ(PassJitter(3, 0).y, 0.4375 - 0.5);
    EXPECT_DOUBLE_EQ(PassJitter(3, 15).x, 0.625 - 0.5);
    EXPECT_DOUBLE_EQ(PassJitter(3, 15).y, 0.8123 - 0.5);
    double sumX = 0.0;
    for (int i = 0; i < 16; ++i)
        sumX += PassJitter(3, i).x;
    EXPECT_NEAR(sumX, 0.0, 1e-12);
}

namespace {

constexpr int kSize = 64;

// A renderer attached to a window of kSize x kSize pixels whose slide frame
// fills it, drawing a quad through the test drawer.
class ProgressiveFixture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = &drawer;
        renderer = std::make_unique<OpenGLRenderer>(setup);
        renderer->Attach(&dc, 0x000000, false, 32, kSize, kSize);
        renderer->SetViewport(&scene, kSize, kSize, kSize, kSize);
        // A quad covering window x below edgeX and GL y below edgeY (pixels,
        // bottom-up) at mid depth.
        SetQuad(-10.0, 200.0);
    }
    void TearDown() override { renderer.reset(); }

    void SetQuad(double edgeX, double edgeY) {
        // Window points map affinely onto a plane of constant window depth.
        const DmData::Vertex o = renderer->Unproject({0, kSize}, 0.5);
        const DmData::Vertex ex = (renderer->Unproject({kSize, kSize}, 0.5) - o) / kSize;
        const DmData::Vertex ey = (renderer->Unproject({0, 0}, 0.5) - o) / kSize;
        auto at = [&](double x, double y) { return o + ex * x + ey * y; };
        drawer.quad = {at(-20, -20), at(edgeX, -20), at(edgeX, edgeY), at(-20, edgeY)};
    }

    // Renders, waits until `passes` passes were drawn and ends with a Sync.
    void RenderAndFinish(int level, int mode, int passes) {
        const int before = drawer.PassCount();
        renderer->Render(&scene, level, mode);
        ASSERT_TRUE(drawer.WaitForPasses(before + passes));
        renderer->Sync();
    }

    int GreyAt(int x, int y) {
        const DeviceContext::Picture p = dc.GetPicture();
        return p.bgr[static_cast<std::size_t>(y) * p.Stride() + 3 * static_cast<std::size_t>(x) + 1];
    }

    DmTest::TestHost host;
    DmTest::QuadDrawer drawer;
    DeviceContext dc{DeviceContext::Kind::Window, kSize, kSize};
    DmData::Scene scene{true};
    std::unique_ptr<OpenGLRenderer> renderer;
};

} // namespace

TEST_F(ProgressiveFixture, SwapsAndPassesPerModeAndLevel) {
    struct Case {
        int mode, level, passes, swaps;
    };
    const Case cases[] = {{5, 0, 1, 1}, {6, 0, 1, 1}, {4, 0, 2, 2},
                          {4, 1, 6, 3}, {4, 2, 6, 3}, {4, 3, 18, 3}};
    EXPECT_EQ(dc.PresentCount(), 1); // attaching a window shows the clear colour
    for (const Case& c : cases) {
        const long before = dc.PresentCount();
        const int drawnBefore = drawer.PassCount();
        renderer->Render(&scene, c.level, c.mode);
        // The quick pass is on the screen when Render returns.
        EXPECT_GE(dc.PresentCount(), before + 1) << "mode " << c.mode << " level " << c.level;
        ASSERT_TRUE(drawer.WaitForPasses(drawnBefore + c.passes));
        renderer->Sync();
        EXPECT_EQ(drawer.PassCount() - drawnBefore, c.passes) << "mode " << c.mode << " level " << c.level;
        EXPECT_EQ(dc.PresentCount() - before, c.swaps) << "mode " << c.mode << " level " << c.level;
        const auto passes = drawer.Passes();
        EXPECT_EQ(passes[static_cast<std::size_t>(drawnBefore)].passType, c.mode == 6 ? 6 : 5);
        if (c.passes > 1) {
            EXPECT_EQ(passes.back().passType, 4);
        }
    }
}

TEST_F(ProgressiveFixture, AntialiasingAccumulatesTheJitteredPasses) {
    // Vertical edge 0.25 px left of pixel column 10's centre: covered in the
    // passes whose x jitter exceeds 0.25. Horizontal edge 0.3 px below pixel
    // row 10's centre: covered in the passes whose y jitter exceeds 0.3.
    SetQuad(10.25, 10.2);
    struct Case {
        int level, passes;
        int column10, row10; // expected grey of (10, 5) and (5, 10)
    };
    const Case cases[] = {{0, 2, 0, 0}, {1, 6, 64, 0}, {3, 18, 64, 64}};
    for (const Case& c : cases) {
        const int before = drawer.PassCount();
        RenderAndFinish(c.level, 4, c.passes);
        EXPECT_EQ(GreyAt(5, 5), 255) << "level " << c.level;
        EXPECT_EQ(GreyAt(11, 5), 0) << "level " << c.level;
        EXPECT_NEAR(GreyAt(10, 5), c.column10, 1) << "level " << c.level;
        EXPECT_NEAR(GreyAt(5, 10), c.row10, 1) << "level " << c.level;
        EXPECT_EQ(drawer.PassCount() - before, c.passes);
    }
}

TEST_F(ProgressiveFixture, RequestAbandonsAPassAndGetGLStringsLetsItResume) {
    // Passes: quick, refined, then the 16 of level 3; the fifth of those is
    // the 7th drawn.
    drawer.blockAt = 7;
    renderer->Render(&scene, 3, 4);
    for (int i = 0; i < 20000 && !drawer.reached; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(drawer.reached);
    std::string vendor, version, rendererName, glu;
    renderer->GetGLStrings(vendor, version, rendererName, glu);
    EXPECT_FALSE(version.empty());
    EXPECT_FALSE(glu.empty());
    EXPECT_EQ(dc.PresentCount(), 3); // attach, quick, refined
    ASSERT_TRUE(drawer.WaitForPasses(19));
    renderer->Sync();
    const auto passes = drawer.Passes();
    ASSERT_EQ(passes.size(), 19u);
    // The abandoned pass is drawn again from its start, with its own jitter.
    EXPECT_EQ(passes[6].projection8, passes[7].projection8);
    EXPECT_EQ(passes[6].projection9, passes[7].projection9);
    EXPECT_NE(passes[5].projection8, passes[6].projection8);
    EXPECT_EQ(dc.PresentCount(), 4);
}

TEST_F(ProgressiveFixture, ARequestOtherThanGetGLStringsEndsTheAbandonedPasses) {
    SetQuad(32.0, 200.0);
    drawer.blockAt = 7;
    renderer->Render(&scene, 3, 4);
    for (int i = 0; i < 20000 && !drawer.reached; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(drawer.reached);
    renderer->Sync();
    renderer->Sync();
    EXPECT_EQ(drawer.PassCount(), 7);
    EXPECT_EQ(dc.PresentCount(), 3);
    // The screen still shows the refined pass.
    EXPECT_EQ(GreyAt(31, 5), 255);
    EXPECT_EQ(GreyAt(32, 5), 0);
}

TEST_F(ProgressiveFixture, AttachChoosesAWindowFormatAndReportsIt) {
    int index = 0;
    Gl::PixelFormatDescriptor format;
    renderer->GetPixelFormat(index, format);
    EXPECT_GT(index, 0);
    EXPECT_TRUE(format.Has(Gl::PixelFormatDescriptor::DrawToWindow));
    EXPECT_TRUE(format.Has(Gl::PixelFormatDescriptor::DoubleBuffer));
}
