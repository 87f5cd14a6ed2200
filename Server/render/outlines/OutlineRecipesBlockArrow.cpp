/*
 * Builds block arrow outlines in a unit square where y grows upwards. BuildBlockArrowRecipe picks
 * the shape by kind, reads the adjustments through r.H and r.V, and then fills r.c, adds several
 * contours with r.Push or, for the curved arrows, appends straight to r.result. The Make functions
 * are pure geometry: they take plain fractions and return a fresh contour without touching the
 * recipe. Where a builder yields its points clockwise, the calling case reverses them before it
 * returns.
 */
#include "Server/render/outlines/OutlineArrowBuilders.h"
#include "Server/render/outlines/OutlineRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

// Starts from a default contour, so only startsGroup differs from what MakeShapeContour gives. The
// pentagon, being convex, does not go through here.
ShapeContour Concave(std::initializer_list<OutlinePoint> points) {
    ShapeContour c = MakeShapeContour();
    c.startsGroup = true;
    c.points.assign(points);
    return c;
}

// Wraps the braced control points in a span, since std::span takes no initializer list directly
// before C++26. The list lives until the call ends, which is long enough because the evaluated
// points are appended to c.points.
void Curve(ShapeContour& c, std::initializer_list<OutlinePoint> control, int count) {
    EvalBezier(std::span<const OutlinePoint>(control.begin(), control.size()), count, c.points);
}

// Runs up the inner side of the bend, round the head and back along the outer side. Both curves
// are given three control points, and the middle one is the corner being rounded, so the bend
// leaves each straight part along its own direction.
void BentArrow(Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const double h = r.H(0), v = r.V(0);
    const double s = 2.0 * (0.2814352 - v); // the shaft's thickness
    const double k = 0.5753241;
    c.points = {{0, 0}, {s, 0}};
    Curve(c, {{s, 0.45}, {s, v + 0.45}, {k, v + 0.45}}, r.segments);
    c.points.insert(c.points.end(), {{h, v + 0.45}, {h, 0.45}, {1, 0.7185648}, {h, 1}, {h, 1 - v}});
    Curve(c, {{k, 1 - v}, {0, 1 - v}, {0, 0.45}}, r.segments);
}

void UTurnArrow(Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    c.points = {{0, 0}, {0.28, 0}};
    // With angle 0 at the top and growing clockwise, -kPi / 2 to kPi / 2 goes from the left end
    // over the top to the right end. This inner arc runs from x = 0.28 to 0.58; the outer one
    // below comes back from 0.86 to 0. The shaft above the head is thus 0.28 wide, and the tip at
    // 0.72 sits under its middle.
    AddEllipseArc(c, 0.43, 0.61, 0.15, 0.12, -kPi / 2, kPi / 2, r.segments);
    c.points.insert(c.points.end(), {{0.44, 0.61}, {0.72, 0.34}, {1, 0.61}});
    AddEllipseArc(c, 0.43, 0.61, 0.43, 0.39, kPi / 2, -kPi / 2, r.segments);
}

} // namespace

// x0 is the tail, x1 the head's base and x2 the tip; v is the gap beside the shaft. The points run
// counter-clockwise only while x0 < x2, so swapping tail and tip turns the direction round.
ShapeContour MakeHorizontalArrowContour(double x0, double x1, double x2, double v) {
    return Concave({{x0, v}, {x1, v}, {x1, 0}, {x2, 0.5}, {x1, 1}, {x1, 1 - v}, {x0, 1 - v}});
}

ShapeContour MakeVerticalArrowContour(double y0, double y1, double y2, double h) {
    return Concave({{h, y2}, {h, 1 - y1}, {0, 1 - y1}, {0.5, y0}, {1, 1 - y1}, {1 - h, 1 - y1}, {1 - h, y2}});
}

ShapeContour MakeLeftRightArrowContour(double h, double v) {
    return Concave({{0, 0.5},
                    {h, 0},
                    {h, v},
                    {1 - h, v},
                    {1 - h, 0},
                    {1, 0.5},
                    {1 - h, 1},
                    {1 - h, 1 - v},
                    {h, 1 - v},
                    {h, 1}});
}

ShapeContour MakeUpDownArrowContour(double h, double v) {
    return Concave({{0.5, 0},
                    {0, v},
                    {h, v},
                    {h, 1 - v},
                    {0, 1 - v},
                    {0.5, 1},
                    {1, 1 - v},
                    {1 - h, 1 - v},
                    {1 - h, v},
                    {1, v}});
}

// a is where a head's base begins, b where the shaft begins and c how deep a head is. With a =
// 0.3, b = 0.4, c = 0.2 the bottom head spans x 0.3 to 0.7 at y = 0.2 and its shaft 0.4 to 0.6.
// The outline keeps from crossing itself while a and c do not exceed b and b stays at or below
// 0.5.
ShapeContour MakeQuadArrowContour(double a, double b, double c) {
    return Concave({{0.5, 0}, {1 - a, c},     {1 - b, c},     {1 - b, b},     {1 - c, b},     {1 - c, a},
                    {1, 0.5}, {1 - c, 1 - a}, {1 - c, 1 - b}, {1 - b, 1 - b}, {1 - b, 1 - c}, {1 - a, 1 - c},
                    {0.5, 1}, {a, 1 - c},     {b, 1 - c},     {b, 1 - b},     {c, 1 - b},     {c, 1 - a},
                    {0, 0.5}, {c, a},         {c, b},         {b, b},         {b, c},         {a, c}});
}

// The side heads are as high as the top head is wide, 1 - 2a, and rest on y = 0. With a = 0.3 and
// b = 0.4 they reach 0.4, their tips lie at d = 0.2, and the side shaft runs from 0.1 to 0.3, as
// thick as the upright one is wide.
ShapeContour MakeLeftRightUpArrowContour(double a, double b, double c) {
    const double d = 0.5 - a; // the height of the side tips
    return Concave({{0.5, 1},
                    {a, 1 - c},
                    {b, 1 - c},
                    {b, 1 - b - a},
                    {c, 1 - b - a},
                    {c, 1 - 2 * a},
                    {0, d},
                    {c, 0},
                    {c, b - a},
                    {1 - c, b - a},
                    {1 - c, 0},
                    {1, d},
                    {1 - c, 1 - 2 * a},
                    {1 - c, 1 - b - a},
                    {1 - b, 1 - b - a},
                    {1 - b, 1 - c},
                    {1 - a, 1 - c}});
}

ShapeContour MakeLeftUpArrowContour(double a, double b, double c) {
    // The upright tip lies midway between the head's base ends a and 1, and 2p - b mirrors the
    // shaft's right edge b about it. With a = 0.4 and b = 0.8, p is 0.7 and the shaft spans 0.6 to
    // 0.8; the side shaft, centred on 1 - p = 0.3, spans 0.2 to 0.4.
    const double p = (1 + a) / 2;
    return Concave({{p, 1},
                    {a, 1 - c},
                    {2 * p - b, 1 - c},
                    {2 * p - b, 1 + b - 2 * p},
                    {c, 1 + b - 2 * p},
                    {c, 1 - a},
                    {0, 1 - p},
                    {c, 0},
                    {c, 1 - b},
                    {b, 1 - b},
                    {b, 1 - c},
                    {1, 1 - c}});
}

ShapeContour MakeBentUpArrowContour(double a, double b, double c) {
    // As in the left-up arrow, p centres the head. The foot's height 2b - 2p equals the upright
    // shaft's width: a = 0.4 and b = 0.8 make both 0.2.
    const double p = (1 + a) / 2;
    return Concave({{p, 1},
                    {a, 1 - c},
                    {2 * p - b, 1 - c},
                    {2 * p - b, 2 * b - 2 * p},
                    {0, 2 * b - 2 * p},
                    {0, 0},
                    {b, 0},
                    {b, 1 - c},
                    {1, 1 - c}});
}

// The notch has the head's slope. The head moves 1 - h across over half the height, so over the
// shaft's half height it moves (1 - 2v)(1 - h): h = 0.75 and v = 0.25 give 0.125.
ShapeContour MakeNotchedArrowContour(double h, double v) {
    return Concave(
        {{0, v}, {h, v}, {h, 0}, {1, 0.5}, {h, 1}, {h, 1 - v}, {0, 1 - v}, {(1 - 2 * v) * (1 - h), 0.5}});
}

ShapeContour MakePentagonArrowContour(double h) {
    ShapeContour c = MakeShapeContour();
    c.points = {{0, 0}, {h, 0}, {1, 0.5}, {h, 1}, {0, 1}};
    return c;
}

// The notch at 1 - h is as deep as the tip is long, which keeps the front and back edges parallel;
// h = 0.75 makes both 0.25.
ShapeContour MakeChevronContour(double h) {
    return Concave({{0, 0}, {h, 0}, {1, 0.5}, {h, 1}, {0, 1}, {1 - h, 0.5}});
}

void BuildCurvedArrowContours(ShapeOutline& result, bool preview, bool horizontal, bool mirrored, double a0,
                              double a1, double a2, int segments) {
    // The band runs between two ellipses of semi-axis 1 along the main
    // direction and R across it, centred at m along it and at s (outer
    // edge) and e (inner edge) across it.
    const double h = 1 - a1;
    // w is the distance between the two ellipse centres, h the head's overhang on either side of
    // the band. For a0 = 0.25 and a1 = 0.75, h, w and the radius are all 0.25.
    const double w = 1 - a0 - 2 * h;
    const double radius = (a0 + h) / 2;
    // Raw values from a description may leave the sine's range.
    const double ratio = a0 + h != 0 ? w / (a0 + h) : 1.0;
    // f is the angle at which the two ellipses cross. They are equal in size and w apart, so they
    // meet w / 2 from either centre, and the sine is w / (2 * radius). The numbers above give 0.5,
    // or 30 degrees.
    const double f = std::asin(std::clamp(ratio, -1.0, 1.0));
    // The sine of t is the distance from m to the head's base b, because the semi-axis along the
    // main direction is 1. It is a2 or 1 - a2 depending on the side m lies on, so this choice must
    // agree with m and b.
    const double t = std::asin(std::clamp(mirrored ? a2 : 1 - a2, -1.0, 1.0));
    const double m = horizontal != mirrored ? 1.0 : 0.0;
    const double s = horizontal ? 1 - radius : radius;
    const double e = horizontal ? s - w : s + w;
    // The head: base at b along the main direction, tip at q across it,
    // base ends at p and r across it.
    const double b = horizontal ? a2 : 1 - a2;
    const double q = horizontal ? (1 - a0) / 2 : 1 - (1 - a0) / 2;
    // Together with p this makes the head stick out by h beyond both edges of the band at its
    // base.
    const double rise = radius - radius * std::cos(t);
    const double p = horizontal ? s + (h - radius * std::cos(t)) : s - (h - radius * std::cos(t));
    const double rr = horizontal ? rise : 1 - rise;

    // Swapping the axes here lets one set of centres and radii serve both orientations; the angles
    // are not converted, which is why the four directions below list their own.
    auto arc = [&](ShapeContour& c, double centre, double from, double to) {
        if (horizontal)
            AddEllipseArc(c, m, centre, 1, radius, from, to, segments);
        else
            AddEllipseArc(c, centre, m, radius, 1, from, to, segments);
    };
    auto head = [&](ShapeContour& c, double first, double second, double third) {
        if (horizontal)
            c.points.insert(c.points.end(), {{b, first}, {m, second}, {b, third}});
        else
            c.points.insert(c.points.end(), {{first, b}, {second, m}, {third, b}});
    };

    ShapeContour under = MakeShapeContour();
    ShapeContour arrow = MakeShapeContour();
    for (ShapeContour* c : {&under, &arrow}) {
        c->startsGroup = true;
        c->hasDepthEdges = false;
    }
    under.shade = 0.4;
    // The closed contour ends in a straight edge between the two ellipses. The other one starts
    // and ends at their crossing point, except in the preview, where one of its arcs stops at the
    // quarter instead.
    under.closed = mirrored;
    arrow.closed = !mirrored;
    const double pi2 = kPi / 2;
    if (horizontal && !mirrored) { // right
        arc(under, e, -(pi2 - f), 0);
        arc(under, s, 0, preview ? -pi2 : -(pi2 + f));
        arc(arrow, e, -pi2, -(kPi - t));
        head(arrow, rr, q, p);
        arc(arrow, s, -(kPi - t), -pi2);
    } else if (horizontal) { // left
        arc(under, s, pi2, 0);
        arc(under, e, 0, pi2);
        arc(arrow, s, pi2 + f, kPi - t);
        head(arrow, p, q, rr);
        arc(arrow, e, kPi - t, preview ? pi2 : pi2 - f);
    } else if (!mirrored) { // down
        arc(under, s, preview ? 0 : f, -pi2);
        arc(under, e, -pi2, -f);
        arc(arrow, s, 0, pi2 - t);
        head(arrow, p, q, rr);
        arc(arrow, e, pi2 - t, 0);
    } else { // up
        arc(under, s, 1.5 * kPi, kPi);
        arc(under, e, kPi, 1.5 * kPi);
        arc(arrow, e, preview ? kPi : kPi + f, pi2 + t);
        head(arrow, rr, q, p);
        arc(arrow, s, pi2 + t, kPi - f);
    }
    result.push_back(under);
    result.push_back(arrow);
}

// Returns false for a kind it has no case for, leaving the recipe's contours unchanged. Cases that
// assign c replace the whole contour, flags included, so any flag has to be set after the
// assignment.
bool BuildBlockArrowRecipe(int kind, Recipe& r) {
    const double h0 = r.H(0), v0 = r.V(0);
    ShapeContour& c = r.c;
    switch (kind) {
    case 61:
    case 89:
        c = MakeHorizontalArrowContour(0, h0, 1, v0);
        return true;
    case 62:
    case 90:
        // Built with the tip at x = 0 and reversed, so it runs counter-clockwise.
        c = MakeHorizontalArrowContour(1, h0, 0, v0);
        ReversePoints(c);
        return true;
    case 63:
    case 91:
        c = MakeVerticalArrowContour(1, v0, 0, h0);
        ReversePoints(c);
        return true;
    case 64:
    case 92:
        c = MakeVerticalArrowContour(0, v0, 1, h0);
        return true;
    case 65:
    case 93:
        c = MakeLeftRightArrowContour(h0, v0);
        return true;
    case 66:
    case 94:
        // The builder's points run clockwise; reversed, the front face and
        // the sides face outwards like every other arrow's.
        c = MakeUpDownArrowContour(h0, v0);
        ReversePoints(c);
        return true;
    case 67:
        c = MakeQuadArrowContour(h0, r.H(1), r.V(1));
        return true;
    case 68:
        c = MakeLeftRightUpArrowContour(h0, r.H(1), r.V(1));
        return true;
    case 69:
        BentArrow(r);
        return true;
    case 70:
        UTurnArrow(r);
        return true;
    case 71:
        c = MakeLeftUpArrowContour(h0, r.H(1), r.V(1));
        return true;
    case 72:
        c = MakeBentUpArrowContour(h0, r.H(1), r.V(1));
        return true;
    case 73:
    case 74:
        // The flag for mirrored is true for 74 here but for 75 in the vertical pair below, so the
        // two pairs do not follow the same order.
        BuildCurvedArrowContours(r.result, r.preview, true, kind == 74, v0, r.V(1), r.H(2), r.segments);
        return true;
    case 75:
    case 76:
        BuildCurvedArrowContours(r.result, r.preview, false, kind == 75, h0, r.H(1), r.V(2), r.segments);
        return true;
    case 77:
        // Two stripes as high as the shaft precede the arrow, with gaps of 1/32: 0.03125 to 0.0625
        // and 0.125 to 0.15625.
        r.Push(MakeRectangleContour(0, 0.03125, v0, 1 - v0));
        r.Push(MakeRectangleContour(0.0625, 0.125, v0, 1 - v0));
        r.Push(MakeHorizontalArrowContour(0.15625, h0, 1, v0));
        return true;
    case 78:
        c = MakeNotchedArrowContour(h0, v0);
        return true;
    case 79:
        c = MakePentagonArrowContour(h0);
        return true;
    case 80:
        c = MakeChevronContour(h0);
        return true;
    default:
        return false;
    }
}

} // namespace DmRenderer
