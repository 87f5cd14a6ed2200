#pragma once
#include "Server/charting/ChartData.h"
#include "Server/model/Memento.h"
#include "Server/model/services/Command.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace DmData {
class Chart;
}

namespace DmView {

// A new table for a chart: undo and redo put the table and the parameters
// of either side back; the shapes built from the table come and go with the
// commands recorded with this one. Acts only while the chart is still the
// one of its scene.
class ChartValuesCmd : public Command {
public:
    explicit ChartValuesCmd(DmData::Chart& chart);
    ~ChartValuesCmd() override;

    void CaptureBefore() override;
    void CaptureAfter() override;
    void Execute() override;
    void Undo() override;

private:
    struct State {
        DmData::ChartData table;
        std::unique_ptr<DmData::Memento> params;
    };
    void Capture(std::optional<State>& state);
    void Restore(const std::optional<State>& state);

    DmData::Chart* chart_;
    std::uint64_t serial_;
    std::optional<State> before_;
    std::optional<State> after_;
};

} // namespace DmView
