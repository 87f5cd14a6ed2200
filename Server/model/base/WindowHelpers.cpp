/*
 * Fits sizes to a ratio or a limit, keeps windows on screen, and tests points and key flags. To
 * keep a window visible, its rectangle is read, the nearest work area is looked up, the rectangle
 * is shifted into it, and the window moves to the new top-left corner with its size unchanged.
 */
#include "Server/model/base/WindowHelpers.h"

#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/Screens.h"

#include <cstdio>
#include <cstdlib>

namespace DmData {

void FitToAspect(double& width, double& height, double ratio) {
    if (width / height > ratio)
        width = height * ratio;
    else
        height = width / ratio;
}

// Width is limited first and height then checked on the scaled result: 400 x 200 within 200 x 50
// becomes 200 x 100, then 100 x 50.
void FitWithin(double& width, double& height, double maxWidth, double maxHeight) {
    if (!(width <= maxWidth)) {
        height = maxWidth / width * height;
        width = maxWidth;
    }
    if (height > maxHeight) {
        width = maxHeight / height * width;
        height = maxHeight;
    }
}

bool IsNear(Desktop::Point a, Desktop::Point b, int tolerance) {
    // Widening keeps the differences from overflowing. The comparison is strict, so a tolerance of
    // 0 matches nothing.
    return std::llabs(static_cast<long long>(a.x) - b.x) < tolerance &&
           std::llabs(static_cast<long long>(a.y) - b.y) < tolerance;
}

void ExtendBounds(int& minX, int& maxX, int& minY, int& maxY, int x, int y) {
    if (x < minX)
        minX = x;
    if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    if (y > maxY)
        maxY = y;
}

void ClampRectToWorkArea(Desktop::Rect& r, const Desktop::Rect& w) {
    auto shift = [&r](int dx, int dy) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    };
    // Left and top are corrected last so that they win when the rectangle is larger than the area:
    // 0 to 120 in 0 to 100 shifts to -20, then back to 0.
    if (r.right > w.right)
        shift(w.right - r.right, 0);
    if (r.bottom > w.bottom)
        shift(0, w.bottom - r.bottom);
    if (r.left < w.left)
        shift(w.left - r.left, 0);
    if (r.top < w.top)
        shift(0, w.top - r.top);
}

void ClampRectToMonitor(Desktop::Rect& r) {
    ClampRectToWorkArea(r, Desktop::NearestWorkArea(Desktop::SystemScreens().WorkAreas(), r));
}

void KeepWindowOnScreen(Desktop::Window& window) {
    Desktop::Rect r = window.ScreenRect();
    ClampRectToMonitor(r);
    window.MoveTo({r.left, r.top});
}

void NudgeCursor() {
    Desktop::Cursor& cursor = Desktop::SystemCursor();
    if (const auto p = cursor.GetPos())
        cursor.SetPos(*p);
}

bool WasKeyDown(std::uint32_t keyFlags) {
    return (keyFlags & (1u << 14)) != 0;
}

bool IsAltContext(std::uint32_t keyFlags) {
    return (keyFlags & (1u << 13)) != 0;
}

void TraceException(const std::exception& e) {
    char message[255];
    std::snprintf(message, sizeof message, "%s", e.what());
    (void)message;
}

} // namespace DmData
