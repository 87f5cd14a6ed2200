/*
 * Paints one text label, turning its style bits into Qt drawing flags through StaticText::ForStyle
 * at each paint. The setters therefore only store their value and ask for a repaint.
 */
#include "Panel/app/CTransparentStatic.h"

#include "Panel/core/StripArea.h"

#include <QPainter>

namespace DioramixPanel {

CTransparentStatic::CTransparentStatic(const QString& text, unsigned style, QWidget* parent)
    : QWidget(parent), text_(text), style_(style) {
    // No background is filled, so what lies behind stays visible around the letters.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void CTransparentStatic::SetText(const QString& text) {
    text_ = text;
    update();
}

void CTransparentStatic::SetStyle(unsigned style) {
    style_ = style;
    update();
}

QSize CTransparentStatic::sizeHint() const {
    // The mnemonic mark takes no room: "&Open" is measured as "Open".
    return fontMetrics().size(Qt::TextShowMnemonic, text_);
}

void CTransparentStatic::paintEvent(QPaintEvent*) {
    const StaticText::Flags f = StaticText::ForStyle(style_);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    int flags = f.align == StaticText::Flags::AlignCenter  ? Qt::AlignHCenter
                : f.align == StaticText::Flags::AlignRight ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    flags |= f.singleLineVCentre ? Qt::AlignVCenter | Qt::TextSingleLine : Qt::AlignTop;
    if (f.wordBreak)
        flags |= Qt::TextWordWrap;
    QString text = text_;
    if (!f.noPrefix)
        flags |= Qt::TextShowMnemonic; // "&x" underlines x
    if (f.wordEllipsis) {
        // The middle is cut only if the path flag is set without the end flag; with both, the end
        // is cut. Text that fits the width stays whole, and text_ itself is not changed.
        const Qt::TextElideMode mode = f.pathEllipsis && !f.endEllipsis ? Qt::ElideMiddle : Qt::ElideRight;
        text = painter.fontMetrics().elidedText(text, mode, width());
    }
    painter.drawText(rect(), flags, text);
}

} // namespace DioramixPanel
