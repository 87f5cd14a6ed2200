#include "Server/editor/view/ViewCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <map>
#include <numbers>

namespace DmView {

namespace {

constexpr int kSize = 32;
constexpr QPointF kCentre(16.0, 16.0);

// A cursor picture: lines drawn with a pen and shapes filled, both black
// over a white rim so that they show on any background.
struct Picture {
    QPainterPath lines;
    QPainterPath solids;

    void Line(QPointF a, QPointF b) {
        lines.moveTo(a);
        lines.lineTo(b);
    }
    // A filled arrowhead at tip, pointing away from `from`.
    void Head(QPointF tip, QPointF from) {
        const QPointF d = tip - from;
        const double length = std::hypot(d.x(), d.y());
        if (length <= 0.0)
            return;
        const QPointF u = d / length, n(-u.y(), u.x());
        QPolygonF head;
        head << tip << tip - 5.0 * u + 3.5 * n << tip - 5.0 * u - 3.5 * n;
        solids.addPolygon(head);
        solids.closeSubpath();
    }
    void DoubleArrow(QPointF a, QPointF b) {
        Line(a, b);
        Head(a, b);
        Head(b, a);
    }
    // An elliptic arc about the centre from one angle to another (degrees,
    // counter-clockwise from 3 o'clock), with heads at the ends asked for.
    void Arc(double rx, double ry, double from, double to, bool headAtStart, bool headAtEnd) {
        auto at = [&](double degrees) {
            const double a = degrees * std::numbers::pi / 180.0;
            return kCentre + QPointF(rx * std::cos(a), -ry * std::sin(a));
        };
        const double step = (to - from) / 24.0;
        lines.moveTo(at(from));
        for (int i = 1; i <= 24; ++i)
            lines.lineTo(at(from + step * i));
        if (headAtStart)
            Head(at(from), at(from + step));
        if (headAtEnd)
            Head(at(to), at(to - step));
    }
    void Square(QPointF centre, double half) {
        solids.addRect(QRectF(centre - QPointF(half, half), centre + QPointF(half, half)));
    }
    // The plain pointer, its tip at (1, 1).
    void Pointer() {
        QPolygonF arrow;
        arrow << QPointF(1, 1) << QPointF(1, 17) << QPointF(5, 13) << QPointF(8, 20) << QPointF(10, 19)
              << QPointF(7, 12) << QPointF(12, 12);
        solids.addPolygon(arrow);
        solids.closeSubpath();
    }
    void FourWayArrow(double reach) {
        DoubleArrow(kCentre - QPointF(reach, 0), kCentre + QPointF(reach, 0));
        DoubleArrow(kCentre - QPointF(0, reach), kCentre + QPointF(0, reach));
    }

    QCursor Make(QPoint hotSpot) const {
        QPixmap pixmap(kSize, kSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPen rim(Qt::white, 5.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.strokePath(lines, rim);
        painter.strokePath(solids, QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.strokePath(lines, QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(solids, Qt::black);
        painter.end();
        return QCursor(pixmap, hotSpot.x(), hotSpot.y());
    }
};

const QPoint kMiddle(16, 16);

QCursor Rotate(bool onItem) {
    Picture p;
    p.Arc(9, 9, 120, 420, false, true);
    if (onItem)
        p.Square(kCentre, 2.5);
    return p.Make(kMiddle);
}

QCursor RotateDrag() {
    Picture p;
    p.Arc(9, 9, 120, 420, true, true);
    return p.Make(kMiddle);
}

// Turning about one of the item's axes, shown as a line through the middle.
QCursor TurnAbout(int axis) {
    Picture p;
    if (axis == 0) { // right axis: tilts forward and back
        p.Line(kCentre - QPointF(12, 0), kCentre + QPointF(12, 0));
        p.Arc(9, 12, 100, 260, true, true);
    } else if (axis == 1) { // up axis: turns left and right
        p.Line(kCentre - QPointF(0, 12), kCentre + QPointF(0, 12));
        p.Arc(12, 9, 190, 350, true, true);
    } else { // normal: spins in its own plane
        p.Arc(10, 10, 100, 400, false, true);
        p.Square(kCentre, 1.5);
    }
    return p.Make(kMiddle);
}

QCursor CrossHairWithSquare() {
    Picture p;
    p.Line(kCentre - QPointF(11, 0), kCentre + QPointF(11, 0));
    p.Line(kCentre - QPointF(0, 11), kCentre + QPointF(0, 11));
    p.lines.addRect(QRectF(20, 20, 8, 8));
    return p.Make(kMiddle);
}

// Sizing the depth: a short arrow along the view's depth through a face.
QCursor DepthResize() {
    Picture p;
    p.lines.addRect(QRectF(11, 11, 10, 10));
    p.DoubleArrow(kCentre + QPointF(-11, 11), kCentre + QPointF(11, -11));
    return p.Make(kMiddle);
}

// Moving relative to the item (not in the screen plane): the four ways
// and the depth.
QCursor RelativeMove() {
    Picture p;
    p.FourWayArrow(12);
    p.DoubleArrow(kCentre + QPointF(-8, 8), kCentre + QPointF(8, -8));
    return p.Make(kMiddle);
}

// Sliding sideways: left and right over a plane seen at a slant.
QCursor SlideSideways() {
    Picture p;
    QPolygonF plane;
    plane << QPointF(6, 24) << QPointF(26, 24) << QPointF(30, 17) << QPointF(10, 17) << QPointF(6, 24);
    p.lines.addPolygon(plane);
    p.DoubleArrow(QPointF(3, 11), QPointF(29, 11));
    return p.Make(QPoint(16, 11));
}

QCursor FormatPainter() {
    Picture p;
    p.Pointer();
    p.lines.addRect(QRectF(16, 14, 12, 6));   // bristles
    p.Line(QPointF(22, 20), QPointF(22, 30)); // handle
    p.Line(QPointF(18, 14), QPointF(18, 20));
    p.Line(QPointF(22, 14), QPointF(22, 20));
    p.Line(QPointF(26, 14), QPointF(26, 20));
    return p.Make(QPoint(1, 1));
}

// The adjustment handle: the pointer with a small diamond.
QCursor Adjust() {
    Picture p;
    p.Pointer();
    QPolygonF diamond;
    diamond << QPointF(22, 16) << QPointF(27, 21) << QPointF(22, 26) << QPointF(17, 21);
    p.solids.addPolygon(diamond);
    p.solids.closeSubpath();
    return p.Make(QPoint(1, 1));
}

} // namespace

QCursor ViewCursor(int resourceId) {
    switch (resourceId) {
    case 32512: // the system's arrow
        return Qt::ArrowCursor;
    case 32513: // the system's I-beam
        return Qt::IBeamCursor;
    case 32514: // the system's hourglass
        return Qt::WaitCursor;
    case 165: // cross-hair: drawing, sizing, connector ends
        return Qt::CrossCursor;
    case 169: // sizing at the top-right and bottom-left corners
        return Qt::SizeBDiagCursor;
    case 170: // sizing at the left and right edges
        return Qt::SizeHorCursor;
    case 171: // sizing at the top and bottom edges
        return Qt::SizeVerCursor;
    case 172: // sizing at the top-left and bottom-right corners
        return Qt::SizeFDiagCursor;
    case 174: // moving in the screen plane: over the item, dragging it
    case 175:
    case 176: // a slide's movement handle
    case 177:
        return Qt::SizeAllCursor;
    case 188: // Ctrl: the drag copies
        return Qt::DragCopyCursor;
    case 286: // the camera's hand
        return Qt::ClosedHandCursor;
    default:
        break;
    }
    // Our own pictures, made once.
    static std::map<int, QCursor> made;
    if (auto it = made.find(resourceId); it != made.end())
        return it->second;
    QCursor cursor;
    switch (resourceId) {
    case 166:
        cursor = Rotate(true);
        break;
    case 275:
        cursor = Rotate(false);
        break;
    case 167:
        cursor = RotateDrag();
        break;
    case 179:
        cursor = TurnAbout(0);
        break;
    case 178:
        cursor = TurnAbout(1);
        break;
    case 290:
        cursor = TurnAbout(2);
        break;
    case 168:
        cursor = Adjust();
        break;
    case 173:
        cursor = CrossHairWithSquare();
        break;
    case 180:
        cursor = DepthResize();
        break;
    case 273:
    case 274:
    case 287:
    case 289:
        cursor = RelativeMove();
        break;
    case 270:
        cursor = FormatPainter();
        break;
    case 288:
        cursor = SlideSideways();
        break;
    default:
        return Qt::ArrowCursor;
    }
    made.emplace(resourceId, cursor);
    return cursor;
}

} // namespace DmView
