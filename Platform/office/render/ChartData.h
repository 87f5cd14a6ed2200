#pragma once
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace Office {

// What a chart part's plot area keeps of one series: its name, the cached
// categories and values, the number format of the values.
struct ChartSeries {
    pugi::xml_node ser;
    std::string name;
    std::vector<std::string> categories;
    std::vector<double> values; // by point index; NaN where a point is missing
    std::string formatCode;     // of the cached values; empty for General
};

// One chart group of the plot area (c:barChart, c:lineChart ...).
struct ChartGroup {
    enum class Kind { Bar, Line, Area, Radar, Pie, Doughnut };
    pugi::xml_node node;
    Kind kind = Kind::Bar;
    bool horizontal = false; // bars across
    std::string grouping;    // clustered, stacked, percentStacked, standard
    std::vector<ChartSeries> series;

    // The groups a plot area holds, in order; kinds not drawn are left out.
    static std::vector<ChartGroup> Read(pugi::xml_node plotArea);
    // The texts cached under a c:tx or c:cat.
    static std::vector<std::string> Texts(pugi::xml_node holder);
    // A number as a format code shows it (General, 0, 0.0, #,##0, 0%, with
    // literal text around); the codes' other features are left out.
    static std::string FormatNumber(double value, const std::string& formatCode);
};

// A value axis's scale: from low to high in steps.
struct ChartScale {
    double low = 0, high = 1, step = 1;

    // A scale over the values from `low` to `high` with about `ticks`
    // steps of 1, 2 or 5 times a power of ten, from zero where the values
    // allow; an axis's c:scaling min and max and its c:majorUnit win.
    static ChartScale Choose(double low, double high, int ticks, pugi::xml_node axis);
};

} // namespace Office
