#pragma once
#include "Server/render/outlines/ShapeOutline.h"

namespace DmRenderer {

class ShapeSource;

// The flat outline of a shape kind in unit coordinates, contours in drawing
// order. shape gives the adjustments, the flips and a freeform's path; with
// none (the placement preview) the kind's default adjustments are used and
// nothing is flipped. width and height (any unit; values strictly between -1
// and 1 read as 1) matter to the recipes whose corners stay circular.
// segments is the number of segments of a full ellipse. Kinds without a
// recipe of their own give the unit square. Needs no GL context.
ShapeOutline BuildShapeOutline(const ShapeSource* shape, int kind, bool preview, double width, double height,
                               int segments);

} // namespace DmRenderer
