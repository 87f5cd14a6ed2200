#pragma once
#include "Platform/office/model/PictureExporter.h"

namespace Office {

// Writes the rasteriser's pictures of slides and shapes to files, into a
// temporary name first so that a failure leaves no half-written file.
class PictureFileExporter : public PictureExporter {
public:
    void ExportSlide(SlideBase& slide, const std::string& file, const std::string& filter, int width,
                     int height) override;
    void ExportShape(Shape& shape, const std::string& file, int filter, int width, int height,
                     int mode) override;
};

} // namespace Office
