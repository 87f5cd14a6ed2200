#include "Server/charting/ChartValuesCmd.h"

#include "Server/charting/Chart.h"
#include "Server/model/Scene.h"

namespace DmView {

ChartValuesCmd::ChartValuesCmd(DmData::Chart& chart)
    : Command(chart.GetScene(), nullptr), chart_(&chart), serial_(chart.GetSerial()) {}

ChartValuesCmd::~ChartValuesCmd() = default;

void ChartValuesCmd::Capture(std::optional<State>& state) {
    state.emplace();
    state->table = chart_->GetData();
    state->params = chart_->CreateMemento();
}

void ChartValuesCmd::CaptureBefore() {
    Capture(before_);
}

void ChartValuesCmd::CaptureAfter() {
    Capture(after_);
}

void ChartValuesCmd::Execute() {
    Restore(after_);
}

void ChartValuesCmd::Undo() {
    Restore(before_);
}

void ChartValuesCmd::Restore(const std::optional<State>& state) {
    DmData::Scene* scene = GetScene();
    DmData::Chart* chart = scene ? DmData::Chart::Of(*scene) : nullptr;
    if (!state || !chart || chart->GetSerial() != serial_)
        return;
    // The shapes built from the table come and go with the undo and redo
    // of their own commands, recorded with this one.
    chart->GetData() = state->table;
    if (state->params)
        chart->RestoreMemento(*state->params);
}

} // namespace DmView
