#pragma once
#include "Platform/office/render/DrawingStyle.h"

#include <pugixml.hpp>

#include <QPainter>
#include <QTextLayout>

#include <memory>

#include <optional>
#include <vector>

namespace Office {

// Lays out and draws a text body (a:txBody or p:txBody) in a box: runs with
// their font, size, colour and emphasis, paragraph alignment, indents,
// spacing and bullets, the body's insets, anchor and automatic fit.
class TextPainter {
public:
    // `listStyles`: the elements holding a:lvlNpPr that the text inherits
    // from, nearest first; `bodies`: a:bodyPr elements, nearest first;
    // `fontColor`: the shape style's font colour, if any.
    TextPainter(const DrawingStyle& style, std::vector<pugi::xml_node> listStyles,
                std::vector<pugi::xml_node> bodies, std::optional<QColor> fontColor);

    void Draw(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const;
    // The height the text takes in a box of that width, insets included.
    double Height(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const;

private:
    struct Paragraph {
        std::unique_ptr<QTextLayout> layout;
        QString bullet;
        QFont bulletFont;
        QColor bulletColor;
        double bulletX = 0;
        double before = 0, after = 0, height = 0;
    };
    struct Laid {
        QRectF area;
        std::vector<Paragraph> paragraphs;
        double total = 0;
    };
    Laid Lay(QPainter& painter, pugi::xml_node txBody, const QRectF& box) const;
    std::vector<pugi::xml_node> Levels(pugi::xml_node pPr) const;
    const char* BodyAttr(const char* name) const;

    const DrawingStyle& style_;
    std::vector<pugi::xml_node> listStyles_;
    std::vector<pugi::xml_node> bodies_;
    std::optional<QColor> fontColor_;
};

} // namespace Office
