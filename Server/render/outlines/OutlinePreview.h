#pragma once
#include "Server/render/outlines/ShapeOutline.h"

namespace DmRenderer {

// The flat outline of a shape being placed, in window coordinates with the
// current colour: each contour's unit-square point (px, py) at
// (x + width px, y + height (1 - py)), a loop when the contour is closed, a
// strip otherwise. With outlinesDisabled only the rectangle is drawn.
void DrawShapeOutlinePreview(const ShapeOutline& contours, double x, double y, double width, double height,
                             bool outlinesDisabled);

} // namespace DmRenderer
