#pragma once
#include "Platform/desktop/Geometry.h"

#include <optional>

namespace Desktop {

// The mouse cursor's position on the desktop.
class Cursor {
public:
    virtual ~Cursor() = default;
    // None when the position cannot be had.
    virtual std::optional<Point> GetPos() const = 0;
    virtual void SetPos(Point p) = 0;
};

// The installed desktop back end's cursor while it has one, otherwise a
// cursor without a position whose moves do nothing.
Cursor& SystemCursor();

// Replaces the system cursor (tests); null restores the default.
void SetSystemCursor(Cursor* cursor);

} // namespace Desktop
