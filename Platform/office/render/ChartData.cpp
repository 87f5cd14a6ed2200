/*
 * Turns a chart part's XML into plain data and works out how numbers and value axes should look.
 * ChartGroup::Read walks the plot area's elements, sorts them into kinds and collects each series
 * from the values cached in the XML, so no workbook is opened. Texts and Read share the two
 * helpers that find a cache and index its points, and Texts hands numeric categories to
 * FormatNumber. ChartScale::Choose stands apart and needs just a value range and an axis element.
 * Nothing is kept between calls, but the groups hold node handles into the caller's document,
 * which must outlive them.
 */
#include "Platform/office/render/ChartData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Office {

namespace {

bool Is(pugi::xml_node n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// The c:pt values of a cache by index, as text.
std::map<size_t, std::string> Points(pugi::xml_node cache, size_t& count) {
    std::map<size_t, std::string> out;
    // The count starts from the declared c:ptCount and grows to cover the highest index found: a
    // declared 3 with a point at idx 4 gives 5. Indexes without a c:pt stay out of the map, so
    // callers can tell a gap from a value.
    count = cache.child("c:ptCount").attribute("val").as_uint();
    for (pugi::xml_node pt : cache.children("c:pt")) {
        const size_t idx = pt.attribute("idx").as_uint();
        out[idx] = pt.child_value("c:v");
        count = std::max(count, idx + 1);
    }
    return out;
}

pugi::xml_node NumberCache(pugi::xml_node holder) {
    // A reference's cache goes before literal numbers. With neither, the result is a null node,
    // which pugixml reads as having no children, so Points yields an empty map.
    pugi::xml_node cache = holder.child("c:numRef").child("c:numCache");
    return cache ? cache : holder.child("c:numLit");
}

} // namespace

std::vector<std::string> ChartGroup::Texts(pugi::xml_node holder) {
    pugi::xml_node cache = holder.child("c:strRef").child("c:strCache");
    if (!cache)
        cache = holder.child("c:strLit");
    if (!cache)
        cache = holder.child("c:multiLvlStrRef").child("c:multiLvlStrCache").child("c:lvl");
    std::string format;
    bool numbers = false;
    if (!cache) {
        // With no text cache the categories may be numbers, such as years or dates. They are then
        // formatted with the cache's own code, so 0.5 under 0% becomes "50%".
        cache = NumberCache(holder);
        format = cache.child_value("c:formatCode");
        numbers = true;
    }
    size_t count = 0;
    const std::map<size_t, std::string> points = Points(cache, count);
    if (!cache.child("c:ptCount"))
        count = 0;
    // In a multi-level cache the c:ptCount sits beside the levels, not inside them, so it is
    // fetched separately. A count of 4 with texts at 0 and 2 gives four entries, with 1 and 3 left
    // empty.
    if (pugi::xml_node lvl = holder.child("c:multiLvlStrRef").child("c:multiLvlStrCache"))
        count = std::max<size_t>(count, lvl.child("c:ptCount").attribute("val").as_uint());
    // The size covers the highest index even where the count is smaller, which keeps the writes
    // below in range.
    std::vector<std::string> out(std::max(count, points.empty() ? 0 : points.rbegin()->first + 1));
    for (const auto& [idx, text] : points)
        out[idx] = numbers ? FormatNumber(std::strtod(text.c_str(), nullptr), format) : text;
    return out;
}

std::vector<ChartGroup> ChartGroup::Read(pugi::xml_node plotArea) {
    std::vector<ChartGroup> out;
    for (pugi::xml_node n : plotArea.children()) {
        ChartGroup g;
        g.node = n;
        if (Is(n, "c:barChart") || Is(n, "c:bar3DChart"))
            g.kind = Kind::Bar;
        else if (Is(n, "c:lineChart") || Is(n, "c:line3DChart"))
            g.kind = Kind::Line;
        else if (Is(n, "c:areaChart") || Is(n, "c:area3DChart"))
            g.kind = Kind::Area;
        else if (Is(n, "c:radarChart"))
            g.kind = Kind::Radar;
        else if (Is(n, "c:pieChart") || Is(n, "c:pie3DChart") || Is(n, "c:ofPieChart"))
            g.kind = Kind::Pie;
        else if (Is(n, "c:doughnutChart"))
            g.kind = Kind::Doughnut;
        else
            continue;
        g.horizontal =
            g.kind == Kind::Bar && std::string_view(n.child("c:barDir").attribute("val").value()) == "bar";
        g.grouping = n.child("c:grouping").attribute("val").value();
        if (g.grouping.empty())
            g.grouping = g.kind == Kind::Bar ? "clustered" : "standard";
        for (pugi::xml_node ser : n.children("c:ser")) {
            ChartSeries s;
            s.ser = ser;
            const std::vector<std::string> name = Texts(ser.child("c:tx"));
            // The name comes from the cached text, then from a literal c:v, then from the series'
            // place in its own group, counted from 1.
            s.name = name.empty() ? ser.child("c:tx").child_value("c:v") : name.front();
            if (s.name.empty())
                s.name = "Series " + std::to_string(g.series.size() + 1);
            s.categories = Texts(ser.child("c:cat"));
            pugi::xml_node cache = NumberCache(ser.child("c:val"));
            s.formatCode = cache.child_value("c:formatCode");
            size_t count = 0;
            const std::map<size_t, std::string> points = Points(cache, count);
            // Gaps start as NaN so that the painter can tell a missing point from a zero.
            s.values.assign(count, NAN);
            for (const auto& [idx, text] : points)
                s.values[idx] = std::strtod(text.c_str(), nullptr);
            g.series.push_back(std::move(s));
        }
        out.push_back(std::move(g));
    }
    return out;
}

std::string ChartGroup::FormatNumber(double value, const std::string& formatCode) {
    // Just the first section counts; forms for negatives or zero after a semicolon are dropped.
    std::string code = formatCode.substr(0, formatCode.find(';'));
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    char buffer[64];
    if (code.empty() || lower == "general") {
        std::snprintf(buffer, sizeof buffer, "%.10g", value);
        return buffer;
    }
    // Literal text before and after the digits; quotes and escapes dropped.
    std::string prefix, suffix, digits;
    // The scan splits the code into prefix, digit pattern and suffix. For "$"#,##0.00" USD" these
    // are $, #,##0.00 and USD with its space, so 1234.5 comes out as $1,234.50 USD.
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        const bool digit = !quoted && std::strchr("#0?,.", c) != nullptr;
        if (c == '\\' && i + 1 < code.size()) {
            (digits.empty() ? prefix : suffix) += code[++i];
        } else if (digit && suffix.empty())
            digits += c;
        else if (c == '[' && !quoted) {
            i = code.find(']', i); // colours and conditions
            if (i == std::string::npos)
                break;
        } else if (c != '_' && c != '*')
            (digits.empty() ? prefix : suffix) += c;
    }
    const bool percent = suffix.find('%') != std::string::npos || prefix.find('%') != std::string::npos;
    if (percent)
        value *= 100;
    const size_t point = digits.find('.');
    const int decimals =
        point == std::string::npos
            ? 0
            : static_cast<int>(std::count_if(digits.begin() + static_cast<long>(point), digits.end(),
                                             [](char c) { return c == '0' || c == '#'; }));
    const bool grouped = digits.substr(0, point).find(',') != std::string::npos;
    // Halves round away from zero, as the office programs show them.
    const double unit = std::pow(10.0, decimals);
    // The tiny addend lifts halves that binary stores slightly low: 1.005 times 100 is just under
    // 100.5, yet still gives 1.01. Rounding works on the magnitude, and the sign is put back
    // further down.
    const double rounded = std::floor(std::fabs(value) * unit + 0.5 + 1e-9) / unit;
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string number = buffer;
    if (grouped) {
        const size_t end = number.find('.') == std::string::npos ? number.size() : number.find('.');
        // Commas go in from the right, so an insertion doesn't shift the places still to come:
        // 1234567 becomes 1234,567 and then 1,234,567.
        for (long i = static_cast<long>(end) - 3; i > 0; i -= 3)
            number.insert(static_cast<size_t>(i), ",");
    }
    // A value that rounds to zero gets no sign, so -0.2 under format 0 shows 0.
    if (value < 0 && rounded != 0)
        number = "-" + number;
    return prefix + number + suffix;
}

ChartScale ChartScale::Choose(double low, double high, int ticks, pugi::xml_node axis) {
    pugi::xml_node scaling = axis.child("c:scaling");
    const pugi::xml_node min = scaling.child("c:min"), max = scaling.child("c:max");
    // From zero unless the values lie far from it.
    if (low > 0 && (high - low) / high > 1.0 / 6)
        low = 0;
    if (high < 0 && (high - low) / -low > 1.0 / 6)
        high = 0;
    if (min)
        low = min.attribute("val").as_double(low);
    if (max)
        high = max.attribute("val").as_double(high);
    // Equal ends, as with a single value that is kept away from zero, get a span of one unit so
    // that the logarithm and the divisions below have something to work on.
    if (!(high > low))
        high = low + 1;
    ChartScale s;
    // Room above the highest value, as the office programs leave it.
    const double span = (high - low) * (max ? 1.0 : 1.05);
    s.step = axis.child("c:majorUnit").attribute("val").as_double(0);
    if (!(s.step > 0)) {
        // The raw step is rounded up to 1, 2, 5 or 10 times its power of ten. For 0 to 100 with 10
        // ticks the span is 105 and the raw step 10.5, so the step is 20 and the top 120.
        const double raw = span / std::max(1, ticks);
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        s.step = power * (raw <= power ? 1 : raw <= 2 * power ? 2 : raw <= 5 * power ? 5 : 10);
    }
    // An end fixed by the axis is kept exactly; a free end moves outward to a multiple of the
    // step. The 1e-9 stops rounding error from adding a whole step to an end that is already a
    // multiple.
    s.low = min ? low : std::floor(low / s.step + 1e-9) * s.step;
    s.high = max ? high : std::ceil((low + span) / s.step - 1e-9) * s.step;
    if (s.high <= s.low)
        s.high = s.low + s.step;
    return s;
}

} // namespace Office
