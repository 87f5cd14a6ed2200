/*
 * Turns the adjustment guides of a preset geometry into numbers in the automation layer's units. A
 * fixed table gives each listed preset its guide names, defaults and angle flags in order, and a
 * value stated in the XML overrides the default. Reading all adjustments goes through the single
 * lookup for listed presets, and falls back to the guides found in the XML for the rest. Nothing
 * here changes the document.
 */
#include "Platform/office/model/PresetAdjustments.h"

#include "Platform/office/model/Xml.h"

#include <algorithm>
#include <map>
#include <string>

namespace Office {

namespace {

using Table = std::map<std::string_view, std::vector<PresetAdjustment>>;

// The table is built on the first call and then lives until the program ends. Spans and names
// taken from it therefore stay valid for callers that keep them.
const Table& Presets() {
    // Marks the entries measured in 60000ths of a degree: the arc's 16200000 is 270 degrees, the
    // chord's 2700000 is 45.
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
        {"bentConnector3", {{"adj1", 50000}}},
        {"bentConnector4", {{"adj1", 50000}, {"adj2", 50000}}},
        {"bentConnector5", {{"adj1", 50000}, {"adj2", 50000}, {"adj3", 50000}}},
        {"curvedConnector3", {{"adj1", 50000}}},
        {"curvedConnector4", {{"adj1", 50000}, {"adj2", 50000}}},
        {"curvedConnector5", {{"adj1", 50000}, {"adj2", 50000}, {"adj3", 50000}}},
    };
    return table;
}

// Reads a guide's "val N" formula into `value`; false leaves it alone.
bool Stated(pugi::xml_node gd, long long& value) {
    // A null node or a missing attribute reads as an empty string in pugixml, so it fails the
    // prefix test and callers need no check of their own.
    const std::string_view f = gd.attribute("fmla").value();
    // Parsing goes into a local, so a malformed number can't disturb the default the caller
    // already holds in `value`.
    long long v = 0;
    if (!f.starts_with("val ") || !ParseInt(f.substr(4), v))
        return false;
    value = v;
    return true;
}

// A fraction of 50000 becomes 0.5, and an angle of 10800000 becomes 180.
double InAutomationUnits(const PresetAdjustment& a) {
    return static_cast<double>(a.value) / (a.angle ? 60000.0 : 100000.0);
}

} // namespace

std::span<const PresetAdjustment> PresetAdjustments(std::string_view preset) {
    const Table& table = Presets();
    const auto it = table.find(preset);
    if (it == table.end())
        return {};
    return it->second;
}

double Adjustment(pugi::xml_node geom, std::string_view preset, std::string_view name) {
    const std::span<const PresetAdjustment> list = PresetAdjustments(preset);
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const PresetAdjustment& a) { return a.name == name; });
    // A name the preset doesn't define starts from 0 and counts as a fraction, not an angle.
    PresetAdjustment definition = it == list.end() ? PresetAdjustment{name, 0} : *it;
    // pugixml wants a terminated string, which a string_view does not promise.
    const std::string key(name);
    // The result can be ignored because a failed read keeps the default. For a roundRect, "val
    // 25000" gives 0.25, and no guide gives 0.16667.
    Stated(geom.child("a:avLst").find_child_by_attribute("a:gd", "name", key.c_str()), definition.value);
    return InAutomationUnits(definition);
}

std::vector<double> Adjustments(pugi::xml_node geom, std::string_view preset) {
    std::vector<double> out;
    const std::span<const PresetAdjustment> list = PresetAdjustments(preset);
    // With no definition there is no angle flag, so stated numbers are scaled as fractions: "val
    // 30000" gives 0.3. Guides with other formulas add no entry.
    if (list.empty()) {
        for (pugi::xml_node gd : geom.child("a:avLst").children("a:gd"))
            if (PresetAdjustment stated{{}, 0}; Stated(gd, stated.value))
                out.push_back(InAutomationUnits(stated));
        return out;
    }
    for (const PresetAdjustment& definition : list)
        out.push_back(Adjustment(geom, preset, definition.name));
    return out;
}

} // namespace Office
