/*
 * Computes where connection sites and text lie on each kind of shape, and how large the text may
 * be, from the kind number and its adjustment values. GetShapeAdjustmentArrays gathers the values,
 * from a shape or from the kind's defaults, and the site and text functions then read them by
 * index. Site points use unit coordinates with y upwards, while adjustment v runs downwards, hence
 * the many 1 - v terms. Text offsets are instead built from the half-length vectors R, U and D.
 * The functions keep no state, and the curved kinds share helpers that return a whole set of
 * derived measures.
 */
#include "Server/shapes/ShapeGeometry.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/shapes/ShapeAdjustments.h"
#include "Server/shapes/ShapeObjBase.h"
#include "Server/shapes/ShapeTypes.h"

#include <algorithm>
#include <cmath>

namespace DmData {

namespace {

// Both the site rule and the text centre of kind 69 use this value, so a change moves the two
// together.
constexpr double BentArrowShaft = 0.2814352;
// Wider than 0.5, so the ellipse has not yet come down to zero at the edge of the unit square: at
// 0.5 from the centre its ordinate is still about 0.58 of the height.
constexpr double RibbonHalfWidth = 0.615;

bool IsEllipseKind(int kind) {
    switch (kind) {
    case 20:
    case 28:
    case 29:
    case 30:
    case 45:
    case 56:
    case 57:
    case 58:
    case 107:
    case 111:
    case 112:
        return true;
    default:
        return false;
    }
}

// Places eight sites an eighth of a turn apart, starting at the top and going counter-clockwise:
// site 0 is (0.5, 1), site 2 is (0, 0.5) and site 4 is (0.5, 0).
void EllipseSite(int site, double& x, double& y) {
    const double a = site * Pi / 4.0;
    x = 0.5 - std::sin(a) / 2.0;
    y = (std::cos(a) + 1.0) / 2.0;
}

void SetPoint(double& x, double& y, const XYZ& p) {
    x = p.x;
    y = p.y;
}

// v with the given length; the zero vector stays zero.
Vertex ScaledTo(const Vertex& v, double length) {
    return v.Length() > 0.0 ? v.WithLength(length) : Vertex();
}

// v without its component along axis, mirrored: the component negated.
Vertex MirrorAlong(const Vertex& v, const Vertex& axis) {
    // An axis of no length has no direction to mirror along, so v comes back unchanged instead of
    // being divided by zero.
    const double len = axis.Length();
    if (len <= 0.0)
        return v;
    const Vertex unit = axis / len;
    return v - unit * (2.0 * DotProduct(v, unit));
}

struct SliceAngles {
    double a1;
    double a2;
};

// The slice's two handles lie in the plane of h and d, so the angles are taken about (0.5, 0.5)
// with d in the place that v has for flat kinds.
SliceAngles GetSliceAngles(const ShapeAdjustmentArrays& a) {
    return {AngleOf(0.5 - a.D(0), a.H(0) - 0.5), AngleOf(0.5 - a.D(1), a.H(1) - 0.5)};
}

} // namespace

// The arrays are sized by the kind passed in. With convert the h and v values are turned to the
// reference orientation, which lets one formula serve kinds that differ only by a turn or mirror;
// d is left as it is.
ShapeAdjustmentArrays GetShapeAdjustmentArrays(const ShapeObjBase* shape, int kind, bool convert) {
    const int n = ShapeAdjustments::GetAdjustmentCount(kind);
    ShapeAdjustmentArrays arrays;
    arrays.h.resize(static_cast<size_t>(n));
    arrays.v.resize(static_cast<size_t>(n));
    arrays.d.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double h = 0.0, v = 0.0, d = 0.0;
        if (shape) {
            shape->GetAdjustment(i, h, v, d);
        } else {
            const AdjustmentPoint p = ShapeAdjustments::GetDefaultAdjustment(kind, i);
            h = p.h;
            v = p.v;
            d = p.d;
        }
        if (convert)
            ShapeAdjustments::ConvertAdjustmentForKind(kind, h, v);
        arrays.h[static_cast<size_t>(i)] = h;
        arrays.v[static_cast<size_t>(i)] = v;
        arrays.d[static_cast<size_t>(i)] = d;
    }
    return arrays;
}

// Angle 0 points to the top and grows clockwise: with radius 0.5, angle 0 gives (0.5, 1) and Pi /
// 2 gives (1, 0.5).
XYZ PointAtAngle(double angle, double radius) {
    return XYZ(0.5 + radius * std::sin(angle), 0.5 + radius * std::cos(angle), 0.0);
}

// One handle fixes both ends of the arc, which mirror each other about x = 0.5. Halfway between
// start and end lies angle 0 for h up to 0.5, and Pi for a larger h, so the arc changes from the
// top to the bottom as the handle crosses the centre line. The distance of the handle from the
// centre is the inner radius.
BlockArcAngles ComputeBlockArcAngles(double h, double v) {
    const double c = 0.5 - v;
    const double delta = h - 0.5;
    const double radius = std::sqrt(c * c + delta * delta);
    if (h > 0.5) {
        const double a = AngleOf(c, -delta);
        return {radius, -a, a + TwoPi};
    }
    const double a = AngleOf(c, delta);
    return {radius, a, -a};
}

CircularArrowGeometry ComputeCircularArrowGeometry(double h0, double v0, double h1, double v1) {
    CircularArrowGeometry g{};
    g.innerRadius = std::hypot(h1 - 0.5, v1 - 0.5);
    g.start = AngleOf(0.5 - v0, h0 - 0.5);
    g.end = AngleOf(0.5 - v1, h1 - 0.5);
    // Raising the end by a full turn keeps the sweep from start to end from being negative, so the
    // halfway angle taken by callers falls on the arc.
    if (g.end < g.start)
        g.end += TwoPi;
    const double s = std::sin(g.end);
    const double c = std::cos(g.end);
    g.innerCorner = PointAtAngle(g.end, g.innerRadius - 0.125);
    g.outerCorner = PointAtAngle(g.end, 0.625);
    const double p1x = (g.innerRadius - 0.125) * s, p1y = (g.innerRadius - 0.125) * c;
    const double p2x = 0.625 * s, p2y = 0.625 * c;
    const double mx = (p1x + p2x) / 2.0, my = (p1y + p2y) / 2.0;
    // Half of the head's base is turned a quarter clockwise and added to the base's middle, so the
    // tip points on along the sweep. With h1 = 0.75 and v1 = 0.5 the inner radius is 0.25, the
    // base runs from x = 0.625 to 1.125 at y = 0.5, and the tip is (0.875, 0.25).
    g.tip = XYZ(0.5 + mx + (my - p1y), 0.5 + my + (p1x - mx), 0.0);
    return g;
}

// One set of formulas covers four directions. flagA makes the arrow point along x, otherwise along
// y, and the two flags together choose whether the tip lies at 1 (they differ) or at 0 (they
// agree). The o entries are positions along one axis, so ComputeCurvedArrowSite has to pair them
// up as x or y.
CurvedArrowGeometry ComputeCurvedArrowGeometry(bool flagA, bool flagB, double a, double b, double c) {
    const double T = 1.0 - b;
    const double S = 1.0 - a;
    // S is the width of the head and W the shaft left after T on both sides. For a = 0.6 and b =
    // 0.9, S = 0.4 and T = 0.1 give W = 0.2, then L = 0.7 and r = 0.35.
    const double W = S - 2.0 * T;
    const double L = 1.0 - W - T;
    const double r = L / 2.0;
    const double K = flagA != flagB ? 1.0 : 0.0;
    // Raw values from a description may lie outside the sine's range.
    const double phi = std::asin(std::clamp(flagB ? c : 1.0 - c, -1.0, 1.0));
    const double P = flagA ? 1.0 - r : r;
    const double rise = r - r * std::cos(phi);
    CurvedArrowGeometry g{};
    g.o[0] = K;
    g.o[1] = flagA ? c : 1.0 - c;
    g.o[2] = flagA ? P + (T - r * std::cos(phi)) : P - (T - r * std::cos(phi));
    g.o[3] = flagA ? S / 2.0 : 1.0 - S / 2.0;
    g.o[4] = flagA ? rise : 1.0 - rise;
    g.o[5] = K;
    g.o[6] = P;
    g.o[7] = K;
    g.o[8] = flagA ? P - W : P + W;
    g.o[9] = 1.0;
    g.o[10] = r;
    g.o[11] = W;
    // L reaches zero when b = a + 1. The ratio then counts as 1, giving a quarter turn instead of
    // a division by zero; the clamp keeps other ratios within the range of asin.
    const double ratio = L != 0.0 ? W / L : 1.0;
    g.o[12] = std::asin(std::clamp(ratio, -1.0, 1.0));
    g.o[13] = phi;
    return g;
}

void ComputeCurvedArrowSite(bool flagA, bool flagB, double a, double b, double c, int site, double& x,
                            double& y) {
    // Other site numbers leave x and y as the caller passed them, so the stored site point
    // survives.
    if (site < 0 || site > 4)
        return;
    const CurvedArrowGeometry g = ComputeCurvedArrowGeometry(flagA, flagB, a, b, c);
    const double* o = g.o;
    const double W = o[11];
    // The middle between the two edges of the shaft where it starts: they lie W apart, at o[6] and
    // o[8].
    const double F = (o[6] + o[8]) / 2.0;
    struct Pair {
        double x, y;
    };
    Pair p[5];
    if (flagA && !flagB)
        p[0] = {0, F}, p[1] = {o[1], o[4]}, p[2] = {o[0], o[3]}, p[3] = {o[1], o[2]}, p[4] = {1, 1 - W / 2};
    else if (flagA && flagB)
        p[0] = {0, 1 - W / 2}, p[1] = {o[1], o[2]}, p[2] = {o[0], o[3]}, p[3] = {o[1], o[4]}, p[4] = {1, F};
    else if (flagB)
        p[0] = {o[3], o[0]}, p[1] = {o[2], o[1]}, p[2] = {W / 2, 1}, p[3] = {F, 0}, p[4] = {o[4], o[1]};
    else
        p[0] = {F, 1}, p[1] = {W / 2, 0}, p[2] = {o[2], o[1]}, p[3] = {o[3], o[0]}, p[4] = {o[4], o[1]};
    x = p[site].x;
    y = p[site].y;
}

// The height of an ellipse with half axes a and b at distance x from its centre. For a = 0.5, b =
// 0.4 and x = 0.3, rest is 0.64 and the result 0.32. At or beyond the ellipse's end the result is
// 0, which also keeps a negative number out of the square root.
double EllipseOrdinate(double a, double b, double x) {
    if (a == 0.0)
        return 0.0;
    const double q = x / a;
    const double rest = 1.0 - q * q;
    return rest > 0.0 ? b * std::sqrt(rest) : 0.0;
}

CurvedRibbonGeometry ComputeCurvedRibbonGeometry(double h0, double v1, double v2) {
    CurvedRibbonGeometry g{};
    g.halfWidth = RibbonHalfWidth;
    g.height = 2.0 * v2;
    g.siteY = EllipseOrdinate(RibbonHalfWidth, g.height, 0.375) + (v1 - g.height) / 2.0;
    // Distances are measured from the ribbon's centre line, at h0 and at 0.125 further in. At h0 =
    // 0.5 the first ordinate is the full height 2 * v2, so the top edge there is 1 - v1 and the
    // bottom edge v2.
    const double at[2] = {EllipseOrdinate(RibbonHalfWidth, g.height, 0.5 - h0),
                          EllipseOrdinate(RibbonHalfWidth, g.height, 0.5 - (h0 + 0.125))};
    for (int i = 0; i < 2; ++i) {
        g.topEdge[i] = 1.0 - v1 - g.height + at[i];
        g.bottomEdge[i] = -v2 + at[i];
    }
    return g;
}

void ComputeCurvedRibbonSite(double h0, double v1, double v2, double& y) {
    y = ComputeCurvedRibbonGeometry(h0, v1, v2).siteY;
}

void ExtendArcBounds(double angle, ArcBounds& b) {
    const double x = (std::sin(angle) + 1.0) / 2.0;
    const double y = (std::cos(angle) + 1.0) / 2.0;
    b.minX = std::min(b.minX, x);
    b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y);
    b.maxY = std::max(b.maxY, y);
}

// The ends alone do not bound an arc, because it bulges where it crosses an axis. From Pi / 4 to 3
// * Pi / 4 both ends have x of about 0.854, but the quarter point at Pi / 2 raises maxX to 1.
ArcBounds ComputeArcBounds(double start, double end) {
    if (start > end)
        end += TwoPi;
    ArcBounds b;
    ExtendArcBounds(start, b);
    ExtendArcBounds(end, b);
    // For angles above -Pi and up to Pi, an end raised by a turn stays below 3 * Pi, so these
    // multiples cover every quarter point that can lie inside the arc.
    for (int k = -1; k <= 5; ++k) {
        const double angle = k * (Pi / 2.0);
        if (angle > start && angle < end)
            ExtendArcBounds(angle, b);
    }
    return b;
}

// Starts from the kind's stored site point and lets a rule replace x, y or both; a coordinate
// without a rule keeps its stored value. The flips come last and apply to every site, including
// those that take no rule. The values must be in the reference orientation of the formulas, since
// nothing is converted here.
XYZ ComputeSiteUnitPoint(int kind, int site, const ShapeAdjustmentArrays& a, bool horizontalFlip,
                         bool verticalFlip) {
    const ShapeTypes& types = ShapeTypes::GetInstance();
    XYZ p = types.GetSitePoint(kind, site);
    // References into p, so whatever the rules assign goes straight into the returned point.
    double& x = p.x;
    double& y = p.y;
    const double h0 = a.H(0), v0 = a.V(0), h1 = a.H(1), v1 = a.V(1), h2 = a.H(2), v2 = a.V(2);

    // The face sites after the stored ones take no rule.
    if (site >= 0 && site < types.GetSiteCount(kind)) {
        if (IsEllipseKind(kind) && site <= 7) {
            EllipseSite(site, x, y);
        } else {
            switch (kind) {
            // The slant moves opposite sites by equal amounts the other way: h0 = 0.25 gives x =
            // 0.625 and 0.375 for sites 0 and 3, and 0.875 and 0.125 for sites 2 and 5. Sites 1
            // and 4 stay at y = 1 and 0 until h0 passes 0.5.
            case 14: // Parallelogram
                if (site == 0)
                    x = (h0 + 1) / 2;
                else if (site == 1)
                    y = 1 - std::max(h0 - 0.5, 0.0);
                else if (site == 2)
                    x = 1 - h0 / 2;
                else if (site == 3)
                    x = (1 - h0) / 2;
                else if (site == 4)
                    y = std::max(h0 - 0.5, 0.0);
                else if (site == 5)
                    x = h0 / 2;
                break;
            case 15: // Trapezoid
                if (site == 0)
                    x = 1 - h0 / 2;
                else if (site == 2)
                    x = h0 / 2;
                break;
            case 18: // IsoscelesTriangle
                if (site == 0)
                    x = h0;
                else if (site == 1)
                    x = h0 / 2;
                else if (site == 5)
                    x = h0 / 2 + 0.5;
                break;
            case 24: // FlatCan
                if (site == 0)
                    y = 1 - v0;
                break;
            case 25: { // Cube
                // The side of the front face. With v0 = 0.25 it is 0.75, so site 1 is the middle
                // of that face's top edge at (0.375, 0.75) and site 4 the middle of its right edge
                // at (0.75, 0.375).
                const double q = 1 - v0;
                if (site == 0)
                    x = 1 - q / 2;
                else if (site == 1)
                    x = q / 2, y = q;
                else if (site == 2)
                    y = q / 2;
                else if (site == 3)
                    x = q / 2;
                else if (site == 4)
                    x = q, y = q / 2;
                else if (site == 5)
                    y = 1 - q / 2;
                break;
            }
            case 26: // Bevel
                if (site == 1)
                    x = h0;
                else if (site == 3)
                    y = h0;
                else if (site == 5)
                    x = 1 - h0;
                else if (site == 7)
                    y = 1 - h0;
                break;
            case 31: { // BlockArc
                const BlockArcAngles arc = ComputeBlockArcAngles(h0, v0);
                const double m = (arc.radius + 0.5) / 2;
                // Always 0 or Pi here, so sites 0 and 2 lie on the centre line, on the outer and
                // inner edge. For h0 = 0.25 and v0 = 0.5 they are (0.5, 1) and (0.5, 0.75), and
                // the two end sites lie at radius 0.375, midway through the band.
                const double mu = arc.start + (arc.end - arc.start) / 2;
                if (site == 0)
                    x = 0.5, y = (std::cos(mu) + 1) / 2;
                else if (site == 1)
                    SetPoint(x, y, PointAtAngle(arc.end, m));
                else if (site == 2)
                    x = 0.5, y = arc.radius * std::cos(mu) + 0.5;
                else if (site == 3)
                    SetPoint(x, y, PointAtAngle(arc.start, m));
                break;
            }
            case 35: // Moon
                if (site == 3)
                    x = h0;
                break;
            case 36: // Arc
                if (site == 0)
                    x = h0, y = 1 - v0;
                else if (site == 1)
                    x = h1, y = 1 - v1;
                break;
            case 50: // Wedge
                if (site == 1)
                    x = h0 / 2;
                else if (site == 3)
                    x = 1 - h0 / 2;
                break;
            case 61:
            case 62:
            case 77:
            case 89:
            case 90:
                if (site == 0 || site == 2)
                    x = h0;
                break;
            case 63:
            case 64:
            case 91:
            case 92:
                if (site == 1 || site == 3)
                    y = 1 - v0;
                break;
            case 65:
            case 93:
                if (site == 0 || site == 6)
                    x = 1 - h0;
                else if (site == 1)
                    y = 1 - v0;
                else if (site == 2 || site == 4)
                    x = h0;
                else if (site == 5)
                    y = v0;
                break;
            case 66:
            case 94:
                if (site == 1 || site == 7)
                    y = 1 - v0;
                else if (site == 2)
                    x = h0;
                else if (site == 3 || site == 5)
                    y = v0;
                else if (site == 6)
                    x = 1 - h0;
                break;
            case 68: // LeftRightUpArrow
                if (site == 1 || site == 3)
                    y = 0.5 - h0;
                else if (site == 2)
                    y = h1 - h0;
                break;
            case 69: // BentArrow
                if (site == 0 || site == 1)
                    x = h0;
                else if (site == 2)
                    x = BentArrowShaft - v0;
                break;
            case 71: { // LeftUpArrow
                // A is the centre line of the upward arrow, B that of the left one and also half a
                // head's width, and C half the shaft. For h0 = 0.4, h1 = 0.85 and v1 = 0.3 they
                // are 0.7, 0.3 and 0.15: the tips are (0.7, 1) and (0, 0.3), and site 5 is the
                // middle of the lower shaft edge at (0.575, 0.15).
                const double A = (h0 + 1) / 2, B = 1 - A, C = h1 - A;
                const double px[8] = {A, A - B, v1, 0, v1, (v1 + C + A) / 2, C + A, 1};
                const double py[8] = {1, 1 - v1, 2 * B, B, 0, B - C, (B - C + 1 - v1) / 2, 1 - v1};
                if (site <= 7)
                    x = px[site], y = py[site];
                break;
            }
            case 72: { // BentUpArrow
                const double A = (h0 + 1) / 2;
                const double px[6] = {A, 2 * A - 1, 0, h1 / 2, h1, 1};
                const double py[6] = {1, 1 - v1, h1 - A, 0, (1 - v1) / 2, 1 - v1};
                if (site <= 5)
                    x = px[site], y = py[site];
                break;
            }
            // The kinds pointing along x pass v, v, h and those pointing along y pass h, h, v,
            // because the first two values measure across the arrow and the third along it.
            case 73:
                ComputeCurvedArrowSite(true, false, v0, v1, h2, site, x, y);
                break;
            case 74:
                ComputeCurvedArrowSite(true, true, v0, v1, h2, site, x, y);
                break;
            case 75:
                ComputeCurvedArrowSite(false, true, h0, h1, v2, site, x, y);
                break;
            case 76:
                ComputeCurvedArrowSite(false, false, h0, h1, v2, site, x, y);
                break;
            // The notch takes the share 1 - 2 * v0 of the head's length 1 - h0: h0 = 0.75 and v0 =
            // 0.25 put site 1 at x = 0.125.
            case 78: // NotchedRightArrow
                if (site == 0 || site == 2)
                    x = h0;
                else if (site == 1)
                    x = (1 - 2 * v0) * (1 - h0);
                break;
            case 79:
            case 81:
                if (site == 0 || site == 2)
                    x = h0 / 2;
                break;
            case 80: // Chevron
                if (site == 0 || site == 2)
                    x = h0 / 2;
                else if (site == 1)
                    x = 1 - h0;
                break;
            case 82:
                if (site == 0 || site == 2)
                    x = 1 - h0 / 2;
                break;
            case 83:
                if (site == 1 || site == 3)
                    y = h0 / 2;
                break;
            case 84:
                if (site == 1 || site == 3)
                    y = 1 - h0 / 2;
                break;
            case 88: { // CircularArrow
                const CircularArrowGeometry g = ComputeCircularArrowGeometry(h0, v0, h1, v1);
                // Sites 1 to 3 and 5 depend on the ring between innerRadius and 0.5: m is the
                // radius midway through it and mu the angle halfway along the sweep.
                const double m = (g.innerRadius + 0.5) / 2;
                const double mu = g.start + (g.end - g.start) / 2;
                if (site == 0)
                    SetPoint(x, y, PointAtAngle(mu, 0.5));
                else if (site == 1)
                    SetPoint(x, y, PointAtAngle(g.start, m));
                else if (site == 2)
                    SetPoint(x, y, PointAtAngle(mu, g.innerRadius));
                else if (site == 3)
                    SetPoint(x, y, g.outerCorner);
                else if (site == 4)
                    SetPoint(x, y, g.tip);
                else if (site == 5)
                    SetPoint(x, y, g.innerCorner);
                break;
            }
            case 131: // UpRibbon
                if (site == 1 || site == 3)
                    y = v1 / 2;
                else if (site == 2)
                    y = 1 - v1;
                break;
            case 132: // DownRibbon
                if (site == 0)
                    y = v1;
                else if (site == 1 || site == 3)
                    y = 1 - v1 / 2;
                break;
            case 133: // CurvedUpRibbon
                if (site == 1 || site == 3)
                    ComputeCurvedRibbonSite(h0, v1, v2, y);
                else if (site == 2)
                    y = 1 - v1;
                break;
            case 134: // CurvedDownRibbon
                if (site == 0) {
                    y = v1;
                } else if (site == 1 || site == 3) {
                    // The helper works for the upward ribbon, so its result goes to a local first
                    // and is then mirrored in y.
                    double r = 0;
                    ComputeCurvedRibbonSite(h0, v1, v2, r);
                    y = 1 - r;
                }
                break;
            case 135: // VerticalScroll
                if (site == 1)
                    x = v0;
                else if (site == 3)
                    x = 1 - v0;
                break;
            case 136: // HorizontalScroll
                if (site == 0)
                    y = 1 - v0;
                else if (site == 2)
                    y = v0;
                break;
            // Sites 0 and 2 are opposite through the centre, as are 1 and 3. For h1 = 0.6 and v0 =
            // 0.1 they are (0.4, 0.9), (0.1, 0.5), (0.6, 0.1) and (0.9, 0.5); the absolute value
            // keeps site 1 on the left for h1 on either side of 0.5.
            case 137:
            case 138: // Wave, DoubleWave
                if (site == 0)
                    x = 1 - h1, y = 1 - v0;
                else if (site == 1)
                    x = std::abs(0.5 - h1), y = 0.5;
                else if (site == 2)
                    x = h1, y = v0;
                else if (site == 3)
                    x = 1 - std::abs(0.5 - h1), y = 0.5;
                break;
            case 139:
            case 140:
            case 142:
                if (site == 4)
                    x = h0, y = 1 - v0;
                break;
            case 141: // OvalCallout
                if (site <= 7)
                    EllipseSite(site, x, y);
                else if (site == 8)
                    x = h0, y = 1 - v0;
                break;
            // For these kinds the first adjustment is itself the site, with v turned to y upwards.
            // Kinds without a rule fall through here and keep the stored point.
            default:
                if (kind >= 143 && kind <= 158 && site == 0)
                    x = h0, y = 1 - v0;
                break;
            }
        }
    }
    if (horizontalFlip)
        x = 1 - x;
    if (verticalFlip)
        y = 1 - y;
    return p;
}

// Turns an offset worked out for a sibling kind to this kind's direction. Kind 83 gets a quarter
// turn counter-clockwise, so (-0.5, 0) becomes (0, -0.5), and kind 84 gets (0, 0.5) from the same
// offset. The inputs are copied first because some cases exchange x and y.
void FlipAdjustmentValues(int kind, double& x, double& y) {
    const double ox = x, oy = y;
    switch (kind) {
    case 82:
        x = -ox;
        break;
    case 83:
    case 136:
        x = -oy, y = ox;
        break;
    case 84:
        x = -oy, y = -ox;
        break;
    case 132:
    case 134:
        y = -oy;
        break;
    default:
        break;
    }
}

// Finds the text centre on a round shaft: halfway between the end a2 and the point a1 * (2 * s -
// 1), then out to the surface against depth. For a1 = R, a2 = -R and s = 0.6 the middle is -0.4 *
// R. The shaft's radius is a3's length times 1 - 2 * t, and from t = 0.5 on the point stays on the
// axis.
Vertex GetSurfacePoint(const Vertex& a1, const Vertex& a2, const Vertex& a3, const Vertex& depth, double s,
                       double t) {
    const Vertex middle = (a2 + a1 * (2 * s - 1)) / 2.0;
    const double forward = t < 0.5 ? a3.Length() * (1 - 2 * t) : 0.0;
    return middle - ScaledTo(depth, forward);
}

// Works in two ways. Round shafts and the slice yield a finished vector, because their surface
// does not lie at a fixed fraction of D; the other kinds yield x, y and z as fractions of R, U and
// D. The result is relative to the shape's centre.
Vertex ComputeTextCenterOffset(int kind, const ShapeAdjustmentArrays& a, const Vertex& R, const Vertex& U,
                               const Vertex& D, bool horizontalFlip, bool verticalFlip) {
    const double h0 = a.H(0), v0 = a.V(0), h1 = a.H(1), v1 = a.V(1), d0 = a.D(0);

    // The kinds whose text centre is a whole offset vector.
    bool isOffset = true;
    Vertex offset;
    switch (kind) {
    case 46: { // Slice: the middle of its curved face
        SliceAngles s = GetSliceAngles(a);
        if (horizontalFlip)
            s = {-s.a2, -s.a1};
        const double mu = s.a1 + AngleDifference(s.a1, s.a2) / 2;
        offset = -D;
        offset.RotateAbout(Line(Vertex(), U), mu);
        return offset;
    }
    case 89:
        offset = GetSurfacePoint(R, -R, U, D, h0, v0);
        break;
    case 90:
        offset = GetSurfacePoint(R, R, U, D, h0, v0);
        break;
    case 91:
        offset = GetSurfacePoint(-U, -U, R, D, v0, h0);
        break;
    case 92:
        offset = GetSurfacePoint(-U, U, R, D, v0, h0);
        break;
    case 93:
        offset = v0 < 0.5 ? ScaledTo(D, U.Length() * (2 * v0 - 1)) : Vertex();
        break;
    case 94:
        offset = h0 < 0.5 ? ScaledTo(D, R.Length() * (2 * h0 - 1)) : Vertex();
        break;
    default:
        isOffset = false;
        break;
    }
    if (isOffset) {
        if (horizontalFlip)
            offset = MirrorAlong(offset, R);
        if (verticalFlip)
            offset = MirrorAlong(offset, U);
        return offset;
    }

    // Fractions of the half lengths, so each runs from -1 to 1 across the shape, and z = -1 is the
    // face on the side opposite to D. A cube with v0 = 0.25 gets (-0.25, -0.25, -1), the centre of
    // its front face.
    double x = 0, y = 0, z = -1;
    switch (kind) {
    case 2:
    case 3:
        z = 0;
        break;
    case 18:
        x = 0.9 * (h0 - 0.5), y = -0.3;
        break;
    case 19:
        x = -0.3, y = -0.45;
        break;
    case 23:
        y = -0.25;
        break;
    case 24:
    case 135:
    case 136:
        y = -0.5 * v0;
        break;
    case 25:
        x = -v0, y = -v0;
        break;
    case 27:
        y = 1 - h0;
        break;
    // y is the middle of the arc's vertical extent. One limit is the outer edge at the top or
    // bottom; the other is the outer end corner when the arc passes the horizontal centre line, or
    // else the inner one. For h0 = 0.25 and v0 = 0.5 the cosine is 0 and y is 0.5.
    case 31: {
        const double r = std::hypot(h0 - 0.5, v0 - 0.5);
        if (h0 <= 0.5) {
            const double theta = AngleOf(0.5 - v0, h0 - 0.5);
            y = v0 >= 0.5 ? (std::cos(theta) + 1) / 2 : r * std::cos(theta) + 0.5;
        } else {
            const double theta = AngleOf(0.5 - v0, 0.5 - h0);
            y = v0 <= 0.5 ? (std::cos(theta) + 1) / 2 - 1 : r * std::cos(theta) - 0.5;
        }
        break;
    }
    case 32:
        y = 0.25;
        break;
    case 35:
        x = 1.2 * (h0 - 0.5) - 0.35;
        break;
    case 36: {
        const ArcBounds b = ComputeArcBounds(AngleOf(0.5 - v0, h0 - 0.5), AngleOf(0.5 - v1, h1 - 0.5));
        // The middle of the bounds, rescaled from 0..1 to -1..1: bounds of 0.5 and 1 give 0.5.
        x = b.minX + b.maxX - 1, y = b.minY + b.maxY - 1;
        break;
    }
    case 40:
        x = 0.28;
        break;
    case 41:
        x = -0.28;
        break;
    case 42:
        x = 0.62;
        break;
    case 43:
        x = -0.62;
        break;
    case 49:
        x = h0 - 0.5, z = d0 - 1;
        break;
    case 50:
        z = -0.5;
        break;
    // The text box runs from the tail to where the shaft's edge meets the slope of the head. For
    // h0 = 0.75 and v0 = 0.25 that is x = 0.875 in unit coordinates, so the centre is -0.125.
    // Kinds 62 to 64 follow the same rule in their own directions.
    case 61:
        x = (1 - 2 * v0) * (h0 - 1);
        break;
    case 62:
        x = (1 - 2 * v0) * h0;
        break;
    case 63:
        y = -(1 - 2 * h0) * v0;
        break;
    case 64:
        y = (1 - 2 * h0) * (1 - v0);
        break;
    case 68:
        y = -2 * h0;
        break;
    case 69:
        x = h0 - 0.5, y = 1 - 2 * BentArrowShaft;
        break;
    case 70:
        x = -0.7, y = -0.35;
        break;
    case 71:
        x = h1 - 1, y = -h0;
        break;
    case 72:
        x = h1 - 1, y = 2 * h1 - h0 - 2;
        break;
    case 73:
    case 74:
    case 131:
    case 132:
    case 133:
    case 134:
        y = 1 - v1;
        break;
    case 75:
    case 76:
        x = h1 - 1;
        break;
    case 77: {
        const double m = 0.15625 + (0.84375 * 2 * v0 + (1 - 2 * v0) * (h0 - 0.15625)) / 2;
        x = 2 * m - 1;
        break;
    }
    case 79:
    case 80:
        x = 0.5 * h0 - 0.5;
        break;
    // Written for kind 81; FlipAdjustmentValues below turns it for the other three.
    case 81:
    case 82:
    case 83:
    case 84:
        x = h0 - 1;
        break;
    case 100:
        x = 0.2, y = -0.2;
        break;
    case 101:
    case 108:
        y = 0.2;
        break;
    case 102:
        x = -1.0 / 6.0;
        break;
    case 105:
    case 109:
        y = -0.2;
        break;
    case 115:
        y = -0.5;
        break;
    case 116:
        y = 0.5;
        break;
    case 120:
        y = -0.05 * Pi;
        break;
    case 121:
        x = -0.05 * Pi;
        break;
    case 123:
        x = -0.02, y = 0.06;
        break;
    case 124:
        x = -0.08, y = -0.04;
        break;
    case 126:
        y = -0.1;
        break;
    default:
        break;
    }
    // The kind's own turn must precede the shape's flips: it can exchange x and y, and a flip made
    // earlier would then act on the wrong axis.
    FlipAdjustmentValues(kind, x, y);
    if (horizontalFlip)
        x = -x;
    if (verticalFlip)
        y = -y;
    return R * x + U * y + D * z;
}

// The width at which lines break, as distinct from ComputeTextWidth, which measures the whole way
// round a curved surface.
double ComputeTextWrapWidth(int kind, const ShapeAdjustmentArrays& a, double rightLength, double depthLength,
                            bool useTextTexture) {
    const double w = 2 * rightLength;
    const double h0 = a.H(0);
    switch (kind) {
    case 46: {
        const SliceAngles s = GetSliceAngles(a);
        // w / 2 times the angle is the length of the slice's curved face, capped at the full
        // width: a half width of 1 and an angle of 3 give 3, cut to 2.
        return std::min(w * AngleDifference(s.a1, s.a2) / 2, w);
    }
    case 56:
        // Dividing by Pi gives the diameter of a circle with the same perimeter, so a round
        // section yields w again.
        return useTextTexture ? EllipsePerimeter(w / 2, depthLength) / Pi : w;
    case 89:
        return w * h0;
    case 90:
        return w * (1 - h0);
    case 93:
        return w * (1 - 2 * h0);
    case 91:
    case 92:
    case 94:
        return h0 > 0.5 ? 0.0 : w * (1 - 2 * h0);
    default:
        return w;
    }
}

// Kinds whose surface curves around the vertical axis give the length around it: a half width of 1
// makes w * Pi about 6.28. The last group first narrows the diameter by 1 - 2 * h0, and never goes
// below 0.
double ComputeTextWidth(int kind, const ShapeAdjustmentArrays& a, double rightLength, double depthLength) {
    const double w = 2 * rightLength;
    switch (kind) {
    case 44:
    case 45:
    case 54:
    case 55:
        return w * Pi;
    case 46: {
        const SliceAngles s = GetSliceAngles(a);
        return rightLength * AngleDifference(s.a1, s.a2);
    }
    case 56:
        return EllipsePerimeter(rightLength, depthLength) / 2;
    case 57:
        return w * Pi / 2;
    case 91:
    case 92:
    case 94:
        return std::max(0.0, w * (1 - 2 * a.H(0)) * Pi);
    default:
        return w;
    }
}

// The counterpart of ComputeTextWidth for surfaces that curve around the horizontal axis, where v0
// narrows the shaft. Kind 45 is round both ways: its width is a full circumference and its height
// half of one, from pole to pole.
double ComputeTextHeight(int kind, const ShapeAdjustmentArrays& a, double upLength, double depthLength) {
    const double h = 2 * upLength;
    switch (kind) {
    case 45:
        return h * Pi / 2;
    case 51:
    case 52:
    case 53:
        return h * Pi;
    case 56:
    case 57:
        return EllipsePerimeter(upLength, depthLength);
    case 89:
    case 90:
    case 93:
        return std::max(0.0, h * (1 - 2 * a.V(0)) * Pi);
    default:
        return h;
    }
}

// Keeps round sections round after a resize. The mode names the length that leads: 0 is w, 1 is h
// and 3 is d, while 2 follows w, or h for the horizontal axis. A length along the axis is free, so
// mode 1 changes nothing for a vertical axis and mode 0 nothing for a horizontal one. Kind 44 in
// mode 3 turns (2, 5, 3) into (3, 5, 3).
void ConstrainHalfLengths(int kind, int mode, double& w, double& h, double& d) {
    switch (kind) {
    case 44:
    case 46:
    case 54:
    case 55:
    case 57:
    case 91:
    case 92:
    case 94: // vertical axis
        if (mode == 0 || mode == 2)
            d = w;
        else if (mode == 3)
            w = d;
        break;
    case 45:
    case 47: // all three equal
        if (mode == 1)
            w = h, d = h;
        else if (mode == 3)
            w = d, h = d;
        else if (mode == 0 || mode == 2)
            h = w, d = w;
        break;
    case 51:
    case 52:
    case 53:
    case 89:
    case 90:
    case 93: // horizontal axis
        if (mode == 1 || mode == 2)
            d = h;
        else if (mode == 3)
            h = d;
        break;
    default:
        break;
    }
}

} // namespace DmData
