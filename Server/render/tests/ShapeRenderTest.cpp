// Offscreen renders of shape components and drawing operations.
#include "Server/render/ComponentLists.h"
#include "Server/render/GlReleaseQueue.h"
#include "Server/render/tests/RenderTestSupport.h"
#include "Server/render/tests/ShapeRenderSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;
using DmTest::TestShape;

namespace {

constexpr int kSize = 96;
constexpr double kDepth = 0.9; // window depth of the shapes' centres

struct Rgb {
    int r, g, b;
};

class ShapeRenderFixture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Flat();
        Start(nullptr);
    }
    void TearDown() override { renderer.reset(); }

    void Start(DmRenderer::ListDrawer* drawer) {
        renderer.reset();
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = drawer;
        renderer = std::make_unique<OpenGLRenderer>(setup);
        renderer->Attach(&dc, DmData::MakeRgb(255, 255, 255), false, 32, kSize, kSize);
        renderer->SetViewport(&scene, kSize, kSize, kSize, kSize);
        const Vertex o = renderer->Unproject({0, kSize}, kDepth);
        ex = (renderer->Unproject({kSize, kSize}, kDepth) - o) / kSize;
        ey = (renderer->Unproject({0, 0}, kDepth) - o) / kSize;
        origin = o;
    }

    // Colours come out as they are: full ambient light, no lamps.
    void Flat() {
        host.scene.ambientLight = 1.0;
        for (auto& l : host.scene.lights)
            l.strength = 0.0;
    }
    // A lamp in front, above and to the left, and some ambient light.
    void Lit() {
        host.scene.ambientLight = 0.35;
        host.scene.lights[0].strength = 0.75;
        host.scene.lights[0].direction = Vertex(-0.4, 0.5, 1.0);
    }

    // The world point of window pixel (x, y), y up, at the shapes' depth.
    Vertex At(double x, double y) const { return origin + ex * x + ey * y; }

    // A shape centred on pixel (x, y), w x h pixels, d pixels deep, facing
    // the viewer.
    std::unique_ptr<TestShape> MakeShape(int kind, double x, double y, double w, double h, double d,
                                         DmData::COLORREF fill) {
        auto shape = std::make_unique<TestShape>(kind);
        shape->centre = At(x, y);
        shape->right = ex * (w / 2);
        shape->up = ey * (h / 2);
        shape->depth = Vertex(0, 0, -1) * (ex.Length() * d / 2);
        shape->Properties().SetFillColor(DmData::Color(fill));
        return shape;
    }

    // Renders in the idle mode and waits for the refined pass (and the
    // anti-aliasing passes of the level).
    DeviceContext::Picture RenderIdle(int level = 0) {
        const long before = dc.PresentCount();
        renderer->Render(&scene, level, 4);
        const long swaps = level == 0 ? 2 : 3;
        for (int i = 0; i < 20000 && dc.PresentCount() < before + swaps; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderer->Sync();
        EXPECT_GE(dc.PresentCount(), before + swaps);
        return dc.GetPicture();
    }

    static Rgb PixelAt(const DeviceContext::Picture& p, int x, int y) {
        const std::uint8_t* px =
            p.bgr.data() + static_cast<std::size_t>(y) * p.Stride() + 3 * static_cast<std::size_t>(x);
        return {px[2], px[1], px[0]};
    }

    DmTest::TestHost host;
    DeviceContext dc{DeviceContext::Kind::Window, kSize, kSize};
    DmData::Scene scene{true};
    Vertex origin, ex, ey;
    std::unique_ptr<OpenGLRenderer> renderer;
};

// Draws one slab with a hole and one concave slab.
class SlabDrawer : public DmRenderer::ListDrawer {
public:
    bool Draw(DmRenderer::OpenGLRenderingThread& thread, bool) override {
        DmData::DisplayProperties p(0);
        p.SetFillColor(DmData::Color(DmData::MakeRgb(0, 0, 255)));
        DmRenderer::SlabStyle style;
        thread.SlabWithHoles(centre, halfDepth, Vertex(0, 0, 1), {outer, hole}, p, style, {});
        thread.Slab(lCentre, halfDepth, lShape, 2.0, p, style, {});
        return false;
    }
    Vertex centre, lCentre, halfDepth;
    DmRenderer::VertexList outer, hole, lShape;
};

} // namespace

TEST_F(ShapeRenderFixture, SlabHoleAndConcaveNotchShowTheBackground) {
    SlabDrawer drawer;
    Start(&drawer);
    auto off = [&](double x, double y) { return ex * x + ey * y; };
    drawer.centre = At(24, 48);
    drawer.halfDepth = Vertex(0, 0, -1) * (ex.Length() * 4);
    drawer.outer = {off(-20, -20), off(20, -20), off(20, 20), off(-20, 20)};
    drawer.hole = {off(-8, -8), off(-8, 8), off(8, 8), off(8, -8)};
    // An L: the notch is the top-right quarter.
    drawer.lCentre = At(72, 48);
    drawer.lShape = {off(-20, -20), off(20, -20), off(20, 0), off(0, 0), off(0, 20), off(-20, 20)};
    const DeviceContext::Picture p = RenderIdle();
    const Rgb hole = PixelAt(p, 24, 48), ring = PixelAt(p, 24, 34);
    EXPECT_GT(hole.r, 240) << "the hole shows the white background";
    EXPECT_LT(ring.r, 60);
    EXPECT_GT(ring.b, 200);
    const Rgb notch = PixelAt(p, 82, 58), arm = PixelAt(p, 62, 58);
    EXPECT_GT(notch.r, 240) << "a concave face is not filled across its notch";
    EXPECT_LT(arm.r, 60);
    renderer.reset(); // before the drawer goes
}

TEST_F(ShapeRenderFixture, TransparentShapesBlendFarthestFirst) {
    // The near red square is registered first: the lists still draw the
    // far blue one first, so red lies on top where they overlap.
    auto nearShape = MakeShape(5, 40, 48, 40, 40, 2, DmData::MakeRgb(255, 0, 0));
    auto farShape = MakeShape(5, 56, 48, 40, 40, 2, DmData::MakeRgb(0, 0, 255));
    farShape->centre = farShape->centre + Vertex(0, 0, -1);
    for (TestShape* s : {nearShape.get(), farShape.get()}) {
        s->Properties().SetTransparency(0.5);
        renderer->AddItem(s);
    }
    const DeviceContext::Picture p = RenderIdle();
    const Rgb onlyNear = PixelAt(p, 26, 48);
    EXPECT_NEAR(onlyNear.r, 255, 4);
    EXPECT_NEAR(onlyNear.g, 128, 6) << "half-opaque red over white";
    const Rgb overlap = PixelAt(p, 48, 48);
    EXPECT_GT(overlap.r, overlap.b + 40) << "the nearer colour is blended last";
    renderer->RemoveAllItems();
}

TEST_F(ShapeRenderFixture, NotificationsRebuildAndSmallShapesAreCulled) {
    auto shape = MakeShape(5, 48, 48, 30, 30, 2, DmData::MakeRgb(255, 0, 0));
    auto tiny = MakeShape(5, 10, 10, 3, 3, 1, DmData::MakeRgb(0, 0, 0));
    renderer->AddItem(shape.get());
    renderer->AddItem(tiny.get());
    DeviceContext::Picture p = RenderIdle();
    EXPECT_EQ(PixelAt(p, 48, 48).g, 0);
    EXPECT_GT(PixelAt(p, 10, 10).g, 240) << "a shape under 5 pixels is not drawn";
    shape->Properties().SetFillColor(DmData::Color(DmData::MakeRgb(0, 255, 0)));
    shape->Notify(0);
    p = RenderIdle();
    EXPECT_GT(PixelAt(p, 48, 48).g, 240);
    EXPECT_EQ(PixelAt(p, 48, 48).r, 0);
    renderer->RemoveAllItems();
}

TEST_F(ShapeRenderFixture, AccumulationSoftensAnEdge) {
    // A black square whose right edge falls 0.3 pixels into column 60.
    auto shape = MakeShape(5, 40.15, 48, 40.3, 40, 2, DmData::MakeRgb(0, 0, 0));
    renderer->AddItem(shape.get());
    auto softPixels = [&](int level) {
        const DeviceContext::Picture p = RenderIdle(level);
        int soft = 0;
        for (int y = 36; y < 60; ++y) {
            const int g = PixelAt(p, 60, y).g;
            if (g > 30 && g < 225)
                ++soft;
        }
        return soft;
    };
    EXPECT_EQ(softPixels(0), 0);
    EXPECT_GT(softPixels(1), 20);
    EXPECT_GT(softPixels(3), 20);
    renderer->RemoveAllItems();
}

TEST_F(ShapeRenderFixture, GoldenShapes) {
    Lit();
    struct Case {
        const char* name;
        int kind;
        bool line;
        double turnX, turnY;
    };
    const Case cases[] = {{"rectangle", 5, false, 0.3, -0.4},
                          {"ellipse", 20, false, 0.3, -0.4},
                          {"cross", 22, false, 0.3, -0.4},
                          {"rounded-rectangle-lines", 6, true, 0.3, -0.4},
                          {"cube", 47, false, 0.5, -0.6}};
    for (const Case& c : cases) {
        const bool cube = c.kind == 47;
        auto shape = MakeShape(c.kind, 48, 48, cube ? 36 : 56, cube ? 36 : 44, cube ? 36 : 10,
                               DmData::MakeRgb(60, 130, 220));
        if (c.line) {
            shape->Properties().SetLineColor(DmData::Color(DmData::MakeRgb(20, 20, 20)));
            shape->Properties().SetLineWidth(3.0 * ex.Length() / 0.01 / 2);
        }
        for (Vertex* axis : {&shape->right, &shape->up, &shape->depth}) {
            axis->RotateX(c.turnX);
            axis->RotateY(c.turnY);
        }
        renderer->AddItem(shape.get());
        const DeviceContext::Picture p = RenderIdle();
        EXPECT_TRUE(DmTest::MatchesGolden(p, c.name, 96, 1.5));
        renderer->RemoveItem(shape.get());
    }
}

TEST_F(ShapeRenderFixture, ListsOfDeletedComponentsAreFreedOnTheRenderingThread) {
    auto shape = MakeShape(5, 48, 48, 30, 30, 2, DmData::MakeRgb(255, 0, 0));
    renderer->AddItem(shape.get());
    RenderIdle();
    renderer->RemoveItem(shape.get());
    const std::shared_ptr<DmRenderer::GlReleaseQueue> queue = renderer->DrawingObject()->GetReleaseQueue();
    ASSERT_TRUE(queue->IsEmpty());
    shape.reset(); // on this (user-interface) thread, which has no context
    EXPECT_FALSE(queue->IsEmpty());
    const DeviceContext::Picture p = RenderIdle();
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_GT(PixelAt(p, 48, 48).g, 240);
}
