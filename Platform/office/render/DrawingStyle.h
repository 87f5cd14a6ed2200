#pragma once
#include <pugixml.hpp>

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>
#include <QRectF>

#include <optional>
#include <string>

namespace Office {

class SlideBase;

// Turns DrawingML formatting of one part (a slide, layout or master) into
// Qt paint objects: colours with their modifiers, fills, lines, pictures.
class DrawingStyle {
public:
    // `slide` gives the scheme colours; `part` the part whose relationships
    // the XML's picture references use.
    DrawingStyle(SlideBase& slide, std::string part, double scale);

    // The colour chosen by the first colour element below `holder`
    // (a:srgbClr, a:schemeClr ...); `placeholder` stands for phClr.
    std::optional<QColor> Color(pugi::xml_node holder, const std::optional<QColor>& placeholder = {}) const;

    enum class Kind { Unspecified, None, Paint };
    struct Fill {
        Kind kind = Kind::Unspecified;
        QBrush brush;
    };
    // The fill among the children of `props` (spPr, bgPr, tcPr), laid over `box` in pixels.
    Fill FillOf(pugi::xml_node props, const QRectF& box) const;
    // A shape's fill: its own, else its style's fill reference.
    Fill ShapeFill(pugi::xml_node shape, const QRectF& box) const;

    struct Line {
        Kind kind = Kind::Unspecified;
        QPen pen;
        pugi::xml_node ln; // for arrowheads
    };
    // A shape's line: its own a:ln, else its style's line reference.
    Line ShapeLine(pugi::xml_node shape) const;
    // A line from one a:ln element alone.
    Line LineOf(pugi::xml_node ln) const;

    // An outer shadow in pixels: the colour (with its alpha), the blur
    // radius and the offset.
    struct Shadow {
        QColor color;
        double blur = 0, dx = 0, dy = 0;
    };
    // A shape's outer shadow: from its own effect list, else from its
    // style's effect reference; none when neither has one.
    std::optional<Shadow> ShapeShadow(pugi::xml_node shape) const;

    // The picture a blip fill refers to, with the blip's colour change
    // (a:clrChange) made; null when missing or unreadable.
    QImage Picture(pugi::xml_node blipFill) const;

    SlideBase& Slide() const { return slide_; }
    const std::string& Part() const { return part_; }
    double Scale() const { return scale_; }

private:
    void ChangeColor(QImage& image, pugi::xml_node clrChange) const;
    QBrush Gradient(pugi::xml_node gradFill, const QRectF& box) const;
    pugi::xml_node ThemeStyle(const char* list, long long index) const;

    SlideBase& slide_;
    std::string part_;
    double scale_;
};

} // namespace Office
