#pragma once
#include <pugixml.hpp>

#include <QPainterPath>
#include <QRectF>

namespace Office {

// The outline of a shape in its own box of w x h pixels (origin top-left):
// the preset geometries the decks use, custom geometry paths, and a
// rectangle for presets not drawn here.
struct ShapeGeometry {
    QPainterPath path;
    bool open = false; // a line: no fill, arrowheads at its ends
    // Where the shape's text goes: the box, or the part of it the outline
    // leaves room in (a triangle's lower middle, an ellipse's inner box).
    QRectF textArea;

    // `props` is the shape's spPr.
    static ShapeGeometry Of(pugi::xml_node props, double w, double h);
};

} // namespace Office
