#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Platform/automation/Dispatch.h"

namespace DioramixPanel {

// Reads the table selected in the running presentation program into a chart
// table; the cell texts become labels and value texts, ParseNumberText makes
// the numbers.
class PowerPointTableSource : public ChartDataSource {
public:
    bool IsBuiltIn() const override { return false; }
    int GetSourceRowCount() const override;
    int GetSourceColumnCount() const override;
    std::string GetSourceCellText(int row, int column) const override;
    double GetSourceCellValue(int row, int column) const override;

    // True when a table was found and read; otherwise the error text says why.
    virtual bool Read(const Automation::Dispatch& app);
    // The selected table, or an empty driver after setting the error text.
    virtual Automation::Dispatch FindSelectedTable(const Automation::Dispatch& app);

    static constexpr int NoTableId = 60005;
    static constexpr int NotATableId = 60006;
    static constexpr int TableProblemId = 60007;

private:
    Automation::Dispatch table_;
};

} // namespace DioramixPanel
