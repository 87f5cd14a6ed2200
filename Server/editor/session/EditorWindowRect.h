#pragma once
#include "Platform/desktop/Geometry.h"

namespace DmView {

// The screen rectangle the editor's view covers: the place on the
// presentation's current slide of the picture being edited (the whole slide,
// the picture's bounds, or the selection's bounds grown by 35 points on each
// side), converted to screen pixels through the active window. (0, 0, 400,
// 300) when the presentation program or its window is missing.
Desktop::Rect ComputeEditorWindowRect();

// The current slide's rectangle on the screen; false without the
// presentation program or its window, or when it cannot be had.
bool GetSlideScreenRect(Desktop::Rect& rect);

// Grows a rectangle by dx on the left and right and by dy at the top and
// bottom.
void InflateRectF(float dx, float dy, float& left, float& top, float& right, float& bottom);

} // namespace DmView
