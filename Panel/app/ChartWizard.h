#pragma once
#include "Panel/app/ChartGallery.h"
#include "Panel/core/ChartInsertion.h"

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace DioramixPanel {

// The chart task's windows: the data source dialog and the three galleries
// of the type, style and chart panes (one shown at a time, below the pane's
// groups), over the task's steps.
class ChartWizard : public QObject {
    Q_OBJECT
public:
    // showPane shows a pane of the frame; insert adds the placeholder and
    // starts the editor; the thumbnails come from `chartsFolder`.
    ChartWizard(QWidget* frame, PanelPrompts& prompts, std::function<void(int)> showPane,
                ChartInsertion::Inserter insert, std::string chartsFolder);

    // The galleries' place in the frame's layout.
    QWidget* GalleryArea() const { return area_; }
    ChartGallery* Gallery(int pane) const;
    ChartInsertion& Task() { return task_; }

    // A pane was shown: its gallery is filled and shown, the others hidden.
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
    QWidget* area_;
    ChartGallery* galleries_[3];
};

} // namespace DioramixPanel
