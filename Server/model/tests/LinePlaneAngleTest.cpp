/*
 * Checks the line, plane and angle helpers against values worked out by hand. Lines and planes are
 * built from points, then asked for closest points, intersections and distances, including for
 * input that has no direction. The angle helpers run largely through tables of cases, and the
 * loops stream the input into the failure message so that a failing row can be told from the
 * others. Angles are in radians throughout.
 */
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Plane.h"

#include <gtest/gtest.h>

#include <cmath>

using DmData::Line;
using DmData::Pi;
using DmData::Plane;
using DmData::Vertex;

TEST(AngleMath, Constants) {
    EXPECT_EQ(0.017453292519943295, DmData::DegToRad);
    EXPECT_EQ(57.29577951308232, DmData::RadToDeg);
    // UserFrameTilt is Pi / 15, or 12 degrees, and SnapAngleStep is Pi / 12, or 15 degrees.
    EXPECT_EQ(6.283185307179586, DmData::TwoPi);
    EXPECT_EQ(0.20943951023931953, DmData::UserFrameTilt);
    EXPECT_EQ(0.2617993877991494, DmData::SnapAngleStep);
}

TEST(Line, ClosestPointAndDistance) {
    const Line line(Vertex(1, 1, 0), Vertex(1, 1, 10));
    EXPECT_EQ(Vertex(1, 1, 0), line.point);
    EXPECT_EQ(Vertex(0, 0, 1), line.direction);
    EXPECT_EQ(Vertex(1, 1, 4), line.ClosestPoint(Vertex(4, 5, 4)));
    // The constructor scales the direction to length 1, so the parameter is a distance along the
    // line: 4 here, not 0.4 of the span of 10. The offset left over is (3, 4, 0), hence the
    // distance 5.
    EXPECT_EQ(4.0, line.Parameter(Vertex(4, 5, 4)));
    EXPECT_EQ(5.0, line.Distance(Vertex(4, 5, 4)));

    // A line through two equal points has no direction: the point itself
    // is the closest.
    const Line degenerate(Vertex(1, 2, 3), Vertex(1, 2, 3));
    EXPECT_EQ(0.0, degenerate.Parameter(Vertex(4, 6, 3)));
    EXPECT_EQ(Vertex(1, 2, 3), degenerate.ClosestPoint(Vertex(4, 6, 3)));
    EXPECT_EQ(5.0, degenerate.Distance(Vertex(4, 6, 3)));
}

TEST(Line, AngleBetweenLines) {
    Line a(Vertex(0, 0, 0), Vertex(1, 0, 0));
    Line b = a;
    // Writing the field directly bypasses the constructor's scaling. The arc cosine of a value
    // above 1 is NaN, so the dot product has to be limited for the result to be 0.
    b.direction = Vertex(1.0000001, 0, 0); // dot product just above 1
    EXPECT_EQ(0.0, DmData::AngleBetweenLines(a, b, false));

    const Line opposite(Vertex(0, 0, 0), Vertex(-1, 0, 0));
    // With true as the third argument opposite directions count as the same line, so an obtuse
    // angle folds back: 3 Pi / 4 becomes Pi / 4 below.
    EXPECT_EQ(0.0, DmData::AngleBetweenLines(a, opposite, true));
    EXPECT_DOUBLE_EQ(Pi, DmData::AngleBetweenLines(a, opposite, false));
    Line nearOpposite = opposite;
    nearOpposite.direction = Vertex(-1.0000001, 0, 0); // dot product just below -1
    EXPECT_DOUBLE_EQ(Pi, DmData::AngleBetweenLines(a, nearOpposite, false));

    const Line diagonal(Vertex(0, 0, 0), Vertex(-1, 1, 0));
    EXPECT_NEAR(3 * Pi / 4, DmData::AngleBetweenLines(a, diagonal, false), 1e-7);
    EXPECT_NEAR(Pi / 4, DmData::AngleBetweenLines(a, diagonal, true), 1e-7);
}

TEST(Plane, IntersectOffsetAndDistance) {
    const Plane plane(Vertex(0, 0, 2), Vertex(0, 0, 5)); // normal normalised
    EXPECT_EQ(Vertex(0, 0, 1), plane.normal);
    // The offset is minus the dot product of normal and point, here -(1 * 2).
    EXPECT_EQ(-2.0, plane.GetOffset());
    EXPECT_EQ(Vertex(1, 1, 2), plane.Intersect(Line(Vertex(1, 1, 0), Vertex(1, 1, 1))));
    EXPECT_EQ(Vertex(3, 3, 2), plane.Intersect(Line(Vertex(1, 1, 0), Vertex(2, 2, 1))));
    // Parallel: the line's own point.
    EXPECT_EQ(Vertex(1, 1, 0), plane.Intersect(Line(Vertex(1, 1, 0), Vertex(5, 1, 0))));

    EXPECT_EQ(3.0, plane.SignedDistance(Vertex(7, 7, 5)));
    // The sign tells the side: positive where the normal points, negative behind the plane.
    EXPECT_EQ(-2.0, plane.SignedDistance(Vertex(7, 7, 0)));
    EXPECT_EQ(0.0, Plane().SignedDistance(Vertex(1, 2, 3)));

    const Plane three(Vertex(0, 0, 1), Vertex(1, 0, 1), Vertex(0, 1, 1));
    EXPECT_EQ(Vertex(0, 0, 1), three.point);
    EXPECT_EQ(Vertex(0, 0, 1), three.normal);
}

TEST(AngleMath, WrapAndDifference) {
    // Results lie from 0 up to but not including a full turn, so 2 Pi becomes 0. Inputs may be
    // several turns away on either side.
    struct Case {
        double in, out;
    } wraps[] = {{-Pi / 2, 3 * Pi / 2}, {2 * Pi, 0}, {0, 0}, {5 * Pi, Pi}, {-4 * Pi - 1, 2 * Pi - 1}};
    for (const auto& c : wraps)
        EXPECT_NEAR(c.out, DmData::WrapAngle(c.in), 1e-12) << c.in;

    EXPECT_DOUBLE_EQ(Pi, DmData::AngleDifference(3 * Pi / 2, Pi / 2));
    EXPECT_DOUBLE_EQ(Pi, DmData::AngleDifference(Pi / 2, 3 * Pi / 2));
    EXPECT_DOUBLE_EQ(Pi / 2, DmData::AngleDifference(-Pi / 4, Pi / 4));
    EXPECT_EQ(0.0, DmData::AngleDifference(1.25, 1.25));

    // The built-in % keeps the sign of the dividend and would give -1 here.
    EXPECT_EQ(3, DmData::PositiveModulo(-1, 4));
    EXPECT_EQ(0, DmData::PositiveModulo(-8, 4));
    EXPECT_EQ(1, DmData::PositiveModulo(5, 4));
}

TEST(AngleMath, RoundToStep) {
    // Halves round away from zero on both sides: 7.5 becomes 10 and -7.5 becomes -10.
    struct Case {
        double value, step, result;
    } cases[] = {{7, 5, 5},    {8, 5, 10},     {0, 5, 0},   {-7, 5, -5},  {-8, 5, -10},
                 {7.5, 5, 10}, {-7.5, 5, -10}, {2.5, 5, 5}, {-2.5, 5, -5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.result, DmData::RoundToStep(c.value, c.step)) << c.value;
    EXPECT_NEAR(Pi / 12, DmData::RoundToStep(0.3, DmData::SnapAngleStep), 1e-15);
}

TEST(AngleMath, AngleOf) {
    // Two cases differ from std::atan2: straight left gives -Pi instead of Pi, and a zero vector
    // gives Pi / 2 instead of 0.
    struct Case {
        double dx, dy, angle;
    } cases[] = {{-1, 0, -Pi}, {0, 0, Pi / 2},      {1, -1, -Pi / 4},     {0, -3, -Pi / 2},
                 {1, 0, 0},    {-1, 1, 3 * Pi / 4}, {-1, -1, -3 * Pi / 4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.angle, DmData::AngleOf(c.dx, c.dy)) << c.dx << "," << c.dy;
}

TEST(AngleMath, ScreenPointConstraints) {
    using P = Desktop::Point;
    // The distance is kept while the angle snaps: about 0.0997 is under half a step, so it becomes
    // 0, and the length 10.05 rounds to 10.
    EXPECT_EQ((P{10, 0}), DmData::SnapDirection({0, 0}, {10, 1}, DmData::SnapAngleStep));
    EXPECT_EQ((P{107, 107}), DmData::SnapDirection({100, 100}, {108, 106}, Pi / 4)); // r = 10 at 45 degrees
    EXPECT_EQ((P{5, 5}), DmData::SnapDirection({5, 5}, {5, 5}, DmData::SnapAngleStep));

    // The point c moves onto a line through a with the slope of a to b or its mirror image,
    // whichever suits the quadrant of c. For slope 1/2 and c = (8, -3), x stays 8 and y becomes
    // -4; for the steep line y is kept instead. Equal a and b give a back.
    struct Case {
        P a, b, c, result;
    } cases[] = {
        {{0, 0}, {10, 5}, {8, -3}, {8, -4}}, {{0, 0}, {10, 5}, {-8, 3}, {-8, 4}},
        {{0, 0}, {5, 10}, {-3, 8}, {-4, 8}}, {{2, 2}, {2, 2}, {9, 9}, {2, 2}},
        {{0, 0}, {10, -10}, {3, 5}, {5, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, DmData::ConstrainToLineDirection(c.a, c.b, c.c)) << c.c.x << "," << c.c.y;
}

TEST(AngleMath, EllipsePerimeter) {
    // The arguments are half axes, so equal ones give the circumference of a circle of that
    // radius.
    EXPECT_NEAR(2 * Pi * 3, DmData::EllipsePerimeter(3, 3), 1e-12);
    EXPECT_NEAR(4.0, DmData::EllipsePerimeter(1, 0), 0.02); // flat ellipse: about twice the diameter
}
