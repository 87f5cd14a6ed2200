#pragma once
#include "Server/render/outlines/ShapeOutline.h"

namespace DmRenderer {

// The faces of an upright cylinder seen from the front and above, in the
// unit square: the top ellipse (height depth) and the visible side face
// below it. In the preview the body holds only the two sides and the bottom
// arc, so every edge is drawn once. Only the points and the flags that
// belong to the cylinder are set; the caller chooses the shades.
void MakeCylinderContours(ShapeContour& top, ShapeContour& body, bool preview, double depth, int segments);

} // namespace DmRenderer
