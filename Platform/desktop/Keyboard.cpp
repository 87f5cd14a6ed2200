#include "Platform/desktop/Keyboard.h"

#include "Platform/desktop/QtPresence.h"

#include <QGuiApplication>

#include <array>
#include <atomic>

namespace Desktop {

namespace {

std::atomic<Keyboard*> replacement{nullptr};
std::array<std::atomic<bool>, 256> heldKeys{};

class QtKeyboard : public Keyboard {
public:
    bool IsControlDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
    bool IsShiftDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    bool IsAltDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    }
    bool IsKeyDown(unsigned key) const override { return key < heldKeys.size() && heldKeys[key].load(); }
};

class NoKeyboard : public Keyboard {
public:
    bool IsControlDown() const override { return false; }
    bool IsShiftDown() const override { return false; }
};

} // namespace

Keyboard& SystemKeyboard() {
    if (Keyboard* k = replacement.load())
        return *k;
    if (GuiApplicationRunning()) {
        static QtKeyboard qt;
        return qt;
    }
    static NoKeyboard none;
    return none;
}

void SetSystemKeyboard(Keyboard* keyboard) {
    replacement.store(keyboard);
}

void NoteKey(unsigned key, bool down) {
    if (key < heldKeys.size())
        heldKeys[key].store(down);
}

void ForgetKeys() {
    for (std::atomic<bool>& key : heldKeys)
        key.store(false);
}

} // namespace Desktop
