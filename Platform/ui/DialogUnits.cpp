/*
 * Converts lengths and rectangles from dialog units to pixels through one shared rounding helper.
 */
#include "Platform/ui/DialogUnits.h"

namespace Ui {

namespace {

// units * base / divisor rounded half away from zero.
int Scale(int units, int base, int divisor) {
    // The product is widened so that it cannot overflow int.
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

} // namespace

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
    return Scale(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
    return Scale(units, base.y, 8);
}

// Edges are converted rather than sizes, so rectangles that touch in units touch in pixels: left
// 1, width 1 becomes 2 to 3.
Desktop::Rect DialogRectToPixels(int left, int top, int width, int height, DialogBaseUnits base) {
    const int x = DialogUnitsToPixelsX(left, base);
    const int y = DialogUnitsToPixelsY(top, base);
    return {x, y, DialogUnitsToPixelsX(left + width, base), DialogUnitsToPixelsY(top + height, base)};
}

} // namespace Ui
