#pragma once
#include <cstdint>
#include <functional>

namespace DioramixPanel {

// Messages the downloads post to the panel's main window.
inline constexpr int WM_DOWNLOAD_NEXT = 0x8000 + 100;     // a file arrived (or the queue's kick-off)
inline constexpr int WM_DOWNLOAD_FINISHED = 0x8000 + 101; // a transfer failed or was cancelled
inline constexpr int WM_DOWNLOAD_PROGRESS = 0x8000 + 102; // one chunk read; wParam 0..10

// Posts a message to the main window from any thread; it is handled later on
// the window's own thread, in the order posted. lParam carries the number of
// the transfer that posted it (0 for messages of no transfer), so that a
// message of a transfer given up already can be told apart.
using MessagePoster = std::function<void(int message, std::uintptr_t wParam, std::uintptr_t lParam)>;

} // namespace DioramixPanel
