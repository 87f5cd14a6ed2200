#pragma once
#include <pugixml.hpp>

#include <QRectF>

class QPainter;

namespace Office {

class DrawingStyle;

// Draws a chart part (c:chartSpace) from the values it keeps with its
// series: its title, legend, axes with their titles, labels and gridlines,
// data labels, and column, bar, line (with markers), area, radar, pie and
// doughnut charts (3-D kinds drawn flat). Other kinds are left out.
class ChartPainter {
public:
    static void Draw(QPainter& painter, const DrawingStyle& style, pugi::xml_node chartSpace,
                     const QRectF& box);
};

} // namespace Office
