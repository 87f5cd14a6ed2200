#pragma once

namespace Desktop {

class Clipboard;
class Cursor;
class Keyboard;
class Screens;

// Where the desktop's clipboard, cursor, keyboard and screens come from.
// The program installs its windowing system's back end at start; without
// one (or where it answers null) the headless stand-ins serve: the shared
// clipboard folder, a cursor without position, no key held and one screen
// of the fallback size.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;
    // Each is asked at every use; null when the back end cannot serve now.
    virtual Clipboard* GetClipboard() = 0;
    virtual Cursor* GetCursor() = 0;
    virtual Keyboard* GetKeyboard() = 0;
    virtual Screens* GetScreens() = 0;
};

// The back end must outlive its installation; null goes back to the
// headless stand-ins.
void InstallDesktopBackend(DesktopBackend* backend);
DesktopBackend* GetDesktopBackend();

} // namespace Desktop
