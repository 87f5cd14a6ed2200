#pragma once

namespace Desktop {

// True while the process has a QGuiApplication (or a QApplication).
bool GuiApplicationRunning();

} // namespace Desktop
