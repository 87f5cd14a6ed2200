#pragma once
#include "Platform/windows/WindowTypes.h"

#include <optional>
#include <string>

namespace Windows {

// Window calls answered by the broker of the running presentation host.
// With no host running, no window exists: lookups give 0 or false.

// The most recent window with this class name and title; a missing
// argument matches any. 0 when none.
Handle FindWindow(const std::optional<std::string>& className, const std::optional<std::string>& title);
// Queues a message for the window's process and returns at once; messages
// from one process to one window arrive in the order posted. False when no
// host is running.
bool PostMessage(Handle window, std::uint32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0);
std::optional<WindowInfo> GetWindowInfo(Handle window);
bool IsWindow(Handle window);
bool IsWindowVisible(Handle window);
// The window's rectangle; false when the window does not exist.
bool GetWindowRect(Handle window, Desktop::Rect& rect);
void MoveWindow(Handle window, const Desktop::Rect& rect);
void ShowWindow(Handle window, bool visible);
void SetWindowText(Handle window, const std::string& title);

} // namespace Windows
