#pragma once
#include <functional>
#include <string>
#include <vector>

namespace DioramixAddIn {

// The toolbar's stored position: the keys, in the order they are saved.
inline constexpr const char* PositionKeys[] = {"Position", "RowIndex", "Width", "Left", "Top", "Visible"};

// Office bar positions.
constexpr long BarTop = 1;
constexpr long BarFloating = 4;

// One property set on the bar when its position is restored (Visible as 1 or 0).
struct BarAssignment {
    std::string property;
    long value;
    bool operator==(const BarAssignment&) const = default;
};

// What restoring sets, in order, from the stored texts (`stored` gives
// empty text for a missing key). No stored position: docked at the top
// and visible. A floating bar gets its width and is shown; a docked one
// its row and its stored visibility. A damaged value (not a number) gives
// the first-run placement instead of an error.
std::vector<BarAssignment> PositionRestoreSteps(const std::function<std::string(const char* key)>& stored);

} // namespace DioramixAddIn
