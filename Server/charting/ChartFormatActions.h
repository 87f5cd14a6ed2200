#pragma once
#include "Server/model/base/Rect.h"

#include <functional>
#include <optional>

namespace DmData {
class Chart;
class Scene;
} // namespace DmData

namespace DmView {

class CommandHistory;

// What the chart format dialog and the view's chart commands do, apart
// from their windows. `changed` marks the document changed and redraws its
// views.
class ChartFormatActions {
public:
    static constexpr unsigned FormatObjectName = 3012;
    static constexpr unsigned FormatChartName = 3059;

    // The grid has written a new value into the item's field: the chart
    // reacts, and its parameters before and after become one undo step
    // "Format Chart" with whatever else was recorded meanwhile. A change
    // the chart does not take records nothing of its own. Without a
    // history the change is made all the same.
    static bool ApplyPropertyChange(DmData::Chart& chart, int itemId, CommandHistory* history,
                                    const std::function<void()>& changed);

    // Runs the values dialog inside one undo step "Format Object": kept on
    // OK, dropped on Cancel.
    static bool EditValues(CommandHistory* history, const std::function<bool()>& runDialog,
                           const std::function<void()>& changed);

    // The format dialog's screen rectangle: the stored one, else at the top
    // left of the work area (under the editor frame's inner top when new
    // pictures are sized by hand), 235 wide and a third of the work area
    // high; never under 150 x 150.
    static DmData::Rect PlaceFormatDialog(const DmData::Rect& stored, const DmData::Rect& workArea,
                                          bool defaultAutoSize, std::optional<int> innerTop);

    // The view's chart commands are enabled when the scene has a chart.
    static bool HasChart(const DmData::Scene* scene);
};

} // namespace DmView
