#pragma once

class QWidget;

namespace DmView {
class DmViewWindow;
class EditorCommands;
} // namespace DmView

namespace DmControl {

// Chart Properties (the modeless chart window, or the open one brought to
// the front) and Chart Data Values (one undo step), enabled while the
// scene has a chart.
void InstallChartCommands(DmView::EditorCommands& commands, QWidget* parent);
// At the start of an edit, the values of a chart with sample data (no undo
// step); at its end, the chart window closes.
void InstallChartEditHooks(DmView::DmViewWindow& view, QWidget* parent);

} // namespace DmControl
