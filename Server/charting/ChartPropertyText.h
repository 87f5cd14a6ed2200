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

} // namespace DmData
