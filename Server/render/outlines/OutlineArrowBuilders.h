#pragma once
#include "Server/render/outlines/ShapeOutline.h"

namespace DmRenderer {

// Builders of block-arrow and arrow-callout outlines in the unit square.
// Each returns one contour with startsGroup set (the outlines are concave),
// except the pentagon arrow, which is convex and keeps the defaults.

// Shaft from x0 to x1 between y = v and 1 - v, head from its full-height
// base at x1 to the tip (x2, 0.5).
ShapeContour MakeHorizontalArrowContour(double x0, double x1, double x2, double v);
// Shaft between x = h and 1 - h ending at y2, head base at 1 - y1, tip at
// (0.5, y0).
ShapeContour MakeVerticalArrowContour(double y0, double y1, double y2, double h);
ShapeContour MakeLeftRightArrowContour(double h, double v);
ShapeContour MakeUpDownArrowContour(double h, double v);
// Four heads with their tips at the edge midpoints.
ShapeContour MakeQuadArrowContour(double a, double b, double c);
ShapeContour MakeLeftRightUpArrowContour(double a, double b, double c);
ShapeContour MakeLeftUpArrowContour(double a, double b, double c);
ShapeContour MakeBentUpArrowContour(double a, double b, double c);
ShapeContour MakeNotchedArrowContour(double h, double v);
ShapeContour MakePentagonArrowContour(double h);
ShapeContour MakeChevronContour(double h);

// The two contours of a curved arrow, pushed onto result: the underside of
// the band (shade 0.4), then the band with its head. Horizontal arrows run
// along x, vertical ones along y; a mirrored arrow points left or up. a0,
// a1 and a2 are the arrow's three adjustment values along its axes.
void BuildCurvedArrowContours(ShapeOutline& result, bool preview, bool horizontal, bool mirrored, double a0,
                              double a1, double a2, int segments);

// A box from x = 0 to a, a neck from a to b between y = d and 1 - d, and a
// head from its base at b (y = c to 1 - c) to the tip (1, 0.5).
ShapeContour MakeArrowCalloutContour(double a, double b, double c, double d);
// The callout with heads at both ends, tips at (1, 0.5) and (0, 0.5).
ShapeContour MakeDoubleArrowCalloutContour(double a, double b, double c, double d);
// Four heads around a square box.
ShapeContour MakeQuadArrowCalloutContour(double a, double b, double c, double d);

} // namespace DmRenderer
