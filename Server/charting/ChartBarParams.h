#pragma once
#include <vector>

namespace DmData {

// The parameters of a bar chart that the property grid edits. Lengths are
// in points, transparencies in percent.
struct ChartBarParams {
    int chartType = 0; // 0 column, 1 clustered column, 2 bar, 3 clustered bar
    int shapeType = 60;
    int seriesInRows = 1;
    double frontTransparency = 0.0;
    double backTransparency = 0.0;
    int showSeriesLabels = 0;
    int seriesLabelPosition = 1;    // 0 left, 1 right
    int seriesLabelOrientation = 0; // 0 upright, 1 flat, 2 flat-sideways
    int showCategoryLabels = 1;
    int categoryLabelPosition = 0; // 0-2 upright (centre, left, right), 3-5 flat
    int showValueLabels = 1;
    int valuePosition = 3; // 0 above, 1 above-top, 2 on top, 3 top, 4 middle, 5 bottom
    double barWidth = 0.0;
    double barDepth = 0.0;
    double categoryGap = 0.0;
    double seriesGap = 0.0;
    double fullBarHeight = 0.0;
    int showGridlines = 1;
    int showGridlineValues = 1;
    int gridlineValuePosition = 0; // 0 left, 1 right
    int gridlineValueDepth = 0;    // 0 front, 1 back
    int gridlinePosition = 6;      // flags: 1 front, 2 back, 4 left/bottom, 8 right/top, 16 across
    double gridlineInterval = -1.0;
    int backingPosition = 35; // flags: 1 back, 2 left, 4 right, 8 top, 16 bottom, 32 baseline
    double minValue = 0.0;
    double maxValue = 0.0;
    double swivel = 0.0;
    double tilt = 0.0;
    double xPosition = 0.0;
    double yPosition = 0.0;
    int showLegend = 0;
    double barShininess = 0.0;
    int previousChartType = 0;
    bool rememberedShowSeriesLabels = false;
    bool rememberedShowValueLabels = true;
    std::vector<int> gridlineShapeIDs;
    std::vector<int> gridlineValueShapeIDs;
    std::vector<int> backingShapeIDs;
    std::vector<int> legendShapeIDs;

    bool operator==(const ChartBarParams&) const = default;
};

} // namespace DmData
