/*
 * Undoes and redoes a parameter change by restoring mementos taken from the chart before and after
 * it. The captures use the chart pointer directly and so need the chart alive; undo and redo look
 * the chart up again through the scene.
 */
#include "Server/charting/FormatChartCmd.h"

#include "Server/charting/Chart.h"
#include "Server/model/Scene.h"

namespace DmView {

FormatChartCmd::FormatChartCmd(DmData::Chart& chart)
    : Command(chart.GetScene(), nullptr), chart_(&chart), serial_(chart.GetSerial()) {}

FormatChartCmd::~FormatChartCmd() = default;

void FormatChartCmd::CaptureBefore() {
    before_ = chart_->CreateMemento();
}

void FormatChartCmd::CaptureAfter() {
    after_ = chart_->CreateMemento();
}

void FormatChartCmd::Execute() {
    Restore(after_.get());
}

void FormatChartCmd::Undo() {
    Restore(before_.get());
}

void FormatChartCmd::Restore(const DmData::Memento* memento) {
    // A scene that loaded another picture since has another chart.
    DmData::Scene* scene = GetScene();
    // The serial tells whether the found chart is the captured one, without touching the old
    // pointer, which may dangle by then. A capture that was not made restores nothing.
    DmData::Chart* chart = scene ? DmData::Chart::Of(*scene) : nullptr;
    if (memento && chart && chart->GetSerial() == serial_)
        chart->RestoreMemento(*memento);
}

} // namespace DmView
