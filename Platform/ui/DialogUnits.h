#pragma once
#include "Platform/desktop/Geometry.h"

namespace Ui {

// Dialog templates are laid out in dialog units: a quarter of the dialog
// font's average character width across, an eighth of its height down.
// Every dialog here uses an 8 point font at 96 dpi, whose base units are
// 6 x 13 pixels (the average width and the height of that font).
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

// Pixels of a length in dialog units, rounded to the nearest pixel (halves
// away from zero).
int DialogUnitsToPixelsX(int units, DialogBaseUnits base = {});
int DialogUnitsToPixelsY(int units, DialogBaseUnits base = {});

// A rectangle given as left, top, width, height in dialog units, in pixels.
Desktop::Rect DialogRectToPixels(int left, int top, int width, int height, DialogBaseUnits base = {});

} // namespace Ui
