// Offscreen renders of the solid shape kinds and freeform arrowheads.
#include "Server/render/drawing/SolidShapes.h"
#include "Server/render/tests/ShapeRenderFixture.h"

#include <gtest/gtest.h>

using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmTest::Rgb;
using DmTest::ShapeRenderFixture;
using DmTest::TestShape;

namespace {

constexpr DmData::COLORREF kBlue = DmData::MakeRgb(60, 130, 220);

bool IsWhite(const Rgb& c) {
    return c.r > 235 && c.g > 235 && c.b > 235;
}
int Brightness(const Rgb& c) {
    return c.r + c.g + c.b;
}

class SolidRenderFixture : public ShapeRenderFixture {
protected:
    // Turns the shape's frame about X (tilting its top towards the viewer)
    // and then about Y.
    static void Turn(TestShape& shape, double aboutX, double aboutY) {
        for (Vertex* axis : {&shape.right, &shape.up, &shape.depth}) {
            axis->RotateX(aboutX);
            axis->RotateY(aboutY);
        }
    }

    DeviceContext::Picture RenderOne(TestShape& shape) {
        renderer->AddItem(&shape);
        const DeviceContext::Picture p = RenderIdle();
        renderer->RemoveItem(&shape);
        return p;
    }

    // Where each listed pixel must be filled (true) or background (false).
    struct Probe {
        int x, y;
        bool filled;
    };
    void ExpectSilhouette(const DeviceContext::Picture& p, std::initializer_list<Probe> probes,
                          const char* what) {
        for (const Probe& probe : probes)
            EXPECT_EQ(!IsWhite(PixelAt(p, probe.x, probe.y)), probe.filled)
                << what << " at (" << probe.x << ", " << probe.y << ")";
    }
};

} // namespace

TEST_F(SolidRenderFixture, RoundSolidsShowTheirSilhouettes) {
    // Pixels count from the lower left; each shape is centred on (48, 48).
    struct Case {
        const char* what;
        int kind;
        double w, h, d;
        std::initializer_list<Probe> probes;
    };
    const Case cases[] = {
        // Seen from the front a can is a rectangle 2w wide.
        {"can",
         44,
         40,
         60,
         40,
         {{48, 48, true}, {31, 70, true}, {65, 26, true}, {74, 48, false}, {48, 88, false}}},
        {"sphere", 45, 40, 40, 40, {{48, 48, true}, {59, 59, true}, {65, 65, false}, {31, 31, false}}},
        // The ball spans the box as an ellipse; the tablet fills its corners.
        {"ball", 56, 60, 40, 20, {{48, 48, true}, {75, 48, true}, {48, 64, true}, {73, 64, false}}},
        {"tablet", 59, 60, 40, 20, {{48, 48, true}, {75, 48, true}, {75, 64, true}, {84, 48, false}}},
        // A donut has a hole of half its radius with the default handle.
        {"donut", 58, 60, 60, 10, {{48, 48, false}, {48, 66, true}, {70, 48, true}, {48, 21, true}}},
        // A picture (or a shape of no known kind) is a flat rectangle.
        {"picture", 0, 40, 30, 2, {{48, 48, true}, {31, 36, true}, {72, 48, false}, {48, 68, false}}},
        {"horizontal cylinder",
         51,
         60,
         30,
         30,
         {{48, 48, true}, {22, 58, true}, {74, 38, true}, {48, 70, false}}},
    };
    for (const Case& c : cases) {
        auto shape = MakeShape(c.kind, 48, 48, c.w, c.h, c.d, kBlue);
        ExpectSilhouette(RenderOne(*shape), c.probes, c.what);
    }
}

TEST_F(SolidRenderFixture, BodiesFaceOutwardsAndCapsCloseThem) {
    Lit();
    // The lamp shines from the upper left: a body's surface facing it is
    // brighter than the one turned away.
    const std::pair<int, double> kindsAndDepths[] = {{45, 60}, {56, 60}, {58, 20}, {59, 60}};
    for (const auto& [kind, depth] : kindsAndDepths) {
        auto shape = MakeShape(kind, 48, 48, 60, 60, depth, kBlue);
        const DeviceContext::Picture p = RenderOne(*shape);
        const Rgb upperLeft = PixelAt(p, 29, 67), lowerRight = PixelAt(p, 67, 29);
        EXPECT_FALSE(IsWhite(upperLeft)) << kind;
        EXPECT_GT(Brightness(upperLeft), Brightness(lowerRight) + 60) << kind;
    }
    // A can tilted towards the viewer shows its top as a lit disc.
    auto can = MakeShape(44, 48, 48, 40, 50, 40, kBlue);
    Turn(*can, 0.5, 0.0);
    const DeviceContext::Picture p = RenderOne(*can);
    const Rgb top = PixelAt(p, 48, 72), side = PixelAt(p, 48, 35);
    EXPECT_FALSE(IsWhite(top)) << "the top cap closes the can";
    EXPECT_NE(Brightness(top), Brightness(side));
}

TEST_F(SolidRenderFixture, ArrowsAndCones) {
    struct Case {
        const char* what;
        int kind;
        bool hFlip;
        std::initializer_list<Probe> probes;
    };
    // 80 x 40 pixels: the head of the default right arrow takes the right
    // quarter, the shaft is half as high as the head.
    const Case cases[] = {
        {"right arrow",
         89,
         false,
         {{84, 48, true}, {84, 58, false}, {72, 60, true}, {14, 53, true}, {14, 62, false}}},
        {"flipped right arrow", 89, true, {{12, 48, true}, {12, 58, false}, {24, 60, true}, {82, 53, true}}},
        {"left-right arrow", 93, false, {{85, 48, true}, {11, 48, true}, {48, 53, true}, {48, 62, false}}},
        // The right cone's base is on the left, its tip on the right.
        {"right cone", 52, false, {{14, 62, true}, {84, 48, true}, {84, 56, false}}},
        {"left cone", 53, false, {{82, 62, true}, {12, 48, true}, {12, 56, false}}},
    };
    for (const Case& c : cases) {
        auto shape = MakeShape(c.kind, 48, 48, 80, 40, 20, kBlue);
        shape->hFlip = c.hFlip;
        ExpectSilhouette(RenderOne(*shape), c.probes, c.what);
    }
}

TEST_F(SolidRenderFixture, PyramidsSliceAndWedge) {
    struct Case {
        const char* what;
        int kind;
        bool vFlip;
        std::initializer_list<Probe> probes;
    };
    const Case cases[] = {
        // Seen from the front a pyramid is a triangle on its base.
        {"square pyramid", 49, false, {{48, 70, true}, {26, 26, true}, {26, 66, false}, {70, 66, false}}},
        {"flipped pyramid", 49, true, {{48, 26, true}, {26, 70, true}, {26, 30, false}}},
        // The default slice is the front quarter: from the front, the middle
        // 70 % of the width.
        {"slice", 46, false, {{48, 48, true}, {48, 72, true}, {22, 48, false}, {74, 48, false}}},
        // The wedge's ridge takes the middle 60 % of the top.
        {"wedge", 50, false, {{48, 72, true}, {24, 26, true}, {22, 70, false}}},
    };
    for (const Case& c : cases) {
        auto shape = MakeShape(c.kind, 48, 48, 56, 56, 56, kBlue);
        shape->vFlip = c.vFlip;
        ExpectSilhouette(RenderOne(*shape), c.probes, c.what);
    }
}

TEST_F(SolidRenderFixture, FreeformArrowheads) {
    // An open line across the middle with a cone at its end; the cone is 12
    // pixels long and 8 in radius.
    auto shape = MakeShape(4, 48, 48, 80, 40, 2, kBlue);
    shape->Properties().SetLineColor(DmData::Color(DmData::MakeRgb(0, 0, 0)));
    shape->Properties().SetLineWidth(8.0 * ex.Length() / 0.04);
    shape->path.segments = {{false, {{0.05, 0.5}, {0.95, 0.5}}}};
    shape->endStyle = 2;
    ExpectSilhouette(RenderOne(*shape), {{82, 48, true}, {75, 53, true}, {18, 53, false}}, "end cone");
    shape->beginStyle = 3;
    shape->endStyle = 1;
    shape->Notify(0);
    ExpectSilhouette(RenderOne(*shape), {{12, 53, true}, {75, 53, false}}, "begin ball");
    // A closed path shows no arrowheads.
    shape->path.closed = true;
    shape->Notify(0);
    ExpectSilhouette(RenderOne(*shape), {{12, 53, false}}, "closed path");
}

TEST_F(SolidRenderFixture, GoldenSolids) {
    Lit();
    struct Place {
        int kind;
        int x, y;
    };
    const Place places[] = {{44, 16, 16}, {45, 48, 16}, {46, 80, 16}, {48, 16, 48}, {50, 48, 48},
                            {54, 80, 48}, {89, 16, 80}, {58, 48, 80}, {59, 80, 80}};
    std::vector<std::unique_ptr<TestShape>> shapes;
    for (const Place& p : places) {
        auto shape = MakeShape(p.kind, p.x, p.y, 24, 24, 24, kBlue);
        shape->Properties().SetLineColor(DmData::Color(DmData::MakeRgb(20, 20, 20)));
        shape->Properties().SetLineWidth(1.0 * ex.Length() / 0.01 / 2);
        Turn(*shape, 0.4, -0.5);
        renderer->AddItem(shape.get());
        shapes.push_back(std::move(shape));
    }
    const DeviceContext::Picture p = RenderIdle();
    EXPECT_TRUE(DmTest::MatchesGolden(p, "solids", 96, 1.5));
    renderer->RemoveAllItems();
}
