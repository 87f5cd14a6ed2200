/*
 * Connects to PowerPoint or Excel, has the matching reader take the user's selection, and hands
 * the filled table over as a ChartDataSource. Connecting and reading can each fail; either way
 * Continue shows one warning and returns null, so a non-null result means that Read succeeded.
 */
#include "Panel/core/ChartDataImport.h"

#include "Panel/core/ExcelRangeSource.h"
#include "Panel/core/PowerPointTableSource.h"
#include "Platform/automation/RunningObjectTable.h"

namespace DioramixPanel {

using Automation::Dispatch;

Dispatch ChartDataImport::GetActiveExcel() {
    try {
        return Automation::RunningObjectTable::GetActiveObject("Excel.Application");
    } catch (const std::exception&) {
        // A failed lookup becomes an empty Dispatch, which Continue tests with IsEmpty instead of
        // catching exceptions itself.
        return {};
    }
}

std::string ChartDataImport::Title(int kind) {
    return ChartDataMessage(kind == ExcelCells ? 60122 : 60120);
}

std::string ChartDataImport::Instructions(int kind) {
    return ChartDataMessage(kind == ExcelCells ? 60123 : 60121);
}

std::unique_ptr<ChartDataSource> ChartDataImport::Continue(int kind, PanelPrompts& prompts) {
    std::unique_ptr<ChartDataSource> result;
    if (kind == PowerPointTable) {
        const Dispatch app = PanelAutomation::GetPowerPointApp();
        if (app.IsEmpty()) {
            prompts.Message(ChartDataMessage(60108), PanelPrompts::Icon::Warning);
            return nullptr;
        }
        auto table = std::make_unique<PowerPointTableSource>();
        const bool read = table->Read(app);
        // The reader moves into result even when Read failed, because the warning at the end takes
        // its text from that object.
        result = std::move(table);
        if (read)
            return result;
    } else {
        const Dispatch app = GetActiveExcel();
        if (app.IsEmpty()) {
            prompts.Message(ChartDataMessage(60119), PanelPrompts::Icon::Warning);
            return nullptr;
        }
        auto range = std::make_unique<ExcelRangeSource>();
        const bool read = range->Read(app);
        result = std::move(range);
        if (read)
            return result;
    }
    prompts.Message(result->GetErrorText(), PanelPrompts::Icon::Warning);
    return nullptr;
}

} // namespace DioramixPanel
