#include "Platform/desktop/Keyboard.h"

#include "Platform/desktop/QtPresence.h"

#include <QGuiApplication>

#include <atomic>

namespace Desktop {

namespace {

std::atomic<Keyboard*> replacement{nullptr};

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

} // namespace Desktop
