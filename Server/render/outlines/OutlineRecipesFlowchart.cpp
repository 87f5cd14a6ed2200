/*
 * Builds flowchart symbols as contours in a unit square with y growing upwards.
 * BuildFlowchartRecipe selects by kind; simple symbols fill r.c alone, compound ones add further
 * pieces through r.Push. Neighbouring pieces are often open polylines, so that an edge they share
 * is outlined by one of them only, and some cases use shorter lines when r.preview is set. Curves
 * are split into r.segments steps, and the cylinders come from MakeCylinderContours.
 */
#include "Server/render/outlines/OutlineFaceBuilders.h"
#include "Server/render/outlines/OutlineRecipe.h"

#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

ShapeContour Contour(std::initializer_list<OutlinePoint> points, bool closed) {
    ShapeContour c = MakeShapeContour();
    c.points.assign(points);
    c.closed = closed;
    return c;
}

// For pieces whose missing last edge already belongs to a neighbour.
ShapeContour Open(std::initializer_list<OutlinePoint> points) {
    return Contour(points, false);
}

// A sheet with a wavy bottom edge.
ShapeContour MakeDocumentContour(int segments) {
    ShapeContour c = MakeShapeContour();
    c.startsGroup = true;
    c.hasDepthEdges = false;
    c.points = {{1, 1}, {0, 1}};
    // The two curves meet at (0.25, 0), where both run level, so the wave has no kink. The closing
    // edge from (1, 0.2) up to (1, 1) forms the sheet's right side.
    const OutlinePoint left[3] = {{0, 0.07}, {0.125, 0}, {0.25, 0}};
    EvalBezier(left, segments, c.points);
    const OutlinePoint right[4] = {{0.25, 0}, {0.375, 0}, {0.7, 0.2}, {1, 0.2}};
    EvalBezier(right, segments, c.points);
    return c;
}

} // namespace

bool BuildFlowchartRecipe(int kind, Recipe& r) {
    ShapeContour& c = r.c;
    const int n = r.segments;
    switch (kind) {
    case 98: // Data
        r.Points({{0, 0}, {0.8, 0}, {1, 1}, {0.2, 1}});
        return true;
    case 99: // PredefinedProcess
        // Only the points are taken over, so the flags of c stay as they were. The side strips are
        // open towards x = 0.125 and 0.875, which the rectangle already outlines.
        c.points = MakeRectangleContour(0.125, 0.875, 0, 1).points;
        r.Push(Open({{0.125, 1}, {0, 1}, {0, 0}, {0.125, 0}}));
        r.Push(Open({{0.875, 0}, {1, 0}, {1, 1}, {0.875, 1}}));
        return true;
    case 100: { // InternalStorage
        c.points = MakeRectangleContour(0.2, 1, 0, 0.8).points;
        r.Push(Open({{0.2, 0.8}, {0, 0.8}, {0, 0}, {0.2, 0}}));
        r.Push(Open({{1, 0.8}, {1, 1}, {0.2, 1}, {0.2, 0.8}}));
        // The corner's lower and right edges are part of the two strips above, so the preview adds
        // just the outer two. Otherwise the corner is a full square that can be filled.
        if (r.preview) {
            r.Push(Open({{0, 0.8}, {0, 1}, {0.2, 1}}));
        } else {
            r.Push(Contour({{0, 0.8}, {0.2, 0.8}, {0.2, 1}, {0, 1}}, true));
        }
        return true;
    }
    case 101: // Document
        c = MakeDocumentContour(n);
        return true;
    case 102: { // Multidocument
        c = MakeDocumentContour(n);
        // Shrinks the front sheet to 6/7 by 5/6. Each sheet behind it is shifted by 1/14 to the
        // right and 1/12 up, so the lower right corners lie at heights 1/6, 1/4 and 1/3. Changing
        // the scale means changing every point below.
        ScalePoints(c, 6.0 / 7.0, 5.0 / 6.0);
        ShapeContour middle = MakeShapeContour();
        middle.startsGroup = true;
        middle.points = {{6.0 / 7, 0.25},
                         {13.0 / 14, 0.25},
                         {13.0 / 14, 11.0 / 12},
                         {1.0 / 14, 11.0 / 12},
                         {1.0 / 14, 5.0 / 6}};
        ShapeContour back = MakeShapeContour();
        back.startsGroup = true;
        back.points = {{13.0 / 14, 1.0 / 3}, {1, 1.0 / 3}, {1, 1}, {1.0 / 7, 1}, {1.0 / 7, 11.0 / 12}};
        // Each hidden sheet is an L-shaped strip. The last point, the inner corner, coincides with
        // the top right corner of the sheet in front; the preview leaves it out and keeps the
        // strip open, as those edges are there already.
        if (r.preview) {
            middle.closed = false;
            back.closed = false;
        } else {
            middle.points.push_back({6.0 / 7, 5.0 / 6});
            back.points.push_back({13.0 / 14, 11.0 / 12});
        }
        r.Push(middle);
        r.Push(back);
        return true;
    }
    case 103: // Terminator
        c.hasDepthEdges = false;
        // From the top over the left side to the bottom; the next arc goes from the bottom over
        // the right side to the top. The straight edges arise from joining the arcs' ends.
        AddEllipseArc(c, 1.0 / 6, 0.5, 1.0 / 6, 0.5, 2 * kPi, kPi, n);
        AddEllipseArc(c, 5.0 / 6, 0.5, 1.0 / 6, 0.5, kPi, 0, n);
        return true;
    case 104: // Preparation
        r.Points({{0.2, 0}, {0.8, 0}, {1, 0.5}, {0.8, 1}, {0.2, 1}, {0, 0.5}});
        return true;
    case 105: // ManualInput
        r.Points({{0, 0}, {1, 0}, {1, 1}, {0, 0.8}});
        return true;
    case 106: // ManualOperation
        r.Points({{0.2, 0}, {0.8, 0}, {1, 1}, {0, 1}});
        return true;
    case 108: // OffpageConnector
        r.Points({{0, 0.2}, {0.5, 0}, {1, 0.2}, {1, 1}, {0, 1}});
        return true;
    case 109: // Card
        r.Points({{0, 0}, {1, 0}, {1, 1}, {0.2, 1}, {0, 0.8}});
        return true;
    case 110: // PunchedTape
        c.startsGroup = true;
        c.hasDepthEdges = false;
        // Left half dipping, right half rising, then the same wave backwards 0.8 higher, so the
        // tape has the same height throughout. Each arc begins where the previous one ended, or
        // straight above it.
        AddEllipseArc(c, 0.25, 0.1, 0.25, 0.1, 1.5 * kPi, kPi / 2, n);
        AddEllipseArc(c, 0.75, 0.1, 0.25, 0.1, -kPi / 2, kPi / 2, n);
        AddEllipseArc(c, 0.75, 0.9, 0.25, 0.1, kPi / 2, -kPi / 2, n);
        AddEllipseArc(c, 0.25, 0.9, 0.25, 0.1, kPi / 2, 1.5 * kPi, n);
        return true;
    case 111:   // SummingJunction
    case 112: { // Or
        // An eighth of a turn makes the spokes a diagonal cross; without it they are upright and
        // level.
        const double o = kind == 111 ? kPi / 4 : 0.0;
        for (int i = 0; i < 4; ++i) {
            ShapeContour pie = MakeShapeContour();
            pie.closed = false;
            pie.hasDepthEdges = false;
            pie.points.push_back({0.5, 0.5});
            // Quarter i begins with the spoke at angle i * kPi / 2 and ends on the arc at the
            // spoke of quarter i - 1. Being open, it leaves that second spoke to its neighbour.
            AddEllipseArc(pie, 0.5, 0.5, 0.5, 0.5, i * kPi / 2 + o, (i - 1) * kPi / 2 + o, n);
            r.Push(pie);
        }
        return true;
    }
    case 113: // Collate
        r.Points({{0, 0}, {1, 0}, {0.5, 0.5}});
        r.Push(Contour({{1, 1}, {0, 1}, {0.5, 0.5}}, true));
        return true;
    case 114: // Sort
        // The lower triangle includes the middle line; the upper one is open so as not to repeat
        // it.
        r.Points({{1, 0.5}, {0, 0.5}, {0.5, 0}});
        r.Push(Open({{1, 0.5}, {0.5, 1}, {0, 0.5}}));
        return true;
    case 115: // Extract
        r.Points({{0, 0}, {1, 0}, {0.5, 1}});
        return true;
    case 116: // Merge
        r.Points({{1, 1}, {0, 1}, {0.5, 0}});
        return true;
    case 117: // StoredData
        c.startsGroup = true;
        c.hasDepthEdges = false;
        AddEllipseArc(c, 1.0 / 6, 0.5, 1.0 / 6, 0.5, 2 * kPi, kPi, n);
        // Going from kPi to 2 * kPi passes the left side, so this edge curves inwards to x = 5/6.
        // That makes the outline concave, unlike the terminator's.
        AddEllipseArc(c, 1, 0.5, 1.0 / 6, 0.5, kPi, 2 * kPi, n);
        return true;
    case 118: // Delay
        c.hasDepthEdges = false;
        c.points.push_back({0, 0});
        AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, kPi, 0, n);
        c.points.push_back({0, 1});
        return true;
    case 119: // SequentialAccessStorage
        c.startsGroup = true;
        c.hasDepthEdges = false;
        // At 0.738 * kPi the circle is at height 0.16, about x = 0.867. The closing edge from
        // (0.97, 0.16) therefore runs level back to the arc's start; the angle and that height
        // must change together.
        AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, 0.738 * kPi, -kPi, n);
        c.points.push_back({0.97, 0});
        c.points.push_back({0.97, 0.16});
        return true;
    case 120:   // MagneticDisk
    case 121: { // DirectAccessStorage
        ShapeContour top = MakeShapeContour();
        ShapeContour body = MakeShapeContour();
        // Built upright for both kinds; the sideways one then turns top and body alike, before
        // they are pushed, so that they still fit together.
        MakeCylinderContours(top, body, r.preview, 0.1 * kPi, n);
        if (kind == 121) {
            TurnRight(top);
            TurnRight(body);
        }
        r.Push(top);
        r.Push(body);
        return true;
    }
    case 122: // Display
        c.hasDepthEdges = false;
        AddEllipseArc(c, 5.0 / 6, 0.5, 1.0 / 6, 0.5, kPi, 0, n);
        c.points.push_back({1.0 / 6, 1});
        c.points.push_back({0, 0.5});
        c.points.push_back({1.0 / 6, 0});
        return true;
    // Kind 107 also ends here, as it has no case above.
    default:
        return false;
    }
}

} // namespace DmRenderer
