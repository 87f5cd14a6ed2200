#pragma once
#include "Server/charting/ChartValuesGrid.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace DmData {
class Chart;
}

namespace DmView {

// "Chart Data Values": the chart's table in a grid of lettered columns and
// numbered rows. OK replaces the table and rebuilds the chart; the caller
// brackets the dialog in its undo macro.
class ChartValuesDlg : public QDialog {
public:
    ChartValuesDlg(QWidget* parent, DmData::Chart* chart);

    QTableWidget* GetGrid() const { return grid_; }
    // The shown hint: the one for a temporary table or the other.
    QString GetHint() const;
    // The grid's texts, as the dialog reads them on OK.
    DmData::ChartValuesGrid::Table ReadGrid() const;

    void accept() override;

private:
    void CopyToModel() const;

    mutable DmData::ChartValuesGrid model_;
    QTableWidget* grid_ = nullptr;
    QLabel* hint_ = nullptr;
};

} // namespace DmView
