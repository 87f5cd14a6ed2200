#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Panel/core/PanelAutomation.h"
#include "Platform/automation/Dispatch.h"

#include <memory>
#include <string>

namespace DioramixPanel {

// What the chart data dialog does on Continue, without its window: attach
// to the program the user selects in, read the selection, and either hand
// back the table or show why not.
class ChartDataImport {
public:
    enum Kind { PowerPointTable = 0, ExcelCells = 1 };

    // The running spreadsheet program; empty when none runs.
    static Automation::Dispatch GetActiveExcel();

    // The dialog's title and instructions for the kind.
    static std::string Title(int kind);
    static std::string Instructions(int kind);

    // One Continue: the table read, or null after the reason was shown
    // (the dialog then stays open for another try).
    static std::unique_ptr<ChartDataSource> Continue(int kind, PanelPrompts& prompts);
};

} // namespace DioramixPanel
