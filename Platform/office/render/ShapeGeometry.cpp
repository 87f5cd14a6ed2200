#include "Platform/office/render/ShapeGeometry.h"

#include "Platform/office/model/PresetAdjustments.h"
#include "Platform/office/model/Xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Office {

namespace {

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// Vertices on the ellipse of the box, from angle `start` on; every second
// one at `inner` of the radius (1 for a regular polygon).
QPainterPath Radial(double w, double h, int vertices, double start, double inner) {
    QPainterPath p;
    for (int i = 0; i < vertices; ++i) {
        const double a = start + i * 2 * M_PI / vertices;
        const double r = i % 2 ? inner : 1.0;
        const QPointF q(w / 2 + std::cos(a) * r * w / 2, h / 2 + std::sin(a) * r * h / 2);
        if (i == 0)
            p.moveTo(q);
        else
            p.lineTo(q);
    }
    p.closeSubpath();
    return p;
}

QPainterPath Star(double w, double h, int points, double inner) {
    return Radial(w, h, 2 * points, -M_PI / 2, inner);
}

// A block arrow pointing right, `w` long and `h` thick, its head `head`
// pixels long; the other directions are turned copies.
QPainterPath RightArrow(double w, double h, double shaft, double head) {
    const double t = h * (1 - shaft) / 2, hx = w - std::min(w, head);
    return Polygon({{0, t}, {hx, t}, {hx, 0}, {w, h / 2}, {hx, h}, {hx, h - t}, {0, h - t}});
}

// Custom geometry: each path in its own coordinate space scaled to the box.
QPainterPath Custom(pugi::xml_node cust, double w, double h) {
    QPainterPath out;
    for (pugi::xml_node path : cust.child("a:pathLst").children("a:path")) {
        const double pw = static_cast<double>(AttrInt(path, "w", 0)),
                     ph = static_cast<double>(AttrInt(path, "h", 0));
        const double sx = pw > 0 ? w / pw : 1.0 / 12700.0, sy = ph > 0 ? h / ph : 1.0 / 12700.0;
        auto pt = [&](pugi::xml_node n) { return QPointF(AttrInt(n, "x", 0) * sx, AttrInt(n, "y", 0) * sy); };
        QPainterPath p;
        for (pugi::xml_node c = FirstElement(path); c; c = NextElement(c)) {
            const std::string name = c.name();
            if (name == "a:moveTo")
                p.moveTo(pt(c.child("a:pt")));
            else if (name == "a:lnTo")
                p.lineTo(pt(c.child("a:pt")));
            else if (name == "a:cubicBezTo") {
                pugi::xml_node a = c.child("a:pt"), b = a.next_sibling("a:pt"), d = b.next_sibling("a:pt");
                p.cubicTo(pt(a), pt(b), pt(d));
            } else if (name == "a:quadBezTo") {
                pugi::xml_node a = c.child("a:pt"), b = a.next_sibling("a:pt");
                p.quadTo(pt(a), pt(b));
            } else if (name == "a:arcTo") {
                const double wr = AttrInt(c, "wR", 0) * sx, hr = AttrInt(c, "hR", 0) * sy;
                const double st = AttrInt(c, "stAng", 0) / 60000.0, sw = AttrInt(c, "swAng", 0) / 60000.0;
                // The arc continues from the current point, which lies on the ellipse at stAng.
                const QPointF cur = p.currentPosition();
                const double rad = st * M_PI / 180;
                const QPointF centre(cur.x() - wr * std::cos(rad), cur.y() - hr * std::sin(rad));
                p.arcTo(QRectF(centre.x() - wr, centre.y() - hr, 2 * wr, 2 * hr), -st, -sw);
            } else if (name == "a:close")
                p.closeSubpath();
        }
        out.addPath(p);
    }
    return out;
}

} // namespace

ShapeGeometry ShapeGeometry::Of(pugi::xml_node props, double w, double h) {
    ShapeGeometry g;
    if (pugi::xml_node cust = props.child("a:custGeom")) {
        g.path = Custom(cust, w, h);
        // An outline that never closes is a line.
        g.open =
            std::string(
                props.child("a:custGeom").child("a:pathLst").child("a:path").attribute("fill").value()) ==
                "none" ||
            !FirstOf(cust.child("a:pathLst").child("a:path"), {"a:close"});
        if (!g.path.isEmpty())
            return g;
    }
    pugi::xml_node geom = props.child("a:prstGeom");
    const std::string prst = geom ? geom.attribute("prst").value() : "rect";
    const double m = std::min(w, h);
    QPainterPath& p = g.path;
    if (prst == "ellipse" || prst == "flowChartConnector")
        p.addEllipse(QRectF(0, 0, w, h));
    else if (prst == "roundRect" || prst == "flowChartAlternateProcess") {
        const double r = m * std::clamp(Adjustment(geom, "roundRect", "adj"), 0.0, 0.5);
        p.addRoundedRect(QRectF(0, 0, w, h), r, r);
    } else if (prst == "flowChartTerminator") {
        p.addRoundedRect(QRectF(0, 0, w, h), std::min(w, h) / 2, h / 2);
    } else if (prst == "triangle" || prst == "flowChartExtract") {
        const double a = std::clamp(Adjustment(geom, "triangle", "adj"), 0.0, 1.0);
        p = Polygon({{w * a, 0}, {w, h}, {0, h}});
    } else if (prst == "rtTriangle")
        p = Polygon({{0, 0}, {w, h}, {0, h}});
    else if (prst == "diamond" || prst == "flowChartDecision")
        p = Polygon({{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}});
    else if (prst == "parallelogram" || prst == "flowChartInputOutput") {
        const double a = m * std::clamp(Adjustment(geom, "parallelogram", "adj"), 0.0, w / std::max(m, 1e-9));
        p = Polygon({{a, 0}, {w, 0}, {w - a, h}, {0, h}});
    } else if (prst == "trapezoid") {
        const double a = m * std::clamp(Adjustment(geom, "trapezoid", "adj"), 0.0, w / std::max(2 * m, 1e-9));
        p = Polygon({{a, 0}, {w - a, 0}, {w, h}, {0, h}});
    } else if (prst == "pentagon" || prst == "homePlate") {
        if (prst == "pentagon")
            p = Radial(w, h, 5, -M_PI / 2, 1.0);
        else {
            const double a = std::min(w, m * Adjustment(geom, "homePlate", "adj"));
            p = Polygon({{0, 0}, {w - a, 0}, {w, h / 2}, {w - a, h}, {0, h}});
        }
    } else if (prst == "chevron") {
        const double a = std::min(w, m * Adjustment(geom, "chevron", "adj"));
        p = Polygon({{0, 0}, {w - a, 0}, {w, h / 2}, {w - a, h}, {0, h}, {a, h / 2}});
    } else if (prst == "hexagon") {
        const double a = m * Adjustment(geom, "hexagon", "adj");
        p = Polygon({{a, 0}, {w - a, 0}, {w, h / 2}, {w - a, h}, {a, h}, {0, h / 2}});
    } else if (prst == "octagon") {
        const double a = m * Adjustment(geom, "octagon", "adj");
        p = Polygon({{a, 0}, {w - a, 0}, {w, a}, {w, h - a}, {w - a, h}, {a, h}, {0, h - a}, {0, a}});
    } else if (prst == "star4")
        p = Star(w, h, 4, 0.25);
    else if (prst == "star5")
        p = Star(w, h, 5, 0.38);
    else if (prst == "star6")
        p = Star(w, h, 6, 0.58);
    else if (prst == "plus" || prst == "mathPlus") {
        const double a = m * Adjustment(geom, "plus", "adj");
        p = Polygon({{a, 0},
                     {w - a, 0},
                     {w - a, a},
                     {w, a},
                     {w, h - a},
                     {w - a, h - a},
                     {w - a, h},
                     {a, h},
                     {a, h - a},
                     {0, h - a},
                     {0, a},
                     {a, a}});
    } else if (prst == "rightArrow" || prst == "leftArrow" || prst == "upArrow" || prst == "downArrow") {
        const double shaft = Adjustment(geom, "rightArrow", "adj1"),
                     head = Adjustment(geom, "rightArrow", "adj2");
        const bool vertical = prst == "upArrow" || prst == "downArrow";
        p = vertical ? RightArrow(h, w, shaft, head * m) : RightArrow(w, h, shaft, head * m);
        QTransform t;
        if (prst == "leftArrow")
            t = QTransform(-1, 0, 0, 1, w, 0);
        else if (prst == "downArrow")
            t = QTransform(0, 1, 1, 0, 0, 0);
        else if (prst == "upArrow")
            t = QTransform(0, -1, 1, 0, 0, h);
        p = t.map(p);
    } else if (prst == "line" || prst == "straightConnector1") {
        p.moveTo(0, 0);
        p.lineTo(w, h);
        g.open = true;
    } else if (prst.rfind("bentConnector", 0) == 0) {
        const double a = w * Adjustment(geom, "bentConnector3", "adj1");
        p.moveTo(0, 0);
        if (prst == "bentConnector2")
            p.lineTo(w, 0);
        else {
            p.lineTo(a, 0);
            p.lineTo(a, h);
        }
        p.lineTo(w, h);
        g.open = true;
    } else if (prst.rfind("curvedConnector", 0) == 0) {
        p.moveTo(0, 0);
        p.cubicTo(w / 2, 0, w / 2, h, w, h);
        g.open = true;
    } else
        p.addRect(QRectF(0, 0, w, h));
    return g;
}

} // namespace Office
