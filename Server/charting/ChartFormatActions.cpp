/*
 * Runs chart edits as single undo steps and works out where the format dialog opens. Both edit
 * functions follow one path: open a macro if there is a history, make the change, then close the
 * macro or cancel it by the result. The changed callback is called only after success.
 */
#include "Server/charting/ChartFormatActions.h"

#include "Server/charting/Chart.h"
#include "Server/charting/FormatChartCmd.h"
#include "Server/model/Scene.h"
#include "Server/model/services/CommandHistory.h"

#include <algorithm>

namespace DmView {

bool ChartFormatActions::ApplyPropertyChange(DmData::Chart& chart, int itemId, CommandHistory* history,
                                             const std::function<void()>& changed) {
    if (history)
        history->BeginMacro();
    auto command = std::make_unique<FormatChartCmd>(chart);
    // The old state has to be captured before OnPropertyChanged makes the chart react.
    command->CaptureBefore();
    const bool taken = chart.OnPropertyChanged(itemId);
    if (taken) {
        command->CaptureAfter();
        if (history)
            history->Record(std::move(command), 0);
        if (changed)
            changed();
    }
    // A change the chart did not take leaves no undo step.
    if (history) {
        if (taken)
            history->EndMacro(FormatChartName);
        else
            history->CancelMacro();
    }
    return taken;
}

bool ChartFormatActions::EditValues(CommandHistory* history, const std::function<bool()>& runDialog,
                                    const std::function<void()>& changed) {
    if (history)
        history->BeginMacro();
    const bool ok = runDialog();
    if (history) {
        if (ok)
            history->EndMacro(FormatObjectName);
        else
            history->CancelMacro();
    }
    // Called after the macro is closed, so the callback runs outside the undo step.
    if (ok && changed)
        changed();
    return ok;
}

DmData::Rect ChartFormatActions::PlaceFormatDialog(const DmData::Rect& stored, const DmData::Rect& workArea,
                                                   bool defaultAutoSize, std::optional<int> innerTop) {
    DmData::Rect r = stored;
    // Zero width or height counts as nothing stored. For a work area from 0,0 to 1200,900 the
    // result is 5,5 to 240,305.
    if (r.left == r.right || r.top == r.bottom) {
        r.left = workArea.left + 5;
        r.top = defaultAutoSize && innerTop ? *innerTop + 10 : workArea.top + 5;
        r.right = workArea.left + 240;
        r.bottom = r.top + (workArea.bottom - workArea.top) / 3;
    }
    // The minimum also applies to a stored rectangle; left and top stay put.
    r.right = r.left + std::max(r.right - r.left, 150);
    r.bottom = r.top + std::max(r.bottom - r.top, 150);
    return r;
}

bool ChartFormatActions::HasChart(const DmData::Scene* scene) {
    return scene && scene->GetChart();
}

} // namespace DmView
