#include "Panel/app/PinIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace DioramixPanel {

namespace {

// A pin on a 16 x 16 grid, pointing down: head, collar, body, needle.
void DrawPin(QPainter& p) {
    const QColor outline(30, 50, 40), body(46, 139, 87), shine(170, 230, 190), needle(90, 90, 90);
    p.setPen(QPen(needle, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 11), QPointF(8, 15.2));
    p.setPen(QPen(outline, 0.9));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(4.5, 1, 7, 2.6), 1, 1);   // head
    p.drawRect(QRectF(6, 3.6, 4, 4.4));                // body
    p.drawRoundedRect(QRectF(3.2, 8, 9.6, 2.8), 1, 1); // collar
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawRect(QRectF(6.9, 4.2, 1, 3.2));
}

QPixmap Face(int size, bool upright) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    if (!upright) {
        // On its side, needle to the left, as a pin lying free.
        p.translate(16, 0);
        p.rotate(90);
    }
    DrawPin(p);
    return pixmap;
}

} // namespace

QIcon PinIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        icon.addPixmap(Face(size, true), QIcon::Normal, QIcon::On);
        icon.addPixmap(Face(size, false), QIcon::Normal, QIcon::Off);
    }
    return icon;
}

} // namespace DioramixPanel
