#pragma once
#include "Platform/desktop/Geometry.h"
#include "Platform/desktop/Window.h"

#include <cstdint>
#include <exception>

namespace DmData {

// Shrinks width or height so that width / height equals ratio.
void FitToAspect(double& width, double& height, double ratio);
// Scales width and height down, keeping their ratio, to fit the maximum.
void FitWithin(double& width, double& height, double maxWidth, double maxHeight);

// Both distances are smaller than the tolerance.
bool IsNear(Desktop::Point a, Desktop::Point b, int tolerance);
// Grows the box so that it contains (x, y).
void ExtendBounds(int& minX, int& maxX, int& minY, int& maxY, int x, int y);

// Shifts r, keeping its size, into the work area; a rectangle larger than
// the work area ends at its left and top edges.
void ClampRectToWorkArea(Desktop::Rect& r, const Desktop::Rect& workArea);
// ClampRectToWorkArea with the work area of the monitor nearest to r.
void ClampRectToMonitor(Desktop::Rect& r);
// Moves the window into its monitor's work area without resizing it.
void KeepWindowOnScreen(Desktop::Window& window);
// Sets the cursor to where it is, so that the window under it gets a
// mouse move and updates its cursor.
void NudgeCursor();

// Key message flags: the key was already down / the Alt key is held.
bool WasKeyDown(std::uint32_t keyFlags);
bool IsAltContext(std::uint32_t keyFlags);

// For catch blocks that swallow an exception: reads its message and
// discards it.
void TraceException(const std::exception& e);

} // namespace DmData
