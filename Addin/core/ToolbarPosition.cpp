/*
 * Turns the stored toolbar position into an ordered list of property settings, which the caller
 * applies. Either all needed values can be read, or the list is the first-run placement; stored
 * and default values are never mixed.
 */
#include "Addin/core/ToolbarPosition.h"

#include "Addin/core/SettingsStore.h"

namespace DioramixAddIn {

std::vector<BarAssignment> PositionRestoreSteps(const std::function<std::string(const char*)>& stored) {
    const std::vector<BarAssignment> firstRun{{"Position", BarTop}, {"Visible", 1}};
    const std::string positionText = stored("Position");
    if (positionText.empty())
        return firstRun;
    auto number = [&](const char* key) { return ParseInt32(stored(key)); };
    const auto position = number("Position");
    if (!position)
        return firstRun;
    std::vector<BarAssignment> steps{{"Position", *position}};
    const bool floating = *position == BarFloating;
    // Position 4 needs Width, Left and Top; any other needs RowIndex, Left and Top. A missing
    // value counts as damaged here, since empty text is no number.
    const auto sizeOrRow = number(floating ? "Width" : "RowIndex");
    const auto left = number("Left");
    const auto top = number("Top");
    if (!sizeOrRow || !left || !top)
        return firstRun;
    steps.push_back({floating ? "Width" : "RowIndex", *sizeOrRow});
    steps.push_back({"Left", *left});
    steps.push_back({"Top", *top});
    bool visible = true;
    // A floating bar is shown whatever is stored for Visible.
    if (!floating) {
        const auto v = ParseBool(stored("Visible"));
        if (!v)
            return firstRun;
        visible = *v;
    }
    steps.push_back({"Visible", visible ? 1 : 0});
    return steps;
}

} // namespace DioramixAddIn
