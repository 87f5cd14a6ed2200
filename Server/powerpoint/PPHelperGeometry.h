#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <utility>

// Slide and shape geometry in points (1/72 inch) from the slide's top-left
// corner, y downwards, and the scale between points and screen pixels at the
// active window's zoom. Failures give the default result (false, 0, or the
// outputs as far as they were written) unless a function says otherwise.
namespace PPHelper {

// True when the active presentation's slides are portrait.
bool GetSlideOrientation();

// The active presentation's slide size. With an empty application the
// outputs stay as they are; otherwise 720 by 540 unless both values could
// be read.
void GetSlideSize(const PptApplication& app, float& width, float& height);

bool GetShapeBounds(const PptShape& shape, float& left, float& top, float& width, float& height);
bool GetShapeExtent(const PptShape& shape, float& left, float& top, float& right, float& bottom);

// The union of the extents of the slide's visible shapes; false when none
// is visible.
bool GetVisibleShapesExtent(const PptSlide& slide, float& left, float& top, float& right, float& bottom);

// The union of the boxes the selected shapes cover, rotation included;
// false when nothing is selected.
bool GetSelectionBounds(float& left, float& top, float& right, float& bottom);

// A distance in points as screen pixels at the active window's zoom; 0 with
// an empty application.
long ConvertPointsToPixelsX(const PptApplication& app, float points);
long ConvertPointsToPixelsY(const PptApplication& app, float points);
std::pair<long, long> ConvertPointsToPixels(const PptApplication& app, float x, float y);

// A distance in screen pixels as points; 0 with an empty application or a
// window that maps every point to the same pixel.
float ConvertPixelsToPointsX(const PptApplication& app, long pixels);
float ConvertPixelsToPointsY(const PptApplication& app, long pixels);

// Resizes a picture to factor times its original size, both ways, from its
// top-left corner; its aspect-ratio lock is kept.
void ScaleToOriginalSize(const PptShape& shape, float factor);

// The position of node `index` (1-based) of a freeform; false when the node
// gives no point. Failures, and a point array too small, go to the caller.
bool GetNodePoints(const PptShapeNodes& nodes, long index, float& x, float& y);

} // namespace PPHelper
