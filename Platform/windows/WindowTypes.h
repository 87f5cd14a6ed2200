#pragma once
#include "Platform/desktop/Geometry.h"

#include <cstdint>
#include <string>

namespace Windows {

// A window known to the broker; 0 is no window.
using Handle = std::uint64_t;

// A message posted to a window.
struct Message {
    Handle window = 0;
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    friend bool operator==(const Message&, const Message&) = default;
};

// What the broker knows of a window.
struct WindowInfo {
    Handle handle = 0;
    std::string className;
    std::string title;
    Desktop::Rect rect;
    bool visible = false;
    long processId = 0;
};

// Message numbers the programs exchange.
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_APP = 0x8000;

} // namespace Windows
