#pragma once
#include "Server/powerpoint/PptWrappers.h"

#include <string>

namespace PPHelper {

// The pixel size of a slide picture: the largest with the slide's
// proportions that fits width x height and 960 x 720.
void SlidePictureSize(float slideWidth, float slideHeight, int width, int height, int& pixelsX, int& pixelsY);

// Writes a picture of the active presentation's slide with the id into the
// file in the graphics filter ("BMP", "PNG"), sized by SlidePictureSize.
// The mask form shows the slide's shapes white on black, without the
// master's shapes; keepTransparency keeps the shapes' own transparency in
// it. Without includeMaster the master's own shapes (not its placeholders)
// are left out of the normal form. An earlier file of the name is removed
// first; true when the export wrote the file.
bool ExportSlideImages(const PptApplication& app, long slideId, bool mask, bool keepTransparency,
                       bool includeMaster, int width, int height, const std::string& fileName,
                       const std::string& filterName);

} // namespace PPHelper
