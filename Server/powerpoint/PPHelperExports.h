#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <string>

// Pictures the presentation program draws of shape fills.
// Failures are not shown: the result says whether a picture was written.
namespace PPHelper {

// Draws the shape's fill as it looks on a plain box through a copy on the
// scratch presentation's slide: one point of the copy becomes one pixel,
// times scale for pictures (relative to their original size when asked)
// and picture fills. The copy loses its text, its rotation and, unless
// keepLine, its line; autoshapes other than action buttons become boxes.
bool RenderShapeFill(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                     const PptShape& shape, double scale, bool relativeToOriginal, bool keepLine,
                     const std::string& fileName, const std::string& filterName);
// Reshapes a freeform into the outline of its bounding box, so that its
// fill shows over the whole box; other shapes are left alone.
void RebuildFreeformNodes(const PptShape& shape);
// RenderShapeFill at scale 2, relative to the original size.
bool ExportShapeFillImage(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                          const PptShape& shape, bool keepLine, const std::string& fileName,
                          const std::string& filterName);

} // namespace PPHelper
