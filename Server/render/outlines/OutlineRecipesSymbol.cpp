/*
 * Builds outlines of symbol-like shapes, such as a ring, a heart, arcs, brackets and braces, in a
 * unit square whose y axis points up. BuildSymbolRecipe picks a builder by kind, and the builder
 * works out arcs and Bezier curves and leaves its contours in the Recipe. Some builders push every
 * contour themselves; others trace the main path in r.c and push at most its companions. Brackets
 * and braces end in SinglePath or DoublePath, which need the finished open path, because they copy
 * it as the fill before doubling it into a band. A preview skips the extra fills, walls and
 * doubling.
 */
#include "Server/render/outlines/OutlineRecipe.h"
#include "Server/shapes/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

// The angle of a unit point about the centre: 0 at the top, clockwise.
double AngleAboutCentre(double x, double y) {
    return std::atan2(x - 0.5, y - 0.5);
}

// Depth edges are off because a line from each sampled vertex to the back would stripe the smooth
// side.
ShapeContour Disc(double cx, double cy, double radius, int segments) {
    ShapeContour c = MakeShapeContour();
    c.hasDepthEdges = false;
    AddEllipse(c, cx, cy, radius, radius, segments);
    return c;
}

// A there-and-back line closing a line-like shape's fill.
ShapeContour Wall(OutlinePoint a, OutlinePoint b) {
    // The points a, b, a enclose no area, so the contour matters only for its side; with the
    // outline off, no line betrays it.
    ShapeContour c = MakeShapeContour();
    c.hasOutline = false;
    c.points = {a, b, a};
    return c;
}

// The flags of a path drawn as a band in the line colour.
void MakeLinePath(ShapeContour& c) {
    c.startsGroup = true;
    c.closed = false;
    c.hasDepthEdges = false;
    c.sidesInLineColor = true;
}

// A flat face holding the path's points, drawn under the band.
ShapeContour PathFill(const ShapeContour& path, bool startsGroup) {
    ShapeContour fill = MakeShapeContour();
    fill.points = path.points;
    fill.startsGroup = startsGroup;
    fill.hasSides = false;
    fill.hasOutline = false;
    return fill;
}

// A line-like shape with one path (C) closed by one wall.
void SinglePath(Recipe& r, OutlinePoint wallFrom, OutlinePoint wallTo) {
    MakeLinePath(r.c);
    // A preview needs only the open line, so r.c stays as traced, with just its flags changed.
    if (r.preview)
        return;
    // The fill has to copy r.c before AppendReversedCopy runs; a copy of the doubled path would go
    // there and back and enclose nothing.
    r.Push(PathFill(r.c, true));
    r.Push(Wall(wallFrom, wallTo));
    AppendReversedCopy(r.c);
}

// Two paths (C right, L left) over one fill closed by two walls.
void DoublePath(Recipe& r, ShapeContour& left, bool fillStartsGroup, double inset) {
    MakeLinePath(r.c);
    MakeLinePath(left);
    if (!r.preview) {
        // C climbs the right side and left descends the left side, so their points joined in this
        // order make one counter-clockwise loop. Both paths must still be undoubled here.
        ShapeContour fill = PathFill(r.c, fillStartsGroup);
        fill.points.insert(fill.points.end(), left.points.begin(), left.points.end());
        r.Push(fill);
        // The walls bridge the gaps between the path ends: with inset 0.1 they run from x = 0.1 to
        // 0.9 along the bottom and the top.
        r.Push(Wall({inset, 0}, {1 - inset, 0}));
        r.Push(Wall({1 - inset, 1}, {inset, 1}));
        AppendReversedCopy(left);
        AppendReversedCopy(r.c);
    }
    // Pushed in a preview too, being the second visible line; r.c is not pushed here.
    r.Push(left);
}

// Draws a disc with two eye holes and a sine-shaped mouth. The holes must directly follow the
// face, because a hole belongs to the group started before it.
void SmileyFace(Recipe& r) {
    const int n = r.segments;
    ShapeContour face = Disc(0.5, 0.5, 0.5, n);
    face.startsGroup = true;
    ShapeContour eyes[2] = {Disc(0.34, 0.64, 0.05, n), Disc(0.66, 0.64, 0.05, n)};
    for (ShapeContour& eye : eyes)
        eye.shade = 0.4;
    ShapeContour mouth = MakeShapeContour();
    mouth.startsGroup = true;
    mouth.closed = false;
    mouth.hasDepthEdges = false;
    const double a = 0.2354167;
    // The middle of the mouth lies at a + m = 1 - V(0) and its ends at a - m, so the sign of m
    // decides between smile and frown. V(0) = 0.8 gives m = -0.035: ends at 0.271, middle at 0.2,
    // a smile. V(0) = 0.7 puts the middle at 0.3, above the ends at 0.171.
    const double m = (1.0 - r.V(0)) - a;
    for (int i = 0; i <= n; ++i)
        mouth.points.push_back({0.23 + 0.54 * i / n, a + 2.0 * (std::sin(kPi * i / n) - 0.5) * m});
    r.Push(face);
    // Each eye is taken by value, so setting isHole leaves the originals usable as faces below.
    for (ShapeContour hole : eyes) {
        hole.isHole = true;
        r.Push(hole);
    }
    if (!r.preview) {
        // The eyes again as faces in their holes, and the mouth as a band.
        for (const ShapeContour& eye : eyes)
            r.Push(eye);
        // Reversed first, the band starts at the right end of the mouth, runs left and returns;
        // the preview keeps the single left-to-right line.
        ReversePoints(mouth);
        AppendReversedCopy(mouth);
    }
    r.Push(mouth);
}

// The inner circle becomes a hole in the group the outer one starts, so it has to be pushed
// second. H(0) = 0.2 leaves a hole of radius 0.3.
void Donut(Recipe& r) {
    ShapeContour outer = Disc(0.5, 0.5, 0.5, r.segments);
    outer.startsGroup = true;
    ShapeContour inner = Disc(0.5, 0.5, 0.5 - r.H(0), r.segments);
    inner.isHole = true;
    r.Push(outer);
    r.Push(inner);
}

void NoSymbol(Recipe& r) {
    const double h = r.H(0);
    ShapeContour outer = Disc(0.5, 0.5, 0.5, r.segments);
    outer.startsGroup = true;
    r.Push(outer);
    // Each hole is an arc closed by its chord; the chords lie 0.5 h either
    // side of the diagonal bar.
    const double radius = 0.5 - h;
    // A bar wider than the ring closes the holes; raw values past the
    // middle stay within the sine's range too.
    const double a = std::asin(std::clamp(0.5 * h / (0.5 - h), -1.0, 1.0));
    // 135 degrees clockwise from the top points to the lower right, so the bar falls from upper
    // left to lower right.
    const double bar = 3.0 * kPi / 4.0;
    // Both arcs run counter-clockwise on either side of the bar. For h = 0.25 the radius is 0.25
    // and a is 30 degrees, giving spans from 285 to 165 and from 105 to -15 degrees; each chord
    // lies 0.25 * sin 30 = 0.125 = 0.5 h from the centre. At h = 1/3, a reaches 90 degrees and
    // both spans shrink to nothing.
    const double spans[2][2] = {{bar + kPi - a, bar + a}, {bar - a, bar - kPi + a}};
    for (const auto& span : spans) {
        ShapeContour hole = MakeShapeContour();
        hole.isHole = true;
        hole.hasDepthEdges = false;
        AddEllipseArc(hole, 0.5, 0.5, radius, radius, span[0], span[1], r.segments);
        r.Push(hole);
    }
}

void BlockArc(Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const DmData::BlockArcAngles arc = DmData::ComputeBlockArcAngles(r.H(0), r.V(0));
    AddEllipseArc(c, 0.5, 0.5, arc.radius, arc.radius, arc.start, arc.end, r.segments);
    // The outer arc runs back from end to start, so the two arcs and the straight joins between
    // them bound a band; run the same way, the joins would cross it.
    AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, arc.end, arc.start, r.segments);
}

// Appends to r.c, so successive calls chain into one path. EvalBezier includes both ends, hence a
// shared joint appears twice.
void Curve(Recipe& r, std::initializer_list<OutlinePoint> control, int count) {
    EvalBezier(std::span<const OutlinePoint>(control.begin(), control.size()), count, r.c.points);
}

void Heart(Recipe& r) {
    r.c.startsGroup = true;
    r.c.hasDepthEdges = false;
    // Each half is split into curves of unequal length, and the longer ones get more points. The
    // floor of 4 keeps short curves from collapsing at low detail: 24 segments give 4, 8 and 4
    // points.
    const int k6 = std::max(r.segments / 6, 4);
    const int k3 = std::max(r.segments / 3, 4);
    const int k12 = std::max(r.segments / 12, 4);
    Curve(r, {{0.5, 0.9}, {0.5, 0.925}, {0.375, 1}, {0.25, 1}}, k6);
    Curve(r, {{0.25, 1}, {0.125, 1}, {0, 0.9}, {0, 0.75}}, k3);
    Curve(r, {{0, 0.75}, {0, 0.7}, {0.03, 0.65}}, k12);
    // The lower tip is a single point; straight edges reach it from (0.03, 0.65) and leave it for
    // (0.97, 0.65).
    r.c.points.push_back({0.5, 0});
    Curve(r, {{0.97, 0.65}, {1, 0.7}, {1, 0.75}}, k12);
    Curve(r, {{1, 0.75}, {1, 0.9}, {0.875, 1}, {0.75, 1}}, k3);
    Curve(r, {{0.75, 1}, {0.625, 1}, {0.5, 0.925}, {0.5, 0.9}}, k6);
}

void Sun(Recipe& r) {
    const double h = r.H(0);
    // d is the distance of a ray's base from the centre and w half the base's width. For h = 0.25
    // they are 0.3 and 0.0625, which leaves a gap of 0.05 to the disc of radius 0.25.
    const double d = 0.5 - (0.7 * h + 0.025);
    const double w = (0.5 - h) / 4.0;
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4.0;
        const double bx = 0.5 + d * std::sin(a), by = 0.5 + d * std::cos(a);
        const double wx = w * std::sin(a + kPi / 2.0), wy = w * std::cos(a + kPi / 2.0);
        ShapeContour ray = MakeShapeContour();
        // Tip on the circle of radius 0.5 first, then the two base corners, which makes the
        // triangle counter-clockwise.
        ray.points = {
            {(std::sin(a) + 1.0) / 2.0, (std::cos(a) + 1.0) / 2.0}, {bx - wx, by - wy}, {bx + wx, by + wy}};
        r.Push(ray);
    }
    r.c.hasDepthEdges = false;
    AddEllipse(r.c, 0.5, 0.5, 0.5 - h, 0.5 - h, r.segments);
}

void Moon(Recipe& r) {
    const double h = r.H(0);
    r.c.startsGroup = true;
    r.c.hasDepthEdges = false;
    const int n = std::max(r.segments / 4, 4);
    // k places the inner edge's control points near the horns. The cap keeps them inside the unit
    // square: h = 0.5 gives 0.95, while h = 0.6 would give 1.04 and is held at 1.
    const double k = std::min(0.9 * h + 0.5, 1.0);
    Curve(r, {{1, 1}, {0.5, 1}, {0, 0.8}, {0, 0.5}}, n);
    Curve(r, {{0, 0.5}, {0, 0.2}, {0.5, 0}, {1, 0}}, n);
    Curve(r, {{1, 0}, {k, 0}, {h, 0.2}, {h, 0.5}}, n);
    Curve(r, {{h, 0.5}, {h, 0.8}, {k, 1}, {1, 1}}, n);
}

void Arc(Recipe& r) {
    const OutlinePoint p1{r.H(0), 1.0 - r.V(0)};
    const OutlinePoint p2{r.H(1), 1.0 - r.V(1)};
    const double a1 = AngleAboutCentre(p1.x, p1.y);
    double a2 = AngleAboutCentre(p2.x, p2.y);
    // Lifting a2 by a full turn keeps it at or above a1, so the arc from a2 to a1 always runs
    // counter-clockwise. With p1 at the left (-90 degrees) and p2 at the bottom (180), no lift is
    // needed; swapped, -90 becomes 270.
    if (a1 > a2)
        a2 += 2.0 * kPi;
    ShapeContour& c = r.c;
    MakeLinePath(c);
    AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, a2, a1, r.segments);
    if (r.preview)
        return;
    // Taken before c is doubled; adding the centre turns the open arc into a pie slice.
    ShapeContour pie = PathFill(c, true);
    pie.points.push_back({0.5, 0.5});
    r.Push(pie);
    ShapeContour radii = MakeShapeContour();
    radii.startsGroup = true;
    radii.hasOutline = false;
    // Goes along both radii and back, so it closes the slice's straight sides without adding area.
    radii.points = {p2, {0.5, 0.5}, p1, {0.5, 0.5}, p2};
    r.Push(radii);
    AppendReversedCopy(c);
}

void DoubleBracket(Recipe& r) {
    const OutlinePoint k = r.R(r.H(0));
    const double rx = k.x, ry = k.y;
    AddEllipseArc(r.c, 1 - rx, ry, rx, ry, kPi, kPi / 2, r.segments);
    AddEllipseArc(r.c, 1 - rx, 1 - ry, rx, ry, kPi / 2, 0, r.segments);
    ShapeContour left = MakeShapeContour();
    AddEllipseArc(left, rx, 1 - ry, rx, ry, 2 * kPi, 1.5 * kPi, r.segments);
    AddEllipseArc(left, rx, ry, rx, ry, 1.5 * kPi, kPi, r.segments);
    // The fill is convex here, unlike the one in DoubleBrace, and does not start a group.
    DoublePath(r, left, false, rx);
}

void DoubleBrace(Recipe& r) {
    // A side stacks four radii in height, and the two sides together take four in width, hence the
    // quarter limits. A 200 by 100 shape with V(0) = 0.08 gets radius 8, so rx = 0.04 and ry =
    // 0.08.
    const double radius = std::min({r.height * r.V(0), r.width / 4.0, r.height / 4.0});
    const double rx = radius / r.width, ry = radius / r.height;
    const int n = r.segments;
    ShapeContour& c = r.c;
    AddEllipseArc(c, 1 - 2 * rx, ry, rx, ry, kPi, kPi / 2, n);
    // The middle two arcs turn clockwise, against the outer two, and meet in the tip at (1, 0.5).
    AddEllipseArc(c, 1, 0.5 - ry, rx, ry, 1.5 * kPi, 2 * kPi, n);
    AddEllipseArc(c, 1, 0.5 + ry, rx, ry, kPi, 1.5 * kPi, n);
    AddEllipseArc(c, 1 - 2 * rx, 1 - ry, rx, ry, kPi / 2, 0, n);
    ShapeContour left = MakeShapeContour();
    AddEllipseArc(left, 2 * rx, 1 - ry, rx, ry, 2 * kPi, 1.5 * kPi, n);
    AddEllipseArc(left, 0, 0.5 + ry, rx, ry, kPi / 2, kPi, n);
    AddEllipseArc(left, 0, 0.5 - ry, rx, ry, 0, kPi / 2, n);
    AddEllipseArc(left, 2 * rx, ry, rx, ry, 1.5 * kPi, kPi, n);
    DoublePath(r, left, true, 2 * rx);
}

void Plaque(Recipe& r) {
    const OutlinePoint k = r.R(r.H(0));
    const double rx = k.x, ry = k.y;
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    // Centred on the corners themselves with growing angles, the arcs bite inwards while the loop
    // as a whole still runs counter-clockwise.
    AddEllipseArc(c, 1, 0, rx, ry, 1.5 * kPi, 2 * kPi, r.segments);
    AddEllipseArc(c, 1, 1, rx, ry, kPi, 1.5 * kPi, r.segments);
    AddEllipseArc(c, 0, 1, rx, ry, kPi / 2, kPi, r.segments);
    AddEllipseArc(c, 0, 0, rx, ry, 0, kPi / 2, r.segments);
}

void Bracket(Recipe& r, bool left) {
    const double v = r.V(0);
    if (left) {
        // The left path runs from (1, 1) down to (1, 0), the right one from (0, 0) up to (0, 1);
        // the wall then joins the two ends on the open side.
        AddEllipseArc(r.c, 1, 1 - v, 1, v, 2 * kPi, 1.5 * kPi, r.segments);
        AddEllipseArc(r.c, 1, v, 1, v, 1.5 * kPi, kPi, r.segments);
    } else {
        AddEllipseArc(r.c, 0, v, 1, v, kPi, kPi / 2, r.segments);
        AddEllipseArc(r.c, 0, 1 - v, 1, v, kPi / 2, 0, r.segments);
    }
    const double x = left ? 1.0 : 0.0;
    SinglePath(r, {x, 0}, {x, 1});
}

void Brace(Recipe& r, bool left) {
    const double v = r.V(0);
    // m is the height of the tip. With V(0) = 0.08 and V(1) = 0.5 the stem is straight from 0.92
    // to 0.58 and from 0.42 to 0.08.
    const double m = 1.0 - r.V(1);
    const int n = r.segments;
    ShapeContour& c = r.c;
    if (left) {
        AddEllipseArc(c, 1, 1 - v, 0.5, v, 2 * kPi, 1.5 * kPi, n);
        AddEllipseArc(c, 0, m + v, 0.5, v, kPi / 2, kPi, n);
        AddEllipseArc(c, 0, m - v, 0.5, v, 0, kPi / 2, n);
        AddEllipseArc(c, 1, v, 0.5, v, 1.5 * kPi, kPi, n);
    } else {
        AddEllipseArc(c, 0, v, 0.5, v, kPi, kPi / 2, n);
        AddEllipseArc(c, 1, m - v, 0.5, v, 1.5 * kPi, 2 * kPi, n);
        AddEllipseArc(c, 1, m + v, 0.5, v, kPi, 1.5 * kPi, n);
        AddEllipseArc(c, 0, 1 - v, 0.5, v, kPi / 2, 0, n);
    }
    const double x = left ? 1.0 : 0.0;
    SinglePath(r, {x, 0}, {x, 1});
}

} // namespace

// Returns false for a kind it does not know and leaves r untouched, so the caller can tell that
// nothing was built.
bool BuildSymbolRecipe(int kind, Recipe& r) {
    switch (kind) {
    case 28:
        SmileyFace(r);
        return true;
    case 29:
    case 58:
        Donut(r);
        return true;
    case 30:
        NoSymbol(r);
        return true;
    case 31:
        BlockArc(r);
        return true;
    case 32:
        Heart(r);
        return true;
    case 33:
        // Fixed points, down the left side to (1, 0) and back up the right; no H or V value
        // enters.
        r.Points({{0.4, 1},
                  {0, 0.82},
                  {0.35, 0.61},
                  {0.23, 0.55},
                  {0.57, 0.35},
                  {0.47, 0.31},
                  {1, 0},
                  {0.68, 0.4},
                  {0.78, 0.44},
                  {0.51, 0.68},
                  {0.6, 0.72}});
        return true;
    case 34:
        Sun(r);
        return true;
    case 35:
        Moon(r);
        return true;
    case 36:
        Arc(r);
        return true;
    case 37:
        DoubleBracket(r);
        return true;
    case 38:
        DoubleBrace(r);
        return true;
    case 39:
        Plaque(r);
        return true;
    case 40:
    case 41:
        Bracket(r, kind == 40);
        return true;
    case 42:
    case 43:
        Brace(r, kind == 42);
        return true;
    default:
        return false;
    }
}

} // namespace DmRenderer
