#pragma once
#include "Platform/desktop/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace Ui {

inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;

enum class ControlKind {
    Static,       // text; "&" before a letter makes it the mnemonic of the next control
    Edit,         // one line of text
    ReadOnlyEdit, // one line of text the user cannot change
    PushButton,
    DefaultPushButton, // pressed by Enter
    CheckBox,
    ProgressBar,
};

// One control of a dialog template; position and size in dialog units.
struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;
};

// A dialog's layout: its client size in dialog units, its caption, font and
// controls in tab order. The font is drawn at its size at 96 dpi, as the
// dialog units are; a missing face falls back to Liberation Sans (Arial's
// metrics).
struct DialogTemplate {
    int cx = 0, cy = 0;
    std::string caption;
    std::string fontFace = "Tahoma";
    int pointSize = 8;
    std::vector<ControlTemplate> controls;
};

// A dialog window made from a template: the controls sit at the pixel
// positions of their dialog units, and every operation addresses a control
// by its id. The window is made hidden.
//
// Commands: a button press gives its id; Escape and the window's close box
// give IdCancel; Enter presses the default button. Without a command
// handler IdOk and IdCancel end the dialog with that result.
//
// Needs a QApplication; use from the thread that made it.
class Dialog {
public:
    explicit Dialog(const DialogTemplate& layout);
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Window.
    void SetTitle(const std::string& title);
    std::string Title() const;
    void Show();
    void Hide();
    bool IsVisible() const;
    Desktop::Size ClientSize() const;
    // Sets the client size without moving the window.
    void ResizeClient(Desktop::Size size);
    // Centres the window on the screen's work area.
    void Center();
    // Keeps the window above every window that is not topmost, without
    // moving or sizing it.
    void SetTopmost(bool topmost);
    bool IsTopmost() const;
    // Paints the window now, without handling input.
    void Repaint();

    // Controls. An unknown id is ignored (getters give empty values).
    bool HasControl(int id) const;
    // In client pixels.
    Desktop::Rect ControlRect(int id) const;
    void MoveControl(int id, const Desktop::Rect& rect);
    // Whether the control itself is shown (whatever the window is).
    void ShowControl(int id, bool show);
    bool IsControlShown(int id) const;
    void EnableControl(int id, bool enable);
    bool IsControlEnabled(int id) const;
    void SetText(int id, const std::string& text);
    std::string Text(int id) const;
    void SetFocus(int id);
    void SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    // Progress bars.
    void SetRange(int id, int low, int high);
    void SetPosition(int id, int position);
    int Position(int id) const;
    int RangeHigh(int id) const;

    // Input.
    void SetCommandHandler(std::function<void(int id)> handler);
    // An edit has lost the keyboard focus.
    void SetFocusLostHandler(std::function<void(int id)> handler);
    // Handles every waiting event of the application, then returns. True
    // when the application was asked to quit meanwhile; the request goes
    // on to the application, which quits once its own loop runs again.
    bool PumpMessages();
    // Runs until EndDialog and returns its result.
    int RunModal();
    void EndDialog(int result);
    // Sends the command as the user's press would.
    void SendCommand(int id);

    // The window, for tests and for parenting other windows.
    QWidget* Widget() const;

private:
    class Window;
    std::unique_ptr<Window> window_;
};

// True when the process runs a QApplication, so that widgets can be made.
bool WidgetsAvailable();

} // namespace Ui
