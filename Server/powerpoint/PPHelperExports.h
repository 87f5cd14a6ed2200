#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <string>

// Pictures the presentation program draws of slides and of shape fills.
// Failures are not shown: the result says whether a picture was written.
namespace PPHelper {

// Writes the slide with the id (of the active presentation) to the file in
// the graphics filter, at the largest size that keeps the slide's
// proportions and fits both width x height and 960 x 720 pixels. A mask is
// white where the slide's shapes are and black elsewhere. True only when
// this export wrote the file.
bool ExportSlideImages(const PptApplication& app, long slideId, bool mask, bool keepTransparency,
                       bool includeMaster, int width, int height, const std::string& fileName,
                       const std::string& filterName);

// Draws the shape's fill as it looks on a plain box through a copy on the
// scratch presentation's slide: one point of the copy becomes one pixel,
// times scale for pictures (relative to their original size when asked)
// and picture fills. The copy loses its text, its rotation and, unless
// keepLine, its line; autoshapes other than action buttons become boxes.
bool RenderShapeFill(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                     const PptShape& shape, double scale, bool relativeToOriginal, bool keepLine,
                     const std::string& fileName, const std::string& filterName);
// RenderShapeFill at scale 2, relative to the original size.
bool ExportShapeFillImage(const PptPresentation& presentation, const PptSlide& slide, const PptShapes& shapes,
                          const PptShape& shape, bool keepLine, const std::string& fileName,
                          const std::string& filterName);

} // namespace PPHelper
