#pragma once
#include <QIcon>

namespace DioramixPanel {

// The face of "Keep the panel visible", drawn here: a push pin, upright and
// pressed in while the panel is kept visible (the action checked), lying on
// its side while the panel may slide away.
QIcon PinIcon();

} // namespace DioramixPanel
