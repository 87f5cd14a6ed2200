/*
 * Leads the user from a data source through the type, style and chart panes. Each choice goes to
 * the ChartInsertion task, whose answer names the next pane, and showPane_ brings it up.
 * OnPaneShown then fills that pane's gallery from the task, so the task must be given its data
 * before a pane is shown.
 */
#include "Panel/app/ChartWizard.h"

#include "Panel/app/ChartDataDlg.h"

#include <QCoreApplication>

namespace DioramixPanel {

namespace {

// The order must match galleries_ and the object names in the constructor, since all three share
// an index.
constexpr int Panes[] = {ChartInsertion::TypePane, ChartInsertion::StylePane, ChartInsertion::ChartPane};

} // namespace

ChartWizard::ChartWizard(QWidget* frame, PanelPrompts& prompts, std::function<void(int)> showPane,
                         ChartInsertion::Inserter insert, std::string chartsFolder)
    : QObject(frame), frame_(frame), prompts_(prompts), showPane_(std::move(showPane)),
      insert_(std::move(insert)), folder_(std::move(chartsFolder)), task_(prompts) {
    const char* const names[] = {"typeGallery", "styleGallery", "chartGallery"};
    for (int i = 0; i < 3; ++i) {
        galleries_[i] = new ChartGallery(frame);
        galleries_[i]->setObjectName(names[i]);
        galleries_[i]->hide();
        const int pane = Panes[i];
        connect(galleries_[i], &ChartGallery::ThumbnailClicked, this,
                [this, pane](const QString& name) { OnClicked(pane, name); });
    }
}

std::string ChartWizard::ProgramChartsFolder() {
    return QCoreApplication::applicationDirPath().toStdString() + "/charts/";
}

ChartGallery* ChartWizard::Gallery(int pane) const {
    for (int i = 0; i < 3; ++i)
        if (Panes[i] == pane)
            return galleries_[i];
    return nullptr;
}

void ChartWizard::OnPaneShown(int pane) {
    // Filled anew each time the pane opens, when its input exists.
    if (ChartGallery* g = Gallery(pane)) {
        // Fill sets the items from which Populate builds the buttons, so it comes first.
        task_.Fill(pane, g->Items());
        g->Populate(folder_);
    }
}

void ChartWizard::RunChartDataDialog(int kind) {
    ChartDataDlg dialog(kind, prompts_, frame_);
    dialog.exec();
    // Null after Cancel: the task keeps its earlier data and the pane stays.
    if (auto table = dialog.TakeResult()) {
        task_.TakeChartData(std::move(table));
        showPane_(ChartInsertion::TypePane);
    }
}

void ChartWizard::FromTypedValues() {
    task_.UseTypedValues();
    showPane_(ChartInsertion::TypePane);
}

void ChartWizard::UseSampleValues() {
    task_.UseSampleValues();
    showPane_(ChartInsertion::TypePane);
}

void ChartWizard::GoBack(int pane) {
    // Zero means there is no pane to go back to.
    if (const int back = ChartInsertion::GoBack(pane))
        showPane_(back);
}

void ChartWizard::OnClicked(int pane, const QString& nameText) {
    const std::string name = nameText.toStdString();
    ChartGallery* g = Gallery(pane);
    int next = 0;
    if (pane == ChartInsertion::TypePane)
        next = task_.OnTypeClicked(g->Items(), name);
    else if (pane == ChartInsertion::StylePane)
        next = task_.OnStyleClicked(g->Items(), name);
    else
        task_.OnChartClicked(g->Items(), name, insert_);
    // Zero keeps the present pane. A click in the chart pane always leaves it at zero, as it hands
    // over to insert_ instead of a further pane.
    if (next)
        showPane_(next);
}

} // namespace DioramixPanel
