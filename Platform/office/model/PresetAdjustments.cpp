#include "Platform/office/model/PresetAdjustments.h"

#include <map>
#include <vector>

namespace Office {

namespace {

using Table = std::map<std::string_view, std::vector<PresetAdjustment>>;

const Table& Presets() {
    constexpr bool Angle = true;
    // Defaults of the format's preset definitions. 16667 is a sixth, 8333 a
    // twelfth; 29289 is 1 - 1/sqrt(2); 115470 is 2/sqrt(3).
    static const Table table = {
        {"roundRect", {{"adj", 16667}}},
        {"round1Rect", {{"adj", 16667}}},
        {"round2SameRect", {{"adj1", 16667}, {"adj2", 0}}},
        {"snip1Rect", {{"adj", 16667}}},
        {"plaque", {{"adj", 16667}}},
        {"foldedCorner", {{"adj", 16667}}},
        {"bracketPair", {{"adj", 16667}}},
        {"bracePair", {{"adj", 8333}}},
        {"leftBracket", {{"adj", 8333}}},
        {"rightBracket", {{"adj", 8333}}},
        {"leftBrace", {{"adj1", 8333}, {"adj2", 50000}}},
        {"rightBrace", {{"adj1", 8333}, {"adj2", 50000}}},
        {"triangle", {{"adj", 50000}}},
        {"parallelogram", {{"adj", 25000}}},
        {"trapezoid", {{"adj", 25000}}},
        {"hexagon", {{"adj", 25000}, {"vf", 115470}}},
        {"octagon", {{"adj", 29289}}},
        {"plus", {{"adj", 25000}}},
        {"can", {{"adj", 25000}}},
        {"cube", {{"adj", 25000}}},
        {"bevel", {{"adj", 12500}}},
        {"frame", {{"adj1", 12500}}},
        {"donut", {{"adj", 25000}}},
        {"noSmoking", {{"adj", 18750}}},
        {"smileyFace", {{"adj", 4653}}},
        {"sun", {{"adj", 25000}}},
        {"moon", {{"adj", 50000}}},
        {"chevron", {{"adj", 50000}}},
        {"homePlate", {{"adj", 50000}}},
        {"rightArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"leftArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"upArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"downArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"leftRightArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"upDownArrow", {{"adj1", 50000}, {"adj2", 50000}}},
        {"wedgeRectCallout", {{"adj1", -20833}, {"adj2", 62500}}},
        {"wedgeEllipseCallout", {{"adj1", -20833}, {"adj2", 62500}}},
        {"cloudCallout", {{"adj1", -20833}, {"adj2", 62500}}},
        {"wedgeRoundRectCallout", {{"adj1", -20833}, {"adj2", 62500}, {"adj3", 16667}}},
        {"star4", {{"adj", 12500}}},
        {"star8", {{"adj", 38250}}},
        {"star12", {{"adj", 37500}}},
        {"star16", {{"adj", 37500}}},
        {"star24", {{"adj", 37500}}},
        {"star32", {{"adj", 37500}}},
        {"arc", {{"adj1", 16200000, Angle}, {"adj2", 0, Angle}}},
        {"pie", {{"adj1", 0, Angle}, {"adj2", 16200000, Angle}}},
        {"chord", {{"adj1", 2700000, Angle}, {"adj2", 16200000, Angle}}},
        {"blockArc", {{"adj1", 10800000, Angle}, {"adj2", 0, Angle}, {"adj3", 25000}}},
    };
    return table;
}

} // namespace

std::span<const PresetAdjustment> PresetAdjustments(std::string_view preset) {
    const Table& table = Presets();
    const auto it = table.find(preset);
    if (it == table.end())
        return {};
    return it->second;
}

double AdjustmentValue(const PresetAdjustment& definition, long long fileValue) {
    return static_cast<double>(fileValue) / (definition.angle ? 60000.0 : 100000.0);
}

} // namespace Office
