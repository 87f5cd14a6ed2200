// Offscreen renders of shape components and drawing operations.
#include "Server/render/components/ComponentLists.h"
#include "Server/render/core/GlReleaseQueue.h"
#include "Server/render/tests/ShapeRenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;
using DmTest::TestShape;

namespace {

using DmTest::Rgb;
using DmTest::ShapeRenderFixture;

// Draws one slab with a hole and one concave slab.
class SlabDrawer : public DmRenderer::ListDrawer {
public:
    // Reads the outlines at render time, so a test must fill them in before it renders. Both slabs
    // share one blue fill and one half depth.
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
    // Replaces the renderer made by SetUp with one that calls this drawer. The renderer keeps a
    // plain pointer to it, and the local drawer dies before TearDown runs.
    Start(&drawer);
    // Leaves out the origin, unlike At(): outline points are offsets from the slab's centre,
    // measured in pixels.
    auto off = [&](double x, double y) { return ex * x + ey * y; };
    drawer.centre = At(24, 48);
    drawer.halfDepth = Vertex(0, 0, -1) * (ex.Length() * 4);
    drawer.outer = {off(-20, -20), off(20, -20), off(20, 20), off(-20, 20)};
    // Wound clockwise, against the counterclockwise outer outline.
    drawer.hole = {off(-8, -8), off(-8, 8), off(8, 8), off(8, -8)};
    // An L: the notch is the top-right quarter.
    drawer.lCentre = At(72, 48);
    drawer.lShape = {off(-20, -20), off(20, -20), off(20, 0), off(0, 0), off(0, 20), off(-20, 20)};
    const DeviceContext::Picture p = RenderIdle();
    // The ring sample lies 14 pixels below the centre, between the hole's edge at 8 and the outer
    // edge at 20.
    const Rgb hole = PixelAt(p, 24, 48), ring = PixelAt(p, 24, 34);
    EXPECT_GT(hole.r, 240) << "the hole shows the white background";
    EXPECT_LT(ring.r, 60);
    EXPECT_GT(ring.b, 200);
    // Relative to the L's centre these are (10, 10), inside the notch, and (-10, 10), inside the
    // upright arm.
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
    // Pushed one world unit away from the viewer, so the two depths differ clearly while the
    // squares still overlap around column 48.
    farShape->centre = farShape->centre + Vertex(0, 0, -1);
    for (TestShape* s : {nearShape.get(), farShape.get()}) {
        s->Properties().SetTransparency(0.5);
        renderer->AddItem(s);
    }
    const DeviceContext::Picture p = RenderIdle();
    const Rgb onlyNear = PixelAt(p, 26, 48);
    // Red over white at one half gives (255, 128, 128).
    EXPECT_NEAR(onlyNear.r, 255, 4);
    EXPECT_NEAR(onlyNear.g, 128, 6) << "half-opaque red over white";
    const Rgb overlap = PixelAt(p, 48, 48);
    // White under blue gives about (128, 128, 255), and red on top of that (191, 64, 128), so red
    // leads by about 64. The opposite order would end near (128, 64, 191) and fail.
    EXPECT_GT(overlap.r, overlap.b + 40) << "the nearer colour is blended last";
    // The renderer holds raw pointers and outlives the test body, so it must let go of the shapes
    // before they are destroyed.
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
    // The colour was written straight into the properties; Notify passes the change to the
    // attached component, and the next render must show green without the item being added again.
    shape->Notify(0);
    p = RenderIdle();
    EXPECT_GT(PixelAt(p, 48, 48).g, 240);
    EXPECT_EQ(PixelAt(p, 48, 48).r, 0);
    renderer->RemoveAllItems();
}

// The right edge is at 40.15 + 20.15 = 60.3. Column 60 has its pixel centre at 60.5, outside the
// square, so a single pass leaves it white, while averaging several shifted passes gives greys.
TEST_F(ShapeRenderFixture, AccumulationSoftensAnEdge) {
    // A black square whose right edge falls 0.3 pixels into column 60.
    auto shape = MakeShape(5, 40.15, 48, 40.3, 40, 2, DmData::MakeRgb(0, 0, 0));
    renderer->AddItem(shape.get());
    auto softPixels = [&](int level) {
        const DeviceContext::Picture p = RenderIdle(level);
        int soft = 0;
        // These 24 rows lie well inside the square's height of 28 to 68, so its corners play no
        // part. More than 20 of them must be neither nearly black nor nearly white.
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
    // Undoes the flat lighting from SetUp, so that faces turned at different angles get different
    // shades.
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
        // The cube has equal sides of 36 pixels; the other kinds get a 56 x 44 box that is 10
        // deep.
        const bool cube = c.kind == 47;
        auto shape = MakeShape(c.kind, 48, 48, cube ? 36 : 56, cube ? 36 : 44, cube ? 36 : 10,
                               DmData::MakeRgb(60, 130, 220));
        if (c.line) {
            shape->Properties().SetLineColor(DmData::Color(DmData::MakeRgb(20, 20, 20)));
            // Scaled by the world length of a pixel, which ties the outline's width to the picture
            // rather than to world units.
            shape->Properties().SetLineWidth(3.0 * ex.Length() / 0.01 / 2);
        }
        // The three half axes get the same turns in the same order, X before Y, so they stay
        // perpendicular and the shape turns about its centre without being skewed.
        for (Vertex* axis : {&shape->right, &shape->up, &shape->depth}) {
            axis->RotateX(c.turnX);
            axis->RotateY(c.turnY);
        }
        renderer->AddItem(shape.get());
        const DeviceContext::Picture p = RenderIdle();
        // The wide limit of 96 tolerates a few edge channels that differ strongly, while the low
        // mean still catches a shape that is misplaced or wrongly shaded.
        EXPECT_TRUE(DmTest::MatchesGolden(p, c.name, 96, 1.5));
        // Each shape lives for one pass of the loop, so it is removed before it is destroyed and
        // does not appear in the next picture.
        renderer->RemoveItem(shape.get());
    }
}

// Display lists can be deleted only where their context is current, so a component destroyed on
// another thread leaves them in a queue, which the next render empties.
TEST_F(ShapeRenderFixture, ListsOfDeletedComponentsAreFreedOnTheRenderingThread) {
    auto shape = MakeShape(5, 48, 48, 30, 30, 2, DmData::MakeRgb(255, 0, 0));
    renderer->AddItem(shape.get());
    RenderIdle();
    renderer->RemoveItem(shape.get());
    const std::shared_ptr<DmRenderer::GlReleaseQueue> queue = renderer->DrawingObject()->GetReleaseQueue();
    // Removing the item has queued nothing by itself; this makes sure that what is found after the
    // reset comes from the component's destruction.
    ASSERT_TRUE(queue->IsEmpty());
    shape.reset(); // on this (user-interface) thread, which has no context
    EXPECT_FALSE(queue->IsEmpty());
    const DeviceContext::Picture p = RenderIdle();
    EXPECT_TRUE(queue->IsEmpty());
    // The centre is white again, so the freed shape leaves no trace in the picture.
    EXPECT_GT(PixelAt(p, 48, 48).g, 240);
}
