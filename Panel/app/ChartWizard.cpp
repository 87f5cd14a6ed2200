#include "Panel/app/ChartWizard.h"

#include "Panel/app/ChartDataDlg.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace DioramixPanel {

namespace {

constexpr int Panes[] = {ChartInsertion::TypePane, ChartInsertion::StylePane, ChartInsertion::ChartPane};

} // namespace

ChartWizard::ChartWizard(QWidget* frame, PanelPrompts& prompts, std::function<void(int)> showPane,
                         ChartInsertion::Inserter insert, std::string chartsFolder)
    : QObject(frame), frame_(frame), prompts_(prompts), showPane_(std::move(showPane)),
      insert_(std::move(insert)), folder_(std::move(chartsFolder)), task_(prompts),
      area_(new QWidget(frame)) {
    area_->setObjectName("chartGalleries");
    auto* layout = new QVBoxLayout(area_);
    layout->setContentsMargins(6, 0, 6, 6);
    for (int i = 0; i < 3; ++i) {
        galleries_[i] = new ChartGallery(area_);
        galleries_[i]->setObjectName(QString("chartGallery%1").arg(Panes[i]));
        galleries_[i]->hide();
        layout->addWidget(galleries_[i], 1);
        const int pane = Panes[i];
        connect(galleries_[i], &ChartGallery::ButtonClicked, this,
                [this, pane](const QString& name) { OnClicked(pane, name); });
    }
    area_->hide();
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
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        ChartGallery* g = galleries_[i];
        if (Panes[i] != pane) {
            g->hide();
            continue;
        }
        // Filled anew each time the pane opens, when its input exists.
        task_.Fill(pane, g->Items());
        g->Populate(folder_);
        g->show();
        any = true;
    }
    area_->setVisible(any);
}

void ChartWizard::RunChartDataDialog(int kind) {
    ChartDataDlg dialog(kind, prompts_, frame_);
    dialog.exec();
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
    if (next)
        showPane_(next);
}

} // namespace DioramixPanel
