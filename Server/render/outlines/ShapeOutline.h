#pragma once
#include "Server/model/base/FreeformPath.h"

#include <span>
#include <utility>
#include <vector>

namespace DmRenderer {

// One polyline of an outline with its drawing flags.
struct ShapeContour {
    std::vector<OutlinePoint> points;
    // The preview draws a loop when set, a strip otherwise.
    bool closed = true;
    // The outer boundary of a tessellated face; the following contours with
    // isHole set are its holes.
    bool startsGroup = false;
    bool isHole = false;
    bool hasSides = true;
    bool hasOutline = true;
    // With hasOutline, a line from each front vertex to its back vertex.
    bool hasDepthEdges = true;
    // The side band takes the line colour.
    bool sidesInLineColor = false;
    // 0.5 is the fill colour; below darkens by 1 - 2s, above lightens by 2s - 1.
    double shade = 0.5;
};

// The contours of a shape in drawing order.
using ShapeOutline = std::vector<ShapeContour>;

// The geometric toolkit of the outline recipes. Every operation appends to
// or changes the points and leaves the flags alone.
ShapeContour MakeShapeContour();
// Samples cx + rx sin a, cy + ry cos a (angle 0 at the top, growing
// clockwise) from start towards end in steps of 2 pi / segments, then
// appends the exact end point.
void AddEllipseArc(ShapeContour& contour, double cx, double cy, double rx, double ry, double start,
                   double end, int segments);
// A full ellipse, counter-clockwise from its top point back to it.
void AddEllipse(ShapeContour& contour, double cx, double cy, double rx, double ry, int segments);
// A straight segment for bulge 0, else a circular arc whose sagitta is half
// the chord times the bulge; a positive bulge bows to the right.
void AddBulgeSegment(ShapeContour& contour, double x1, double y1, double x2, double y2, double bulge,
                     int segments);
// Appends points up to the first whose x is negative.
void AppendPointTable(ShapeContour& contour, std::span<const OutlinePoint> table);
// P0 ... Pn-1 becomes P0 ... Pn-1, Pn-1 ... P0: a zero-area band.
void AppendReversedCopy(ShapeContour& contour);
// A circular corner of real radius min(width * fraction, width / 2,
// height / 2) in unit coordinates (rx, ry).
OutlinePoint CornerRadii(double width, double height, double fraction);
void MirrorX(ShapeContour& contour);
void MirrorY(ShapeContour& contour);
// (x, y) becomes (1 - y, x).
void TurnLeft(ShapeContour& contour);
// (x, y) becomes (y, 1 - x).
void TurnRight(ShapeContour& contour);
void ScalePoints(ShapeContour& contour, double sx, double sy);
void TranslatePoints(ShapeContour& contour, double dx, double dy);
void ReversePoints(ShapeContour& contour);

// Appends max(count, 2) points of the Bezier curve of the control points at
// equal parameter steps, both ends included.
void EvalBezier(std::span<const OutlinePoint> control, int count, std::vector<OutlinePoint>& out);

// One corner of a corner rectangle: rounded or snipped, with its size in
// unit coordinates.
struct RectangleCorner {
    bool round = false;
    double rx = 0.0;
    double ry = 0.0;
};

// Corners in the order bottom-left, bottom-right, top-right, top-left. The
// contour starts on the bottom edge and runs counter-clockwise; a round
// corner clears hasDepthEdges.
ShapeContour MakeCornerRectangleContour(const RectangleCorner (&corners)[4], int segments);
ShapeContour MakeRoundedRectangleContour(double rx, double ry, int segments);
ShapeContour MakeRectangleContour(double x0, double x1, double y0, double y1);

} // namespace DmRenderer
