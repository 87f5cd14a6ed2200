/*
 * Ties the chart dialogs to the editor through two commands and two notices of the edit. Each
 * command, and the notice at the edit's start, looks the chart up again when it runs, so none
 * holds on to the chart of an earlier scene. The command that opens the chart window and the
 * notice that ends the edit share one static pointer to that window.
 */
#include "Server/app/ChartCommands.h"

#include "Server/charting/Chart.h"
#include "Server/charting/ChartData.h"
#include "Server/charting/ChartValuesDlg.h"
#include "Server/charting/FormatChartDlg.h"
#include "Server/editor/commands/EditorCommands.h"
#include "Server/editor/view/DmViewWindow.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/services/CommandHistory.h"

#include <QAction>
#include <QPointer>

namespace DmControl {

namespace {

// Null without a scene, without a chart, or when the scene's chart is not a DmData::Chart; callers
// test for this one value.
DmData::Chart* SceneChart() {
    DmData::Scene* scene = Context::Instance().GetScene();
    return scene ? dynamic_cast<DmData::Chart*>(scene->GetChart()) : nullptr;
}

void EnabledWithChart(QAction& action) {
    action.setEnabled(SceneChart() != nullptr);
}

// The modeless chart window, while it is open.
QPointer<DmView::FormatChartDlg>& OpenChartWindow() {
    // A QPointer becomes null when its window is destroyed, so after the user has closed the
    // window the delete at the edit's end does nothing.
    static QPointer<DmView::FormatChartDlg> open;
    return open;
}

} // namespace

void InstallChartEditHooks(DmView::DmViewWindow& view, QWidget* parent) {
    // A chart inserted with sample values asks for its values first; the
    // answer is no undo step.
    view.SetEditStartedNotice([parent] {
        DmData::Chart* chart = SceneChart();
        Context& context = Context::Instance();
        DmView::CommandHistory* history = context.GetHistory();
        if (!chart || !chart->GetData().IsTemporary() || !history)
            return;
        history->BeginMacro();
        const bool ok = DmView::ChartValuesDlg(parent, chart).exec() == QDialog::Accepted;
        // Runs before the answer is looked at, so the macro opened above is closed after Cancel as
        // well as after OK.
        history->CancelMacro();
        if (ok) {
            context.SetModified(true);
            context.UpdateAllViews();
        }
    });
    // The chart window shows the scene's chart: it goes with the edit.
    view.SetEditEndNotice([] { delete OpenChartWindow().data(); });
}

// The handlers keep the bare parent pointer, so the widget must live as long as they can be
// called.
void InstallChartCommands(DmView::EditorCommands& commands, QWidget* parent) {
    commands.SetHandler(
        40265,
        [parent] {
            // Tested again here, so the handler does nothing without a chart even if the action's
            // enabled state is out of date.
            if (DmData::Chart* chart = SceneChart())
                DmView::FormatChartDlg::ShowFor(
                    parent, chart, DmView::FormatChartDlg::SetupFor(Context::Instance()), OpenChartWindow());
        },
        EnabledWithChart);
    commands.SetHandler(
        40311,
        [parent] {
            if (DmData::Chart* chart = SceneChart())
                DmView::FormatChartDlg::EditChartValues(
                    parent, chart, DmView::FormatChartDlg::SetupFor(Context::Instance()));
        },
        EnabledWithChart);
}

} // namespace DmControl
