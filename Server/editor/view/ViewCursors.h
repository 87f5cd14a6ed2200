#pragma once
#include <QCursor>

namespace DmView {

// The mouse cursor the view shows for a cursor resource number of the
// program: one of the system's shapes where it has a fitting one, else a
// small picture of our own. Unknown numbers give the arrow.
QCursor ViewCursor(int resourceId);

} // namespace DmView
