#include "Server/render/outlines/OutlineRecipe.h"
#include "Server/shapes/ShapeAdjustments.h"

#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

// Where a box callout's pointer may leave the box: the side it leaves
// (which of the four tests must hold) and the two base points.
struct PointerSlot {
    bool low, right, beyond, above;
    OutlinePoint from, to;
};

// One side of the box after its starting corner: the pointer slot before
// the side's midpoint, the midpoint, the slot after it.
struct BoxSide {
    PointerSlot first;
    OutlinePoint middle;
    PointerSlot second;
};

constexpr double k1 = 1.0 / 6, k5 = 5.0 / 12, k7 = 7.0 / 12, k10 = 5.0 / 6;

// Counter-clockwise from the bottom-left corner.
constexpr BoxSide kBoxSides[4] = {
    {{true, false, false, false, {k1, 0}, {k5, 0}}, {0.5, 0}, {true, true, false, false, {k7, 0}, {k10, 0}}},
    {{true, true, true, false, {1, k1}, {1, k5}}, {1, 0.5}, {false, true, true, false, {1, k7}, {1, k10}}},
    {{false, true, true, true, {k10, 1}, {k7, 1}}, {0.5, 1}, {false, false, true, true, {k5, 1}, {k1, 1}}},
    {{false, false, false, true, {0, k10}, {0, k7}}, {0, 0.5}, {true, false, false, true, {0, k5}, {0, k1}}},
};

// The box corners in the same order, with the centre and start angle of the
// rounded kind's quarter arc.
struct BoxCorner {
    OutlinePoint point, centre;
    double start;
};
constexpr BoxCorner kBoxCorners[4] = {
    {{0, 0}, {k1, k1}, 1.5 * kPi},
    {{1, 0}, {k10, k1}, kPi},
    {{1, 1}, {k10, k10}, 0.5 * kPi},
    {{0, 1}, {k1, k10}, 2 * kPi},
};

void BoxCallout(Recipe& r, bool rounded) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const OutlinePoint tip{r.H(0), 1 - r.V(0)};
    const bool outside = tip.x < 0 || tip.x > 1 || tip.y < 0 || tip.y > 1;
    const bool right = r.H(0) > 0.5;
    const bool low = r.V(0) > 0.5;
    const bool above = 1 - r.V(0) > r.H(0);
    const bool beyond = r.H(0) > r.V(0);
    auto pointer = [&](const PointerSlot& s) {
        if (outside && s.low == low && s.right == right && s.beyond == beyond && s.above == above)
            c.points.insert(c.points.end(), {s.from, tip, s.to});
    };
    for (int i = 0; i < 4; ++i) {
        const BoxCorner& k = kBoxCorners[i];
        if (rounded)
            AddEllipseArc(c, k.centre.x, k.centre.y, k1, k1, k.start, k.start - kPi / 2, r.segments);
        else
            c.points.push_back(k.point);
        pointer(kBoxSides[i].first);
        c.points.push_back(kBoxSides[i].middle);
        pointer(kBoxSides[i].second);
    }
}

void OvalCallout(Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const double dx = r.H(0) - 0.5;
    const double dy = r.V(0) - 0.5;
    if (dx * dx + dy * dy > 0.25) {
        const double a = std::atan2(dy, dx) + kPi / 2;
        const double w = 0.06 * kPi;
        AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, a - w, a - 2 * kPi + w, r.segments);
        c.points.push_back({r.H(0), 1 - r.V(0)});
    } else {
        AddEllipse(c, 0.5, 0.5, 0.5, 0.5, r.segments);
    }
}

struct Bulge {
    OutlinePoint to;
    double bulge;
};

void CloudCallout(Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    static constexpr OutlinePoint start{0.14, 0.18};
    static constexpr Bulge arcs[] = {
        {{0.38, 0.09}, 0.7}, {{0.66, 0.15}, 1.0}, {{0.86, 0.3}, 0.8},  {{0.96, 0.64}, 0.5},
        {{0.89, 0.87}, 0.4}, {{0.69, 0.95}, 0.8}, {{0.52, 0.93}, 0.7}, {{0.33, 0.88}, 0.6},
        {{0.09, 0.67}, 0.7}, {{0.04, 0.41}, 0.6}, {{0.14, 0.18}, 0.7},
    };
    OutlinePoint from = start;
    for (const Bulge& b : arcs) {
        AddBulgeSegment(c, from.x, from.y, b.to.x, b.to.y, b.bulge, r.segments);
        from = b.to;
    }

    // Thought bubbles growing from the tip towards the cloud.
    const double dx = r.H(0) - 0.5;
    const double dy = 0.5 - r.V(0);
    const double d = std::hypot(dx, dy);
    auto along = [d](double f) { return d > 0 ? ((d - 0.5) * f + 0.5) / d : 0.0; };
    const double k1 = along(0.25), k2 = along(0.7);
    auto bubble = [&](double x, double y, double radius) {
        ShapeContour e = MakeShapeContour();
        e.hasDepthEdges = false;
        AddEllipse(e, x, y, radius, radius, r.segments);
        r.Push(e);
    };
    bubble(0.5 + k1 * dx, 0.5 + k1 * dy, 1.0 / 12);
    bubble(0.5 + k2 * dx, 0.5 + k2 * dy, 1.0 / 18);
    bubble(0.5 + dx, 0.5 + dy, 1.0 / 32);
}

// A box, a leader through the adjustment points and an optional accent bar
// at the last point's x.
void BuildLineCalloutContours(Recipe& r, int kind, bool border, bool accentBar) {
    const int n = DmData::ShapeAdjustments::GetAdjustmentCount(kind);
    ShapeContour box = MakeRectangleContour(0, 1, 0, 1);
    box.hasOutline = border;
    r.Push(box);

    ShapeContour leader = MakeShapeContour();
    leader.startsGroup = true;
    for (int i = 0; i < n; ++i)
        leader.points.push_back({r.H(i), 1 - r.V(i)});
    AppendReversedCopy(leader);
    r.Push(leader);

    if (accentBar && n > 0) {
        const double x = r.H(n - 1);
        ShapeContour bar = MakeShapeContour();
        bar.points = {{x, 1}, {x, 0}, {x, 1}};
        r.Push(bar);
    }
}

} // namespace

bool BuildCalloutRecipe(int kind, Recipe& r) {
    switch (kind) {
    case 139: // RectangularCallout
    case 140: // RoundedRectangularCallout
        BoxCallout(r, kind == 140);
        return true;
    case 141:
        OvalCallout(r);
        return true;
    case 142:
        CloudCallout(r);
        return true;
    default:
        break;
    }
    if (kind < 143 || kind > 158)
        return false;
    // Four groups of four: plain, accent bar, no border, border and bar.
    const int group = (kind - 143) / 4;
    BuildLineCalloutContours(r, kind, group == 0 || group == 3, group == 1 || group == 3);
    return true;
}

} // namespace DmRenderer
