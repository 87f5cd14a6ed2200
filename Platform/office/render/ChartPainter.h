#pragma once
#include <pugixml.hpp>

#include <QRectF>

class QPainter;

namespace Office {

class DrawingStyle;

// Draws a chart part (c:chartSpace) from the values it keeps with its
// series: column and bar charts as clustered bars over a value axis from
// zero, line charts as lines, pie and doughnut charts as the first series'
// slices. Other kinds, and text, are left out.
class ChartPainter {
public:
    static void Draw(QPainter& painter, const DrawingStyle& style, pugi::xml_node chartSpace,
                     const QRectF& box);
};

} // namespace Office
