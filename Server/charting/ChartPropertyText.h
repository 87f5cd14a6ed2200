#pragma once
#include "Platform/ui/PropertyGridItems.h"

#include <string>
#include <utility>
#include <vector>

namespace DmData {

// The texts of the charts' property grids by string id: "caption" or
// "caption\ndescription"; empty for an id the charts do not use.
std::string ChartPropertyString(int id);

// Grid rows made from string ids; choices and flags are (string id, value)
// pairs.
Ui::PropertyCategory ChartPropertyCategory(int id);
Ui::PropertyItem ChartChoiceItem(int id, int* field, const std::vector<std::pair<int, int>>& choices);
Ui::PropertyItem ChartFlagsItem(int id, int* field, const std::vector<std::pair<int, int>>& flags);
Ui::PropertyItem ChartBoolItem(int id, int* field);
Ui::PropertyItem ChartNumberItem(int id, double* field, const char* format);

inline constexpr const char* PointsFormat = "%0.2f pt";
inline constexpr const char* DegreesFormat = "%0.0f degrees";

// Appends the category and gives its item list.
std::vector<Ui::PropertyItem>& AddChartCategory(Ui::PropertyGridContents& grid, int id);
// "Chart Data" (the series direction) and "View" (place and turn), which
// both chart kinds show.
void AddChartDataCategory(Ui::PropertyGridContents& grid, int* seriesInRows);
void AddChartViewCategory(Ui::PropertyGridContents& grid, double* x, double* y, double* swivel, double* tilt);

} // namespace DmData
