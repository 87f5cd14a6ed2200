#include "Server/app/ChartCommands.h"

#include "Server/charting/Chart.h"
#include "Server/charting/FormatChartDlg.h"
#include "Server/editor/EditorCommands.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"

#include <QAction>
#include <QPointer>

namespace DmControl {

namespace {

DmData::Chart* SceneChart() {
    DmData::Scene* scene = Context::Instance().GetScene();
    return scene ? dynamic_cast<DmData::Chart*>(scene->GetChart()) : nullptr;
}

void EnabledWithChart(QAction& action) {
    action.setEnabled(SceneChart() != nullptr);
}

} // namespace

void InstallChartCommands(DmView::EditorCommands& commands, QWidget* parent) {
    commands.SetHandler(
        40265,
        [parent] {
            static QPointer<DmView::FormatChartDlg> open;
            if (DmData::Chart* chart = SceneChart())
                DmView::FormatChartDlg::ShowFor(parent, chart,
                                                DmView::FormatChartDlg::SetupFor(Context::Instance()), open);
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
