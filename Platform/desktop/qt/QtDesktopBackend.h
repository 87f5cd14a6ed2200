#pragma once
#include "Platform/desktop/DesktopBackend.h"

namespace Desktop {

// The desktop through Qt: its clipboard (on a real desktop only), cursor,
// modifier keys and screens, each while a QGuiApplication runs.
class QtDesktopBackend : public DesktopBackend {
public:
    Clipboard* GetClipboard() override;
    Cursor* GetCursor() override;
    Keyboard* GetKeyboard() override;
    Screens* GetScreens() override;
};

// Installs the Qt back end for the life of the process (the program and
// the tests that show windows call it at start).
void InstallQtDesktop();

} // namespace Desktop
