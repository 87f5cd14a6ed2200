#pragma once
#include <QApplication>

namespace DioramixPanel::Testing {

// The one application of the window tests, made at the first call (or the
// one that already exists) and never destroyed: the input devices that
// synthetic events bring in must not outlive it at the program's exit.
QApplication& App();

} // namespace DioramixPanel::Testing
