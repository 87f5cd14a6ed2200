/*
 * Translates Qt mouse and key input into the flags, key codes and messages of the Windows message
 * model. KeyMessageOf does the main work: it picks the message kind from the modifiers, gets the
 * code from VirtualKeyOfQtKey, then adds flags and the typed character. The functions keep no
 * state between calls.
 */
#include "Platform/ui/InputMessage.h"

#include <QKeyEvent>

namespace Ui {

unsigned MouseFlags(unsigned qtButtons, unsigned qtModifiers) {
    unsigned flags = 0;
    if (qtButtons & Qt::LeftButton)
        flags |= MkLButton;
    if (qtButtons & Qt::RightButton)
        flags |= MkRButton;
    if (qtButtons & Qt::MiddleButton)
        flags |= MkMButton;
    if (qtModifiers & Qt::ShiftModifier)
        flags |= MkShift;
    if (qtModifiers & Qt::ControlModifier)
        flags |= MkControl;
    return flags;
}

unsigned VirtualKeyOfQtKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<unsigned>(qtKey); // the codes of letters and digits are their ASCII codes
    // Both runs are consecutive, so an offset is enough: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VkF1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VkBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; it is still the Tab key here.
    case Qt::Key_Backtab:
        return VkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VkReturn;
    case Qt::Key_Shift:
        return VkShift;
    case Qt::Key_Control:
        return VkControl;
    case Qt::Key_Alt:
        return VkMenu;
    case Qt::Key_Escape:
        return VkEscape;
    case Qt::Key_Space:
        return VkSpace;
    case Qt::Key_PageUp:
        return VkPrior;
    case Qt::Key_PageDown:
        return VkNext;
    case Qt::Key_End:
        return VkEnd;
    case Qt::Key_Home:
        return VkHome;
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Insert:
        return VkInsert;
    case Qt::Key_Delete:
        return VkDelete;
    default:
        return 0;
    }
}

namespace {

bool IsExtendedKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyMessage KeyMessageOf(const QKeyEvent& event) {
    KeyMessage m;
    const bool release = event.type() == QEvent::KeyRelease;
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl with Alt is how AltGr arrives on Windows, and it types characters, so it counts as an
    // ordinary key. The Alt flag below is still set for it.
    const bool system = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    if (system)
        m.kind = release ? KeyMessage::SysKeyUp : KeyMessage::SysKeyDown;
    else
        m.kind = release ? KeyMessage::KeyUp : KeyMessage::KeyDown;
    m.code = VirtualKeyOfQtKey(event.key());
    m.repeat = 1;
    // The low byte holds the scan code; the Kf flags lie above it and cannot collide.
    m.flags = event.nativeScanCode() & 0xFF;
    if (IsExtendedKey(event.key()))
        m.flags |= KfExtended;
    if (mods & Qt::AltModifier)
        m.flags |= KfAltDown;
    // A released key was necessarily down before, so a release carries both flags.
    if (release)
        m.flags |= KfUp | KfRepeat;
    else if (event.isAutoRepeat())
        m.flags |= KfRepeat;
    if (!release) {
        const QString text = event.text();
        // Control characters are dropped except from these four keys: Ctrl+A yields U+0001 in Qt
        // and leaves the character 0. A surrogate pair is joined into one code point, and longer
        // text leaves 0.
        if (text.size() == 1 && (text[0].unicode() >= 0x20 || m.code == VkBack || m.code == VkReturn ||
                                 m.code == VkTab || m.code == VkEscape))
            m.character = text[0].unicode();
        else if (text.size() == 2 && text[0].isHighSurrogate())
            m.character = QChar::surrogateToUcs4(text[0], text[1]);
    }
    return m;
}

} // namespace Ui
