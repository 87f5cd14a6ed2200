#pragma once
#include <string>

namespace Office {

class SlideBase;
class Shape;

// Draws slides and shapes into picture files: what the presentation
// program's Export members do. The host provides one; without it those
// members are refused. Failures raise Office::Error and leave no file.
class PictureExporter {
public:
    virtual ~PictureExporter() = default;
    // The slide at width x height pixels in the named filter ("BMP", "PNG", "JPG").
    virtual void ExportSlide(SlideBase& slide, const std::string& file, const std::string& filter, int width,
                             int height) = 0;
    // The shape on a see-through background. Filter 0 GIF, 1 JPG, 2 PNG, 3 BMP. With mode 1 width and
    // height are the pixel size of the whole slide, which sets the scale; otherwise they are the
    // picture's size.
    virtual void ExportShape(Shape& shape, const std::string& file, int filter, int width, int height,
                             int mode) = 0;
};

} // namespace Office
