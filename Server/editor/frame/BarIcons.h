#pragma once
#include <QIcon>

namespace DmView {

// The toolbar picture of a command, drawn by the program; a null icon for a
// command without one.
QIcon CommandIcon(int id);

} // namespace DmView
