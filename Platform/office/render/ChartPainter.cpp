/*
 * Paints a chart from its chartSpace XML into a rectangle. ChartPainter::Draw reads the groups,
 * fills the background, then lets the title and the legend each cut their room from one shrinking
 * rectangle before the plot gets the rest, so that order matters. The first group's kind picks the
 * pie, radar or axes routine, and the border comes last. The routines share a Chart object, which
 * carries the painter, the style and the chart's root node and resolves fonts, fills and pens with
 * their fallbacks. Data labels of pies and axes charts are gathered while shapes are painted and
 * drawn afterwards, so shapes don't cover them.
 */
#include "Platform/office/render/ChartPainter.h"

#include "Platform/office/model/Presentation.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/render/ChartData.h"
#include "Platform/office/render/DrawingStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Office {

namespace {

using Kind = ChartGroup::Kind;

bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// A c:... element with a boolean val; a missing val means true.
bool Flag(pugi::xml_node parent, const char* name, bool fallback) {
    pugi::xml_node n = parent.child(name);
    // The fallback covers a missing element, including one looked up on a null parent; an element
    // that is present decides for itself.
    if (!n)
        return fallback;
    pugi::xml_attribute v = n.attribute("val");
    return !v || v.as_bool();
}

QColor Accent(const DrawingStyle& style, size_t index) {
    // A throwaway a:schemeClr element lets the accent be resolved by the same style lookup as
    // colours in the file. Indexes wrap after six: 0 gives accent1 and 7 gives accent2.
    pugi::xml_document doc;
    const std::string name = "accent" + std::to_string(index % 6 + 1);
    doc.append_child("holder").append_child("a:schemeClr").append_attribute("val") = name.c_str();
    return style.Color(doc.first_child()).value_or(QColor(Qt::gray));
}

// The resolved look of one text element. FontOf builds it once, and the same object then serves
// for measuring and for drawing, so the room reserved matches what is painted.
struct Text {
    QFont font;
    QColor color;
};

// The painter with what every part of one chart shares.
class Chart {
public:
    // The painter and the style are held by reference, so both must outlive this object.
    Chart(QPainter& p, const DrawingStyle& style, pugi::xml_node space)
        : p_(p), style_(style), space_(space) {}

    QPainter& P() const { return p_; }
    const DrawingStyle& Style() const { return style_; }
    double Scale() const { return style_.Scale(); }

    // The font of a text element (c:txPr or c:tx/c:rich): its first run,
    // its paragraph's defaults, then the chart's own text properties.
    Text FontOf(pugi::xml_node text, double points, bool bold = false) const {
        // Nodes are gathered from most to least specific, and each property is then looked up by
        // itself. The size may thus come from a run while the typeface comes from the chart's
        // defaults. Both c:tx and c:txPr can be passed, since the c:rich child and the node itself
        // are tried in turn.
        std::vector<pugi::xml_node> chain;
        for (pugi::xml_node body : {text.child("c:rich"), text, space_.child("c:txPr")}) {
            pugi::xml_node para = body.child("a:p");
            if (pugi::xml_node r = para.child("a:r").child("a:rPr"))
                chain.push_back(r);
            if (pugi::xml_node d = para.child("a:pPr").child("a:defRPr"))
                chain.push_back(d);
        }
        auto attr = [&](const char* name) -> pugi::xml_attribute {
            for (pugi::xml_node n : chain)
                if (pugi::xml_attribute a = n.attribute(name))
                    return a;
            return {};
        };
        // The theme's minor Latin font stands until a node in the chain names a typeface.
        std::string face = "+mn-lt";
        for (pugi::xml_node n : chain)
            if (pugi::xml_attribute t = n.child("a:latin").attribute("typeface")) {
                face = t.value();
                break;
            }
        Text t;
        t.font = QFont(QString::fromStdString(style_.Slide().ThemeFont(face)));
        // The sz attribute is in hundredths of a point, so 1200 means 12 points before scaling.
        // The floor of 1 keeps the size positive, as Qt requires of a point size.
        t.font.setPointSizeF(std::max(1.0, attr("sz").as_double(points * 100) / 100 * Scale()));
        // The `bold` argument is a default and applies just where no node in the chain carries a b
        // attribute.
        t.font.setBold(attr("b") ? attr("b").as_bool() : bold);
        t.font.setItalic(attr("i").as_bool());
        std::optional<QColor> c;
        // The first fill in the chain that resolves to a colour wins; one that doesn't resolve is
        // passed over, down to the scheme's tx1.
        for (pugi::xml_node n : chain)
            if ((c = style_.Color(n.child("a:solidFill"))))
                break;
        t.color = c.value_or(QColor::fromRgb(static_cast<QRgb>(style_.Slide().SchemeRgb("tx1"))));
        return t;
    }

    QSizeF Measure(const QString& s, const Text& t) const {
        // Measuring against the painter's own device keeps the widths in step with the resolution
        // the text is drawn at.
        const QFontMetricsF m(t.font, p_.device());
        return {m.horizontalAdvance(s), m.height()};
    }
    double LineHeight(const Text& t) const { return QFontMetricsF(t.font, p_.device()).height(); }

    // Draws `s` with its box's point `anchor` (by `align`) at `at`, turned
    // by `angle` degrees about it.
    void Draw(const QString& s, const Text& t, QPointF at, Qt::Alignment align, double angle = 0) const {
        const QFontMetricsF m(t.font, p_.device());
        const double w = m.horizontalAdvance(s), h = m.height();
        // The offsets place the text box relative to the anchor at the origin: left alignment
        // starts there, right alignment ends there, and anything else is centred.
        const double x = align & Qt::AlignLeft ? 0 : align & Qt::AlignRight ? -w : -w / 2;
        const double y = align & Qt::AlignTop ? 0 : align & Qt::AlignBottom ? -h : -h / 2;
        p_.save();
        // Moving to the anchor before turning makes the text rotate about that point; the other
        // order would swing it round the painter's origin.
        p_.translate(at);
        p_.rotate(angle);
        p_.setFont(t.font);
        p_.setPen(t.color);
        // Qt places text by its baseline, so the ascent is added to get from the box's top to it.
        p_.drawText(QPointF(x, y + m.ascent()), s);
        p_.restore();
    }

    // A line from a c:spPr's a:ln; `fallback` when it says nothing, none
    // when it says noFill.
    std::optional<QPen> Line(pugi::xml_node spPr, std::optional<QPen> fallback) const {
        const auto line = style_.LineOf(spPr.child("a:ln"));
        // Three outcomes are kept apart: an explicit "none" suppresses the line even where a
        // fallback exists, a painted line is used as it stands, and silence gives the fallback, at
        // least 1 wide. An empty result tells callers to draw nothing.
        if (line.kind == DrawingStyle::Kind::None)
            return std::nullopt;
        if (line.kind == DrawingStyle::Kind::Paint)
            return line.pen;
        if (fallback)
            fallback->setWidthF(std::max(1.0, fallback->widthF()));
        return fallback;
    }

    // The fill of a series or point: its own, else the accent for `index`.
    QBrush Fill(pugi::xml_node spPr, const QRectF& box, size_t index) const {
        const auto fill = style_.FillOf(spPr, box);
        if (fill.kind == DrawingStyle::Kind::Paint)
            return fill.brush;
        // An explicit "no fill" must not turn into the accent colour, so it becomes an empty
        // brush.
        return fill.kind == DrawingStyle::Kind::None ? QBrush(Qt::NoBrush) : QBrush(Accent(style_, index));
    }
    // The colour of a series' line: its a:ln, else its fill, else the accent.
    QPen SeriesPen(pugi::xml_node spPr, size_t index) const {
        const auto line = style_.LineOf(spPr.child("a:ln"));
        if (line.kind == DrawingStyle::Kind::Paint)
            return line.pen;
        QPen pen(Fill(spPr, {}, index).color(), 2.25 * Scale());
        // A hidden line still comes back as a pen, with the NoPen style but its colour kept,
        // because the markers take their colour from it.
        if (line.kind == DrawingStyle::Kind::None)
            pen.setStyle(Qt::NoPen);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }

private:
    QPainter& p_;
    const DrawingStyle& style_;
    pugi::xml_node space_;
};

// The texts of a title: its rich text's paragraphs, else `automatic`.
std::vector<QString> TitleLines(pugi::xml_node title, const QString& automatic) {
    // Each paragraph gives a line and each a:br starts another. An empty paragraph still counts as
    // a line, which then keeps the later sources from being used.
    std::vector<QString> lines;
    for (pugi::xml_node para : title.child("c:tx").child("c:rich").children("a:p")) {
        QString line;
        for (pugi::xml_node r = FirstElement(para); r; r = NextElement(r))
            if (Is(r, "a:r") || Is(r, "a:fld"))
                line += QString::fromUtf8(r.child_value("a:t"));
            else if (Is(r, "a:br")) {
                lines.push_back(line);
                line.clear();
            }
        lines.push_back(line);
    }
    // Without rich text the title may be linked to a cell; its first cached point supplies the
    // text before the automatic one is tried.
    if (lines.empty())
        if (pugi::xml_node v = title.child("c:tx").child("c:strRef").child("c:strCache").child("c:pt"))
            lines.push_back(QString::fromUtf8(v.child_value("c:v")));
    if (lines.empty() && !automatic.isEmpty())
        lines.push_back(automatic);
    return lines;
}

// What a point's data label shows and where: the point's own c:dLbl, then
// the series' and the group's c:dLbls.
struct Label {
    // While `shown` is false the other fields are left at their defaults and mean nothing.
    bool shown = false;
    QString text;
    Text font;
    std::string position;
};

Label LabelOf(const Chart& chart, const ChartGroup& g, const ChartSeries& s, size_t point, double value,
              double total) {
    // The chain runs from the point's own label through the series' to the group's. It serves two
    // lookups: one node decides what is shown, while the format, separator, font and position are
    // each taken from the first node that has them.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node d : s.ser.child("c:dLbls").children("c:dLbl"))
        if (d.child("c:idx").attribute("val").as_uint() == point)
            chain.push_back(d);
    chain.push_back(s.ser.child("c:dLbls"));
    chain.push_back(g.node.child("c:dLbls"));
    Label l;
    pugi::xml_node own;
    // The deciding node is the first with c:showVal or c:delete. A point's label that holds just a
    // position therefore doesn't hide what its series asks for.
    for (pugi::xml_node n : chain)
        if (n && (n.child("c:showVal") || n.child("c:delete"))) {
            own = n;
            break;
        }
    if (!own || Flag(own, "c:delete", false))
        return l;
    auto pick = [&](const char* name) -> pugi::xml_node {
        for (pugi::xml_node n : chain)
            if (pugi::xml_node c = n.child(name))
                return c;
        return {};
    };
    std::string format = s.formatCode;
    // A format linked to the source is ignored in favour of the series' cached code.
    if (pugi::xml_node f = pick("c:numFmt"); f && !f.attribute("sourceLinked").as_bool())
        format = f.attribute("formatCode").value();
    std::vector<QString> parts;
    if (Flag(own, "c:showSerName", false))
        parts.push_back(QString::fromStdString(s.name));
    if (Flag(own, "c:showCatName", false) && point < s.categories.size())
        parts.push_back(QString::fromStdString(s.categories[point]));
    if (Flag(own, "c:showVal", false))
        parts.push_back(QString::fromStdString(ChartGroup::FormatNumber(value, format)));
    // A percentage needs a positive total. The pie routine passes its sum, while bars, lines and
    // areas pass 0 and so leave this part out. A value of 30 in a total of 120 shows 25%, unless
    // the format has a percent pattern of its own.
    if (Flag(own, "c:showPercent", false) && total > 0) {
        const std::string pf = format.find('%') != std::string::npos ? format : "0%";
        parts.push_back(QString::fromStdString(ChartGroup::FormatNumber(value / total, pf)));
    }
    if (parts.empty())
        return l;
    QString separator = ", ";
    if (pugi::xml_node sep = pick("c:separator"))
        separator = QString::fromUtf8(sep.child_value());
    for (size_t i = 0; i < parts.size(); ++i)
        l.text += (i ? separator : QString()) + parts[i];
    l.shown = true;
    l.font = chart.FontOf(pick("c:txPr"), 10);
    l.position = pick("c:dLblPos").attribute("val").value();
    return l;
}

// Markers of line and radar series.
void DrawMarker(const Chart& chart, pugi::xml_node marker, QPointF at, const QPen& seriesPen, size_t index) {
    std::string symbol = marker.child("c:symbol").attribute("val").value();
    if (symbol == "none")
        return;
    // Automatic markers cycle through six shapes by series index, so index 7 gets a square.
    if (symbol.empty() || symbol == "auto") {
        static const char* automatic[] = {"diamond", "square", "triangle", "x", "star", "circle"};
        symbol = automatic[index % 6];
    }
    // The size defaults to 5 before scaling, and the shapes are laid out around the centre by half
    // of it.
    const double size = marker.child("c:size").attribute("val").as_double(5) * chart.Scale();
    const double r = size / 2;
    QPainterPath path;
    if (symbol == "circle" || symbol == "dot")
        path.addEllipse(at, r, r);
    else if (symbol == "diamond")
        path.addPolygon(
            QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)}));
    else if (symbol == "triangle")
        path.addPolygon(QPolygonF({at + QPointF(0, -r), at + QPointF(r, r), at + QPointF(-r, r)}));
    else if (symbol == "dash")
        path.addRect(QRectF(at.x() - r, at.y() - r / 4, size, r / 2));
    else if (symbol == "x" || symbol == "plus" || symbol == "star") {
        // These shapes are bare strokes with no area, so they are drawn directly and skip the fill
        // below. A star is the diagonal cross and the upright one together. The pen set here stays
        // on the painter, so later drawing must set its own.
        QPen pen = seriesPen;
        pen.setWidthF(std::max(1.0, chart.Scale()));
        chart.P().setPen(pen);
        if (symbol != "plus") {
            chart.P().drawLine(at + QPointF(-r, -r), at + QPointF(r, r));
            chart.P().drawLine(at + QPointF(-r, r), at + QPointF(r, -r));
        }
        if (symbol != "x") {
            chart.P().drawLine(at + QPointF(-r, 0), at + QPointF(r, 0));
            chart.P().drawLine(at + QPointF(0, -r), at + QPointF(0, r));
        }
        return;
    } else
        path.addRect(QRectF(at.x() - r, at.y() - r, size, size));
    path.closeSubpath();
    pugi::xml_node spPr = marker.child("c:spPr");
    // The marker's own fill wins, an explicit "none" leaves it hollow, and otherwise it takes the
    // series line's colour.
    const auto fill = chart.Style().FillOf(spPr, path.boundingRect());
    chart.P().fillPath(path, fill.kind == DrawingStyle::Kind::Paint  ? fill.brush
                             : fill.kind == DrawingStyle::Kind::None ? QBrush(Qt::NoBrush)
                                                                     : QBrush(seriesPen.color()));
    QPen edge = seriesPen;
    edge.setWidthF(std::max(1.0, 0.75 * chart.Scale()));
    if (auto pen = chart.Line(spPr, edge))
        chart.P().strokePath(path, *pen);
}

bool HasMarkers(const ChartGroup& g, const ChartSeries& s) {
    // The series' own symbol decides first, either way. Without one, a radar chart asks its style,
    // and other groups ask their c:marker flag, where a missing element means markers are shown.
    const std::string symbol = s.ser.child("c:marker").child("c:symbol").attribute("val").value();
    if (symbol == "none")
        return false;
    if (!symbol.empty())
        return true;
    if (g.kind == Kind::Radar)
        return std::string_view(g.node.child("c:radarStyle").attribute("val").value()) == "marker";
    return Flag(g.node, "c:marker", true);
}

// --- Legend ---

struct LegendEntry {
    // `lineKey` tells which fields count: with it the key is drawn from `line`, `marker`,
    // `markers` and `index`, without it from `fill` alone.
    QString text;
    QBrush fill;
    QPen line;
    bool lineKey = false;
    pugi::xml_node marker;
    bool markers = false;
    size_t index = 0;
};

std::vector<LegendEntry> LegendEntries(const Chart& chart, const std::vector<ChartGroup>& groups) {
    std::vector<LegendEntry> out;
    size_t index = 0;
    for (const ChartGroup& g : groups) {
        const bool pie = g.kind == Kind::Pie || g.kind == Kind::Doughnut;
        // A pie with varied colours lists the points of its first series instead of its series,
        // and returns with those entries alone. Indexes here are point indexes, matching the slice
        // colours.
        if (pie && !g.series.empty() && Flag(g.node, "c:varyColors", true)) {
            const ChartSeries& s = g.series.front();
            // The longer of values and categories sets the number of entries, and a point without
            // a category is labelled by its number from 1.
            const size_t n = std::max(s.values.size(), s.categories.size());
            for (size_t i = 0; i < n; ++i) {
                pugi::xml_node spPr = s.ser.child("c:spPr");
                for (pugi::xml_node dPt : s.ser.children("c:dPt"))
                    if (dPt.child("c:idx").attribute("val").as_uint() == i)
                        spPr = dPt.child("c:spPr");
                LegendEntry e;
                e.text =
                    QString::fromStdString(i < s.categories.size() ? s.categories[i] : std::to_string(i + 1));
                e.fill = chart.Fill(spPr, {}, i);
                out.push_back(e);
            }
            return out;
        }
        for (const ChartSeries& s : g.series) {
            LegendEntry e;
            e.text = QString::fromStdString(s.name);
            // The index runs on across groups, so two bar series followed by a line series get
            // accents 1, 2 and 3.
            e.index = index;
            pugi::xml_node spPr = s.ser.child("c:spPr");
            const bool filledRadar =
                g.kind == Kind::Radar &&
                std::string_view(g.node.child("c:radarStyle").attribute("val").value()) == "filled";
            // A filled radar is painted as areas, so its key is a swatch like a bar's and not a
            // stroke with a marker.
            if ((g.kind == Kind::Line || g.kind == Kind::Radar) && !filledRadar) {
                e.lineKey = true;
                e.line = chart.SeriesPen(spPr, index);
                e.marker = s.ser.child("c:marker");
                e.markers = HasMarkers(g, s);
            } else
                e.fill = chart.Fill(spPr, {}, index);
            out.push_back(e);
            ++index;
        }
    }
    // Bars across list their series from the top, as they stand.
    if (!groups.empty() && groups.front().horizontal)
        std::reverse(out.begin(), out.end());
    return out;
}

// Draws the legend at its place in `area` and takes its room from it.
// `slack`: how far a legend at the bottom may reach into the chart's margin.
void DrawLegend(const Chart& chart, pugi::xml_node legend, const std::vector<ChartGroup>& groups,
                QRectF& area, double slack) {
    const std::vector<LegendEntry> entries = LegendEntries(chart, groups);
    // Returning here also guards the groups.front() calls below, since an empty group list yields
    // no entries.
    if (entries.empty())
        return;
    const Text font = chart.FontOf(legend.child("c:txPr"), 10);
    const double lh = chart.LineHeight(font), key = lh * 0.6, gap = lh * 0.3;
    const double keyWidth = key;
    const bool axes = groups.front().kind != Kind::Pie && groups.front().kind != Kind::Doughnut &&
                      groups.front().kind != Kind::Radar;
    std::string pos = legend.child("c:legendPos").attribute("val").value();
    if (pos.empty())
        pos = "r";
    const bool row = pos == "b" || pos == "t";
    auto entryWidth = [&](const LegendEntry& e) {
        return (e.lineKey ? 2.5 * key : keyWidth) + gap + chart.Measure(e.text, font).width();
    };
    // The legend's size is found before its place. Entries in a row add up their widths with gaps
    // between them; in a column the widest entry sets the width, and each takes 1.25 line heights.
    double width = 0, height = 0;
    for (const LegendEntry& e : entries) {
        if (row) {
            width += entryWidth(e) + (width > 0 ? 2 * gap : 0);
            height = lh;
        } else {
            width = std::max(width, entryWidth(e));
            height += lh * 1.25;
        }
    }
    QPointF at;
    // An overlaid legend is drawn at the same place but leaves `area` untouched, so the plot runs
    // beneath it.
    const bool overlay = Flag(legend, "c:overlay", false);
    if (pos == "b") {
        // Well apart from the axis's title above it.
        at = QPointF(area.center().x() - width / 2, area.bottom() + slack - height);
        if (!overlay)
            area.setBottom(at.y() - (axes ? lh * 2.2 : lh));
    } else if (pos == "t") {
        at = QPointF(area.center().x() - width / 2, area.top());
        if (!overlay)
            area.setTop(area.top() + height + gap * 2);
    } else if (pos == "l") {
        at = QPointF(area.left(), area.center().y() - height / 2);
        if (!overlay)
            area.setLeft(area.left() + width + gap * 2);
    } else {
        // The right side also takes every position not matched above; "tr" differs from the others
        // by starting at the top instead of being centred.
        at = QPointF(area.right() - width, pos == "tr" ? area.top() : area.center().y() - height / 2);
        if (!overlay)
            area.setRight(at.x() - gap * 2);
    }
    QPainter& p = chart.P();
    for (const LegendEntry& e : entries) {
        const double mid = at.y() + lh / 2;
        // `x` moves within an entry while `at` moves from entry to entry. The steps must match the
        // sums used for the size above, or a row would end up off centre.
        double x = at.x();
        if (e.lineKey) {
            p.setPen(e.line);
            p.drawLine(QPointF(x, mid), QPointF(x + 2.5 * key, mid));
            if (e.markers)
                DrawMarker(chart, e.marker, QPointF(x + 1.25 * key, mid), e.line, e.index);
            x += 2.5 * key;
        } else {
            p.fillRect(QRectF(x, mid - key / 2, key, key), e.fill);
            x += keyWidth;
        }
        chart.Draw(e.text, font, QPointF(x + gap, mid), Qt::AlignLeft | Qt::AlignVCenter);
        if (row)
            at.rx() += entryWidth(e) + 2 * gap;
        else
            at.ry() += lh * 1.25;
    }
}

// --- Pie and doughnut ---

void DrawPie(const Chart& chart, const ChartGroup& g, const QRectF& plot) {
    if (g.series.empty())
        return;
    const ChartSeries& s = g.series.front();
    // Missing and negative values count as nothing here and are skipped in the loop as well, so
    // the drawn slices add up to a full circle.
    double total = 0;
    for (double v : s.values)
        total += std::isnan(v) || v < 0 ? 0 : v;
    if (total <= 0)
        return;
    QPainter& p = chart.P();
    // The largest centred square in the plot keeps the disc round.
    const double side = std::min(plot.width(), plot.height());
    const QRectF disc(plot.center().x() - side / 2, plot.center().y() - side / 2, side, side);
    const bool doughnut = g.kind == Kind::Doughnut;
    // The hole is given as a percentage of the disc's diameter, 50 when not stated.
    const double hole = doughnut ? g.node.child("c:holeSize").attribute("val").as_double(50) / 100 : 0;
    QPainterPath holePath;
    if (doughnut)
        holePath.addEllipse(disc.center(), side * hole / 2, side * hole / 2);
    const bool vary = Flag(g.node, "c:varyColors", true);
    // Slices run clockwise from the top, turned by the first slice's angle.
    double angle = 90 - g.node.child("c:firstSliceAng").attribute("val").as_double(0);
    struct Placed {
        Label label;
        QPointF at;
    };
    std::vector<Placed> labels;
    for (size_t i = 0; i < s.values.size(); ++i) {
        const double v = s.values[i];
        if (std::isnan(v) || v <= 0)
            continue;
        pugi::xml_node spPr = s.ser.child("c:spPr");
        bool own = false;
        for (pugi::xml_node dPt : s.ser.children("c:dPt"))
            if (dPt.child("c:idx").attribute("val").as_uint() == i) {
                spPr = dPt.child("c:spPr");
                own = true;
            }
        // A value of 25 in a total of 100 sweeps 90 degrees; the minus sign in the arc below makes
        // it clockwise.
        const double sweep = v / total * 360;
        // The path starts at the centre, so the arc is joined to it by a straight edge, and
        // closing the path adds the second edge of the wedge.
        QPainterPath slice(disc.center());
        slice.arcTo(disc, angle, -sweep);
        slice.closeSubpath();
        if (doughnut)
            slice = slice.subtracted(holePath);
        QBrush fill = chart.Fill(spPr, disc, vary ? i : 0);
        if (!own && !vary)
            fill = chart.Fill(s.ser.child("c:spPr"), disc, 0);
        p.fillPath(slice, fill);
        // Outlines come from the series' properties, with a thin white line as the default that
        // separates neighbouring slices.
        if (auto pen = chart.Line(s.ser.child("c:spPr"), QPen(Qt::white, chart.Scale())))
            p.strokePath(slice, *pen);
        const Label label = LabelOf(chart, g, s, i, v, total);
        if (label.shown) {
            // The label sits on the slice's middle angle: a slice from 90 that sweeps 90 has its
            // middle at 45 degrees, towards the upper right. The sine is subtracted below because
            // y grows downward.
            const double mid = (angle - sweep / 2) * M_PI / 180;
            // Distances are fractions of the radius. A ring is labelled in its middle, so a hole
            // of 0.5 gives 0.75, while 1.12 puts the text just outside the disc.
            double r = doughnut                     ? (1 + hole) / 2
                       : label.position == "inEnd"  ? 0.75
                       : label.position == "outEnd" ? 1.12
                                                    : 0.55;
            const QPointF at(disc.center().x() + std::cos(mid) * r * side / 2,
                             disc.center().y() - std::sin(mid) * r * side / 2);
            labels.push_back({label, at});
        }
        angle -= sweep;
    }
    for (const Placed& l : labels)
        chart.Draw(l.label.text, l.label.font, l.at, Qt::AlignCenter);
}

// --- Radar ---

void DrawRadar(const Chart& chart, const ChartGroup& g, pugi::xml_node plotArea, const QRectF& area) {
    size_t n = 0;
    // Both ends start at zero, so zero is part of the range passed to the scale.
    double high = 0, low = 0;
    std::vector<std::string> categories;
    for (const ChartSeries& s : g.series) {
        n = std::max(n, s.values.size());
        if (categories.size() < s.categories.size())
            categories = s.categories;
        for (double v : s.values)
            if (!std::isnan(v)) {
                high = std::max(high, v);
                low = std::min(low, v);
            }
    }
    // Fewer than three spokes enclose no area.
    if (n < 3)
        return;
    pugi::xml_node valAx = plotArea.child("c:valAx"), catAx = plotArea.child("c:catAx");
    const Text catFont = chart.FontOf(catAx.child("c:txPr"), 10),
               valFont = chart.FontOf(valAx.child("c:txPr"), 10);
    double labelWidth = 0;
    for (const std::string& c : categories)
        labelWidth = std::max(labelWidth, chart.Measure(QString::fromStdString(c), catFont).width());
    const double lh = chart.LineHeight(catFont);
    const bool catShown = !Flag(catAx, "c:delete", false);
    // The widest label is reserved on both sides and one and a half lines above and below. The
    // floor of 1 keeps the radius positive when the labels take up all the room.
    const double radius = std::max(1.0, std::min(area.width() / 2 - (catShown ? labelWidth + lh / 2 : 0),
                                                 area.height() / 2 - (catShown ? lh * 1.5 : 0)));
    const QPointF centre = area.center();
    // One tick is aimed at for every three label lines of radius, with a minimum of two: a radius
    // of 100 with lines of 10 asks for 3.
    const ChartScale scale =
        ChartScale::Choose(low, high, std::max(2, static_cast<int>(radius / (3 * lh))), valAx);
    auto spoke = [&](size_t i, double v) {
        // Category 0 points straight up and the others follow clockwise, as y grows downward: of
        // four categories, number 1 lies to the right. The scale's low end falls on the centre.
        const double a = -M_PI / 2 + static_cast<double>(i) * 2 * M_PI / static_cast<double>(n);
        const double r = (v - scale.low) / (scale.high - scale.low) * radius;
        return QPointF(centre.x() + std::cos(a) * r, centre.y() + std::sin(a) * r);
    };
    QPainter& p = chart.P();
    // Grid rings at each step, spokes, the axis's labels.
    if (valAx.child("c:majorGridlines"))
        if (auto pen = chart.Line(valAx.child("c:majorGridlines").child("c:spPr"),
                                  QPen(QColor(0xD9, 0xD9, 0xD9), 0.75 * chart.Scale()))) {
            p.setPen(*pen);
            p.setBrush(Qt::NoBrush);
            // The ring at the low end would be a single point, so the loop starts one step further
            // out. The small tolerance keeps the outermost ring when repeated addition lands
            // slightly above the top.
            for (double v = scale.low + scale.step; v <= scale.high + scale.step / 1e6; v += scale.step) {
                QPolygonF ring;
                for (size_t i = 0; i < n; ++i)
                    ring << spoke(i, v);
                p.drawPolygon(ring);
            }
        }
    if (auto pen = chart.Line(catAx.child("c:spPr"), QPen(QColor(0xD9, 0xD9, 0xD9), 0.75 * chart.Scale()))) {
        p.setPen(*pen);
        for (size_t i = 0; i < n; ++i)
            p.drawLine(centre, spoke(i, scale.high));
    }
    const bool filled = std::string_view(g.node.child("c:radarStyle").attribute("val").value()) == "filled";
    size_t index = 0;
    for (const ChartSeries& s : g.series) {
        QPolygonF shape;
        // A missing value is drawn at the centre, which keeps the later points on their own
        // spokes.
        for (size_t i = 0; i < s.values.size(); ++i)
            shape << spoke(i, std::isnan(s.values[i]) ? scale.low : s.values[i]);
        pugi::xml_node spPr = s.ser.child("c:spPr");
        const QPen pen = chart.SeriesPen(spPr, index);
        QPainterPath path;
        path.addPolygon(shape);
        path.closeSubpath();
        // A filled radar gets neither outline nor markers; the others are stroked first, so that
        // their markers lie on top.
        if (filled)
            p.fillPath(path, chart.Fill(spPr, path.boundingRect(), index));
        else
            p.strokePath(path, pen);
        if (!filled && HasMarkers(g, s))
            for (const QPointF& at : shape)
                DrawMarker(chart, s.ser.child("c:marker"), at, pen, index);
        ++index;
    }
    // The scale's labels run along the first, upright spoke, shifted a little to its right.
    if (!Flag(valAx, "c:delete", false))
        for (double v = scale.low; v <= scale.high + scale.step / 1e6; v += scale.step)
            chart.Draw(QString::fromStdString(ChartGroup::FormatNumber(
                           v, valAx.child("c:numFmt").attribute("formatCode").value())),
                       valFont, spoke(0, v) + QPointF(lh / 4, 0), Qt::AlignLeft | Qt::AlignVCenter);
    if (catShown)
        for (size_t i = 0; i < n && i < categories.size(); ++i) {
            const QPointF end = spoke(i, scale.high);
            const double dx = end.x() - centre.x(), dy = end.y() - centre.y();
            // The alignment follows the spoke's direction so that the text grows away from the
            // rings: a label on the right starts at its anchor, one on the left ends there. Less
            // than a pixel off the axis counts as centred.
            Qt::Alignment align = std::abs(dx) < 1 ? Qt::AlignHCenter
                                  : dx > 0         ? Qt::AlignLeft
                                                   : Qt::AlignRight;
            align |= std::abs(dy) < 1 ? Qt::AlignVCenter : dy > 0 ? Qt::AlignTop : Qt::AlignBottom;
            // The label is pushed half a line outward along its spoke; the minimum of 1 avoids
            // dividing by a zero length.
            const double len = std::hypot(dx, dy);
            chart.Draw(QString::fromStdString(categories[i]), catFont,
                       end + QPointF(dx, dy) / std::max(len, 1.0) * lh / 2, align);
        }
}

// --- Bars, lines and areas over a category axis and a value axis ---

struct AxisLayout {
    QRectF plot;
    ChartScale scale;
    size_t points = 0;
    bool between = true; // categories in the middle of their slots
    bool horizontal = false;
};

void DrawAxesChart(const Chart& chart, const std::vector<ChartGroup>& groups, pugi::xml_node plotArea,
                   QRectF area) {
    QPainter& p = chart.P();
    // The first group decides the direction for the whole chart, so `groups` must not be empty.
    const bool horizontal = groups.front().horizontal;
    pugi::xml_node valAx = plotArea.child("c:valAx");
    pugi::xml_node catAx = plotArea.child("c:catAx");
    if (!catAx)
        catAx = plotArea.child("c:dateAx");
    const bool catShown = catAx && !Flag(catAx, "c:delete", false);
    const bool valShown = valAx && !Flag(valAx, "c:delete", false);
    const Text catFont = chart.FontOf(catAx.child("c:txPr"), 10),
               valFont = chart.FontOf(valAx.child("c:txPr"), 10);
    const double lh = chart.LineHeight(catFont), vlh = chart.LineHeight(valFont);
    const double tick = 4 * chart.Scale();

    // The values' span: stacked groups add up their points.
    size_t points = 0;
    // Starting both ends at zero keeps zero within the span, even when the values all have one
    // sign.
    double low = 0, high = 0;
    bool percent = false;
    std::vector<std::string> categories;
    for (const ChartGroup& g : groups) {
        const bool stacked = g.grouping == "stacked" || g.grouping == "percentStacked";
        percent = percent || g.grouping == "percentStacked";
        // Positive and negative values pile up separately: 3, -2 and 4 at one point reach up to 7
        // and down to -2. Both lists grow with the longest series so far, and points already
        // summed keep their totals.
        std::vector<double> up, down;
        for (const ChartSeries& s : g.series) {
            points = std::max(points, s.values.size());
            if (categories.size() < s.categories.size())
                categories = s.categories;
            up.resize(points, 0);
            down.resize(points, 0);
            for (size_t i = 0; i < s.values.size(); ++i) {
                const double v = s.values[i];
                if (std::isnan(v))
                    continue;
                if (stacked)
                    (v >= 0 ? up[i] : down[i]) += v;
                else {
                    high = std::max(high, v);
                    low = std::min(low, v);
                }
            }
        }
        // Shares of a total reach 1 at most, so the sums are replaced by fixed ends, with -1 added
        // where any point has a negative part.
        if (g.grouping == "percentStacked") {
            high = std::max(high, 1.0);
            low = std::min(low, std::any_of(down.begin(), down.end(), [](double v) { return v < 0; }) ? -1.0
                                                                                                      : 0.0);
        } else if (stacked)
            for (size_t i = 0; i < up.size(); ++i) {
                high = std::max(high, up[i]);
                low = std::min(low, down[i]);
            }
    }
    // Categories without values still get their slots.
    points = std::max(points, categories.size());
    if (points == 0)
        return;
    std::string valFormat = valAx.child("c:numFmt").attribute("formatCode").value();
    // A linked or missing axis format gives way to the cached code of the first group's first
    // series. Percent stacking overrides both below, because its axis runs in shares, where 0.5
    // has to read 50%.
    if (valAx.child("c:numFmt").attribute("sourceLinked").as_bool() || valFormat.empty())
        valFormat = groups.front().series.empty() ? "" : groups.front().series.front().formatCode;
    if (percent)
        valFormat = "0%";

    // Titles of the axes.
    const std::vector<QString> catTitle = catShown && catAx.child("c:title")
                                              ? TitleLines(catAx.child("c:title"), "Axis Title")
                                              : std::vector<QString>{};
    const std::vector<QString> valTitle = valShown && valAx.child("c:title")
                                              ? TitleLines(valAx.child("c:title"), "Axis Title")
                                              : std::vector<QString>{};
    // Passing the title's c:tx lets FontOf find the c:rich inside it; axis titles are bold unless
    // the file says otherwise.
    const Text catTitleFont = chart.FontOf(catAx.child("c:title").child("c:tx"), 10, true);
    const Text valTitleFont = chart.FontOf(valAx.child("c:title").child("c:tx"), 10, true);
    // The title of the axis along the bottom, and along the left side turned.
    const std::vector<QString>& bottomTitle = horizontal ? valTitle : catTitle;
    const std::vector<QString>& leftTitle = horizontal ? catTitle : valTitle;
    const Text& bottomFont = horizontal ? valTitleFont : catTitleFont;
    const Text& leftFont = horizontal ? catTitleFont : valTitleFont;
    // `area` itself stays whole, since the titles are placed against its edges later on; `rest` is
    // what the labels and the plot may use.
    QRectF rest = area;
    if (!bottomTitle.empty()) {
        const double h = chart.LineHeight(bottomFont);
        rest.setBottom(rest.bottom() - h * 1.6);
    }
    if (!leftTitle.empty()) {
        const double h = chart.LineHeight(leftFont);
        rest.setLeft(rest.left() + h * 2.6);
    }

    // Labels along each side.
    double catLabelWidth = 0;
    for (const std::string& c : categories)
        catLabelWidth = std::max(catLabelWidth, chart.Measure(QString::fromStdString(c), catFont).width());
    // A reversed value axis swaps the direction in either orientation: downward for upright bars,
    // leftward for bars across.
    const bool valGrowsDown =
        std::string_view(valAx.child("c:scaling").child("c:orientation").attribute("val").value()) ==
        "maxMin";
    const bool catReversed =
        std::string_view(catAx.child("c:scaling").child("c:orientation").attribute("val").value()) ==
        "maxMin";
    // The plot is narrowed in stages because each depends on the last: the room below sets the
    // axis length, the length sets the scale, and the scale's labels set the width to leave on the
    // left.
    QRectF plot = rest;
    if (horizontal) {
        plot.setLeft(plot.left() + (catShown ? catLabelWidth + tick + lh / 3 : 0));
        plot.setBottom(plot.bottom() - (valShown ? vlh + tick : 0));
    } else
        plot.setBottom(plot.bottom() - (catShown ? lh + tick : 0));
    const double valLength = horizontal ? plot.width() : plot.height();
    // One tick is allowed for every one and a half label lines, between 2 and 10: an axis 120 long
    // with lines of 16 asks for 5.
    const ChartScale scale =
        ChartScale::Choose(low, high, std::clamp(static_cast<int>(valLength / (1.5 * vlh)), 2, 10), valAx);
    auto valText = [&](double v) { return QString::fromStdString(ChartGroup::FormatNumber(v, valFormat)); };
    if (!horizontal && valShown) {
        // Upright charts need the widest label on the axis, which can't be measured until the
        // scale is known.
        double w = 0;
        for (double v = scale.low; v <= scale.high + scale.step / 1e6; v += scale.step)
            w = std::max(w, chart.Measure(valText(v), valFont).width());
        plot.setLeft(plot.left() + w + tick + vlh / 3);
    }
    // Room for the last value label's half beyond the plot's end.
    if (horizontal && valShown)
        plot.setRight(plot.right() - chart.Measure(valText(scale.high), valFont).width() / 2);
    else if (valShown)
        plot.setTop(plot.top() + vlh / 2);
    // The turned title is centred on the plot, so it has to wait until all four edges are settled.
    if (!leftTitle.empty())
        chart.Draw(leftTitle.front(), leftFont,
                   QPointF(area.left() + chart.LineHeight(leftFont) * 0.75, plot.center().y()),
                   Qt::AlignCenter, -90);
    if (plot.width() < 4 || plot.height() < 4)
        return;

    // Where values and categories land.
    auto level = [&](double v) {
        // The value becomes a fraction of the scale, which a reversed axis flips, and then a pixel
        // position: 25 on a scale from 0 to 100 lies a quarter of the way along. An upright axis
        // counts from the bottom because y grows downward.
        const double f = (v - scale.low) / (scale.high - scale.low);
        const double g = valGrowsDown ? 1 - f : f;
        return horizontal ? plot.left() + g * plot.width() : plot.bottom() - g * plot.height();
    };
    const bool between = std::string_view(valAx.child("c:crossBetween").attribute("val").value()) != "midCat";
    const double catLength = horizontal ? plot.height() : plot.width();
    // With "midCat" the first and last points lie on the plot's edges, which leaves one slot fewer
    // than points: five points across 400 are 100 apart, against slots of 80 otherwise. The inner
    // minimum avoids dividing by zero for a single point.
    const double slot = catLength / static_cast<double>(between ? points : std::max<size_t>(1, points - 1));
    // The start of a category's slot along the category axis.
    auto slotStart = [&](size_t i) {
        // Categories of a horizontal chart count upward from the bottom, so the value returned is
        // the slot's upper edge, hence k + 1. A reversed axis counts the index from the other end.
        const double k = static_cast<double>(catReversed ? points - 1 - i : i);
        return horizontal ? plot.bottom() - slot * (k + 1) : plot.left() + slot * k;
    };
    auto catCentre = [&](size_t i) {
        if (!between) {
            const double k = static_cast<double>(catReversed ? points - 1 - i : i);
            return horizontal ? plot.bottom() - slot * k : plot.left() + slot * k;
        }
        return slotStart(i) + slot / 2;
    };
    auto at = [&](size_t i, double v) {
        // Orientation is settled here once, so the line and area code can work with index and
        // value alone.
        return horizontal ? QPointF(level(v), catCentre(i)) : QPointF(catCentre(i), level(v));
    };

    // The background goes down before the gridlines and the series, which it would otherwise hide.
    if (pugi::xml_node spPr = plotArea.child("c:spPr")) {
        const auto fill = chart.Style().FillOf(spPr, plot);
        if (fill.kind == DrawingStyle::Kind::Paint)
            p.fillRect(plot, fill.brush);
    }
    // Gridlines.
    const QPen gridDefault(QColor(0xD9, 0xD9, 0xD9), 0.75 * chart.Scale());
    if (pugi::xml_node grid = valAx.child("c:majorGridlines"))
        if (auto pen = chart.Line(grid.child("c:spPr"), gridDefault)) {
            p.setPen(*pen);
            for (double v = scale.low; v <= scale.high + scale.step / 1e6; v += scale.step) {
                const double l = level(v);
                p.drawLine(horizontal ? QLineF(l, plot.top(), l, plot.bottom())
                                      : QLineF(plot.left(), l, plot.right(), l));
            }
        }
    if (pugi::xml_node grid = catAx.child("c:majorGridlines"))
        if (auto pen = chart.Line(grid.child("c:spPr"), gridDefault)) {
            p.setPen(*pen);
            for (size_t i = 0; i <= points; ++i) {
                const double c = horizontal ? plot.bottom() - slot * static_cast<double>(i)
                                            : plot.left() + slot * static_cast<double>(i);
                p.drawLine(horizontal ? QLineF(plot.left(), c, plot.right(), c)
                                      : QLineF(c, plot.top(), c, plot.bottom()));
            }
        }

    struct Placed {
        Label label;
        QPointF at;
        Qt::Alignment align;
    };
    // Labels wait here until all series and both axes are painted, so that a later series can't
    // cover an earlier one's text.
    std::vector<Placed> labels;
    // The base line falls back to the nearer end of the scale when zero lies outside it: on a
    // scale from 90 to 100 it sits at 90.
    const double zero = level(std::clamp(0.0, scale.low, scale.high));
    size_t seriesIndex = 0;
    // Areas first (the first series in front), then bars, then lines.
    for (Kind kind : {Kind::Area, Kind::Bar, Kind::Line})
        for (const ChartGroup& g : groups) {
            if (g.kind != kind)
                continue;
            const bool stacked = g.grouping == "stacked" || g.grouping == "percentStacked";
            const bool percentStacked = g.grouping == "percentStacked";
            // Totals add up magnitudes, so shares keep their sign: 3 and -1 become 0.75 and -0.25.
            std::vector<double> totals(points, 0);
            if (percentStacked)
                for (const ChartSeries& s : g.series)
                    for (size_t i = 0; i < s.values.size(); ++i)
                        totals[i] += std::isnan(s.values[i]) ? 0 : std::fabs(s.values[i]);
            auto shown = [&](size_t i, double v) {
                // A point whose total is zero passes through unchanged, which avoids a division by
                // zero.
                return percentStacked && totals[i] > 0 ? v / totals[i] : v;
            };
            std::vector<double> up(points, 0), down(points, 0);
            // `first` plus the series' place in its group gives the accent index, so colours run
            // on from one drawn group to the next.
            const size_t first = seriesIndex;
            seriesIndex += g.series.size();
            if (kind == Kind::Bar) {
                const size_t n = stacked ? 1 : g.series.size();
                const double gap = g.node.child("c:gapWidth").attribute("val").as_double(150) / 100;
                const double overlap =
                    stacked ? 1.0 : g.node.child("c:overlap").attribute("val").as_double(0) / 100;
                // The slot is shared among the bars and the gap, which is measured in bar widths.
                // A slot of 70 with two series, a gap of 150% and no overlap gives bars of 20.
                // Stacked series share a single bar width.
                const double bar =
                    slot / (static_cast<double>(n) - static_cast<double>(n - 1) * overlap + gap);
                for (size_t k = 0; k < g.series.size(); ++k) {
                    const ChartSeries& s = g.series[k];
                    const bool invert = Flag(s.ser, "c:invertIfNegative", false);
                    for (size_t i = 0; i < s.values.size(); ++i) {
                        const double raw = s.values[i];
                        if (std::isnan(raw))
                            continue;
                        const double v = shown(i, raw);
                        double from = 0, to = v;
                        if (stacked) {
                            // `base` refers to the running end of the positive or the negative
                            // pile. Advancing it makes the next series start where this one stops,
                            // while a missing value leaves the pile as it was.
                            double& base = v >= 0 ? up[i] : down[i];
                            from = base;
                            to = base + v;
                            base = to;
                        }
                        const double a = level(from), b = level(to);
                        // Half the gap comes before the first bar. With a bar of 20 and a gap of
                        // 1.5 the offsets are 15 and 35, which leaves 15 free at each end of a
                        // slot of 70.
                        const double offset =
                            bar * (gap / 2 + (stacked ? 0 : static_cast<double>(k) * (1 - overlap)));
                        QRectF r;
                        if (horizontal)
                            r = QRectF(QPointF(std::min(a, b), slotStart(i) + slot - offset - bar),
                                       QSizeF(std::fabs(b - a), bar));
                        else
                            r = QRectF(QPointF(slotStart(i) + offset, std::min(a, b)),
                                       QSizeF(bar, std::fabs(b - a)));
                        pugi::xml_node spPr = s.ser.child("c:spPr");
                        // Properties of a single data point replace the series' own for this bar.
                        for (pugi::xml_node dPt : s.ser.children("c:dPt"))
                            if (dPt.child("c:idx").attribute("val").as_uint() == i)
                                spPr = dPt.child("c:spPr");
                        QBrush fill = chart.Fill(spPr, r, first + k);
                        if (invert && raw < 0)
                            fill = QBrush(Qt::white);
                        p.fillRect(r, fill);
                        // With no fallback pen, a bar gets an outline just where the file gives
                        // one.
                        if (auto pen = chart.Line(spPr, std::nullopt)) {
                            p.setPen(*pen);
                            p.setBrush(Qt::NoBrush);
                            p.drawRect(r);
                        }
                        // The label shows the value as stored, even when the bar's length is a
                        // share.
                        const Label label = LabelOf(chart, g, s, i, raw, 0);
                        if (!label.shown)
                            continue;
                        const std::string pos =
                            label.position.empty() ? (stacked ? "ctr" : "outEnd") : label.position;
                        // `neg` means that the bar extends toward the left or the bottom on
                        // screen: a negative value on a normal axis, or a positive one on a
                        // reversed axis.
                        const bool neg = (v < 0) != valGrowsDown;
                        const double gapPx = 2 * chart.Scale();
                        if (pos == "ctr")
                            labels.push_back({label, r.center(), Qt::AlignCenter});
                        else if (horizontal) {
                            const bool inside = pos == "inEnd" || pos == "inBase";
                            const double x =
                                pos == "inBase" ? (neg ? r.right() : r.left()) : (neg ? r.left() : r.right());
                            // At the bar's end, an outer label goes beyond it and an inner one
                            // back into the bar. A bar to the right with "outEnd" has its text to
                            // the right of the end, with "inEnd" to the left.
                            const bool leftOf = neg != inside;
                            labels.push_back({label, QPointF(x + (leftOf ? -gapPx : gapPx), r.center().y()),
                                              (leftOf ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
                        } else {
                            const bool inside = pos == "inEnd" || pos == "inBase";
                            const double y =
                                pos == "inBase" ? (neg ? r.top() : r.bottom()) : (neg ? r.bottom() : r.top());
                            // The same rule upright: a rising bar carries an "outEnd" label above
                            // its top and an "inEnd" label below it.
                            const bool above = neg == inside;
                            labels.push_back({label, QPointF(r.center().x(), y + (above ? -gapPx : gapPx)),
                                              Qt::AlignHCenter | (above ? Qt::AlignBottom : Qt::AlignTop)});
                        }
                    }
                }
                continue;
            }
            // Lines and areas: points at the categories' middles.
            std::vector<std::vector<QPointF>> tops;
            std::vector<std::vector<QPointF>> bases;
            for (size_t k = 0; k < g.series.size(); ++k) {
                const ChartSeries& s = g.series[k];
                std::vector<QPointF> top, base;
                for (size_t i = 0; i < points; ++i) {
                    const double raw = i < s.values.size() ? s.values[i] : NAN;
                    // A gap in an unstacked line is kept as a NaN point so that later indexes
                    // still match their categories. No base is stored for it, so `bases` may be
                    // shorter than `tops` for lines; just the area code reads it.
                    if (std::isnan(raw) && !stacked && kind == Kind::Line) {
                        top.push_back(QPointF(NAN, NAN));
                        continue;
                    }
                    // In areas and stacked groups a missing value counts as zero, which keeps the
                    // outline in one piece.
                    const double v = std::isnan(raw) ? 0 : shown(i, raw);
                    const double from = stacked ? up[i] : 0;
                    if (stacked)
                        up[i] += v;
                    top.push_back(at(i, from + v));
                    // The base is the running total before this series was added, so a stacked
                    // area fills the band between its predecessor's top and its own.
                    base.push_back(at(i, from));
                }
                tops.push_back(top);
                bases.push_back(base);
            }
            if (kind == Kind::Area) {
                for (size_t k = g.series.size(); k-- > 0;) {
                    QPolygonF shape;
                    for (const QPointF& q : tops[k])
                        shape << q;
                    // The outline runs forward along the tops and back along the bases; in the
                    // same direction the polygon would cross itself. Unstacked areas return along
                    // the zero line.
                    for (size_t i = bases[k].size(); i-- > 0;)
                        shape << (stacked ? bases[k][i]
                                          : (horizontal ? QPointF(zero, bases[k][i].y())
                                                        : QPointF(bases[k][i].x(), zero)));
                    QPainterPath path;
                    path.addPolygon(shape);
                    path.closeSubpath();
                    pugi::xml_node spPr = g.series[k].ser.child("c:spPr");
                    p.fillPath(path, chart.Fill(spPr, path.boundingRect(), first + k));
                    if (auto pen = chart.Line(spPr, std::nullopt))
                        p.strokePath(path, *pen);
                }
            } else {
                // The setting for blanks belongs to the chart element, the plot area's parent.
                const bool span =
                    std::string_view(plotArea.parent().child("c:dispBlanksAs").attribute("val").value()) ==
                    "span";
                for (size_t k = 0; k < g.series.size(); ++k) {
                    const ChartSeries& s = g.series[k];
                    const QPen pen = chart.SeriesPen(s.ser.child("c:spPr"), first + k);
                    QPainterPath path;
                    bool open = false;
                    for (const QPointF& q : tops[k]) {
                        if (std::isnan(q.x())) {
                            // After a gap the next point starts a new stretch, unless blanks are
                            // spanned, in which case the line runs straight on to it.
                            open = open && span;
                            continue;
                        }
                        open ? path.lineTo(q) : path.moveTo(q);
                        open = true;
                    }
                    if (pen.style() != Qt::NoPen)
                        p.strokePath(path, pen);
                    // Markers follow the stroke so that they lie over the line, and the
                    // placeholder points are passed over.
                    if (HasMarkers(g, s))
                        for (const QPointF& q : tops[k])
                            if (!std::isnan(q.x()))
                                DrawMarker(chart, s.ser.child("c:marker"), q, pen, first + k);
                }
            }
            for (size_t k = 0; k < g.series.size(); ++k) {
                const ChartSeries& s = g.series[k];
                for (size_t i = 0; i < s.values.size() && i < tops[k].size(); ++i) {
                    if (std::isnan(s.values[i]) || std::isnan(tops[k][i].x()))
                        continue;
                    const Label label = LabelOf(chart, g, s, i, s.values[i], 0);
                    if (!label.shown)
                        continue;
                    const std::string pos =
                        label.position.empty() ? (kind == Kind::Line ? "r" : "ctr") : label.position;
                    const double gapPx = 3 * chart.Scale();
                    // An area's label goes halfway between its top and its base; a line's label is
                    // anchored at the point itself.
                    const QPointF q = kind == Kind::Area
                                          ? (tops[k][i] + (stacked ? bases[k][i] : at(i, 0))) / 2
                                          : tops[k][i];
                    // The text is aligned on the side facing the point, so it grows away from it:
                    // a label to the right starts at its anchor, one above ends there.
                    if (pos == "r")
                        labels.push_back({label, q + QPointF(gapPx, 0), Qt::AlignLeft | Qt::AlignVCenter});
                    else if (pos == "l")
                        labels.push_back({label, q - QPointF(gapPx, 0), Qt::AlignRight | Qt::AlignVCenter});
                    else if (pos == "t")
                        labels.push_back({label, q - QPointF(0, gapPx), Qt::AlignHCenter | Qt::AlignBottom});
                    else if (pos == "b")
                        labels.push_back({label, q + QPointF(0, gapPx), Qt::AlignHCenter | Qt::AlignTop});
                    else
                        labels.push_back({label, q, Qt::AlignCenter});
                }
            }
        }

    // Axis lines, tick marks and labels.
    auto tickOut = [&](pugi::xml_node axis) {
        const std::string t = axis.child("c:majorTickMark").attribute("val").value();
        // Marks that point inward or are switched off count as zero length, which the loops below
        // take as nothing to draw. Any other setting, or none, gives an outward mark.
        return t == "none" || t == "in" ? 0.0 : tick;
    };
    const QPen axisDefault(QColor(0xBF, 0xBF, 0xBF), 0.75 * chart.Scale());
    if (catShown) {
        if (auto pen = chart.Line(catAx.child("c:spPr"), axisDefault)) {
            p.setPen(*pen);
            const double out = tickOut(catAx);
            if (horizontal) {
                // The category axis is drawn along the zero line and so may cross the plot when
                // there are negative values; its tick marks and labels stay at the plot's edge.
                p.drawLine(QLineF(zero, plot.top(), zero, plot.bottom()));
                // Marks stand on the borders between slots, one more than there are points, and
                // are left out when the points themselves sit on the edges.
                for (size_t i = 0; i <= points && out > 0 && between; ++i)
                    p.drawLine(QLineF(plot.left() - out, plot.bottom() - slot * static_cast<double>(i),
                                      plot.left(), plot.bottom() - slot * static_cast<double>(i)));
            } else {
                p.drawLine(QLineF(plot.left(), zero, plot.right(), zero));
                for (size_t i = 0; i <= points && out > 0 && between; ++i)
                    p.drawLine(QLineF(plot.left() + slot * static_cast<double>(i), plot.bottom(),
                                      plot.left() + slot * static_cast<double>(i), plot.bottom() + out));
            }
        }
        if (std::string_view(catAx.child("c:tickLblPos").attribute("val").value()) != "none") {
            // Every label when they fit their slots, else every second, third...
            const double need = horizontal ? lh : catLabelWidth + lh / 2;
            // Labels 75 wide over slots of 30 need 2.5 slots, rounded up to 3, so categories 0, 3,
            // 6 and so on are labelled. Horizontal charts compare the line height with the slot
            // instead.
            const size_t every =
                std::max<size_t>(1, static_cast<size_t>(std::ceil(need / std::max(slot, 1.0))));
            for (size_t i = 0; i < categories.size(); i += every) {
                const QString text = QString::fromStdString(categories[i]);
                if (horizontal)
                    chart.Draw(text, catFont, QPointF(plot.left() - tick - lh / 3, catCentre(i)),
                               Qt::AlignRight | Qt::AlignVCenter);
                else
                    chart.Draw(text, catFont, QPointF(catCentre(i), plot.bottom() + tick),
                               Qt::AlignHCenter | Qt::AlignTop);
            }
        }
    }
    if (valShown) {
        // The value axis has no default pen, so its line and tick marks appear just where the file
        // styles them; the labels below don't depend on it.
        if (auto pen = chart.Line(valAx.child("c:spPr"), std::nullopt)) {
            p.setPen(*pen);
            const double out = tickOut(valAx);
            if (horizontal)
                p.drawLine(QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()));
            else
                p.drawLine(QLineF(plot.left(), plot.top(), plot.left(), plot.bottom()));
            for (double v = scale.low; out > 0 && v <= scale.high + scale.step / 1e6; v += scale.step) {
                const double l = level(v);
                p.drawLine(horizontal ? QLineF(l, plot.bottom(), l, plot.bottom() + out)
                                      : QLineF(plot.left() - out, l, plot.left(), l));
            }
        }
        if (std::string_view(valAx.child("c:tickLblPos").attribute("val").value()) != "none")
            for (double v = scale.low; v <= scale.high + scale.step / 1e6; v += scale.step) {
                const double l = level(v);
                // Adding steps repeatedly can leave a tiny remainder where zero should be, which a
                // General format would print in full, so it is set to zero for the text.
                const double shownValue = std::fabs(v) < scale.step / 1e9 ? 0 : v;
                if (horizontal)
                    chart.Draw(valText(shownValue), valFont, QPointF(l, plot.bottom() + tick),
                               Qt::AlignHCenter | Qt::AlignTop);
                else
                    chart.Draw(valText(shownValue), valFont, QPointF(plot.left() - tick - vlh / 3, l),
                               Qt::AlignRight | Qt::AlignVCenter);
            }
    }
    // The title sits on the bottom edge of `area`, in the room taken from `rest` before the plot
    // was laid out.
    if (!bottomTitle.empty())
        chart.Draw(bottomTitle.front(), bottomFont, QPointF(plot.center().x(), area.bottom()),
                   Qt::AlignHCenter | Qt::AlignBottom);
    for (const Placed& l : labels)
        chart.Draw(l.label.text, l.label.font, l.at, l.align);
}

} // namespace

void ChartPainter::Draw(QPainter& p, const DrawingStyle& style, pugi::xml_node chartSpace,
                        const QRectF& box) {
    pugi::xml_node chart = chartSpace.child("c:chart");
    const auto back = style.FillOf(chartSpace.child("c:spPr"), box);
    if (back.kind == DrawingStyle::Kind::Paint)
        p.fillRect(box, back.brush);
    // The render hints, pens and brushes set from here on are undone by the restore at the end, so
    // the caller's painter keeps its state. No early return may come between the two.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Chart c(p, style, chartSpace);
    pugi::xml_node plotArea = chart.child("c:plotArea");
    const std::vector<ChartGroup> groups = ChartGroup::Read(plotArea);
    // The margin is 4% of the shorter side and at least 2: a box of 400 by 300 gets 12.
    const double pad = std::max(2.0, 0.04 * std::min(box.width(), box.height()));
    // Round charts reach nearer the sides.
    const bool round =
        !groups.empty() && (groups.front().kind == Kind::Pie || groups.front().kind == Kind::Doughnut);
    const double side = round ? pad / 2 : pad;
    QRectF area = box.adjusted(side, pad, -side, -(round ? side : pad));

    // The title: its own text, else the only series' name.
    pugi::xml_node title = chart.child("c:title");
    // A title without an element of its own needs an explicit c:autoTitleDeleted set to false, as
    // a missing one counts as deleted, and exactly one group with one series.
    const bool autoTitle = !title && !Flag(chart, "c:autoTitleDeleted", true) && groups.size() == 1 &&
                           groups.front().series.size() == 1;
    if (title || autoTitle) {
        QString automatic;
        // This text is a fallback that TitleLines uses when the title element brings none of its
        // own.
        if (!groups.empty() && groups.front().series.size() == 1)
            automatic = QString::fromStdString(groups.front().series.front().name);
        else if (title)
            automatic = "Chart Title";
        const std::vector<QString> lines = TitleLines(title, automatic);
        const Text font = c.FontOf(title.child("c:tx"), 14);
        const double lh = c.LineHeight(font);
        double y = area.top();
        for (const QString& line : lines) {
            c.Draw(line, font, QPointF(area.center().x(), y), Qt::AlignHCenter | Qt::AlignTop);
            y += lh;
        }
        // An overlaid title takes no room. An automatic title has no element to ask, so the
        // fallback applies and the plot moves down.
        if (!Flag(title, "c:overlay", false))
            area.setTop(y + lh * 0.6);
    }
    // The legend comes after the title because it is placed in, and cut from, what the title
    // leaves.
    if (pugi::xml_node legend = chart.child("c:legend"))
        DrawLegend(c, legend, groups, area, round ? 0 : pad * 0.7);
    // A plot squeezed to a few pixels is left out, while the title, the legend and the border
    // still appear.
    if (!groups.empty() && area.width() > 4 && area.height() > 4) {
        const ChartGroup& first = groups.front();
        if (first.kind == Kind::Pie || first.kind == Kind::Doughnut)
            DrawPie(c, first, area);
        else if (first.kind == Kind::Radar)
            DrawRadar(c, first, plotArea, area);
        else {
            // Kinds that can't share these axes are filtered out. The first group is a bar, line
            // or area group on this path, so the list is not empty, as DrawAxesChart requires.
            std::vector<ChartGroup> axes;
            for (const ChartGroup& g : groups)
                if (g.kind == Kind::Bar || g.kind == Kind::Line || g.kind == Kind::Area)
                    axes.push_back(g);
            DrawAxesChart(c, axes, plotArea, area);
        }
    }
    // The chart's border.
    if (auto line = c.Line(chartSpace.child("c:spPr"), std::nullopt)) {
        p.setPen(*line);
        // drawRect also fills with the current brush, so it is cleared to keep the border from
        // painting over the chart.
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    p.restore();
}

} // namespace Office
