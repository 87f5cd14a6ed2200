#pragma once
#include "Platform/desktop/Geometry.h"

namespace Desktop {

// A top-level window as far as screen placement goes.
class Window {
public:
    virtual ~Window() = default;
    // The window's rectangle in desktop coordinates.
    virtual Rect ScreenRect() const = 0;
    // Moves the window's top-left corner, keeping its size and stacking.
    virtual void MoveTo(Point topLeft) = 0;
};

} // namespace Desktop
