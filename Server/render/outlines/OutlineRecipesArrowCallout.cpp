/*
 * Outlines boxes with arrows growing out of them, and a circular arrow. Each callout is one list
 * of corners that ends up counterclockwise with y upward, and the recipe gets further orientations
 * by mirroring and turning it. Mirroring flips the direction of travel, so it is paired with a
 * reversal of the points.
 */
#include "Server/render/outlines/OutlineArrowBuilders.h"
#include "Server/render/outlines/OutlineRecipe.h"
#include "Server/shapes/ShapeGeometry.h"

namespace DmRenderer {

namespace {

ShapeContour Concave(std::initializer_list<OutlinePoint> points) {
    ShapeContour c = MakeShapeContour();
    c.startsGroup = true;
    c.points.assign(points);
    return c;
}

// A band about the centre from the first handle clockwise to the second,
// between the radius of the second handle and 0.5, and a head beyond it.
void CircularArrow(Recipe& r) {
    // The points make one loop: along the inner arc from start to end, over the three head points,
    // and back along the outer arc from end to start. With the second arc's angles in the same
    // order as the first, the band would cross itself.
    ShapeContour& c = r.c;
    c.startsGroup = true;
    c.hasDepthEdges = false;
    const DmData::CircularArrowGeometry g =
        DmData::ComputeCircularArrowGeometry(r.H(0), r.V(0), r.H(1), r.V(1));
    const double radius = g.innerRadius;
    AddEllipseArc(c, 0.5, 0.5, radius, radius, g.start, g.end, r.segments);
    c.points.push_back({g.innerCorner.x, g.innerCorner.y});
    c.points.push_back({g.tip.x, g.tip.y});
    c.points.push_back({g.outerCorner.x, g.outerCorner.y});
    AddEllipseArc(c, 0.5, 0.5, 0.5, 0.5, g.end, g.start, r.segments);
}

} // namespace

ShapeContour MakeArrowCalloutContour(double a, double b, double c, double d) {
    // Starts at the tip and goes over the top to the box and back underneath. The shape relies on
    // a < b and c < d < 0.5: with a = 0.6, b = 0.8, c = 0.2, d = 0.4 the head base spans y 0.2 to
    // 0.8 and the neck 0.4 to 0.6.
    return Concave({{1, 0.5},
                    {b, 1 - c},
                    {b, 1 - d},
                    {a, 1 - d},
                    {a, 1},
                    {0, 1},
                    {0, 0},
                    {a, 0},
                    {a, d},
                    {b, d},
                    {b, c}});
}

ShapeContour MakeDoubleArrowCalloutContour(double a, double b, double c, double d) {
    // The left half uses 1 - a and 1 - b, so the box is centred and a has to exceed 0.5: a = 0.7
    // puts it between 0.3 and 0.7.
    return Concave({{1, 0.5},
                    {b, 1 - c},
                    {b, 1 - d},
                    {a, 1 - d},
                    {a, 1},
                    {1 - a, 1},
                    {1 - a, 1 - d},
                    {1 - b, 1 - d},
                    {1 - b, 1 - c},
                    {0, 0.5},
                    {1 - b, c},
                    {1 - b, d},
                    {1 - a, d},
                    {1 - a, 0},
                    {a, 0},
                    {a, d},
                    {b, d},
                    {b, c}});
}

ShapeContour MakeQuadArrowCalloutContour(double a, double b, double c, double d) {
    ShapeContour contour = Concave(
        {{1, 0.5},       {1 - c, a},     {1 - c, b},     {1 - d, b},     {1 - d, d},     {1 - b, d},
         {1 - b, c},     {1 - a, c},     {0.5, 0},       {a, c},         {b, c},         {b, d},
         {d, d},         {d, b},         {c, b},         {c, a},         {0, 0.5},       {c, 1 - a},
         {c, 1 - b},     {d, 1 - b},     {d, 1 - d},     {b, 1 - d},     {b, 1 - c},     {a, 1 - c},
         {0.5, 1},       {1 - a, 1 - c}, {1 - b, 1 - c}, {1 - b, 1 - d}, {1 - d, 1 - d}, {1 - d, 1 - b},
         {1 - c, 1 - b}, {1 - c, 1 - a}});
    // The list above runs clockwise, unlike those of the other two callouts.
    ReversePoints(contour);
    return contour;
}

bool BuildArrowCalloutRecipe(int kind, Recipe& r) {
    ShapeContour& c = r.c;
    const double h0 = r.H(0), h2 = r.H(2), v1 = r.V(1), v2 = r.V(2);
    switch (kind) {
    case 81:
    case 82:
    case 83:
    case 84:
        // One shape in four orientations.
        c = MakeArrowCalloutContour(h0, h2, v1, v2);
        // The mirroring comes before the turn, and the turn needs no reversal because it keeps the
        // direction.
        if (kind == 82 || kind == 84) {
            MirrorX(c);
            ReversePoints(c);
        }
        if (kind == 83 || kind == 84)
            TurnLeft(c);
        return true;
    case 85:
        c = MakeDoubleArrowCalloutContour(h0, h2, v1, v2);
        // The outline is its own mirror image, so these two steps change only which point comes
        // first.
        MirrorX(c);
        ReversePoints(c);
        return true;
    case 86:
        c = MakeDoubleArrowCalloutContour(h0, h2, v1, v2);
        TurnLeft(c);
        return true;
    case 87:
        c = MakeQuadArrowCalloutContour(r.H(1), h2, v2, r.V(0));
        return true;
    case 88:
        CircularArrow(r);
        return true;
    default:
        return false;
    }
}

} // namespace DmRenderer
