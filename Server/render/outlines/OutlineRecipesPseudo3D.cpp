/*
 * Builds shapes that suggest depth through several faces with different shades, plus a few plain
 * polygons and an ellipse. BuildPseudo3DRecipe dispatches on the kind; the helpers push their
 * faces, or put the first one in r.c and push the rest. Faces are left open where a neighbour has
 * the missing edge, and preview mode drops parts that the other outlines already show.
 * MakeCylinderContours is also used by the flowchart symbols.
 */
#include "Server/render/outlines/OutlineFaceBuilders.h"
#include "Server/render/outlines/OutlineRecipe.h"

#include <cmath>
#include <numbers>

namespace DmRenderer {

namespace {

constexpr double kPi = std::numbers::pi;

ShapeContour Face(std::initializer_list<OutlinePoint> points, bool closed, double shade) {
    ShapeContour c = MakeShapeContour();
    c.points.assign(points);
    c.closed = closed;
    c.shade = shade;
    return c;
}

void FlatCan(Recipe& r) {
    ShapeContour top = MakeShapeContour();
    ShapeContour body = MakeShapeContour();
    top.shade = 0.6;
    // The call appends points and sets flags but never touches the shade, so the 0.6 set above for
    // the lid is kept.
    MakeCylinderContours(top, body, r.preview, r.V(0), r.segments);
    r.Push(top);
    r.Push(body);
}

// v is the depth and q the front face's size: v = 0.25 gives a front from 0 to 0.75 and a top
// whose back edge starts at x = 0.25. The front is open at y = q because the closed top face has
// that edge.
void Cube(Recipe& r) {
    const double v = r.V(0);
    const double q = 1.0 - v;
    r.Push(Face({{0, q}, {0, 0}, {q, 0}, {q, q}}, false, 0.5));
    r.Push(Face({{0, q}, {q, q}, {1, 1}, {v, 1}}, true, 0.6));
    ShapeContour right = Face({{q, 0}, {1, v}, {1, 1}}, false, 0.4);
    // The fourth corner completes the side for filling. The preview needs no more than the two
    // outer edges, since the front and top already show the others.
    if (!r.preview)
        right.points.push_back({q, q});
    r.Push(right);
}

void Bevel(Recipe& r) {
    const double h = r.H(0);
    const double g = 1.0 - h;
    // Each of the four frame faces lacks its last slanted edge, which is the second edge of the
    // face before it in the circle, so each corner line occurs once. Their third edges outline the
    // centre, which is why the preview can skip the centre face.
    r.Push(Face({{0, 0}, {1, 0}, {g, h}, {h, h}}, false, 0.4));
    r.Push(Face({{1, 0}, {1, 1}, {g, g}, {g, h}}, false, 0.3));
    r.Push(Face({{1, 1}, {0, 1}, {h, g}, {g, g}}, false, 0.6));
    r.Push(Face({{0, 1}, {0, 0}, {h, h}, {h, g}}, false, 0.7));
    if (!r.preview)
        r.Push(Face({{h, h}, {g, h}, {g, g}, {h, g}}, true, 0.5));
}

void FoldedCorner(Recipe& r) {
    const double h = r.H(0);
    const double z = 1.0 - h;
    ShapeContour main = Face({{1, 1}, {0, 1}, {0, 0}, {h, 0}}, true, 0.5);
    ShapeContour fold = Face({{h, 0}}, false, 0.4);
    main.startsGroup = fold.startsGroup = true;
    main.hasDepthEdges = fold.hasDepthEdges = false;
    // The curl: a spiral opening from the fold line to the right edge.
    const int n = r.segments;
    const double step = (kPi / 2.0) / n;
    // Angle and radius grow together from 0. With h = 0.8, z is 0.2 and the curl starts at (0.85,
    // 0.2), dips below that height and returns to it. The loop stops before i = n, where the
    // formula would reach (1, z); that point is added exactly afterwards.
    for (int i = 0; i < n; ++i) {
        const double a = i * step;
        const double radius = i * 0.75 * z / n;
        const OutlinePoint p{1.0 - 0.75 * z + radius * std::sin(a), z - 0.5 * radius * std::cos(a)};
        main.points.push_back(p);
        // In the preview the fold is just the line from (h, 0) to (1, z), because the curl is
        // already part of the main outline.
        if (!r.preview)
            fold.points.push_back(p);
    }
    main.points.push_back({1, z});
    fold.points.push_back({1, z});
    r.Push(main);
    // The fold lies on the other side of the shared curl, so it has to follow it backwards to run
    // counter-clockwise like the main sheet.
    ReversePoints(fold);
    r.Push(fold);
}

// Can (upright) and, turned a quarter to the left, the horizontal cylinder.
void Can(Recipe& r, bool turned) {
    AddEllipse(r.c, 0.5, 0.875, 0.5, 0.125, r.segments);
    ShapeContour body = MakeShapeContour();
    // Closing the body would draw a line straight through the middle of the lid.
    body.closed = false;
    body.points = {{0, 0.875}, {0, 0.125}};
    AddEllipseArc(body, 0.5, 0.125, 0.5, 0.125, 1.5 * kPi, kPi / 2.0, r.segments);
    body.points.push_back({1, 0.125});
    body.points.push_back({1, 0.875});
    if (turned) {
        TurnLeft(r.c);
        TurnLeft(body);
    }
    r.Push(body);
}

void Slice(Recipe& r) {
    const double a = kPi / 4.0;
    // s and c are the offsets of the rim at 45 degrees, about 0.354 across and 0.088 down, so the
    // sides stand at x = 0.146 and 0.854, where the lid's arc begins and ends.
    const double s = 0.5 * std::sin(a);
    const double c = 0.125 * std::cos(a);
    r.c.points.push_back({0.5, 1});
    AddEllipseArc(r.c, 0.5, 0.875, 0.5, 0.125, 3.0 * kPi / 4.0, 5.0 * kPi / 4.0, r.segments);
    ShapeContour body = MakeShapeContour();
    body.closed = false;
    body.points = {{0.5 - s, 0.875 - c}, {0.5 - s, c}};
    AddEllipseArc(body, 0.5, 0.125, 0.5, 0.125, 5.0 * kPi / 4.0, 3.0 * kPi / 4.0, r.segments);
    body.points.push_back({0.5 + s, c});
    body.points.push_back({0.5 + s, 0.875 - c});
    r.Push(body);
}

} // namespace

// Appends to the contours passed in, so they should come in without points. depth is the full
// height of the end ellipses; the lid is centred c below the top and thus touches y = 1.
void MakeCylinderContours(ShapeContour& top, ShapeContour& body, bool preview, double depth, int segments) {
    const double c = depth / 2.0;
    top.hasDepthEdges = false;
    AddEllipse(top, 0.5, 1.0 - c, 0.5, c, segments);
    body.startsGroup = true;
    body.hasDepthEdges = false;
    body.closed = false;
    if (preview)
        body.points.push_back({0, 1.0 - c});
    // Through the bottom from the left side to the right one.
    AddEllipseArc(body, 0.5, c, 0.5, c, 1.5 * kPi, kPi / 2.0, segments);
    if (preview)
        body.points.push_back({1, 1.0 - c});
    else // back along the front half of the top ellipse
        AddEllipseArc(body, 0.5, 1.0 - c, 0.5, c, kPi / 2.0, 1.5 * kPi, segments);
}

bool BuildPseudo3DRecipe(int kind, Recipe& r) {
    const double h0 = r.H(0);
    switch (kind) {
    case 24:
        FlatCan(r);
        return true;
    case 25:
        Cube(r);
        return true;
    case 26:
        Bevel(r);
        return true;
    case 27:
        FoldedCorner(r);
        return true;
    case 44:
    case 51:
        Can(r, kind == 51);
        return true;
    case 45:
        // Scaling by width over height makes both radii half the width once the unit square is
        // stretched to the shape, giving a circle. For 200 by 100 the vertical radius is 1, beyond
        // the square; the height must not be zero.
        AddEllipse(r.c, 0.5, 0.5, 0.5, 0.5 * r.width / r.height, r.segments);
        return true;
    case 46:
        Slice(r);
        return true;
    case 50:
        r.Points({{0, 0}, {1, 0}, {1 - h0, 1}, {h0, 1}});
        return true;
    case 52:
        r.Points({{0, 0}, {1, 0.5}, {0, 1}});
        return true;
    case 53:
        r.Points({{1, 0}, {0, 0.5}, {1, 1}});
        return true;
    case 54:
        r.Points({{0, 0}, {0.5, 1}, {1, 0}});
        return true;
    case 55:
        r.Points({{0, 1}, {0.5, 0}, {1, 1}});
        return true;
    default:
        return false;
    }
}

} // namespace DmRenderer
