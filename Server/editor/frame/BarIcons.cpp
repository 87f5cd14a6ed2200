/*
 * Turns command ids into icons that are drawn in code on a grid of 16 x 16 units. CommandIcon
 * looks in a fixed table of drawings first and then in the id ranges for perspective, light and
 * shape commands; an id found in neither gets an empty icon. The chosen drawing is wrapped in an
 * icon engine that runs it on first use and keeps the result. A drawing starts with a thin ink pen
 * and no brush, and it may leave the painter changed because each pixmap gets a painter of its
 * own.
 */
#include "Server/editor/frame/BarIcons.h"

#include "Server/editor/commands/ViewPresetCommands.h"
#include "Server/render/outlines/OutlineBuilder.h"
#include "Server/shapes/ShapeTypes.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>
#include <functional>
#include <map>

namespace DmView {

namespace {

// Dark blue ink and an orange accent, the theme's colours.
const QColor kInk(39, 65, 118);
const QColor kAccent(238, 99, 6);
// Opaque white: it hides what was drawn beneath, which the pictures use to put one sheet or box in
// front of another.
const QColor kPaper(255, 255, 255);

using Drawing = std::function<void(QPainter&)>;

// Draws the shaft and a filled triangle with its tip at the end point. The base lies head units
// back along the unit vector u, with corners 0.7 x head to either side along the normal n. From
// (2, 8) to (14, 8) with a head of 5 the corners are (14, 8), (9, 11.5) and (9, 4.5).
void Arrow(QPainter& p, QPointF from, QPointF to, double head = 3.5) {
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // An arrow without length has no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    const QPointF u = d / length, n(-u.y(), u.x());
    // The head takes the pen's colour, so setting the pen is enough to colour the whole arrow. The
    // brush is cleared afterwards, so a caller that wants to fill something sets its own after
    // this call.
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({to, to - u * head + n * head * 0.7, to - u * head - n * head * 0.7}));
    p.setBrush(Qt::NoBrush);
}

// Leaves its font and pen on the painter, so whatever needs another pen, such as a dashed frame,
// has to be drawn before the letter.
void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline, bool strike,
            QColor colour = kInk) {
    QFont font("Sans");
    // A pixel size is measured in the picture's own units, so the letter keeps its proportion to
    // the 16 unit square whatever the screen's resolution.
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

// Lines of a paragraph aligned left (0), centred (1) or right (2).
void Paragraph(QPainter& p, int alignment) {
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = alignment == 0 ? 2 : alignment == 1 ? 8 - w / 2 : 14 - w;
        p.drawLine(x, 3 + 3 * i, x + w, 3 + 3 * i);
    }
}

// A text box with its text at the top, middle or bottom.
void Anchor(QPainter& p, int where) {
    p.drawRect(2, 1, 12, 14);
    // The frame covers 1 to 15 and the second text line lies 2 below the first, so the lowest pair
    // stands at 10 and 12, still inside.
    const int y = where == 0 ? 4 : where == 1 ? 7 : 10;
    p.setPen(QPen(kAccent, 2));
    p.drawLine(5, y, 11, y);
    p.drawLine(5, y + 2, 9, y + 2);
}

// A cube seen from the front, its face towards the viewer highlighted.
void Cube(QPainter& p, int face) {
    // The three faces share their corner points, so they join without gaps.
    const QPolygonF front({{2, 5}, {11, 5}, {11, 14}, {2, 14}});
    const QPolygonF top({{2, 5}, {5, 2}, {14, 2}, {11, 5}});
    const QPolygonF side({{11, 5}, {14, 2}, {14, 11}, {11, 14}});
    const QPolygonF* faces[] = {&front, &top, &side};
    for (int i = 0; i < 3; ++i) {
        // Faces count 0 front, 1 top and 2 side. Any other number, such as -1, leaves all three
        // white.
        p.setBrush(i == face ? kAccent : kPaper);
        p.drawPolygon(*faces[i]);
    }
    p.setBrush(Qt::NoBrush);
}

// A view direction: an eye's arrow pointing at a box.
void ViewFrom(QPainter& p, QPointF from, QPointF to) {
    // The box is drawn before the pen changes, so it stays in ink while the arrow takes the accent
    // colour.
    p.drawRect(5, 5, 6, 6);
    p.setPen(QPen(kAccent, 1.5));
    Arrow(p, from, to, 3);
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Some of its ids also lie in the shape command range of RangeDrawing; their entries here
// take precedence.
const std::map<int, Drawing>& Drawings() {
    static const std::map<int, Drawing> drawings = {
        {57635,
         [](QPainter& p) { // cut
             p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
             p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
             p.drawLine(QPointF(6, 10), QPointF(11, 1));
             p.drawLine(QPointF(10, 10), QPointF(5, 1));
         }},
        {57634,
         [](QPainter& p) { // copy
             p.drawRect(2, 2, 8, 10);
             p.setBrush(kPaper);
             // The front sheet is filled and drawn last, so it covers the corner of the one behind
             // it.
             p.drawRect(6, 5, 8, 10);
         }},
        {57637,
         [](QPainter& p) { // paste
             p.setBrush(QColor(220, 190, 140));
             p.drawRect(2, 3, 10, 12);
             p.setBrush(kPaper);
             p.drawRect(5, 1, 4, 3);
             p.drawRect(7, 7, 7, 8);
         }},
        {40041,
         [](QPainter& p) { // duplicate
             p.setBrush(kPaper);
             p.drawRect(2, 2, 8, 8);
             p.setBrush(kAccent);
             p.drawRect(6, 6, 8, 8);
         }},
        {40095,
         [](QPainter& p) { // duplicate in place
             p.setBrush(kAccent);
             p.drawRect(3, 3, 10, 10);
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             p.drawRect(1, 1, 14, 14);
         }},
        {40181,
         [](QPainter& p) { // format painter
             p.setBrush(kAccent);
             p.drawRect(2, 2, 11, 5);
             p.setBrush(Qt::NoBrush);
             p.drawLine(13, 4, 14, 4);
             p.drawLine(14, 4, 14, 9);
             p.drawLine(14, 9, 8, 9);
             p.setPen(QPen(kInk, 2));
             p.drawLine(8, 9, 8, 15);
         }},
        {57643,
         [](QPainter& p) { // undo
             QPainterPath path(QPointF(13, 13));
             path.cubicTo(14, 4, 6, 3, 3, 7);
             p.drawPath(path);
             Arrow(p, QPointF(4, 5), QPointF(2.5, 8.5));
         }},
        {57644,
         [](QPainter& p) { // redo
             // The undo picture mirrored about the middle: every x becomes 16 - x, for example 13
             // becomes 3. A change to one belongs in the other as well.
             QPainterPath path(QPointF(3, 13));
             path.cubicTo(2, 4, 10, 3, 13, 7);
             p.drawPath(path);
             Arrow(p, QPointF(12, 5), QPointF(13.5, 8.5));
         }},
        {40035, [](QPainter& p) { Paragraph(p, 0); }},
        {40037, [](QPainter& p) { Paragraph(p, 1); }},
        {40036, [](QPainter& p) { Paragraph(p, 2); }},
        {40018,
         [](QPainter& p) { // slide sideways
             p.drawRect(5, 5, 6, 6);
             Arrow(p, QPointF(5, 8), QPointF(1, 8), 3);
             Arrow(p, QPointF(11, 8), QPointF(15, 8), 3);
         }},
        {40266,
         [](QPainter& p) { // rotate
             // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock.
             // This one runs from 30 to 310 degrees and leaves a gap of 80 on the right for the
             // arrow.
             p.drawArc(QRectF(2, 2, 12, 12), 30 * 16, 280 * 16);
             Arrow(p, QPointF(12, 3), QPointF(14, 6), 3);
         }},
        {40009, [](QPainter& p) { Letter(p, "T", false, false, false, false); }},
        {40028, [](QPainter& p) { Letter(p, "B", true, false, false, false); }},
        {40029, [](QPainter& p) { Letter(p, "I", false, true, false, false); }},
        {40033, [](QPainter& p) { Letter(p, "U", false, false, true, false); }},
        {40034, [](QPainter& p) { Letter(p, "S", false, false, false, true); }},
        {40329, [](QPainter& p) { Letter(p, "Ab", false, false, false, false); }},
        {40268, [](QPainter& p) { Letter(p, QString::fromUtf8("\u03A9"), true, false, false, false); }},
        {40322, [](QPainter& p) { Anchor(p, 0); }},
        {40323, [](QPainter& p) { Anchor(p, 1); }},
        {40324, [](QPainter& p) { Anchor(p, 2); }},
        {40272, [](QPainter& p) { Arrow(p, QPointF(14, 8), QPointF(2, 8), 5); }},
        {40273, [](QPainter& p) { Arrow(p, QPointF(2, 8), QPointF(14, 8), 5); }},
        {40274, [](QPainter& p) { Arrow(p, QPointF(8, 14), QPointF(8, 2), 5); }},
        {40275, [](QPainter& p) { Arrow(p, QPointF(8, 2), QPointF(8, 14), 5); }},
        {40276, [](QPainter& p) { Arrow(p, QPointF(11, 8), QPointF(5, 8), 3); }},
        {40277, [](QPainter& p) { Arrow(p, QPointF(5, 8), QPointF(11, 8), 3); }},
        {40278, [](QPainter& p) { Arrow(p, QPointF(8, 11), QPointF(8, 5), 3); }},
        {40279, [](QPainter& p) { Arrow(p, QPointF(8, 5), QPointF(8, 11), 3); }},
        {40280,
         [](QPainter& p) { // text to its original place
             p.drawRect(2, 2, 12, 12);
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
         }},
        {40076,
         [](QPainter& p) { // select
             p.setBrush(kPaper);
             p.drawPolygon(QPolygonF({{4, 1}, {4, 13}, {7, 10}, {9.5, 15}, {11.5, 14}, {9, 9}, {13, 9}}));
         }},
        {34101, [](QPainter& p) { p.drawLine(2, 14, 14, 2); }},
        {34102, [](QPainter& p) { Arrow(p, QPointF(2, 14), QPointF(14, 2), 4); }},
        {34105,
         [](QPainter& p) { // a band with areas at both ends
             p.setBrush(kAccent);
             p.drawPolygon(QPolygonF({{1, 11}, {11, 1}, {15, 5}, {5, 15}}));
         }},
        {34100,
         [](QPainter& p) { // connect points
             p.drawPolyline(QPolygonF({{2, 13}, {6, 4}, {10, 11}, {14, 3}}));
             p.setBrush(kAccent);
             for (QPointF at : {QPointF(2, 13), QPointF(6, 4), QPointF(10, 11), QPointF(14, 3)})
                 p.drawEllipse(at, 1.5, 1.5);
         }},
        {34316, [](QPainter& p) { Cube(p, 0); }},
        {34300,
         [](QPainter& p) { // sphere
             // The gradient's centre lies up and left of the ball's, which makes the circle look
             // lit from there.
             QRadialGradient shade(QPointF(6, 6), 8);
             shade.setColorAt(0, kPaper);
             shade.setColorAt(1, kAccent);
             p.setBrush(shade);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
         }},
        {34198,
         [](QPainter& p) { // text box
             p.setPen(QPen(kInk, 1, Qt::DashLine));
             // The dashed frame comes first, because Letter replaces the pen.
             p.drawRect(1, 2, 14, 12);
             Letter(p, "A", true, false, false, false);
         }},
        {34199,
         [](QPainter& p) { // text box with depth
             Cube(p, -1);
             Letter(p, "A", true, false, false, false, kAccent);
         }},
        {40054,
         [](QPainter& p) { // picture
             p.setBrush(QColor(200, 225, 250));
             p.drawRect(1, 2, 14, 12);
             p.setBrush(QColor(80, 150, 60));
             p.drawPolygon(QPolygonF({{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}}));
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(11, 5), 1.5, 1.5);
         }},
        {40007,
         [](QPainter& p) { // fill colour: a tipped bucket
             p.setBrush(kPaper);
             p.drawPolygon(QPolygonF({{3, 6}, {8, 1}, {13, 6}, {8, 11}}));
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(13.5, 9), 1.5, 2);
         }},
        {40021,
         [](QPainter& p) { // line colour: a pen
             p.setBrush(kPaper);
             p.drawPolygon(QPolygonF({{3, 12}, {11, 2}, {14, 5}, {6, 14}}));
             p.drawLine(3, 12, 2, 15);
         }},
        {40017, [](QPainter& p) { Letter(p, "A", true, false, false, false); }},
        {232,
         [](QPainter& p) { // shininess: a highlight on a ball
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             // Without a pen the highlight gets no outline and blends into the ball.
             p.setPen(Qt::NoPen);
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(5.5, 5.5), 2, 2);
         }},
        {198,
         [](QPainter& p) { // line style
             for (int i = 0; i < 3; ++i) {
                 // The three lines are 1, 2 and 3 units wide, at heights 3, 8 and 13.
                 p.setPen(QPen(kInk, 1 + i));
                 p.drawLine(2, 3 + 5 * i, 14, 3 + 5 * i);
             }
         }},
        {199, [](QPainter& p) { Arrow(p, QPointF(2, 8), QPointF(14, 8), 4.5); }},
        {40133,
         [](QPainter& p) { // camera
             p.setBrush(kPaper);
             p.drawRect(1, 5, 10, 8);
             p.drawPolygon(QPolygonF({{11, 8}, {15, 5}, {15, 13}, {11, 10}}));
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(6, 9), 2, 2);
         }},
        {40006,
         [](QPainter& p) { // movement keys
             for (QRect key : {QRect(6, 1, 4, 4), QRect(1, 6, 4, 4), QRect(6, 6, 4, 4), QRect(11, 6, 4, 4)})
                 p.drawRect(key);
             p.fillRect(QRect(7, 7, 3, 3), kAccent);
         }},
        {40016,
         [](QPainter& p) { // camera back to its place
             p.drawArc(QRectF(2, 2, 12, 12), 90 * 16, 270 * 16);
             // The arc ends a quarter short of a full circle, and the arrow's tip meets its
             // starting point at the top.
             Arrow(p, QPointF(6, 2), QPointF(8, 2), 3);
             p.setBrush(kAccent);
             p.drawEllipse(QPointF(8, 8), 2, 2);
         }},
        {40139,
         [](QPainter& p) {
             // The starting point lies at the edge of the picture and the tip just short of the
             // box, so the arrow shows the side the view comes from: here from below. The five
             // after it follow the same pattern.
             ViewFrom(p, {8, 16}, {8, 12});
         }},
        {40135,
         [](QPainter& p) {
             ViewFrom(p, {0, 8}, {4, 8});
         }},
        {40136,
         [](QPainter& p) {
             ViewFrom(p, {16, 8}, {12, 8});
         }},
        {40137,
         [](QPainter& p) {
             ViewFrom(p, {8, 0}, {8, 4});
         }},
        {40138,
         [](QPainter& p) {
             ViewFrom(p, {14, 14}, {11, 11});
         }},
        {40140,
         [](QPainter& p) {
             ViewFrom(p, {2, 2}, {5, 5});
         }},
        {40160,
         [](QPainter& p) { // OK
             p.setPen(QPen(QColor(30, 140, 40), 2.5));
             p.drawPolyline(QPolygonF({{2, 8}, {6, 12}, {14, 3}}));
         }},
        {40260,
         [](QPainter& p) { // draft
             p.setPen(QPen(QColor(30, 140, 40), 2, Qt::DotLine));
             p.drawPolyline(QPolygonF({{2, 8}, {6, 12}, {14, 3}}));
         }},
        {40131,
         [](QPainter& p) { // cancel
             p.setPen(QPen(QColor(200, 30, 30), 2.5));
             p.drawLine(3, 3, 13, 13);
             p.drawLine(13, 3, 3, 13);
         }},
    };
    return drawings;
}

// The place of a 3 x 3 preset (0 top left ... 8 bottom right) in the picture.
QPointF PresetPlace(int index, double margin) {
    // The step is half the space between the margins. With a margin of 1.5 it is 6.5, so preset 5,
    // in column 2 and row 1, lies at (14.5, 8).
    const double step = (16 - 2 * margin) / 2;
    return {margin + step * (index % 3), margin + step * (index / 3)};
}

// A box whose edges run towards the vanishing point of the preset.
void Perspective(QPainter& p, int index) {
    // The lines cover 60 percent of the way from each corner to the vanishing point and are drawn
    // first, so the white box hides the parts behind it. For the middle preset 4 that point is (8,
    // 8), the box's own centre, so only the box remains visible.
    const QPointF vanish = PresetPlace(index, 1.5);
    const QPointF corners[] = {{5, 5}, {11, 5}, {11, 11}, {5, 11}};
    p.setPen(QPen(kAccent, 1));
    for (const QPointF& corner : corners)
        p.drawLine(corner, corner + (vanish - corner) * 0.6);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 5, 6, 6));
}

// A ball lit from the preset's side.
void LightPlace(QPainter& p, int index) {
    const QPointF light = PresetPlace(index, 2.5);
    // The gradient starts white at the light and reaches ink at a distance of 12, so the side of
    // the ball turned away from the light is the darkest.
    QRadialGradient shade(light, 12);
    shade.setColorAt(0, kPaper);
    shade.setColorAt(1, kInk);
    p.setBrush(shade);
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    // The lamp is drawn after the ball, so it stays visible where the two overlap, as with the
    // middle preset.
    p.drawEllipse(light, 2, 2);
}

// The flat outline of a catalogue kind, faces shaded as the renderer shades
// them.
void ShapeKind(QPainter& p, int kind) {
    // The outline is built for a width and height of 1, which lets the mapping below scale it to
    // the picture.
    const DmRenderer::ShapeOutline outline = DmRenderer::BuildShapeOutline(nullptr, kind, true, 1, 1, 32);
    const QColor fill(164, 196, 236);
    auto at = [](const DmRenderer::OutlinePoint& point) {
        // Places the unit square in a margin of 1.5 and turns it over, since y grows upwards in
        // the outline and downwards in the picture: (0, 0) becomes (1.5, 14.5) and (1, 1) becomes
        // (14.5, 1.5).
        return QPointF(1.5 + 13 * point.x, 14.5 - 13 * point.y);
    };
    // Collects an outer contour together with its holes. They have to be painted as one path,
    // because only then does the odd-even rule leave the holes open.
    QPainterPath face;
    double shade = 0.5;
    auto flush = [&] {
        // Nothing is pending before the first contour or right after an open one.
        if (face.isEmpty())
            return;
        // A shade of 0.5 leaves the fill colour as it is. 0.25 gives darker(200), half as bright,
        // and 0.75 gives lighter(150). The lower limit of 0.2 ends the darkening at 500 and keeps
        // a shade of 0 from dividing by zero.
        const QColor colour = shade < 0.5 ? fill.darker(int(100 / std::max(0.2, 2 * shade)))
                                          : fill.lighter(int(100 * (2 * shade)));
        p.setBrush(colour);
        p.drawPath(face);
        face = QPainterPath();
        face.setFillRule(Qt::OddEvenFill);
    };
    face.setFillRule(Qt::OddEvenFill);
    for (const DmRenderer::ShapeContour& contour : outline) {
        if (contour.points.empty())
            continue;
        QPolygonF polygon;
        for (const DmRenderer::OutlinePoint& point : contour.points)
            polygon << at(point);
        if (!contour.closed) {
            // The face collected so far is painted first, so the open line lies on top of it and
            // contours keep their order.
            flush();
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(polygon);
            continue;
        }
        if (!contour.isHole) {
            // An outer contour ends the face before it. That face is still painted with the old
            // shade, so the new one is taken only after the flush. A hole brings no shade of its
            // own.
            flush();
            shade = contour.shade;
        }
        face.addPolygon(polygon);
        face.closeSubpath();
    }
    // No further contour follows to paint the last face.
    flush();
}

// Finds drawings for ids that are computed from a range. The lambdas capture by value, because
// they run long after this call has returned.
Drawing RangeDrawing(int id) {
    if (id >= 40110 && id <= 40118)
        return [id](QPainter& p) { Perspective(p, id - 40110); };
    // Each entry is the first id of a block of nine, one for each place of the 3 x 3 grid.
    for (int first : kLightPositionIds)
        if (id >= first && id < first + 9)
            return [id, first](QPainter& p) { LightPlace(p, id - first); };
    const DmData::ShapeTypes& types = DmData::ShapeTypes::GetInstance();
    // Insert and change commands have separate ranges but lead to the same picture of the kind. A
    // kind of 0 means none, and the result is then an empty function.
    int kind = id >= 34197 && id <= 34999 ? types.GetKindFromInsertCommand(id) : 0;
    if (id >= 36197 && id <= 37999)
        kind = types.GetKindFromChangeCommand(id);
    if (kind > 0)
        return [kind](QPainter& p) { ShapeKind(p, kind); };
    return {};
}

// The icon at the two scales, as drawn.
QIcon DrawIcon(const Drawing& drawing) {
    QIcon icon;
    // The pixmaps are 16 and 32 pixels wide. The device pixel ratio lets the same drawing code use
    // 16 units on both, so the larger one gets finer detail and not a stretched picture.
    for (int scale : {1, 2}) {
        QPixmap pixmap(16 * scale, 16 * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap has undefined contents, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kInk, 1.2));
        drawing(painter);
        // The painter has to let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// An icon drawn when it is first shown or asked for: the editor has several
// hundred commands with pictures, most in menus nobody opens, and drawing
// them all made its start slow.
class DrawnWhenShownEngine : public QIconEngine {
public:
    explicit DrawnWhenShownEngine(Drawing drawing) : drawing_(std::move(drawing)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    // Passes the scale on as the device pixel ratio, so a dense screen is served from the larger
    // pixmap.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // CommandIcon creates the engine only for a drawing that exists, so this can answer without
    // having to draw it.
    bool isNull() override { return false; }
    // The copy takes the drawing along with the finished picture, if there is one, so that picture
    // need not be drawn again.
    QIconEngine* clone() const override { return new DrawnWhenShownEngine(*this); }

private:
    // All painting and size queries pass through here. The first one runs the drawing, and later
    // ones find the icon filled and reuse it.
    const QIcon& Icon() {
        if (drawn_.isNull())
            drawn_ = DrawIcon(drawing_);
        return drawn_;
    }

    Drawing drawing_;
    QIcon drawn_;
};

} // namespace

// The table is asked first, so an id such as 34316 gets its hand-drawn cube and not the outline of
// its kind.
QIcon CommandIcon(int id) {
    auto it = Drawings().find(id);
    Drawing drawing = it != Drawings().end() ? it->second : RangeDrawing(id);
    // An empty icon tells the caller that the command has no picture; an engine around an empty
    // function would fail when it came to draw.
    if (!drawing)
        return {};
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new DrawnWhenShownEngine(std::move(drawing)));
}

} // namespace DmView
