/*
 * Builds a shape's outline and text rectangle in a box from (0, 0) to (w, h), with y growing
 * downwards. Of takes custom geometry first, where Custom replays the path commands and RectEdge
 * reads the text edges. Otherwise it goes by the preset's name, builds the outline from the
 * shape's adjustments and gets the text rectangle from PresetTextArea. A preset it does not know
 * becomes a plain rectangle. Lines and connectors are marked open. Outline and text rectangle
 * repeat the same adjustment formulas, so a change to one usually needs the other.
 */
#include "Platform/office/render/ShapeGeometry.h"

#include "Platform/office/model/PresetAdjustments.h"
#include "Platform/office/model/Xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Office {

namespace {

// addPolygon leaves the outline open; closing it adds the last edge and gives the first corner a
// proper join when stroked.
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
        // With y downwards, angles grow clockwise and -M_PI / 2 is the top. The cosine and sine
        // are scaled by half the width and half the height, so the figure stretches with the box.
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
    // Tips and notches alternate, hence twice as many vertices. Five points give ten vertices 36
    // degrees apart, the first a tip at the top centre.
    return Radial(w, h, 2 * points, -M_PI / 2, inner);
}

// A block arrow pointing right, `w` long and `h` thick, its head `head`
// pixels long; the other directions are turned copies.
QPainterPath RightArrow(double w, double h, double shaft, double head) {
    // `shaft` is a share of the thickness: with h = 100 and shaft = 0.5, t is 25 and the shaft
    // runs from 25 to 75. The head is cut to the arrow's length so that hx does not go below 0.
    const double t = h * (1 - shaft) / 2, hx = w - std::min(w, head);
    return Polygon({{0, t}, {hx, t}, {hx, 0}, {w, h / 2}, {hx, h}, {hx, h - t}, {0, h - t}});
}

// Custom geometry: each path in its own coordinate space scaled to the box.
QPainterPath Custom(pugi::xml_node cust, double w, double h) {
    QPainterPath out;
    for (pugi::xml_node path : cust.child("a:pathLst").children("a:path")) {
        const double pw = static_cast<double>(AttrInt(path, "w", 0)),
                     ph = static_cast<double>(AttrInt(path, "h", 0));
        // A path 200 units wide in a box 100 wide scales by 0.5. An axis without a size is read as
        // EMU, 12700 to the point, and is not fitted to the box.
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
                // The points are consecutive siblings and their order counts: two control points,
                // then the end.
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
                // Works back from the current point to the centre: at stAng 180 the cosine is -1,
                // so the centre lies wr to the right.
                const QPointF centre(cur.x() - wr * std::cos(rad), cur.y() - hr * std::sin(rad));
                // Qt measures angles counter-clockwise and the file clockwise, so both are
                // negated.
                p.arcTo(QRectF(centre.x() - wr, centre.y() - hr, 2 * wr, 2 * hr), -st, -sw);
            } else if (name == "a:close")
                p.closeSubpath();
        }
        // All paths go into a single outline, so they are later filled and stroked as one.
        out.addPath(p);
    }
    return out;
}

// A custom geometry's a:rect edge in pixels: a number in path units
// (`unit` pixels each) or one of the box's own guides; anything else (a
// guide of the geometry's formulas) leaves `fallback`.
double RectEdge(const std::string& v, double fallback, double w, double h, double unit) {
    // The names are the same for both axes, so the caller is trusted to pass a horizontal name for
    // a horizontal edge.
    if (v == "l" || v == "t")
        return 0;
    if (v == "r" || v == "w")
        return w;
    if (v == "b" || v == "h")
        return h;
    if (v == "hc")
        return w / 2;
    if (v == "vc")
        return h / 2;
    long long n = 0;
    // Plain numbers are in path units: 50 with a unit of 0.5 gives 25.
    if (!v.empty() && ParseInt(v.c_str(), n))
        return static_cast<double>(n) * unit;
    return fallback;
}

// The text rectangle of a preset, as the file format's shape definitions
// place it.
QRectF PresetTextArea(const std::string& prst, pugi::xml_node geom, double w, double h) {
    const double m = std::min(w, h);
    const double c45 = std::cos(M_PI / 4);
    auto box = [](double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); };
    // The largest upright rectangle in the ellipse's proportions, with its corners on the curve at
    // 45 degrees: a width of 100 runs from about 14.6 to 85.4.
    if (prst == "ellipse" || prst == "flowChartConnector")
        return box(w / 2 * (1 - c45), h / 2 * (1 - c45), w / 2 * (1 + c45), h / 2 * (1 + c45));
    if (prst == "roundRect") {
        // 0.29289 is 1 - cos 45, the inset at which the corner touches the middle of the rounding.
        // A shorter side of 50 with adj 0.2 gives about 2.9.
        const double inset = m * std::clamp(Adjustment(geom, "roundRect", "adj"), 0.0, 0.5) * 0.29289;
        return box(inset, inset, w - inset, h - inset);
    }
    if (prst == "triangle" || prst == "flowChartExtract") {
        // At half height the sides stand at w * a / 2 and half a width further on, so the top
        // corners touch them: 25 and 75 for a centred apex and w = 100.
        const double a = std::clamp(Adjustment(geom, "triangle", "adj"), 0.0, 1.0);
        return box(w * a / 2, h / 2, w * a / 2 + w / 2, h);
    }
    // The upper right corner lies on the slanted edge, where x / w equals y / h.
    if (prst == "rtTriangle")
        return box(w / 12, h * 7 / 12, w * 7 / 12, h * 11 / 12);
    if (prst == "diamond" || prst == "flowChartDecision")
        return box(w / 4, h / 4, w * 3 / 4, h * 3 / 4);
    if (prst == "parallelogram") {
        // The upper limit keeps the slant within the width, since m * (w / m) is w. The tiny floor
        // avoids dividing by zero for a flat box.
        const double a = m * std::clamp(Adjustment(geom, "parallelogram", "adj"), 0.0, w / std::max(m, 1e-9));
        const double l = a * 5 / 12, t = h * a / std::max(w, 1e-9) * 5 / 12;
        return box(l, std::min(t, h / 2), w - l, h - std::min(t, h / 2));
    }
    if (prst == "trapezoid") {
        // Here the limit is half the width, at which the two slanted sides meet in a point.
        const double a = m * std::clamp(Adjustment(geom, "trapezoid", "adj"), 0.0, w / std::max(2 * m, 1e-9));
        const double l = a / 3, t = h * a / std::max(w, 1e-9) / 3;
        return box(l, std::min(t, h / 2), w - l, h);
    }
    if (prst == "hexagon" || prst == "octagon") {
        const double a = m * Adjustment(geom, prst, "adj");
        return prst == "octagon" ? box(a / 2, a / 2, w - a / 2, h - a / 2)
                                 : box(a / 2, h / 4, w - a / 2, h * 3 / 4);
    }
    if (prst == "pentagon")
        return box(w * 0.19, h * 0.35, w * 0.81, h);
    if (prst == "star5")
        return box(w * 0.31, h * 0.38, w * 0.69, h * 0.73);
    if (prst == "chevron" || prst == "homePlate") {
        // A chevron loses the notch on the left and the tip on the right. A homePlate has a
        // straight left edge and lets text reach halfway into the tip.
        const double a = std::min(w, m * Adjustment(geom, prst, "adj"));
        return prst == "chevron" ? box(a, 0, w - a, h) : box(0, 0, w - a / 2, h);
    }
    return QRectF(0, 0, w, h);
}

} // namespace

ShapeGeometry ShapeGeometry::Of(pugi::xml_node props, double w, double h) {
    ShapeGeometry g;
    // Stands as the text area when a custom outline has no usable a:rect.
    g.textArea = QRectF(0, 0, w, h);
    if (pugi::xml_node cust = props.child("a:custGeom")) {
        g.path = Custom(cust, w, h);
        // An outline that never closes is a line.
        g.open =
            std::string(
                props.child("a:custGeom").child("a:pathLst").child("a:path").attribute("fill").value()) ==
                "none" ||
            !FirstOf(cust.child("a:pathLst").child("a:path"), {"a:close"});
        if (pugi::xml_node rect = cust.child("a:rect"); rect && !g.path.isEmpty()) {
            // In the first path's units, like the outline.
            pugi::xml_node path = cust.child("a:pathLst").child("a:path");
            const double pw = static_cast<double>(AttrInt(path, "w", 0)),
                         ph = static_cast<double>(AttrInt(path, "h", 0));
            const double ux = pw > 0 ? w / pw : 1.0 / 12700.0, uy = ph > 0 ? h / ph : 1.0 / 12700.0;
            // An edge that is missing or given by a formula falls back to the matching side of the
            // box, so one unreadable edge does not spoil the others.
            const QRectF r(QPointF(RectEdge(rect.attribute("l").value(), 0, w, h, ux),
                                   RectEdge(rect.attribute("t").value(), 0, w, h, uy)),
                           QPointF(RectEdge(rect.attribute("r").value(), w, w, h, ux),
                                   RectEdge(rect.attribute("b").value(), h, w, h, uy)));
            // Edges that cross or coincide would leave no room for text, so such a rectangle is
            // ignored.
            if (r.width() > 0 && r.height() > 0)
                g.textArea = r;
        }
        // A custom geometry that yields no path goes on to the presets and, without an a:prstGeom,
        // becomes a rectangle.
        if (!g.path.isEmpty())
            return g;
    }
    pugi::xml_node geom = props.child("a:prstGeom");
    const std::string prst = geom ? geom.attribute("prst").value() : "rect";
    // Most adjustments are shares of the shorter side, so corners and tips keep their proportions
    // when the box is stretched one way.
    const double m = std::min(w, h);
    QPainterPath& p = g.path;
    if (prst == "ellipse" || prst == "flowChartConnector")
        p.addEllipse(QRectF(0, 0, w, h));
    else if (prst == "roundRect" || prst == "flowChartAlternateProcess") {
        // At the limit of 0.5 the shorter sides become fully round. A 200 x 100 box with adj 0.2
        // has a radius of 20.
        const double r = m * std::clamp(Adjustment(geom, "roundRect", "adj"), 0.0, 0.5);
        p.addRoundedRect(QRectF(0, 0, w, h), r, r);
    } else if (prst == "flowChartTerminator") {
        p.addRoundedRect(QRectF(0, 0, w, h), std::min(w, h) / 2, h / 2);
    } else if (prst == "triangle" || prst == "flowChartExtract") {
        // `a` places the apex along the top edge: 0 is the left corner, 0.5 the middle and 1 the
        // right corner.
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
            // The tip may take up the whole width but no more, which would put its corners left of
            // the box.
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
        // `a` is how far each corner is cut in. For 100 x 100 with adj 0.25 the arms are 50 wide.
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
        // All four directions look up their adjustments under rightArrow. The first is the shaft's
        // share of the thickness, the second the head's length as a share of the shorter side.
        const double shaft = Adjustment(geom, "rightArrow", "adj1"),
                     head = Adjustment(geom, "rightArrow", "adj2");
        const bool vertical = prst == "upArrow" || prst == "downArrow";
        // Upright arrows are drawn lying down with the sides swapped, so that after turning they
        // fill w by h.
        p = vertical ? RightArrow(h, w, shaft, head * m) : RightArrow(w, h, shaft, head * m);
        // Left mirrors x to w - x. Down swaps x and y. Up swaps them and then takes y from the
        // bottom: the tip at (h, w / 2) lands at (w / 2, 0).
        QTransform t;
        if (prst == "leftArrow")
            t = QTransform(-1, 0, 0, 1, w, 0);
        else if (prst == "downArrow")
            t = QTransform(0, 1, 1, 0, 0, 0);
        else if (prst == "upArrow")
            t = QTransform(0, -1, 1, 0, 0, h);
        p = t.map(p);
    } else if (prst == "line" || prst == "straightConnector1") {
        // Runs from the top left to the bottom right; a flip in the shape's transform is not
        // looked at here.
        p.moveTo(0, 0);
        p.lineTo(w, h);
        g.open = true;
    } else if (prst.rfind("bentConnector", 0) == 0) {
        // bentConnector2 has one corner at the top right. The other kinds share one route with the
        // upright part at `a`: for w = 100 and 0.5 it goes through (50, 0) and (50, h).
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
        // Both control points sit at half the width, level with their ends, so the curve leaves
        // and arrives horizontally. All curved connectors share this form.
        p.cubicTo(w / 2, 0, w / 2, h, w, h);
        g.open = true;
    } else
        p.addRect(QRectF(0, 0, w, h));
    // Replaces the whole-box default set at the start. Names that PresetTextArea does not list,
    // connectors among them, get the full box again.
    g.textArea = PresetTextArea(prst, geom, w, h);
    return g;
}

} // namespace Office
