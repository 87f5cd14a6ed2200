#pragma once
#include <pugixml.hpp>

#include <QPainterPath>

namespace Office {

// The outline of a shape in its own box of w x h pixels (origin top-left):
// the preset geometries the decks use, custom geometry paths, and a
// rectangle for presets not drawn here.
struct ShapeGeometry {
    QPainterPath path;
    bool open = false; // a line: no fill, arrowheads at its ends

    // `props` is the shape's spPr.
    static ShapeGeometry Of(pugi::xml_node props, double w, double h);
};

} // namespace Office
