/*
 * Builds stars, explosions, ribbons, scrolls and waves in a unit square with y growing upwards.
 * BuildStarRecipe dispatches on the kind: stars, explosions and waves fill r.c, while ribbons and
 * scrolls push five contours each. The ribbon functions describe only the band and the left end
 * and fold of the upward form; PushRibbon derives the right side and the downward form by
 * mirroring. Mirroring turns the point direction round, so it is paired with ReversePoints
 * throughout.
 */
#include "Server/render/outlines/OutlineRecipe.h"
#include "Server/shapes/ShapeGeometry.h"

#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

// The final {-1, 0} in this and the next two tables lies outside the 0 to 1 range of the other
// points and is no corner of the shape; new points belong before it. The corners run
// counter-clockwise.
constexpr OutlinePoint kExplosion1[] = {{0.62, 0.08}, {0.65, 0.33}, {0.84, 0.17}, {0.78, 0.4},  {1, 0.38},
                                        {0.82, 0.52}, {0.97, 0.63}, {0.77, 0.66}, {0.85, 0.79}, {0.66, 0.76},
                                        {0.67, 1},    {0.5, 0.74},  {0.38, 0.89}, {0.34, 0.71}, {0.02, 0.89},
                                        {0.22, 0.65}, {0, 0.6},     {0.17, 0.45}, {0.01, 0.33}, {0.27, 0.35},
                                        {0.22, 0.19}, {0.36, 0.27}, {0.39, 0},    {0.49, 0.31}, {-1, 0}};

constexpr OutlinePoint kExplosion2[] = {{0.54, 0.13}, {0.57, 0.26}, {0.69, 0.2},  {0.68, 0.34}, {0.87, 0.28},
                                        {0.76, 0.43}, {0.85, 0.48}, {0.79, 0.57}, {1, 0.69},    {0.76, 0.7},
                                        {0.83, 0.85}, {0.67, 0.73}, {0.68, 1},    {0.53, 0.8},  {0.45, 0.91},
                                        {0.4, 0.71},  {0.21, 0.83}, {0.25, 0.64}, {0.06, 0.62}, {0.18, 0.47},
                                        {0, 0.4},     {0.15, 0.29}, {0.06, 0.18}, {0.22, 0.16}, {0.23, 0},
                                        {0.35, 0.16}, {0.4, 0.09},  {0.46, 0.2},  {-1, 0}};

constexpr OutlinePoint kFivePointStar[] = {{0.5, 1},  {0.38, 0.62}, {0, 0.62}, {0.31, 0.38},
                                           {0.19, 0}, {0.5, 0.24},  {0.81, 0}, {0.69, 0.38},
                                           {1, 0.62}, {0.62, 0.62}, {-1, 0}};

// Tips on the circle of radius 0.5 from the top centre counter-clockwise,
// notches between them inset by the given amount.
ShapeContour MakeStarContour(int count, double inset) {
    ShapeContour c = MakeShapeContour();
    c.startsGroup = true;
    const double step = 2.0 * kPi / count;
    for (int i = 0; i < count; ++i) {
        const double a = i * step;
        c.points.push_back({0.5 - 0.5 * std::sin(a), 0.5 + 0.5 * std::cos(a)});
        // The notch lies half a step past its tip. Four tips with an inset of 0.3 give a step of
        // 90 degrees and a first notch at 45 degrees and radius 0.2, about (0.359, 0.641). An
        // inset of 0 puts the notches on the circle, 0.5 draws them into the centre.
        const double b = a + step / 2.0;
        c.points.push_back({0.5 - (0.5 - inset) * std::sin(b), 0.5 + (0.5 - inset) * std::cos(b)});
    }
    return c;
}

ShapeContour RibbonPart(bool closed) {
    ShapeContour c = MakeShapeContour();
    c.startsGroup = true;
    c.hasDepthEdges = false;
    c.closed = closed;
    return c;
}

// The right end and fold mirror the left ones; the down ribbon mirrors all
// five. The band comes first, then the ends, then the folds over them.
void PushRibbon(Recipe& r, bool down, ShapeContour& band, ShapeContour& end, ShapeContour& fold) {
    // Both right-hand copies must be taken before the loop, which for the down ribbon mirrors the
    // originals in place; the caller's contours are changed then too.
    ShapeContour rightEnd = end;
    MirrorX(rightEnd);
    ReversePoints(rightEnd);
    ShapeContour rightFold = fold;
    MirrorX(rightFold);
    ReversePoints(rightFold);
    ShapeContour* parts[5] = {&band, &end, &rightEnd, &fold, &rightFold};
    for (ShapeContour* part : parts) {
        if (down) {
            MirrorY(*part);
            ReversePoints(*part);
        }
        r.Push(*part);
    }
}

void FlatRibbon(Recipe& r, bool down) {
    const double a = r.H(0);
    const double b = r.V(1);
    // b is the height of the ribbon, and t how far the band sits above the ends: b = 0.75 puts the
    // ends at 0 to 0.75 and the band at 0.25 to 1. The fold fills t with two half turns of radius
    // q, hence the division by four.
    const double t = 1.0 - b;
    const double q = t / 4.0;
    const double e = 1.0 / 32.0;
    const int n = r.segments;

    ShapeContour band = RibbonPart(true);
    // Four quarter arcs form the band's corners. The lower two curl down from y = t to 3t / 4,
    // where the folds begin.
    AddEllipseArc(band, a + e, 1 - q, e, q, 2 * kPi, 1.5 * kPi, n);
    AddEllipseArc(band, a + e, t - q, e, q, 1.5 * kPi, 2 * kPi, n);
    AddEllipseArc(band, 1 - a - e, t - q, e, q, 0, kPi / 2, n);
    AddEllipseArc(band, 1 - a - e, 1 - q, e, q, kPi / 2, 0, n);

    ShapeContour end = RibbonPart(false);
    // From the band's edge to the swallowtail notch at x = 0.125, then along the bottom and round
    // the fold. The contour is open because the remaining piece at x = a lies on the band's own
    // left edge.
    end.points = {{a, b}, {0, b}, {0.125, b / 2}, {0, 0}};
    AddEllipseArc(end, a + 0.125 - e, q, e, q, kPi, 0, n);
    AddEllipseArc(end, a + e, 3 * t / 4, e, q, kPi, 1.5 * kPi, n);

    ShapeContour fold = RibbonPart(false);
    fold.shade = 0.4;
    fold.points.push_back({a + 0.125, t});
    // The preview needs only the fold's inner edge as a line; the curved edges already belong to
    // the band and the end.
    if (r.preview) {
        fold.points.push_back({a + 0.125, q});
    } else {
        AddEllipseArc(fold, a + e, 3 * t / 4, e, q, 2 * kPi, kPi, n);
        AddEllipseArc(fold, a + 0.125 - e, q, e, q, 0, kPi / 2, n);
    }
    PushRibbon(r, down, band, end, fold);
}

void CurvedRibbon(Recipe& r, bool down) {
    const double a = r.H(0);
    const double b = r.V(1);
    const double c = r.V(2);
    const double f = a + 0.125;
    const int n = r.segments;
    const DmData::CurvedRibbonGeometry g = DmData::ComputeCurvedRibbonGeometry(a, b, c);
    const double rx = g.halfWidth;
    const double ry = g.height;
    // Where AddEllipseArc reaches x on an ellipse of the edges.
    auto theta = [rx](double x) { return std::asin((x - 0.5) / rx); };
    // These four values are the heights of ellipse centres, not of edges. All edges use the same
    // ellipse, and each pair of centres is b apart, so the ribbon is b high at every x.
    const double bandTop = 1 - ry;
    const double bandBottom = 1 - b - ry;
    const double endsTop = b - c;
    const double endsBottom = -c;
    // Angles left of the middle are negative, and -ta is the matching angle on the right. The
    // arcsine requires x to lie within rx of 0.5.
    const double ta = theta(a), t0 = theta(0), tf = theta(f);
    const double bandAtA = g.topEdge[0];
    const double bandAtF = g.topEdge[1];
    const double endsAtF = g.bottomEdge[1];

    ShapeContour band = RibbonPart(true);
    // The upper edge goes from right to left and the lower one back, which makes the band
    // counter-clockwise.
    AddEllipseArc(band, 0.5, bandTop, rx, ry, -ta, ta, n);
    AddEllipseArc(band, 0.5, bandBottom, rx, ry, ta, -ta, n);

    ShapeContour end = RibbonPart(false);
    // Out along the upper edge to x = 0, in to the notch at x = 0.125, and back along the lower
    // edge as far as the fold's inner side at f.
    AddEllipseArc(end, 0.5, endsTop, rx, ry, ta, t0, n);
    end.points.push_back({0.125, g.siteY});
    AddEllipseArc(end, 0.5, endsBottom, rx, ry, t0, tf, n);
    if (!r.preview)
        end.points.push_back({a, bandAtA});

    ShapeContour fold = RibbonPart(false);
    fold.shade = 0.4;
    if (r.preview)
        fold.points.push_back({a, bandAtA});
    fold.points.push_back({f, endsAtF});
    if (r.preview)
        fold.points.push_back({f, bandAtF});
    else
        AddEllipseArc(fold, 0.5, bandBottom, rx, ry, tf, ta, n);
    PushRibbon(r, down, band, end, fold);
}

void Scroll(Recipe& r, bool horizontal) {
    // All rolls are sized from s: s2 is a roll's radius and s4 that of its inner curl. For s = 0.2
    // these are 0.1 and 0.05, and the sheet lies between x = 0.2 and 0.8.
    const double s = r.V(0);
    const double s2 = s / 2.0;
    const double s4 = s / 4.0;
    const int n = r.segments;
    auto part = [](double shade) {
        ShapeContour c = MakeShapeContour();
        c.startsGroup = true;
        c.hasDepthEdges = false;
        c.shade = shade;
        return c;
    };

    ShapeContour sheet = part(0.5);
    AddEllipseArc(sheet, 1.5 * s, 1 - s2, s2, s2, kPi / 2, -kPi / 2, n);
    AddEllipseArc(sheet, s2, s2, s2, s2, kPi / 2, kPi, n);
    AddEllipseArc(sheet, 1 - 1.5 * s, s2, s2, s2, kPi, kPi / 2, n);
    sheet.points.push_back({1 - s, 1 - s});
    AddEllipseArc(sheet, 1.5 * s, 1 - 0.75 * s, s4, s4, kPi, 2 * kPi, n);

    ShapeContour upper = part(0.5);
    if (r.preview) {
        upper.points.push_back({1 - s, 1 - s});
        AddEllipseArc(upper, 1 - s2, 1 - s2, s2, s2, kPi, 0, n);
        upper.points.push_back({1.5 * s, 1});
    } else {
        AddEllipseArc(upper, 1 - s2, 1 - s2, s2, s2, kPi, 0, n);
        AddEllipseArc(upper, 1.5 * s, 1 - s2, s2, s2, 0, kPi, n);
    }

    ShapeContour upperInside = part(0.4);
    // In the preview the small curl is left out here because the sheet's last arc already follows
    // it; for the lower roll, the contour of lower does the same.
    if (!r.preview)
        AddEllipseArc(upperInside, 1.5 * s, 1 - 0.75 * s, s4, s4, 2 * kPi, kPi, n);
    AddEllipseArc(upperInside, 1.5 * s, 1 - s2, s2, s2, kPi, kPi / 2, n);

    ShapeContour lower = part(0.5);
    lower.points.push_back({s, s});
    AddEllipseArc(lower, s2, 0.75 * s, s4, s4, 0, kPi, n);
    lower.points.push_back({s, s2});

    ShapeContour lowerInside = part(0.4);
    if (!r.preview)
        AddEllipseArc(lowerInside, s2, 0.75 * s, s4, s4, kPi, 0, n);
    AddEllipseArc(lowerInside, s2, s2, s2, s2, 2 * kPi, kPi / 2, n);

    // The preview draws the rolls' details as lines, not loops whose
    // closing edge would cut across the sheet.
    if (r.preview)
        upper.closed = upperInside.closed = lowerInside.closed = false;

    ShapeContour* parts[5] = {&sheet, &upper, &lower, &upperInside, &lowerInside};
    for (ShapeContour* c : parts) {
        // The quarter turn and the mirroring together are a reflection that swaps the two axes, so
        // one reversal restores the point direction. All five parts need the same treatment to
        // stay aligned.
        if (horizontal) {
            TurnRight(*c);
            MirrorX(*c);
            ReversePoints(*c);
        }
        r.Push(*c);
    }
}

void Wave(Recipe& r, bool twice) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const double amplitude = r.V(0);
    // d slants the shape by moving the two wavy edges in opposite directions, and the length
    // shrinks by 2|d| so that both stay inside the square. With r.H(1) = 0.6, d is -0.1: the lower
    // edge spans 0.2 to 1 and the upper one 0 to 0.8.
    const double d = 0.5 - r.H(1);
    const double length = 1.0 - 2.0 * std::abs(d);
    const double span = twice ? 4.0 * kPi : 2.0 * kPi;
    // n divides below, so at least one segment is needed. The double wave spreads its two periods
    // over the same number of segments.
    const int n = r.segments > 0 ? r.segments : 1;
    ShapeContour w = MakeShapeContour();
    for (int i = 0; i <= n; ++i)
        w.points.push_back({std::abs(d) + i * length / n, amplitude * std::sin(i * span / n)});
    // Raising by the amplitude puts the wave's lowest possible point at y = 0.
    TranslatePoints(w, -d, amplitude);
    c.points.insert(c.points.end(), w.points.begin(), w.points.end());
    // The upper edge must run from right to left to continue the loop. The next shift is relative
    // to the lower edge's position: 2 * d undoes the first -d and adds d, and 1 - 2 * amplitude
    // lifts the crest to y = 1.
    ReversePoints(w);
    TranslatePoints(w, 2 * d, 1 - 2 * amplitude);
    c.points.insert(c.points.end(), w.points.begin(), w.points.end());
}

} // namespace

// Returns false for an unhandled kind without changing the recipe. Assigning c in the star cases
// replaces the whole contour, while the table cases keep it and only set startsGroup and append
// points.
bool BuildStarRecipe(int kind, Recipe& r) {
    ShapeContour& c = r.c;
    switch (kind) {
    case 123: // Explosion1
        c.startsGroup = true;
        AppendPointTable(c, kExplosion1);
        return true;
    case 124: // Explosion2
        c.startsGroup = true;
        AppendPointTable(c, kExplosion2);
        return true;
    case 125: // 4PointStar
        c = MakeStarContour(4, r.H(0));
        return true;
    case 126: // 5PointStar
        c.startsGroup = true;
        AppendPointTable(c, kFivePointStar);
        return true;
    case 127:
        c = MakeStarContour(8, r.H(0));
        return true;
    case 128:
        c = MakeStarContour(16, r.H(0));
        return true;
    case 129:
        c = MakeStarContour(24, r.H(0));
        return true;
    case 130:
        c = MakeStarContour(32, r.H(0));
        return true;
    case 131: // UpRibbon
    case 132: // DownRibbon
        FlatRibbon(r, kind == 132);
        return true;
    case 133: // CurvedUpRibbon
    case 134: // CurvedDownRibbon
        CurvedRibbon(r, kind == 134);
        return true;
    case 135: // VerticalScroll
    case 136: // HorizontalScroll
        Scroll(r, kind == 136);
        return true;
    case 137: // Wave
    case 138: // DoubleWave
        Wave(r, kind == 138);
        return true;
    default:
        return false;
    }
}

} // namespace DmRenderer
