/*
 * Tests the geometry of shape outlines in the unit square, from the small tools up to
 * BuildShapeOutline. The first group checks arcs, bulges, corner radii, turns and curves one at a
 * time; the second builds whole outlines by kind number, with or without a shape behind them. A
 * fake shape supplies the adjustments, flips, path and fill that steer the result. Besides
 * positions, the checks cover point counts, winding and the flags each contour carries.
 */
#include "Server/render/outlines/OutlineBuilder.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/base/Color.h"
#include "Server/render/components/ShapeSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace DmRenderer;

namespace {

constexpr double kPi = std::numbers::pi;

// A shape whose adjustments, flips, path and fill a test sets.
class FakeShape : public ShapeSource, public DmData::DisplayItem {
public:
    // The fake is both the source and its own display item, so one object answers all questions a
    // builder may ask. Tests change the public members between two builds.
    DmData::DisplayItem& GetItem() override { return *this; }
    DmData::Subject* GetSubject() override { return nullptr; }
    bool GetHorizontalFlip() const override { return flipH; }
    bool GetVerticalFlip() const override { return flipV; }
    std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const override { return adjustments; }
    const FreeformPath* GetFreeformPath() const override { return &path; }
    DmData::Color GetFillColor() override { return fill; }

    bool flipH = false, flipV = false;
    std::vector<DmData::AdjustmentPoint> adjustments;
    FreeformPath path;
    DmData::Color fill;
};

// Compares with a small tolerance because sampled points come from sines and cosines, which seldom
// hit round values exactly.
void ExpectPoint(const OutlinePoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

} // namespace

TEST(OutlineToolkit, EllipseAndArcSampling) {
    ShapeContour e = MakeShapeContour();
    AddEllipse(e, 0.5, 0.5, 0.5, 0.5, 64);
    // 64 steps give 65 points, since the top of the ellipse is stored both as the first point and
    // as the last.
    ASSERT_EQ(e.points.size(), 65u);
    ExpectPoint(e.points.front(), 0.5, 1.0);
    ExpectPoint(e.points.back(), 0.5, 1.0);
    // Counter-clockwise: the second point lies left of the top.
    EXPECT_LT(e.points[1].x, 0.5);

    ShapeContour arc = MakeShapeContour();
    // Angles count from the top, so pi is (0, -1) and pi / 2 is (1, 0). A quarter of the 64 steps
    // is 16, plus the end point makes 17.
    AddEllipseArc(arc, 0, 0, 1, 1, kPi, kPi / 2, 64);
    ASSERT_EQ(arc.points.size(), 17u);
    ExpectPoint(arc.points.front(), 0, -1);
    ExpectPoint(arc.points.back(), 1, 0);

    ShapeContour none = MakeShapeContour();
    AddEllipseArc(none, 0, 0, 1, 1, 1.0, 1.0, 64);
    EXPECT_EQ(none.points.size(), 1u); // only the end point
}

TEST(OutlineToolkit, BulgeSegments) {
    ShapeContour straight = MakeShapeContour();
    AddBulgeSegment(straight, 0, 0, 1, 0, 0.0, 64);
    ASSERT_EQ(straight.points.size(), 2u);

    // Bulge 1: a half circle of radius half the chord, bowing right of the
    // direction of travel (below a left-to-right chord).
    ShapeContour half = MakeShapeContour();
    AddBulgeSegment(half, 0, 0, 1, 0, 1.0, 64);
    EXPECT_GE(half.points.size(), 17u);
    ExpectPoint(half.points.front(), 0, 0);
    ExpectPoint(half.points.back(), 1, 0);
    for (const OutlinePoint& p : half.points) {
        // Each sample must lie on the circle around the middle of the chord, (0.5, 0).
        EXPECT_NEAR(std::hypot(p.x - 0.5, p.y), 0.5, 1e-9);
        EXPECT_LE(p.y, 1e-9);
    }
}

TEST(OutlineToolkit, CornerRadiiTransformsAndTables) {
    // The radius is half the shorter side, 0.5 * 1, and is then divided by each side to fit the
    // unit square: 0.5 / 4 = 0.125 across and 0.5 / 1 upwards.
    const OutlinePoint r = CornerRadii(4, 1, 0.5);
    EXPECT_DOUBLE_EQ(r.x, 0.125);
    EXPECT_DOUBLE_EQ(r.y, 0.5);

    ShapeContour c = MakeShapeContour();
    c.points = {{0.1, 0.2}, {0.3, 0.4}};
    // A left turn maps (x, y) to (1 - y, x), so (0.1, 0.2) goes to (0.8, 0.1); the right turn must
    // undo it exactly.
    TurnLeft(c);
    ExpectPoint(c.points[0], 0.8, 0.1);
    TurnRight(c);
    ExpectPoint(c.points[0], 0.1, 0.2);
    MirrorX(c);
    MirrorY(c);
    ExpectPoint(c.points[1], 0.7, 0.6);
    // The copy runs backwards from the last point, which leaves that point twice in the middle of
    // the list.
    AppendReversedCopy(c);
    ASSERT_EQ(c.points.size(), 4u);
    EXPECT_EQ(c.points[2], c.points[1]);
    EXPECT_EQ(c.points[3], c.points[0]);

    // The entry with x = -1 ends the table, so (5, 5) after it must not be read.
    const OutlinePoint table[] = {{0, 0}, {1, 1}, {-1, 0}, {5, 5}};
    ShapeContour t = MakeShapeContour();
    AppendPointTable(t, table);
    EXPECT_EQ(t.points.size(), 2u);
}

TEST(OutlineToolkit, BezierKeepsBothEnds) {
    std::vector<OutlinePoint> out;
    const OutlinePoint control[] = {{0, 0}, {0.5, 2}, {1, 0}};
    // A count of one is too small to hold both ends, and two points come out all the same.
    EvalBezier(control, 1, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectPoint(out[0], 0, 0);
    ExpectPoint(out[1], 1, 0);
    out.clear();
    // Three points fall at t = 0, 0.5 and 1. The middle one has y = 2 * 0.5 * 0.5 * 2 = 1.
    EvalBezier(control, 3, out);
    // The middle point of a quadratic lies halfway to its control point,
    // outside the unit square.
    ExpectPoint(out[1], 0.5, 1.0);
}

TEST(OutlineBuilder, UnitSquareKinds) {
    // The list includes a negative kind, and no shape is given; all of them must still yield one
    // plain square.
    for (int kind : {0, 1, 2, 3, 5, 47, 200, -3}) {
        const ShapeOutline o = BuildShapeOutline(nullptr, kind, false, 1, 1, 64);
        ASSERT_EQ(o.size(), 1u) << kind;
        EXPECT_EQ(o[0].points.size(), 4u);
        EXPECT_FALSE(o[0].startsGroup);
        EXPECT_TRUE(o[0].hasDepthEdges);
        EXPECT_EQ(o[0].shade, 0.5);
    }
}

TEST(OutlineBuilder, CornerRectangles) {
    FakeShape shape;
    shape.adjustments = {{0.0, 0, 0}};
    // No radius: the four corners, each twice, and still no depth edges.
    ShapeOutline o = BuildShapeOutline(&shape, 6, false, 2, 1, 64);
    ASSERT_EQ(o.size(), 1u);
    // Each corner keeps the start and the end of its arc, which coincide at radius 0, so 4 * 2 = 8
    // points remain.
    ASSERT_EQ(o[0].points.size(), 8u);
    EXPECT_EQ(o[0].points[0], o[0].points[1]);
    EXPECT_FALSE(o[0].hasDepthEdges);

    // 4 wide and 1 high: corners of radius 0.5, the short sides shrink to
    // points.
    shape.adjustments = {{0.5, 0, 0}};
    o = BuildShapeOutline(&shape, 6, false, 4, 1, 64);
    for (const OutlinePoint& p : o[0].points) {
        EXPECT_GE(p.x, -1e-9);
        EXPECT_LE(p.x, 1 + 1e-9);
    }
    // Half of the shorter side is 0.5, which is 0.5 / 4 = 0.125 of the width, so the outline
    // starts that far left of the lower right corner.
    ExpectPoint(o[0].points.front(), 1 - 0.125, 0);

    // A width below 1 reads as 1.
    shape.adjustments = {{0.5, 0, 0}};
    // Taken as 1 by 10, the shorter side is 1 and the corner covers 0.5 of the width, so the first
    // point is at 1 - 0.5.
    const ShapeOutline narrow = BuildShapeOutline(&shape, 6, false, 0.4, 10, 64);
    ExpectPoint(narrow[0].points.front(), 0.5, 0);

    // Octagon: snipped corners only.
    const ShapeOutline oct = BuildShapeOutline(nullptr, 17, false, 1, 1, 64);
    EXPECT_TRUE(oct[0].hasDepthEdges);
    // Each of the four corners is cut by a straight line with two end points.
    EXPECT_EQ(oct[0].points.size(), 8u);
}

TEST(OutlineBuilder, PolygonsAndEllipse) {
    const ShapeOutline cross = BuildShapeOutline(nullptr, 22, false, 1, 1, 64);
    EXPECT_TRUE(cross[0].startsGroup);
    EXPECT_EQ(cross[0].points.size(), 12u);
    const ShapeOutline oval = BuildShapeOutline(nullptr, 20, false, 1, 1, 16);
    // The last argument sets the number of steps: 16 of them give 17 points, the closing one
    // included.
    EXPECT_EQ(oval[0].points.size(), 17u);
    EXPECT_FALSE(oval[0].hasDepthEdges);
    const ShapeOutline diamond = BuildShapeOutline(nullptr, 97, false, 1, 1, 64);
    ExpectPoint(diamond[0].points[1], 1, 0.5);
    const ShapeOutline triangle = BuildShapeOutline(nullptr, 18, false, 1, 1, 64);
    ExpectPoint(triangle[0].points[2], 0.5, 1); // default apex in the middle
}

TEST(OutlineBuilder, FlipsMirrorAndKeepWinding) {
    FakeShape shape;
    shape.adjustments = {{0.25, 0, 0}};
    const ShapeOutline plain = BuildShapeOutline(&shape, 19, false, 1, 1, 64);
    shape.flipH = true;
    const ShapeOutline one = BuildShapeOutline(&shape, 19, false, 1, 1, 64);
    // Mirrored and reversed: (0,1),(1,0)... in reverse order of (1,0),(0,0),(1,1).
    ExpectPoint(one[0].points[0], 1, 1);
    ExpectPoint(one[0].points[2], 1, 0);
    shape.flipV = true;
    // Two mirrors together are a half turn, which keeps the winding, so the points are mirrored
    // but stay in their order; a single flip has to reverse them.
    const ShapeOutline both = BuildShapeOutline(&shape, 19, false, 1, 1, 64);
    ExpectPoint(both[0].points[0], 1 - plain[0].points[0].x, 1 - plain[0].points[0].y);
    ExpectPoint(both[0].points[2], 1, 0);
}

TEST(OutlineBuilder, FreeformBandOrientationAndFillFace) {
    FakeShape shape;
    // The first segment is straight and the second is a curve with a control point at (1, 1).
    shape.path.segments = {{false, {{0, 0}, {1, 0}}}, {true, {{1, 0}, {1, 1}, {0, 1}}}};
    shape.path.closed = true;
    // Clockwise vertices (seen from +z): the points come out reversed.
    shape.path.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    ShapeOutline o = BuildShapeOutline(&shape, 4, false, 1, 1, 64);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(o[0].sidesInLineColor);
    EXPECT_TRUE(o[0].startsGroup);
    // 2 straight points + 32 curve points + the closing point, as a band.
    ASSERT_EQ(o[0].points.size(), 2u * 35u);
    ExpectPoint(o[0].points[0], 0, 1); // reversed: starts at the curve's end

    shape.path.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    shape.fill = DmData::Color(0x0000FF);
    o = BuildShapeOutline(&shape, 4, false, 1, 1, 64);
    // With a fill colour set, a separate face comes first, without sides or outline of its own. It
    // holds the plain 35 points, while the band of the unfilled case needed twice as many.
    ASSERT_EQ(o.size(), 2u);
    EXPECT_FALSE(o[0].hasSides);
    EXPECT_FALSE(o[0].hasOutline);
    // These vertices run counter-clockwise, so the path keeps its own direction and starts at (0,
    // 0).
    ExpectPoint(o[0].points[0], 0, 0);
    EXPECT_EQ(o[0].points.size(), 35u);

    // Fewer than three vertices: never reversed.
    shape.path.vertices = {{0, 0, 0}, {0, 1, 0}};
    o = BuildShapeOutline(&shape, 4, false, 1, 1, 64);
    ExpectPoint(o[0].points[0], 0, 0);
}
