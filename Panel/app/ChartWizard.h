#pragma once
#include "Panel/app/ChartGallery.h"
#include "Panel/core/ChartInsertion.h"

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace DioramixPanel {

// The chart task's windows: the data source dialog and the three galleries
// of the type, style and chart panes, over the task's steps. The galleries
// are children of the frame, which lays the current pane's out below its
// group and hides the others.
class ChartWizard : public QObject {
    Q_OBJECT
public:
    // showPane shows a pane of the frame; insert adds the placeholder and
    // starts the editor; the thumbnails come from `chartsFolder`.
    ChartWizard(QWidget* frame, PanelPrompts& prompts, std::function<void(int)> showPane,
                ChartInsertion::Inserter insert, std::string chartsFolder);

    // The gallery of pane 117, 118 or 119; null for any other pane.
    ChartGallery* Gallery(int pane) const;
    ChartInsertion& Task() { return task_; }

    // A pane was shown: its gallery is filled anew.
    void OnPaneShown(int pane);
    // The data sources of the "Insert Chart" pane.
    void FromPowerPointTable() { RunChartDataDialog(0); }
    void FromExcelCells() { RunChartDataDialog(1); }
    void FromTypedValues();
    void UseSampleValues();
    void GoBack(int pane);

    // The program's own folder of chart thumbnails.
    static std::string ProgramChartsFolder();

private:
    void RunChartDataDialog(int kind);
    void OnClicked(int pane, const QString& nameText);

    QWidget* frame_;
    PanelPrompts& prompts_;
    std::function<void(int)> showPane_;
    ChartInsertion::Inserter insert_;
    std::string folder_;
    ChartInsertion task_;
    ChartGallery* galleries_[3];
};

} // namespace DioramixPanel
