#pragma once
#include <QImage>

namespace Office {

class SlideBase;
class Shape;

// Draws slides and shapes of the presentation model with QPainter: the
// background, the master's and layout's decorations, preset and custom
// geometries with solid and gradient fills, lines with arrowheads,
// pictures, text and tables. Needs a QGuiApplication for its fonts.
class SlideRasterizer {
public:
    // The slide at width x height pixels (its proportions are not kept).
    static QImage DrawSlide(SlideBase& slide, int width, int height);
    // The shape on a see-through picture covering its box, at the given
    // pixels per point.
    static QImage DrawShape(Shape& shape, double scaleX, double scaleY);
};

} // namespace Office
