#pragma once
#include "Platform/office/render/DrawingStyle.h"

#include <QImage>
#include <QPointF>

class QPainter;

namespace Office {

// Draws a layer (a shape drawn on its own see-through picture) with its
// outer shadow under it: the layer's coverage in the shadow's colour,
// blurred and offset.
class ShadowPainter {
public:
    // `layer` lands with its top-left corner at `at` in the painter's
    // device pixels.
    static void Draw(QPainter& painter, const QImage& layer, QPointF at, const DrawingStyle::Shadow& shadow);
    // The shadow's picture of `layer`, grown by the blur on every side.
    static QImage ShadowOf(const QImage& layer, const DrawingStyle::Shadow& shadow, int& grow);
};

} // namespace Office
