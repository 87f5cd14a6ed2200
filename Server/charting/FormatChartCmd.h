#pragma once
#include "Server/model/Memento.h"
#include "Server/model/services/Command.h"

#include <cstdint>
#include <memory>

namespace DmData {
class Chart;
}

namespace DmView {

// A change of a chart's parameters, made by the caller between the two
// captures: undo and redo put the parameters of either side back; the
// shapes follow through the commands the chart recorded with the change.
// Acts only while the chart is still the one of its scene.
class FormatChartCmd : public Command {
public:
    explicit FormatChartCmd(DmData::Chart& chart);
    ~FormatChartCmd() override;

    void CaptureBefore() override;
    void CaptureAfter() override;
    void Execute() override;
    void Undo() override;

private:
    void Restore(const DmData::Memento* memento);

    DmData::Chart* chart_;
    std::uint64_t serial_;
    std::unique_ptr<DmData::Memento> before_;
    std::unique_ptr<DmData::Memento> after_;
};

} // namespace DmView
