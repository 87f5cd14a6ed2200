/*
 * Builds a shape's flat outline from its kind number. The adjustment values are fetched first,
 * then one recipe fills the working contour c, pushes contours of its own, or does both. c goes
 * last into the result when it has points, and the shape's flips are applied to everything at the
 * end, so the recipes here can ignore them. Recipe holds references to locals of
 * BuildShapeOutline, so it is usable only while that call runs.
 */
#include "Server/render/outlines/OutlineBuilder.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/base/Color.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/outlines/OutlineRecipe.h"
#include "Server/shapes/ShapeAdjustments.h"

#include <numbers>

namespace DmRenderer {

std::vector<DmData::AdjustmentPoint> GetShapeAdjustmentArrays(const ShapeSource* shape, int kind) {
    if (shape)
        return shape->GetAdjustmentArrays();
    const int n = DmData::ShapeAdjustments::GetAdjustmentCount(kind);
    std::vector<DmData::AdjustmentPoint> values;
    for (int i = 0; i < n; ++i) {
        DmData::AdjustmentPoint p = DmData::ShapeAdjustments::GetDefaultAdjustment(kind, i);
        DmData::ShapeAdjustments::ConvertAdjustmentForKind(kind, p.h, p.v);
        values.push_back(p);
    }
    return values;
}

namespace {

// Joins the path's segments into one contour, settles its direction, then emits it once as a fill
// face when the shape has a fill colour and once as the line contour.
void Freeform(const ShapeSource* shape, Recipe& r) {
    ShapeContour& c = r.c;
    c.startsGroup = true;
    const FreeformPath* path = shape ? shape->GetFreeformPath() : nullptr;
    if (path) {
        const int n = static_cast<int>(path->segments.size());
        for (const FreeformSegment& s : path->segments) {
            // The steps of a full ellipse are shared evenly among all segments, straight ones
            // included: 64 steps over 5 segments give each curve 12.
            if (s.curved)
                EvalBezier(s.points, r.segments / n, c.points);
            else
                c.points.insert(c.points.end(), s.points.begin(), s.points.end());
        }
        // Orientation by the majority of turns of the vertex path.
        std::vector<DmData::Vertex> v = path->vertices;
        if (v.size() >= 3) {
            // Repeating the first vertex adds the turn at the last one; the turn at the first is
            // not counted. A square of four vertices thus yields three turns, so total is 3 or -3,
            // and -3 or a tie at 0 reverses the points.
            v.push_back(v.front());
            int total = 0;
            for (std::size_t i = 0; i + 2 < v.size(); ++i) {
                const DmData::Vertex &a = v[i], &b = v[i + 1], &cc = v[i + 2];
                if (a == b || b == cc)
                    continue;
                total += DmData::PlaneNormal(a, b, cc).z >= 0.0f ? 1 : -1;
            }
            if (total < 1)
                ReversePoints(c);
        }
        // Done after the reversal, so the point repeated is the one that now comes first.
        if (path->closed && !c.points.empty())
            c.points.push_back(c.points.front());
    }
    if (shape && const_cast<ShapeSource*>(shape)->GetItem().GetFillColor().IsSet()) {
        // The copy is taken before the reversed points are appended below, so the face keeps a
        // single run of points.
        ShapeContour face = c;
        face.hasSides = false;
        face.hasOutline = false;
        r.result.push_back(face);
    }
    c.sidesInLineColor = true;
    AppendReversedCopy(c);
}

} // namespace

ShapeOutline BuildShapeOutline(const ShapeSource* shape, int kind, bool preview, double width, double height,
                               int segments) {
    if (width > -1.0 && width < 1.0)
        width = 1.0;
    if (height > -1.0 && height < 1.0)
        height = 1.0;
    const std::vector<DmData::AdjustmentPoint> adj = GetShapeAdjustmentArrays(shape, kind);
    ShapeContour c = MakeShapeContour();
    ShapeOutline result;
    Recipe r{c, result, adj, width, height, segments, preview, shape};
    // H gives 0 for a missing adjustment, so both can be read for kinds with fewer than two.
    const double h0 = r.H(0), h1 = r.H(1);
    using RC = RectangleCorner;
    const RC none{};

    switch (kind) {
    case 4:
        Freeform(shape, r);
        break;
    case 6:
    case 96: {
        const RC k = RC{true, r.R(kind == 6 ? h0 : 0.127).x, r.R(kind == 6 ? h0 : 0.127).y};
        r.Corners(k, k, k, k);
        break;
    }
    case 7:
    case 11:
        // Corners go bottom left, bottom right, top right, top left, so only the top right one is
        // shaped here. The size is the remainder of the adjustment: h0 = 0.8 asks for the fraction
        // 0.2.
        r.Corners(none, none, Recipe::Corner(kind == 11, r.R(1.0 - h0)), none);
        break;
    case 8:
    case 12: {
        const RC top = Recipe::Corner(kind == 12, r.R(1.0 - h0));
        const RC bottom = Recipe::Corner(kind == 12, r.R(h1));
        r.Corners(bottom, bottom, top, top);
        break;
    }
    case 9:
    case 13: {
        const RC a = Recipe::Corner(kind == 13, r.R(1.0 - h1));
        const RC b = Recipe::Corner(kind == 13, r.R(h0));
        r.Corners(a, b, a, b);
        break;
    }
    case 10:
        r.Corners(none, none, Recipe::Corner(false, r.R(1.0 - h1)), Recipe::Corner(true, r.R(h0)));
        break;
    case 14:
        r.Points({{0, 0}, {1 - h0, 0}, {1, 1}, {h0, 1}});
        break;
    case 15:
        r.Points({{h0, 0}, {1 - h0, 0}, {1, 1}, {0, 1}});
        break;
    case 16:
    case 97:
        r.Points({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
        break;
    case 17: {
        const RC k = Recipe::Corner(false, r.R(h0));
        r.Corners(k, k, k, k);
        break;
    }
    case 18:
    case 48:
    case 49:
        r.Points({{0, 0}, {1, 0}, {h0, 1}});
        break;
    case 19:
        r.Points({{0, 0}, {1, 0}, {0, 1}});
        break;
    case 20:
    case 56:
    case 57:
    case 107:
        AddEllipse(c, 0.5, 0.5, 0.5, 0.5, segments);
        c.hasDepthEdges = false;
        break;
    case 21:
        r.Points({{h0, 0}, {1 - h0, 0}, {1, 0.5}, {1 - h0, 1}, {h0, 1}, {0, 0.5}});
        break;
    case 22:
        c.startsGroup = true;
        r.Points({{h0, 0},
                  {1 - h0, 0},
                  {1 - h0, h0},
                  {1, h0},
                  {1, 1 - h0},
                  {1 - h0, 1 - h0},
                  {1 - h0, 1},
                  {h0, 1},
                  {h0, 1 - h0},
                  {0, 1 - h0},
                  {0, h0},
                  {h0, h0}});
        break;
    case 23:
        r.Points({{0.2, 0}, {0.8, 0}, {1, 0.6}, {0.5, 1}, {0, 0.6}});
        break;
    default:
        // The first family that knows the kind ends the chain; it may have pushed its contours and
        // left c empty.
        if (BuildPseudo3DRecipe(kind, r) || BuildSymbolRecipe(kind, r) || BuildBlockArrowRecipe(kind, r) ||
            BuildArrowCalloutRecipe(kind, r) || BuildFlowchartRecipe(kind, r) || BuildStarRecipe(kind, r) ||
            BuildCalloutRecipe(kind, r))
            break;
        // The unit square: the plain kinds, and the kinds whose recipes this
        // system does not build yet.
        c.points = MakeRectangleContour(0, 1, 0, 1).points;
        break;
    }
    if (!c.points.empty())
        result.push_back(c);

    const bool flipH = shape && shape->GetHorizontalFlip();
    const bool flipV = shape && shape->GetVerticalFlip();
    for (ShapeContour& contour : result) {
        if (flipH)
            MirrorX(contour);
        if (flipV)
            MirrorY(contour);
        // One mirroring turns a counterclockwise contour clockwise, and reversing the points
        // undoes that; two mirrorings amount to a half turn, which keeps the direction.
        if (flipH != flipV)
            ReversePoints(contour);
    }
    return result;
}

} // namespace DmRenderer
