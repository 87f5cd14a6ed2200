#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Panel/core/PanelAutomation.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace DioramixPanel {

// The small dialog that stays on top while the user selects a table in the
// presentation program or cells in the spreadsheet program, and reads the
// selection on Continue. A failed read shows why and the dialog stays open.
class ChartDataDlg : public QDialog {
    Q_OBJECT
public:
    ChartDataDlg(int kind, PanelPrompts& prompts, QWidget* parent = nullptr);

    // The table read on Continue; null until then. The caller owns it.
    std::unique_ptr<ChartDataSource> TakeResult() { return std::move(result_); }

public slots:
    // Continue.
    void accept() override;

private:
    int kind_;
    PanelPrompts& prompts_;
    std::unique_ptr<ChartDataSource> result_;
};

} // namespace DioramixPanel
