/*
 * Provides the point arithmetic from which shape outlines are put together. The curve functions
 * append samples to a contour, so consecutive calls chain into one path, and the transforms then
 * rewrite the points in place. Both full ellipses and round rectangle corners go through
 * AddEllipseArc, whose angles start at the top and grow clockwise; a falling angle therefore
 * traces counter-clockwise, the direction of the rectangle outlines. The order of transforms
 * matters, as each works on the points left by the one before.
 */
#include "Server/render/outlines/ShapeOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The angle of (dx, dy) about a centre in the convention of AddEllipseArc:
// 0 at the top, growing clockwise.
double ArcAngle(double dx, double dy) {
    return std::atan2(dx, dy);
}

} // namespace

ShapeContour MakeShapeContour() {
    return ShapeContour{};
}

void AddEllipseArc(ShapeContour& contour, double cx, double cy, double rx, double ry, double start,
                   double end, int segments) {
    // Sine goes with x and cosine with y, which puts angle 0 at the top; ArcAngle swaps its atan2
    // arguments to match.
    auto add = [&](double a) { contour.points.push_back({cx + rx * std::sin(a), cy + ry * std::cos(a)}); };
    if (segments > 0 && start != end) {
        const double step = kTwoPi / segments;
        if (start < end) {
            for (int k = 0;; ++k) {
                // Multiplying by k instead of adding up steps keeps rounding errors from growing
                // along the arc.
                const double a = start + k * step;
                // The strict test leaves the end to the final add. With 8 segments, pi to pi / 2
                // samples 180 and 135 degrees, then adds 90. The negated form also stops on a NaN
                // angle.
                if (!(a < end))
                    break;
                add(a);
            }
        } else {
            for (int k = 0;; ++k) {
                const double a = start - k * step;
                if (!(a > end))
                    break;
                add(a);
            }
        }
    }
    // Runs in every case, so equal angles or a segment count of zero or less still yield one
    // point.
    add(end);
}

void AddEllipse(ShapeContour& contour, double cx, double cy, double rx, double ry, int segments) {
    // Both ends are sampled: 8 segments give 9 points, the last on top of the first up to
    // rounding.
    AddEllipseArc(contour, cx, cy, rx, ry, kTwoPi, 0.0, segments);
}

void AddBulgeSegment(ShapeContour& contour, double x1, double y1, double x2, double y2, double bulge,
                     int segments) {
    const double u = std::hypot(x2 - x1, y2 - y1);
    // Either zero would cause a division by zero below.
    if (bulge == 0.0 || u == 0.0) {
        contour.points.push_back({x1, y1});
        contour.points.push_back({x2, y2});
        return;
    }
    const double v = u / 2.0;
    const double w = v * bulge;
    // Radius from half chord v and sagitta w. From (0, 0) to (1, 0) with bulge 0.5, v = 0.5 and w
    // = 0.25 give radius 0.625 and centre (0.5, 0.375), so the arc dips to y = -0.25.
    const double radius = (w * w + v * v) / (2.0 * w);
    const double cx = (x1 + x2) / 2.0 + (radius - w) * (y1 - y2) / u;
    const double cy = (y1 + y2) / 2.0 + (radius - w) * (x2 - x1) / u;
    double start = ArcAngle(x1 - cx, y1 - cy);
    const double end = ArcAngle(x2 - cx, y2 - cy);
    // Raising start above end makes AddEllipseArc take its falling, counter-clockwise branch.
    if (start < end)
        start += kTwoPi;
    const double r = std::abs(radius);
    AddEllipseArc(contour, cx, cy, r, r, start, end, segments / 2);
}

void AppendPointTable(ShapeContour& contour, std::span<const OutlinePoint> table) {
    for (const OutlinePoint& p : table) {
        // A negative x serves as an end mark; a table without one is read to the end of its span.
        if (p.x < 0.0)
            break;
        contour.points.push_back(p);
    }
}

void AppendReversedCopy(ShapeContour& contour) {
    // The copy is needed because inserting a vector's own range into itself is not allowed.
    const std::vector<OutlinePoint> copy = contour.points;
    contour.points.insert(contour.points.end(), copy.rbegin(), copy.rend());
}

OutlinePoint CornerRadii(double width, double height, double fraction) {
    // The limits keep two corners from overlapping along an edge. A 200 by 100 shape with fraction
    // 0.4 asks for 80 and gets 50, returned as (0.25, 0.5). Width and height must not be zero.
    const double r = std::min({width * fraction, width / 2.0, height / 2.0});
    return {r / width, r / height};
}

// Mirroring on one axis flips the direction of a loop, while the point order stays; ReversePoints
// restores it. The turns below keep the direction.
void MirrorX(ShapeContour& contour) {
    for (OutlinePoint& p : contour.points)
        p.x = 1.0 - p.x;
}

void MirrorY(ShapeContour& contour) {
    for (OutlinePoint& p : contour.points)
        p.y = 1.0 - p.y;
}

void TurnLeft(ShapeContour& contour) {
    for (OutlinePoint& p : contour.points)
        p = {1.0 - p.y, p.x};
}

void TurnRight(ShapeContour& contour) {
    for (OutlinePoint& p : contour.points)
        p = {p.y, 1.0 - p.x};
}

// Scales about (0, 0), not the centre, so an earlier translation is scaled too.
void ScalePoints(ShapeContour& contour, double sx, double sy) {
    for (OutlinePoint& p : contour.points)
        p = {p.x * sx, p.y * sy};
}

void TranslatePoints(ShapeContour& contour, double dx, double dy) {
    for (OutlinePoint& p : contour.points)
        p = {p.x + dx, p.y + dy};
}

void ReversePoints(ShapeContour& contour) {
    std::reverse(contour.points.begin(), contour.points.end());
}

void EvalBezier(std::span<const OutlinePoint> control, int count, std::vector<OutlinePoint>& out) {
    // Two points at least, so count - 1 below cannot be zero.
    count = std::max(count, 2);
    if (control.empty())
        return;
    std::vector<OutlinePoint> work(control.size());
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        // de Casteljau
        std::copy(control.begin(), control.end(), work.begin());
        // Blends neighbours until one point is left, overwriting work, which is why each step
        // starts from a fresh copy. For (0, 0), (1, 1), (2, 0) at t = 0.5 the rounds give (0.5,
        // 0.5), (1.5, 0.5), then (1, 0.5).
        for (std::size_t n = work.size(); n > 1; --n)
            for (std::size_t k = 0; k + 1 < n; ++k)
                work[k] = {work[k].x + (work[k + 1].x - work[k].x) * t,
                           work[k].y + (work[k + 1].y - work[k].y) * t};
        // control must not refer to out's own elements, since growing out may move them.
        out.push_back(work[0]);
    }
}

ShapeContour MakeCornerRectangleContour(const RectangleCorner (&corners)[4], int segments) {
    constexpr double pi = std::numbers::pi;
    ShapeContour c = MakeShapeContour();
    auto sized = [](const RectangleCorner& k) { return k.rx > 0.0 || k.ry > 0.0; };
    const RectangleCorner& bl = corners[0];
    const RectangleCorner& br = corners[1];
    const RectangleCorner& tr = corners[2];
    const RectangleCorner& tl = corners[3];

    // Each corner adds the points where it meets its two edges, with an arc between them if round.
    // A snipped one keeps the straight cut: rx 0.1 and ry 0.2 give (0.9, 0), (1, 0.2). A corner of
    // size zero yields the same point twice.
    c.points.push_back({1.0 - br.rx, 0.0});
    if (sized(br) && br.round)
        AddEllipseArc(c, 1.0 - br.rx, br.ry, br.rx, br.ry, pi, pi / 2.0, segments);
    c.points.push_back({1.0, br.ry});

    c.points.push_back({1.0, 1.0 - tr.ry});
    if (sized(tr) && tr.round)
        AddEllipseArc(c, 1.0 - tr.rx, 1.0 - tr.ry, tr.rx, tr.ry, pi / 2.0, 0.0, segments);
    c.points.push_back({1.0 - tr.rx, 1.0});

    c.points.push_back({tl.rx, 1.0});
    if (sized(tl) && tl.round)
        AddEllipseArc(c, tl.rx, 1.0 - tl.ry, tl.rx, tl.ry, 2.0 * pi, 1.5 * pi, segments);
    c.points.push_back({0.0, 1.0 - tl.ry});

    c.points.push_back({0.0, bl.ry});
    if (sized(bl) && bl.round)
        AddEllipseArc(c, bl.rx, bl.ry, bl.rx, bl.ry, 1.5 * pi, pi, segments);
    c.points.push_back({bl.rx, 0.0});

    // One round corner is enough to drop the depth edges of the whole contour, even if its size is
    // zero.
    for (const RectangleCorner& k : corners)
        if (k.round)
            c.hasDepthEdges = false;
    return c;
}

ShapeContour MakeRoundedRectangleContour(double rx, double ry, int segments) {
    const RectangleCorner k{true, rx, ry};
    const RectangleCorner corners[4] = {k, k, k, k};
    return MakeCornerRectangleContour(corners, segments);
}

ShapeContour MakeRectangleContour(double x0, double x1, double y0, double y1) {
    ShapeContour c = MakeShapeContour();
    // Counter-clockwise only if x0 < x1 and y0 < y1; the bounds are not sorted.
    c.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return c;
}

} // namespace DmRenderer
