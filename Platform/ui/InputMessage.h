#pragma once

class QKeyEvent;

namespace Ui {

// Mouse-message flags: the buttons and modifier keys held.
enum MouseFlag : unsigned {
    MkLButton = 0x01,
    MkRButton = 0x02,
    MkShift = 0x04,
    MkControl = 0x08,
    MkMButton = 0x10,
};

// Key-message flags (the high word of the message's key data).
enum KeyFlag : unsigned {
    KfExtended = 0x0100,
    KfAltDown = 0x2000,
    KfRepeat = 0x4000, // the key was down before this message
    KfUp = 0x8000,     // the key is being released
};

// Virtual-key codes the editor's states test.
enum VirtualKey : unsigned {
    VkBack = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkShift = 0x10,
    VkControl = 0x11,
    VkMenu = 0x12,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkPrior = 0x21,
    VkNext = 0x22,
    VkEnd = 0x23,
    VkHome = 0x24,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkInsert = 0x2D,
    VkDelete = 0x2E,
    VkF1 = 0x70,
};

// A key event as a key message: which message it is and its arguments.
struct KeyMessage {
    enum Kind { KeyDown, KeyUp, SysKeyDown, SysKeyUp };
    Kind kind = KeyDown;
    unsigned code = 0; // virtual-key code, 0 when the key has none
    unsigned repeat = 1;
    unsigned flags = 0;
    // The character a key-down types (0 for none); a second message follows
    // the key-down with it (WM_CHAR or WM_SYSCHAR).
    unsigned character = 0;
};

// Mouse flags from Qt's button and modifier masks (Qt::MouseButtons,
// Qt::KeyboardModifiers as integers).
unsigned MouseFlags(unsigned qtButtons, unsigned qtModifiers);

// The virtual-key code of a Qt key; 0 when it has none.
unsigned VirtualKeyOfQtKey(int qtKey);

// The key message of a Qt key press or release. Keys held with Alt (and
// without Ctrl) are system keys.
KeyMessage KeyMessageOf(const QKeyEvent& event);

} // namespace Ui
