/*
 * Checks how Qt's keys and mouse buttons become Windows-style virtual keys, flag bits and key
 * messages. The conversions are plain functions and the events are built by hand, so no
 * application object is needed.
 */
#include "Platform/ui/InputMessage.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace Ui;

TEST(InputMessage, QtKeysBecomeVirtualKeys) {
    // Function keys count up from VkF1, the keypad's Enter counts as Return, and Backtab, which Qt
    // reports for Shift+Tab, is Tab again. A key without a counterpart gives 0.
    const std::pair<int, unsigned> table[] = {
        {Qt::Key_A, 0x41},        {Qt::Key_Z, 0x5A},          {Qt::Key_0, 0x30},
        {Qt::Key_F1, VkF1},       {Qt::Key_F2, VkF1 + 1},     {Qt::Key_Left, VkLeft},
        {Qt::Key_Down, VkDown},   {Qt::Key_Space, VkSpace},   {Qt::Key_Enter, VkReturn},
        {Qt::Key_Backtab, VkTab}, {Qt::Key_Delete, VkDelete}, {Qt::Key_Alt, VkMenu},
        {Qt::Key_Launch0, 0},
    };
    for (auto [qt, vk] : table)
        EXPECT_EQ(VirtualKeyOfQtKey(qt), vk) << std::hex << qt;
}

TEST(InputMessage, MouseFlagsCarryButtonsAndModifiers) {
    EXPECT_EQ(MouseFlags(Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier),
              MkLButton | MkMButton | MkControl);
    // Alt adds no bit to the mouse flags, so only the button and Shift remain.
    EXPECT_EQ(MouseFlags(Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier), MkRButton | MkShift);
    EXPECT_EQ(MouseFlags(Qt::NoButton, Qt::NoModifier), 0u);
}

TEST(InputMessage, KeyEventsBecomeKeyMessages) {
    // The last argument marks an auto-repeated press, which must show as KfRepeat; arrow keys also
    // carry KfExtended.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
    KeyMessage m = KeyMessageOf(press);
    EXPECT_EQ(m.kind, KeyMessage::KeyDown);
    EXPECT_EQ(m.code, VkUp);
    EXPECT_EQ(m.flags & (KfExtended | KfRepeat | KfUp), KfExtended | KfRepeat);
    EXPECT_EQ(m.character, 0u);

    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, "q");
    m = KeyMessageOf(release);
    EXPECT_EQ(m.kind, KeyMessage::KeyUp);
    EXPECT_EQ(m.flags & KfUp, KfUp);
    EXPECT_EQ(m.character, 0u); // only a key going down types

    // Alt makes a system key; Ctrl+Alt (AltGr) does not.
    EXPECT_EQ(KeyMessageOf(QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f")).kind,
              KeyMessage::SysKeyDown);
    const KeyMessage altGr =
        KeyMessageOf(QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier | Qt::ControlModifier, "\u20ac"));
    EXPECT_EQ(altGr.kind, KeyMessage::KeyDown);
    // The character comes from the event's text, not from the E key.
    EXPECT_EQ(altGr.character, 0x20ACu);
}
