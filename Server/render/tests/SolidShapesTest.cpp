// The geometry of solid shapes, ring bodies and superquadric surfaces.
#include "Server/render/drawing/SolidShapes.h"
#include "Server/model/base/AngleMath.h"
#include "Server/render/drawing/Arrowhead.h"
#include "Server/render/drawing/DrawingOperations.h"
#include "Server/render/drawing/Superquadric.h"
#include "Server/render/tests/ShapeRenderSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace DmRenderer;
using DmData::Vertex;

namespace {

constexpr double kPi = DmData::Pi;

::testing::AssertionResult Near(const Vertex& actual, const Vertex& expected, double tolerance = 1e-5) {
    if ((actual - expected).Length() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

// A frame 4 wide, 2 high and 1 deep about (10, 0, 0); the front face lies
// towards +z (the depth axis points away from the viewer).
SolidFrame Frame(bool hFlip = false, bool vFlip = false) {
    SolidFrame f;
    f.c = Vertex(10, 0, 0);
    f.R = Vertex(2, 0, 0);
    f.U = Vertex(0, 1, 0);
    f.D = Vertex(0, 0, -0.5);
    f.hFlip = hFlip;
    f.vFlip = vFlip;
    return f;
}

Vertex Mean(const VertexList& points) {
    Vertex sum;
    for (const Vertex& p : points)
        sum += p;
    return sum / static_cast<double>(points.size());
}

// Each face, listed in its drawing order, turns counter-clockwise seen from
// outside the body: its normal points away from the body's centre.
void ExpectFacesOutwards(const std::vector<VertexList>& faces, const std::string& what) {
    VertexList all;
    for (const VertexList& f : faces)
        all.insert(all.end(), f.begin(), f.end());
    const Vertex centre = Mean(all);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const VertexList& f = faces[i];
        const Vertex n = DmData::PlaneNormal(f[0], f[1], f[2]);
        EXPECT_GT(DmData::DotProduct(n, Mean(f) - centre), 0.0) << what << ": face " << i << " faces inwards";
    }
}

// Drawing operations without a drawing object: curves are evaluated on the
// processor.
class NoDrawing : public DrawingOperations {
public:
    int GetPassType() const override { return 4; }
    bool IsTransparencyOn() const override { return false; }
    unsigned GetWhiteTextureId() const override { return 0; }
    double GetAmbientLight() const override { return 1.0; }
};

} // namespace

TEST(SolidGeometry, FreeformArrowEnds) {
    NoDrawing thread;
    DmTest::TestShape shape(4);
    shape.beginStyle = 2;
    shape.endStyle = 3;
    // A repeated first point, then a curve ending at (1, 0).
    shape.path.segments = {{false, {{0.1, 0.2}, {0.1, 0.2}, {0.4, 0.2}}},
                           {true, {{0.4, 0.2}, {0.6, 0.8}, {1.0, 0.8}, {1.0, 0.0}}}};
    FreeformArrowEnds ends = ComputeFreeformArrowEnds(thread, shape, 64);
    EXPECT_EQ(ends.beginStyle, 2);
    EXPECT_EQ(ends.endStyle, 3);
    EXPECT_EQ(ends.first, (OutlinePoint{0.1, 0.2}));
    EXPECT_EQ(ends.second, (OutlinePoint{0.4, 0.2}));
    EXPECT_EQ(ends.last, (OutlinePoint{1.0, 0.0}));
    // The curve's 32nd point of 32 comes before its end.
    std::vector<OutlinePoint> curve;
    EvalBezier(shape.path.segments[1].points, 32, curve);
    EXPECT_NEAR(ends.beforeLast.x, curve[30].x, 1e-12);
    EXPECT_NEAR(ends.beforeLast.y, curve[30].y, 1e-12);

    // Flips mirror the points.
    shape.hFlip = shape.vFlip = true;
    ends = ComputeFreeformArrowEnds(thread, shape, 64);
    EXPECT_NEAR(ends.first.x, 0.9, 1e-12);
    EXPECT_NEAR(ends.first.y, 0.8, 1e-12);
    EXPECT_NEAR(ends.last.y, 1.0, 1e-12);

    // A closed path, or one of a single point, has none.
    shape.path.closed = true;
    ends = ComputeFreeformArrowEnds(thread, shape, 64);
    EXPECT_EQ(ends.beginStyle, 1);
    EXPECT_EQ(ends.endStyle, 1);
    shape.path.closed = false;
    shape.path.segments = {{false, {{0.5, 0.5}, {0.5, 0.5}}}};
    ends = ComputeFreeformArrowEnds(thread, shape, 64);
    EXPECT_EQ(ends.beginStyle, 1);
    EXPECT_EQ(ends.endStyle, 1);
}

TEST(SolidGeometry, ComputeArrow) {
    const Vertex c(1, 1, 1), A(2, 0, 0), B(0, 1, 0), D(0, 0, -1);
    struct Case {
        double a, b;
        bool isDouble;
        bool shaft, head;
        double shaftRadius;
        Vertex neck1, neck2;
    };
    const Case cases[] = {
        // Single: the shaft takes a of the length from the tail.
        {0.75, 0.25, false, true, true, 0.5, Vertex(2, 1, 1), Vertex(0, 1, 1)},
        // a = 0: no shaft, the head runs from the tail.
        {0.0, 0.25, false, false, true, 0.5, Vertex(-1, 1, 1), Vertex(3, 1, 1)},
        // a = 1: no head, the shaft runs to the tip.
        {1.0, 0.25, false, true, false, 0.5, Vertex(3, 1, 1), Vertex(-1, 1, 1)},
        // A shaft as wide as the head's base is none.
        {0.5, 0.5, false, false, true, 0.0, Vertex(1, 1, 1), Vertex(1, 1, 1)},
        // Double: each head takes a of the length.
        {0.2, 0.25, true, true, true, 0.5, Vertex(-0.2, 1, 1), Vertex(2.2, 1, 1)},
        // Double with a of a half or more: the heads meet in the middle.
        {0.7, 0.1, true, false, true, 0.8, Vertex(1, 1, 1), Vertex(1, 1, 1)},
        // Double with a = 0: all shaft, no heads.
        {0.0, 0.25, true, true, false, 0.5, Vertex(-1, 1, 1), Vertex(3, 1, 1)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "a " << k.a << " b " << k.b << " double " << k.isDouble);
        const ArrowGeometry g = ComputeArrow(c, A, B, D, k.a, k.b, k.isDouble);
        EXPECT_EQ(g.hasShaft, k.shaft);
        EXPECT_EQ(g.hasHead, k.head);
        EXPECT_DOUBLE_EQ(g.headRadius, 1.0);
        EXPECT_NEAR(g.shaftRadius, k.shaftRadius, 1e-9);
        EXPECT_TRUE(Near(g.tail, Vertex(-1, 1, 1)));
        EXPECT_TRUE(Near(g.tip, Vertex(3, 1, 1)));
        EXPECT_TRUE(Near(g.neck1, k.neck1));
        EXPECT_TRUE(Near(g.neck2, k.neck2));
    }
}

TEST(SolidGeometry, ArrowKindsTakeTheirAxisAndHandles) {
    struct Case {
        int kind;
        bool hFlip, vFlip;
        Vertex tip;   // relative to the centre
        Vertex neck1; // relative to the centre
        double shaftRadius;
    };
    // Handles h = 0.25 and v = 0.125 (from the top edge).
    const Case cases[] = {
        {89, false, false, Vertex(2, 0, 0), Vertex(0, 0, 0) + Vertex(-1, 0, 0), 0.75},
        {89, true, false, Vertex(-2, 0, 0), Vertex(1, 0, 0), 0.75},
        {90, false, false, Vertex(-2, 0, 0), Vertex(-1, 0, 0), 0.75},
        {91, false, false, Vertex(0, 1, 0), Vertex(0, 0.75, 0), 1.0},
        {91, false, true, Vertex(0, -1, 0), Vertex(0, -0.75, 0), 1.0},
        {92, false, false, Vertex(0, -1, 0), Vertex(0, 0.75, 0), 1.0},
        // Double arrows ignore the flips.
        {93, true, true, Vertex(2, 0, 0), Vertex(-1, 0, 0), 0.75},
        {94, true, true, Vertex(0, 1, 0), Vertex(0, -0.75, 0), 1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " flips " << k.hFlip << k.vFlip);
        SolidFrame f = Frame(k.hFlip, k.vFlip);
        f.adjH1 = 0.25;
        f.adjV1 = 0.125;
        const ArrowGeometry g = ArrowOfKind(k.kind, f);
        EXPECT_TRUE(Near(g.tip - f.c, k.tip));
        EXPECT_TRUE(Near(g.neck1 - f.c, k.neck1));
        EXPECT_NEAR(g.shaftRadius, k.shaftRadius, 1e-6);
    }
}

TEST(SolidGeometry, SliceAngles) {
    const double s = (1 - std::sin(kPi / 4)) / 2;
    SolidFrame f = Frame();
    f.adjH1 = s;
    f.adjD1 = s;
    f.adjH2 = 1 - s;
    f.adjD2 = s;
    // The default handles span the front quarter, left to right.
    auto [a1, a2] = ComputeSliceAngles(f);
    EXPECT_NEAR(a1, -kPi / 4, 1e-9);
    EXPECT_NEAR(a2, kPi / 4, 1e-9);
    // Mirrored, the slice keeps turning counter-clockwise.
    f.hFlip = true;
    std::tie(a1, a2) = ComputeSliceAngles(f);
    EXPECT_NEAR(a1, -kPi / 4, 1e-9);
    EXPECT_NEAR(a2, kPi / 4, 1e-9);
    f.adjH2 = 0.5;
    f.adjD2 = 1.0; // the back
    std::tie(a1, a2) = ComputeSliceAngles(f);
    EXPECT_NEAR(a1, kPi, 1e-9);
    EXPECT_NEAR(a2, kPi / 4, 1e-9);
    // Coinciding handles leave a sliver, not a whole cylinder.
    f.hFlip = false;
    f.adjH2 = f.adjH1;
    f.adjD2 = f.adjD1;
    std::tie(a1, a2) = ComputeSliceAngles(f);
    EXPECT_NEAR(a2 - a1, 0.001, 1e-12);
    EXPECT_NEAR(DmData::AngleDifference(a1, a2), 0.001, 1e-9);
}

TEST(SolidGeometry, Cones) {
    struct Case {
        int kind;
        bool hFlip, vFlip;
        Vertex axis;
        double radius;
        bool along, flip;
    };
    const Case cases[] = {
        {52, false, false, Vertex(2, 0, 0), 1, false, true},
        {52, true, false, Vertex(-2, 0, 0), 1, false, false},
        {53, false, false, Vertex(-2, 0, 0), 1, false, false},
        {53, true, true, Vertex(2, 0, 0), 1, false, true},
        {54, false, false, Vertex(0, 1, 0), 2, true, true},
        {54, true, true, Vertex(0, -1, 0), 2, true, false},
        {55, false, false, Vertex(0, -1, 0), 2, true, false},
        {55, false, true, Vertex(0, 1, 0), 2, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << k.kind << " flips " << k.hFlip << k.vFlip);
        const ConeGeometry g = ConeOfKind(k.kind, Frame(k.hFlip, k.vFlip));
        EXPECT_TRUE(Near(g.axis, k.axis));
        EXPECT_DOUBLE_EQ(g.radius, k.radius);
        EXPECT_EQ(g.strip.along, k.along);
        EXPECT_EQ(g.strip.flip, k.flip);
    }
}

TEST(SolidGeometry, PyramidApexFollowsTheFlips) {
    struct Case {
        bool hFlip, vFlip;
        Vertex apex; // relative to the centre
    };
    // Handles h = 0.75, d = 0.25: the apex right of and in front of the middle.
    const Case cases[] = {{false, false, Vertex(1, 1, 0.25)},
                          {true, false, Vertex(-1, 1, 0.25)},
                          {false, true, Vertex(1, -1, 0.25)},
                          {true, true, Vertex(-1, -1, 0.25)}};
    for (const Case& k : cases) {
        for (bool triangle : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "flips " << k.hFlip << k.vFlip << " triangle " << triangle);
            SolidFrame f = Frame(k.hFlip, k.vFlip);
            f.adjH1 = 0.75;
            f.adjD1 = 0.25;
            const PyramidGeometry p = ComputePyramid(f, triangle);
            EXPECT_TRUE(Near(p.apex - f.c, k.apex));
            // The base lies on the other side.
            for (const Vertex& corner : p.base)
                EXPECT_NEAR(corner.y - f.c.y, -k.apex.y, 1e-6);
            ASSERT_EQ(p.apexS.size(), p.base.size());
            // Sides and base as drawn all face outwards.
            std::vector<VertexList> faces;
            for (std::size_t i = 0; i < p.base.size(); ++i)
                faces.push_back({p.base[i], p.base[(i + 1) % p.base.size()], p.apex});
            if (triangle)
                faces.push_back({p.base[0], p.base[2], p.base[1]});
            else
                faces.push_back({p.base[1], p.base[0], p.base[3], p.base[2]});
            ExpectFacesOutwards(faces, "pyramid");
        }
    }
    SolidFrame f = Frame();
    f.adjH1 = 0.2;
    f.adjD1 = 0.3;
    EXPECT_EQ(ComputePyramid(f, false).apexS, (std::vector<double>{0.2, 0.3, 0.8, 0.7}));
    EXPECT_EQ(ComputePyramid(f, true).apexS, (std::vector<double>{0.3, 0.8, 0.7}));
}

TEST(SolidGeometry, WedgeRidgeAndFaces) {
    for (bool hFlip : {false, true}) {
        for (bool vFlip : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "flips " << hFlip << vFlip);
            SolidFrame f = Frame(hFlip, vFlip);
            f.adjH1 = 0.2;
            const WedgeGeometry w = ComputeWedge(f);
            const double top = vFlip ? -1 : 1;
            // The ridge spans 60 % of the width on the top, over the middle.
            EXPECT_NEAR(std::abs(w.ridge[0].x - w.ridge[1].x), 2.4, 1e-6);
            for (const Vertex& r : w.ridge)
                EXPECT_TRUE(Near(Vertex(f.c.x, top, 0), Vertex(f.c.x, r.y, r.z)));
            for (const Vertex& b : w.bottom)
                EXPECT_NEAR(b.y, -top, 1e-6);
            const Vertex &fl = w.bottom[0], &fr = w.bottom[1], &bl = w.bottom[2], &br = w.bottom[3];
            const Vertex &left = w.ridge[0], &right = w.ridge[1];
            ExpectFacesOutwards({{fl, fr, right, left},
                                 {br, bl, left, right},
                                 {bl, fl, left},
                                 {fr, br, right},
                                 {fl, bl, br, fr}},
                                "wedge");
        }
    }
}

TEST(SolidGeometry, RingPoints) {
    VertexList ring1, ring2;
    // The ring starts at the reference direction and turns counter-clockwise
    // about the axis.
    DrawingOperations::RingPoints(false, false, Vertex(0, 0, 0), Vertex(0, 2, 0), Vertex(0, 0, 1), 0, 0, 1,
                                  0.5, 4, ring1, ring2);
    ASSERT_EQ(ring1.size(), 5u);
    EXPECT_TRUE(Near(ring1[0], Vertex(0, 0, 1)));
    EXPECT_TRUE(Near(ring1[1], Vertex(1, 0, 0)));
    EXPECT_TRUE(Near(ring1[4], ring1[0]));
    EXPECT_TRUE(Near(ring2[1], Vertex(0.5, 2, 0)));
    // The side faces outwards.
    const Vertex n = DmData::PlaneNormal(ring2[0], ring1[0], ring1[1]);
    EXPECT_GT(DmData::DotProduct(n, (ring1[0] + ring1[1]) * 0.5), 0.0);

    // A narrow sector still gets three segments.
    DrawingOperations::RingPoints(true, true, Vertex(0, 0, 0), Vertex(0, 1, 0), Vertex(0, 0, 1), 0.0,
                                  10 * DmData::DegToRad, 1, 0, 36, ring1, ring2);
    ASSERT_EQ(ring1.size(), 4u);
    EXPECT_TRUE(Near(ring1[3], Vertex(std::sin(10 * DmData::DegToRad), 0, std::cos(10 * DmData::DegToRad))));
    for (const Vertex& p : ring2)
        EXPECT_TRUE(Near(p, Vertex(0, 0, 0))) << "a disc's second ring is its centre";
    // A disc faces along its normal.
    const Vertex up = DmData::PlaneNormal(ring2[0], ring1[0], ring1[1]);
    EXPECT_TRUE(Near(up, Vertex(0, 1, 0)));

    // A sweep across the seam at -pi.
    DrawingOperations::RingPoints(false, true, Vertex(0, 0, 0), Vertex(0, 1, 0), Vertex(0, 0, 1), 3.0, -3.0,
                                  1, 1, 28, ring1, ring2);
    EXPECT_EQ(ring1.size(), 4u);
    EXPECT_TRUE(Near(ring1.back(), Vertex(std::sin(-3.0), 0, std::cos(-3.0))));
}

TEST(SolidGeometry, RoundBodySegmentsAndToroidScale) {
    EXPECT_EQ(DrawingOperations::EllipsoidSegments(1), 64);
    EXPECT_EQ(DrawingOperations::EllipsoidSegments(2), 64);
    EXPECT_EQ(DrawingOperations::EllipsoidSegments(4), 16);
    EXPECT_EQ(DrawingOperations::SquareEllipsoidSegments(1), 32);
    EXPECT_EQ(DrawingOperations::SquareEllipsoidSegments(0), 16);
    EXPECT_EQ(DrawingOperations::ToroidSegments(2), 64);
    EXPECT_EQ(DrawingOperations::ToroidSegments(6), 32);
    EXPECT_DOUBLE_EQ(DrawingOperations::ToroidScale(0.25), 4.0);
    EXPECT_DOUBLE_EQ(DrawingOperations::ToroidScale(0.0), 200.0);
}

TEST(SolidGeometry, ArrowheadAllowance) {
    EXPECT_DOUBLE_EQ(ArrowheadAllowance(10, kArrowheadCone), 0.6);
    EXPECT_DOUBLE_EQ(ArrowheadAllowance(10, kArrowheadBall), 0.35);
    EXPECT_DOUBLE_EQ(ArrowheadAllowance(10, kArrowheadNone), 0.0);
    EXPECT_DOUBLE_EQ(ArrowheadAllowance(10, kArrowheadArea), 0.0);
}

TEST(Superquadric, SignedPowers) {
    EXPECT_EQ(SqSign(2.0f), 1.0f);
    EXPECT_EQ(SqSign(0.0f), 0.0f);
    EXPECT_EQ(SqSign(-0.5f), -1.0f);
    EXPECT_EQ(SqAbs(-0.5f), 0.5f);
    EXPECT_NEAR(SqC(kPi, 2), -1.0f, 1e-6);
    EXPECT_NEAR(SqS(-kPi / 6, 1), -0.5f, 1e-6);
    EXPECT_NEAR(SqS(-kPi / 6, 0), -1.0f, 1e-6);
    EXPECT_NEAR(SqCT(0, 3, 0.5f), 1.5f, 1e-6);
    // 0 to the power 0 is 1, but the sign of 0 is 0.
    EXPECT_EQ(SqC(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(SqS(0.0f, 0.0f), 0.0f);
}

TEST(Superquadric, UnitSphereNormalsAreItsPoints) {
    for (float u : {-1.2f, -0.3f, 0.0f, 0.7f, 1.5f}) {
        for (float v : {-3.0f, -1.0f, 0.2f, 2.5f}) {
            const SqPoint p = SqEllipsoidPoint(1, 1, 1, u, v, 1, 1);
            EXPECT_NEAR(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f, 1e-5);
            EXPECT_NEAR(p.nx, p.x, 1e-6);
            EXPECT_NEAR(p.ny, p.y, 1e-6);
            EXPECT_NEAR(p.nz, p.z, 1e-6);
        }
    }
    // Radii stretch the points and shrink the normals.
    const SqPoint p = SqEllipsoidPoint(2, 1, 1, 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.nx, 0.5f);
}

TEST(Superquadric, SquareSectionsWithZeroExponent) {
    SqParameters p;
    p.e = 0;
    p.uStart = -kPi / 2;
    p.uEnd = kPi / 2;
    p.vStart = -kPi;
    p.vEnd = kPi;
    p.uSegments = 8;
    p.vSegments = 16;
    const std::vector<SqCorner> grid = SqEllipsoidGrid(p);
    ASSERT_EQ(grid.size(), 8u * 16u * 4u);
    for (const SqCorner& c : grid) {
        // Every point lies on a corner of the square of its band.
        const float band = std::cos(std::asin(std::clamp(c.p.z, -1.0f, 1.0f)));
        EXPECT_NEAR(std::abs(c.p.x), band, 1e-4);
        EXPECT_NEAR(std::abs(c.p.y), band, 1e-4);
    }
}

TEST(Superquadric, GridOrderAndTextureCoordinates) {
    SqParameters p;
    p.uStart = 0;
    p.uEnd = 1;
    p.vStart = 0;
    p.vEnd = 2;
    p.uSegments = 2;
    p.vSegments = 4;
    p.sStart = 0.5f;
    p.sEnd = 1.5f;
    const std::vector<SqCorner> grid = SqEllipsoidGrid(p);
    ASSERT_EQ(grid.size(), 32u);
    // The quad (i = 1, j = 2): corners (u, v), (u + du, v), (u + du, v + dv), (u, v + dv).
    const SqCorner* q = &grid[(1 * 4 + 2) * 4];
    const float u = 0.5f, v = 1.0f, du = 0.5f, dv = 0.5f;
    const float us[] = {u, u + du, u + du, u}, vs[] = {v, v, v + dv, v + dv};
    const float ss[] = {1.0f, 1.5f, 1.5f, 1.0f}, ts[] = {0.5f, 0.5f, 0.75f, 0.75f};
    for (int k = 0; k < 4; ++k) {
        const SqPoint e = SqEllipsoidPoint(1, 1, 1, us[k], vs[k], 1, 1);
        EXPECT_NEAR(q[k].p.x, e.x, 1e-6);
        EXPECT_NEAR(q[k].p.z, e.z, 1e-6);
        EXPECT_NEAR(q[k].s, ss[k], 1e-6);
        EXPECT_NEAR(q[k].t, ts[k], 1e-6);
    }
    // Seen from outside, the quads turn clockwise: the bodies mirror them
    // into place with one negative scale factor.
    const SqCorner* mid = &grid[(0 * 4 + 1) * 4];
    const Vertex a(mid[0].p.x, mid[0].p.y, mid[0].p.z), b(mid[1].p.x, mid[1].p.y, mid[1].p.z),
        c(mid[2].p.x, mid[2].p.y, mid[2].p.z);
    EXPECT_LT(DmData::DotProduct(DmData::PlaneNormal(a, b, c), a), 0.0);
}

TEST(Superquadric, Toroid) {
    // alpha 1 and radii 1: A = 1/2, so the outer equator lies at 1.
    const SqPoint outer = SqToroidPoint(1, 1, 1, 0, 0, 1, 1, 1);
    EXPECT_FLOAT_EQ(outer.x, 1.0f);
    EXPECT_FLOAT_EQ(outer.nx, 2.0f);
    const SqPoint inner = SqToroidPoint(1, 1, 1, kPi, 0, 1, 1, 1);
    EXPECT_NEAR(inner.x, 0.0f, 1e-6);
    const SqPoint topPoint = SqToroidPoint(1, 1, 1, kPi / 2, kPi / 2, 1, 1, 1);
    EXPECT_NEAR(topPoint.y, 0.5f, 1e-6);
    EXPECT_NEAR(topPoint.z, 0.5f, 1e-6);
    // The body's tube ratio: m = 4 gives a tube a quarter of the radius thick
    // around a centre line at three quarters.
    const float m = 4;
    const float a = ((3 - m) + (m - 1)) / 2;
    EXPECT_FLOAT_EQ(a, 1.0f);
    const SqPoint rim = SqToroidPoint(a, a, a, kPi, 0, 1, 1, m - 1);
    EXPECT_NEAR(rim.x, 0.5f, 1e-6);
}
