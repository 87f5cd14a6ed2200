#include "Platform/office/render/ChartPainter.h"

#include "Platform/office/render/DrawingStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Office {

namespace {

struct Series {
    pugi::xml_node ser;
    std::vector<double> values; // by point index; NaN where a point is missing
};

std::vector<double> Values(pugi::xml_node ser) {
    pugi::xml_node val = ser.child("c:val");
    pugi::xml_node cache = val.child("c:numRef").child("c:numCache");
    if (!cache)
        cache = val.child("c:numLit");
    std::vector<double> out(static_cast<size_t>(cache.child("c:ptCount").attribute("val").as_uint()), NAN);
    for (pugi::xml_node pt : cache.children("c:pt")) {
        const size_t idx = pt.attribute("idx").as_uint();
        if (idx >= out.size())
            out.resize(idx + 1, NAN);
        out[idx] = std::strtod(pt.child_value("c:v"), nullptr);
    }
    return out;
}

std::vector<Series> AllSeries(pugi::xml_node group) {
    std::vector<Series> out;
    for (pugi::xml_node ser : group.children("c:ser"))
        out.push_back({ser, Values(ser)});
    return out;
}

struct Range {
    size_t points = 0;
    double low = 0, high = 0; // zero always included
};

// The most points of any series and the span of their values.
Range Extent(const std::vector<Series>& series) {
    Range r;
    for (const Series& s : series) {
        r.points = std::max(r.points, s.values.size());
        for (double v : s.values)
            if (!std::isnan(v)) {
                r.low = std::min(r.low, v);
                r.high = std::max(r.high, v);
            }
    }
    return r;
}

// The theme's accent colours in turn for series or slices without a fill of their own.
QColor Accent(const DrawingStyle& style, size_t index) {
    pugi::xml_document doc;
    const std::string name = "accent" + std::to_string(index % 6 + 1);
    doc.append_child("holder").append_child("a:schemeClr").append_attribute("val") = name.c_str();
    return style.Color(doc.first_child()).value_or(QColor(Qt::gray));
}

QBrush FillOr(const DrawingStyle& style, pugi::xml_node spPr, const QRectF& box, size_t index) {
    const auto fill = style.FillOf(spPr, box);
    if (fill.kind == DrawingStyle::Kind::Paint)
        return fill.brush;
    return fill.kind == DrawingStyle::Kind::None ? QBrush(Qt::NoBrush) : QBrush(Accent(style, index));
}

bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

void DrawBars(QPainter& p, const DrawingStyle& style, pugi::xml_node group, const QRectF& plot) {
    const std::vector<Series> series = AllSeries(group);
    const bool columns = std::string_view(group.child("c:barDir").attribute("val").value()) != "bar";
    const auto [points, low, high] = Extent(series);
    if (points == 0 || high <= low)
        return;
    const double gap = group.child("c:gapWidth").attribute("val").as_double(150) / 100;
    const double along = columns ? plot.width() : plot.height();
    const double across = columns ? plot.height() : plot.width();
    const double slot = along / static_cast<double>(points);
    const double bar = slot / (static_cast<double>(series.size()) + gap);
    auto level = [&](double v) { return (v - low) / (high - low) * across; };
    p.setPen(Qt::NoPen);
    for (size_t k = 0; k < series.size(); ++k)
        for (size_t i = 0; i < series[k].values.size(); ++i) {
            const double v = series[k].values[i];
            if (std::isnan(v))
                continue;
            const double start = slot * static_cast<double>(i) + bar * (gap / 2 + static_cast<double>(k));
            const double a = level(std::min(v, 0.0)), b = level(std::max(v, 0.0));
            const QRectF r = columns ? QRectF(plot.left() + start, plot.bottom() - b, bar, b - a)
                                     : QRectF(plot.left() + a, plot.top() + start, b - a, bar);
            p.setBrush(FillOr(style, series[k].ser.child("c:spPr"), r, k));
            p.drawRect(r);
        }
    // The category axis at zero.
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1));
    const double zero = level(0);
    if (columns)
        p.drawLine(QPointF(plot.left(), plot.bottom() - zero), QPointF(plot.right(), plot.bottom() - zero));
    else
        p.drawLine(QPointF(plot.left() + zero, plot.top()), QPointF(plot.left() + zero, plot.bottom()));
}

void DrawLines(QPainter& p, const DrawingStyle& style, pugi::xml_node group, const QRectF& plot) {
    const std::vector<Series> series = AllSeries(group);
    const auto [points, low, high] = Extent(series);
    if (points == 0 || high <= low)
        return;
    const double slot = plot.width() / static_cast<double>(points);
    for (size_t k = 0; k < series.size(); ++k) {
        QPainterPath path;
        bool open = false;
        for (size_t i = 0; i < series[k].values.size(); ++i) {
            const double v = series[k].values[i];
            if (std::isnan(v))
                continue;
            const QPointF at(plot.left() + slot * (static_cast<double>(i) + 0.5),
                             plot.bottom() - (v - low) / (high - low) * plot.height());
            open ? path.lineTo(at) : path.moveTo(at);
            open = true;
        }
        auto line = style.LineOf(series[k].ser.child("c:spPr").child("a:ln"));
        if (line.kind == DrawingStyle::Kind::None)
            continue;
        if (line.kind != DrawingStyle::Kind::Paint)
            line.pen = QPen(Accent(style, k), std::max(2.0, style.Scale() * 2));
        p.strokePath(path, line.pen);
    }
}

void DrawPie(QPainter& p, const DrawingStyle& style, pugi::xml_node group, const QRectF& plot) {
    const std::vector<Series> series = AllSeries(group);
    if (series.empty())
        return;
    double total = 0;
    for (double v : series[0].values)
        total += std::isnan(v) || v < 0 ? 0 : v;
    if (total <= 0)
        return;
    const double side = std::min(plot.width(), plot.height());
    const QRectF disc(plot.center().x() - side / 2, plot.center().y() - side / 2, side, side);
    QPainterPath hole;
    if (Is(group, "c:doughnutChart")) {
        const double across = side * group.child("c:holeSize").attribute("val").as_double(50) / 100;
        hole.addEllipse(disc.center(), across / 2, across / 2);
    }
    // Slices run clockwise from the top, turned by the first slice's angle.
    double angle = 90 - group.child("c:firstSliceAng").attribute("val").as_double(0);
    p.setPen(QPen(Qt::white, 1));
    for (size_t i = 0; i < series[0].values.size(); ++i) {
        const double v = series[0].values[i];
        if (std::isnan(v) || v <= 0)
            continue;
        pugi::xml_node spPr = series[0].ser.child("c:spPr");
        for (pugi::xml_node dPt : series[0].ser.children("c:dPt"))
            if (dPt.child("c:idx").attribute("val").as_uint() == i)
                spPr = dPt.child("c:spPr");
        const double sweep = v / total * 360;
        QPainterPath slice(disc.center());
        slice.arcTo(disc, angle, -sweep);
        slice.closeSubpath();
        if (!hole.isEmpty())
            slice = slice.subtracted(hole);
        p.fillPath(slice, FillOr(style, spPr, disc, i));
        p.drawPath(slice);
        angle -= sweep;
    }
}

} // namespace

void ChartPainter::Draw(QPainter& p, const DrawingStyle& style, pugi::xml_node chartSpace,
                        const QRectF& box) {
    pugi::xml_node chart = chartSpace.child("c:chart");
    const auto back = style.FillOf(chartSpace.child("c:spPr"), box);
    if (back.kind == DrawingStyle::Kind::Paint)
        p.fillRect(box, back.brush);
    // Room for the axes' labels and the title that are not drawn.
    const QRectF plot =
        box.adjusted(box.width() * 0.1, box.height() * 0.08, -box.width() * 0.05, -box.height() * 0.1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (pugi::xml_node group : chart.child("c:plotArea").children()) {
        if (Is(group, "c:barChart") || Is(group, "c:bar3DChart"))
            DrawBars(p, style, group, plot);
        else if (Is(group, "c:lineChart") || Is(group, "c:line3DChart"))
            DrawLines(p, style, group, plot);
        else if (Is(group, "c:pieChart") || Is(group, "c:pie3DChart") || Is(group, "c:doughnutChart"))
            DrawPie(p, style, group, plot);
    }
    p.restore();
}

} // namespace Office
