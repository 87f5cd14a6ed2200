/*
 * Pins down the pure geometry of shapes with tables of hand-worked numbers: connection sites, text
 * placement and extent, proportions, arcs and adjustment flips. Shapes are chosen by their kind
 * number and no scene is needed, because the functions under test take the kind, the adjustment
 * arrays and the flips as plain arguments. Site points are fractions of a unit box with y growing
 * upwards, while text offsets are measured from the centre in half-axes. Each table runs through
 * one loop that puts the kind into its failure messages, so a bad row shows itself without
 * stopping the others. The later helper tests check arcs, ellipses and surface points on their
 * own, and the same numbers return in the text centre rows.
 */
#include "Server/shapes/ShapeGeometry.h"
#include "Server/model/base/AngleMath.h"
#include "Server/shapes/ShapeAdjustments.h"
#include "Server/shapes/ShapeTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace DmData;

namespace {

// Adjustments given directly in the reference orientation.
ShapeAdjustmentArrays Adjust(std::vector<double> h, std::vector<double> v = {}, std::vector<double> d = {}) {
    // Lists the caller leaves out stay empty instead of being filled with zeros, so the functions
    // under test must cope with arrays shorter than a shape would normally give them.
    ShapeAdjustmentArrays a;
    a.h = std::move(h);
    a.v = std::move(v);
    a.d = std::move(d);
    return a;
}

// With half-axes of length one, a component of an expected offset reads directly as a fraction of
// the half-length. D points away from the viewer, so the front face lies at z = -1.
const Vertex R(1, 0, 0), U(0, 1, 0), D(0, 0, 1);

// The expected x and y are fractions of the box, counted from its left and bottom edges. They may
// leave the range 0 to 1, because callout tips and arrow heads can lie outside the box.
struct SiteCase {
    int kind;
    int site;
    ShapeAdjustmentArrays adjust;
    bool hFlip;
    bool vFlip;
    double x;
    double y;
};

TEST(ShapeSiteRules, UnitBoxPointsByKindSiteAndFlips) {
    const SiteCase cases[] = {
        // Parallelogram: the slanted sides follow h0.
        {14, 0, Adjust({0.25}), false, false, 0.625, 1.0},
        {14, 1, Adjust({0.25}), false, false, 0.5, 1.0},
        {14, 4, Adjust({0.25}), false, false, 0.5, 0.0},
        {14, 1, Adjust({0.75}), false, false, 0.5, 0.75},
        {14, 4, Adjust({0.75}), false, false, 0.5, 0.25},
        {14, 0, Adjust({0.25}), true, false, 0.375, 1.0},
        {14, 4, Adjust({0.75}), false, true, 0.5, 0.75},
        // Ellipse kinds: eight points counter-clockwise from the top.
        {20, 0, Adjust({}), false, false, 0.5, 1.0},
        {20, 2, Adjust({}), false, false, 0.0, 0.5},
        {20, 6, Adjust({}), false, false, 1.0, 0.5},
        {20, 0, Adjust({}), false, true, 0.5, 0.0},
        {141, 2, Adjust({0.1}, {1.2}), false, false, 0.0, 0.5},
        {141, 8, Adjust({0.1}, {1.2}), false, false, 0.1, -0.2},
        // Adjustment points: v counts from the top edge.
        {36, 0, Adjust({0.3}, {0.2}), false, false, 0.3, 0.8},
        {36, 0, Adjust({0.3}, {0.2}), false, true, 0.3, 0.2},
        {139, 4, Adjust({0.1}, {1.2}), false, false, 0.1, -0.2},
        {139, 4, Adjust({0.1}, {1.2}), true, true, 0.9, 1.2},
        {143, 0, Adjust({0.4}, {-0.5}), false, false, 0.4, 1.5},
        {25, 1, Adjust({}, {0.25}), false, false, 0.375, 0.75},
        {72, 2, Adjust({0.5, 0.9}), false, false, 0.0, 0.15},
        {137, 1, Adjust({0, 0.3}, {0.1}), false, false, 0.2, 0.5},
        {137, 1, Adjust({0, 0.3}, {0.1}), true, false, 0.8, 0.5},
        {137, 0, Adjust({0, 0.3}, {0.1}), false, false, 0.7, 0.9},
        // Block arc from the left (-90 degrees) to the right (90 degrees).
        {31, 0, Adjust({0.25}, {0.5}), false, false, 0.5, 1.0},
        {31, 1, Adjust({0.25}, {0.5}), false, false, 0.875, 0.5},
        {31, 2, Adjust({0.25}, {0.5}), false, false, 0.5, 0.75},
        {31, 3, Adjust({0.25}, {0.5}), false, false, 0.125, 0.5},
        // Circular arrow from the top to 90 degrees at radius 0.25.
        {88, 0, Adjust({0.5, 0.75}, {0.0, 0.5}), false, false, 0.5 + std::sqrt(0.125),
         0.5 + std::sqrt(0.125)},
        {88, 3, Adjust({0.5, 0.75}, {0.0, 0.5}), false, false, 1.125, 0.5},
        {88, 4, Adjust({0.5, 0.75}, {0.0, 0.5}), false, false, 0.875, 0.25},
        {88, 5, Adjust({0.5, 0.75}, {0.0, 0.5}), false, false, 0.625, 0.5},
    };
    for (const SiteCase& c : cases) {
        const XYZ p = ComputeSiteUnitPoint(c.kind, c.site, c.adjust, c.hFlip, c.vFlip);
        EXPECT_NEAR(c.x, p.x, 1e-9) << "kind " << c.kind << " site " << c.site;
        EXPECT_NEAR(c.y, p.y, 1e-9) << "kind " << c.kind << " site " << c.site;
    }
}

// The adjustments passed here differ from zero on purpose: a rule applied by mistake would move
// the point. The comparison is exact because the catalogue's value must come back as it is, with
// no arithmetic on the way.
TEST(ShapeSiteRules, KindsWithoutRulesAndFaceSitesKeepTheCatalogue) {
    const ShapeTypes& types = ShapeTypes::GetInstance();
    const ShapeAdjustmentArrays a = Adjust({0.2}, {0.3});
    // RoundedRectangle has no rule.
    for (int site = 0; site < types.GetSiteCountWithFaces(6); ++site) {
        const XYZ expected = types.GetSitePoint(6, site);
        const XYZ p = ComputeSiteUnitPoint(6, site, a, false, false);
        EXPECT_EQ(expected.x, p.x);
        EXPECT_EQ(expected.y, p.y);
    }
    // The Trapezoid's rule for site 2 does not reach its face sites.
    for (int site = types.GetSiteCount(15); site < types.GetSiteCountWithFaces(15); ++site) {
        const XYZ expected = types.GetSitePoint(15, site);
        const XYZ p = ComputeSiteUnitPoint(15, site, a, false, false);
        EXPECT_EQ(expected.x, p.x) << site;
        EXPECT_EQ(expected.z, p.z) << site;
    }
}

TEST(ShapeSiteRules, EveryKindsDefaultSitesAreFiniteAndNearTheBox) {
    const ShapeTypes& types = ShapeTypes::GetInstance();
    for (int kind = 0; kind < ShapeTypes::KindCount; ++kind) {
        // No stored adjustments are passed, so each kind is measured with the values it has by
        // default.
        const ShapeAdjustmentArrays a = GetShapeAdjustmentArrays(nullptr, kind, true);
        for (int site = 0; site < types.GetSiteCountWithFaces(kind); ++site) {
            // Bit 0 stands for the horizontal flip and bit 1 for the vertical one, so 0 to 3 runs
            // through the four combinations. The masked integers convert to bool, which makes the
            // value 2 count as true.
            for (int flips = 0; flips < 4; ++flips) {
                const XYZ p = ComputeSiteUnitPoint(kind, site, a, flips & 1, flips & 2);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                    << "kind " << kind << " site " << site;
                // The box itself spans 0 to 1. One further box length is allowed on each side,
                // since the default tips and heads of some kinds reach beyond the edges.
                EXPECT_TRUE(p.x > -1.0 && p.x < 2.0 && p.y > -1.0 && p.y < 2.0)
                    << "kind " << kind << " site " << site << ": " << p.x << ", " << p.y;
            }
        }
    }
}

TEST(ShapeSiteRules, CurvedArrowsStayFiniteForExtremeStoredValues) {
    // Raw "Detail" values may lie anywhere; the arcsine and the ratio W / L
    // must not turn them into NaN.
    for (double a : {0.0, 1.0, 2.0, -3.0})
        for (double b : {0.0, 0.5, 1.0})
            for (double c : {-2.0, 0.0, 1.0, 3.0}) {
                // The two flags stay fixed while the three values take 4 x 3 x 4 = 48
                // combinations. Only finiteness is checked, as values this far out have no
                // meaningful expected position.
                const CurvedArrowGeometry g = ComputeCurvedArrowGeometry(true, false, a, b, c);
                for (double o : g.o)
                    EXPECT_TRUE(std::isfinite(o)) << a << " " << b << " " << c;
            }
}

// The expected vector leads from the shape's centre to the text's centre, in the half-axes R, U
// and D passed to the function.
struct TextCenterCase {
    int kind;
    ShapeAdjustmentArrays adjust;
    bool hFlip;
    bool vFlip;
    Vertex expected;
};

// The arc row shows the change of units: its bounding box spans 0.5 to 1 on both axes, the middle
// is 0.75, and 2 x 0.75 - 1 = 0.5 as an offset from the centre. For the arrow callouts, 0.7 leaves
// an offset of 1 - 0.7 = 0.3, which each of the four kinds sends in its own direction. The shaft
// row of kind 89 gives x = 0.6 - 1 = -0.4 and z = -(1 - 2 x 0.25) = -0.5.
TEST(ShapeTextCenter, OffsetsByKindAndFlips) {
    const TextCenterCase cases[] = {
        {5, Adjust({}), false, false, Vertex(0, 0, -1)}, // the middle of the front face
        {2, Adjust({}), false, false, Vertex(0, 0, 0)},  // a text box: the centre
        {19, Adjust({}), false, false, Vertex(-0.3, -0.45, -1)},
        {19, Adjust({}), true, false, Vertex(0.3, -0.45, -1)},
        {19, Adjust({}), false, true, Vertex(-0.3, 0.45, -1)},
        {18, Adjust({0.7}), false, false, Vertex(0.18, -0.3, -1)},
        {49, Adjust({0.7}, {}, {0.4}), false, false, Vertex(0.2, 0, -0.6)},
        // Arc from the top to the right: the middle of its bounding box.
        {36, Adjust({0.5, 1.0}, {0.0, 0.5}), false, false, Vertex(0.5, 0.5, -1)},
        // The arrow callouts turn the reference offset into their own orientation.
        {81, Adjust({0.7}), false, false, Vertex(-0.3, 0, -1)},
        {82, Adjust({0.7}), false, false, Vertex(0.3, 0, -1)},
        {83, Adjust({0.7}), false, false, Vertex(0, -0.3, -1)},
        {84, Adjust({0.7}), false, false, Vertex(0, 0.3, -1)},
        {84, Adjust({0.7}), true, true, Vertex(0, -0.3, -1)},
        {132, Adjust({0, 0.5}, {0, 0.2}), false, false, Vertex(0, -0.8, -1)},
        // Offset kinds: a point on the shaft's surface; flips mirror it.
        {89, Adjust({0.6}, {0.25}), false, false, Vertex(-0.4, 0, -0.5)},
        {89, Adjust({0.6}, {0.25}), true, false, Vertex(0.4, 0, -0.5)},
        {93, Adjust({0.3}, {0.25}), false, false, Vertex(0, 0, -0.5)},
        {93, Adjust({0.3}, {0.75}), false, false, Vertex(0, 0, 0)},
        {94, Adjust({0.25}, {0.3}), false, false, Vertex(0, 0, -0.5)},
    };
    for (const TextCenterCase& c : cases) {
        const Vertex v = ComputeTextCenterOffset(c.kind, c.adjust, R, U, D, c.hFlip, c.vFlip);
        EXPECT_NEAR(c.expected.x, v.x, 1e-6) << "kind " << c.kind;
        EXPECT_NEAR(c.expected.y, v.y, 1e-6) << "kind " << c.kind;
        EXPECT_NEAR(c.expected.z, v.z, 1e-6) << "kind " << c.kind;
    }
}

TEST(ShapeTextCenter, SliceSitsOnItsCurvedFaceAndMirrorsWhenFlipped) {
    const ShapeAdjustmentArrays a = Adjust({0.5, 1.0}, {}, {0.0, 0.5});
    const Vertex plain = ComputeTextCenterOffset(46, a, R, U, D, false, false);
    const Vertex flipped = ComputeTextCenterOffset(46, a, R, U, D, true, false);
    // As y is zero, a length of one means x and z together lie on the unit circle, which is the
    // curved face. The check on x rules out the point straight in front, and taking its absolute
    // value leaves the side open.
    EXPECT_NEAR(1.0, plain.Length(), 1e-6);
    EXPECT_NEAR(0.0, plain.y, 1e-9);
    EXPECT_GT(std::abs(plain.x), 0.5);
    // A horizontal flip negates x alone; depth has to stay, or the text would jump to the back of
    // the slice.
    EXPECT_NEAR(-plain.x, flipped.x, 1e-6);
    EXPECT_NEAR(plain.z, flipped.z, 1e-6);
    // A vertical flip does not move it.
    const Vertex vertical = ComputeTextCenterOffset(46, a, R, U, D, false, true);
    EXPECT_NEAR(plain.x, vertical.x, 1e-9);
}

TEST(ShapeTextExtent, WrapWidthWidthAndHeightByKind) {
    // UpArrow: no room for text when the shaft is wider than half.
    EXPECT_EQ(0.0, ComputeTextWrapWidth(91, Adjust({0.6}), 1.0, 1.0, false));
    // The sizes passed are half-lengths, so a half-width of 2 is a full width of 4, and 4 x (1 - 2
    // x 0.25) = 2 remains. At 0.6 the same formula would be negative, hence the exact zero
    // expected above.
    EXPECT_DOUBLE_EQ(2.0, ComputeTextWrapWidth(91, Adjust({0.25}), 2.0, 1.0, false));
    EXPECT_DOUBLE_EQ(1.2, ComputeTextWrapWidth(89, Adjust({0.6}), 1.0, 1.0, false));
    EXPECT_DOUBLE_EQ(0.8, ComputeTextWrapWidth(90, Adjust({0.6}), 1.0, 1.0, false));
    EXPECT_DOUBLE_EQ(2.0, ComputeTextWrapWidth(5, Adjust({}), 1.0, 1.0, false));
    // Dividing the perimeter by Pi gives the diameter of a circle with the same perimeter. With
    // both half-lengths at 1 that would be 2 Pi / Pi = 2, the plain full width.
    EXPECT_DOUBLE_EQ(EllipsePerimeter(1.0, 0.5) / Pi, ComputeTextWrapWidth(56, Adjust({}), 1.0, 0.5, true));
    EXPECT_DOUBLE_EQ(2.0, ComputeTextWrapWidth(56, Adjust({}), 1.0, 0.5, false));

    // Round kinds measure text along the surface: with a radius of 1, 2 Pi is the way all round
    // and Pi is half of it. The zeros are compared exactly because a lack of room must not come
    // out as a small negative number.
    EXPECT_DOUBLE_EQ(2 * Pi, ComputeTextWidth(44, Adjust({}), 1.0, 1.0));
    EXPECT_DOUBLE_EQ(Pi, ComputeTextWidth(57, Adjust({}), 1.0, 1.0));
    EXPECT_EQ(0.0, ComputeTextWidth(92, Adjust({0.7}), 1.0, 1.0));
    EXPECT_DOUBLE_EQ(Pi, ComputeTextHeight(45, Adjust({}), 1.0, 1.0));
    EXPECT_DOUBLE_EQ(2 * Pi, ComputeTextHeight(51, Adjust({}), 1.0, 1.0));
    EXPECT_EQ(0.0, ComputeTextHeight(89, Adjust({0.5}, {0.6}), 1.0, 1.0));
    EXPECT_DOUBLE_EQ(EllipsePerimeter(1.0, 0.5), ComputeTextHeight(56, Adjust({}), 1.0, 0.5));
}

// Modes 0, 1 and 3 let the width, the height and the depth lead. Kind 45 makes all three equal to
// the leading one, and in mode 2 it takes the width. Kind 44 ties only width and depth, so in mode
// 1 it leaves 2 and 0.5 unequal. Kind 51 ties only height and depth, and kind 5 ties nothing.
TEST(ShapeProportions, RoundAndPrismaticKindsKeepAxesEqual) {
    struct Case {
        int kind;
        int mode;
        double w, h, d;
    };
    // Start from half-lengths 2 x 1 x 0.5 (a shape of 4 x 2 x 1).
    const Case cases[] = {
        {45, 0, 2, 2, 2},   {45, 2, 2, 2, 2},     {45, 1, 1, 1, 1},     {45, 3, 0.5, 0.5, 0.5},
        {44, 0, 2, 1, 2},   {44, 1, 2, 1, 0.5},   {44, 3, 0.5, 1, 0.5}, {51, 1, 2, 1, 1},
        {51, 0, 2, 1, 0.5}, {51, 3, 2, 0.5, 0.5}, {5, 2, 2, 1, 0.5},
    };
    for (const Case& c : cases) {
        // The function changes its arguments in place, so the starting lengths are set anew for
        // each row.
        double w = 2, h = 1, d = 0.5;
        ConstrainHalfLengths(c.kind, c.mode, w, h, d);
        EXPECT_EQ(c.w, w) << "kind " << c.kind << " mode " << c.mode;
        EXPECT_EQ(c.h, h) << "kind " << c.kind << " mode " << c.mode;
        EXPECT_EQ(c.d, d) << "kind " << c.kind << " mode " << c.mode;
    }
}

TEST(ShapeGeometryHelpers, ArcBoundsAndEllipseOrdinate) {
    // A quarter from the top to the right, and one crossing the top.
    const ArcBounds quarter = ComputeArcBounds(0, Pi / 2);
    EXPECT_DOUBLE_EQ(0.5, quarter.minX);
    EXPECT_DOUBLE_EQ(1.0, quarter.maxX);
    EXPECT_DOUBLE_EQ(0.5, quarter.minY);
    EXPECT_DOUBLE_EQ(1.0, quarter.maxY);
    const ArcBounds crossing = ComputeArcBounds(Pi * 1.75, Pi * 0.25); // start > end wraps
    EXPECT_NEAR(1.0, crossing.maxY, 1e-12);
    EXPECT_NEAR(0.5 - std::sqrt(0.125), crossing.minX, 1e-12);

    EXPECT_DOUBLE_EQ(2.0, EllipseOrdinate(1.0, 2.0, 0.0));
    // Beyond the half-axis the root would be taken of a negative number, and a half-axis of zero
    // would divide by zero. Both give 0 instead of NaN.
    EXPECT_EQ(0.0, EllipseOrdinate(1.0, 2.0, 1.5)); // outside the ellipse
    EXPECT_EQ(0.0, EllipseOrdinate(0.0, 2.0, 0.0));

    double y = 0;
    // The result comes back through y. Here it is the ellipse ordinate, about 0.198, raised by
    // 0.125 to about 0.323.
    ComputeCurvedRibbonSite(0.25, 0.5, 0.125, y);
    EXPECT_NEAR(EllipseOrdinate(0.615, 0.25, 0.375) + 0.125, y, 1e-12);
}

TEST(ShapeGeometryHelpers, SurfacePointAndAdjustmentFlips) {
    // These are the numbers of the kind 89 row in the text centre table, checked here without the
    // kind. At 0.75 the formula -(1 - 2v) would give +0.5, but the depth stops at the middle, at
    // 0.
    const Vertex p = GetSurfacePoint(R, -R, U, D, 0.6, 0.25);
    EXPECT_NEAR(-0.4, p.x, 1e-6);
    EXPECT_NEAR(-0.5, p.z, 1e-6);
    EXPECT_NEAR(0.0, GetSurfacePoint(R, -R, U, D, 0.6, 0.75).z, 1e-9);

    // Starting from 1 and 2, two different values, tells a swap from a change of sign. Kind 82
    // negates x, 132 and 134 negate y, 83, 84 and 136 also exchange the two, and kind 5 leaves
    // both alone.
    struct Case {
        int kind;
        double x, y;
    };
    const Case cases[] = {{82, -1, 2},  {83, -2, 1},  {136, -2, 1}, {84, -2, -1},
                          {132, 1, -2}, {134, 1, -2}, {5, 1, 2}};
    for (const Case& c : cases) {
        double x = 1, y = 2;
        FlipAdjustmentValues(c.kind, x, y);
        EXPECT_EQ(c.x, x) << c.kind;
        EXPECT_EQ(c.y, y) << c.kind;
    }
}

} // namespace
