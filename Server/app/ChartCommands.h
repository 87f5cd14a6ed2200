#pragma once

class QWidget;

namespace DmView {
class EditorCommands;
}

namespace DmControl {

// Chart Properties (the modeless chart window, or the open one brought to
// the front) and Chart Data Values (one undo step), enabled while the
// scene has a chart.
void InstallChartCommands(DmView::EditorCommands& commands, QWidget* parent);

} // namespace DmControl
