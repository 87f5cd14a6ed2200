#include "Platform/desktop/Keyboard.h"

#include "Platform/desktop/DesktopBackend.h"

#include <array>
#include <atomic>

namespace Desktop {

namespace {

std::atomic<Keyboard*> replacement{nullptr};
std::array<std::atomic<bool>, 256> heldKeys{};

class NoKeyboard : public Keyboard {
public:
    bool IsControlDown() const override { return false; }
    bool IsShiftDown() const override { return false; }
};

} // namespace

Keyboard& SystemKeyboard() {
    if (Keyboard* k = replacement.load())
        return *k;
    if (DesktopBackend* backend = GetDesktopBackend())
        if (Keyboard* desktop = backend->GetKeyboard())
            return *desktop;
    static NoKeyboard none;
    return none;
}

void SetSystemKeyboard(Keyboard* keyboard) {
    replacement.store(keyboard);
}

void NoteKey(unsigned key, bool down) {
    // Codes of 256 and above are dropped here, and IsKeyNoted answers false for them.
    if (key < heldKeys.size())
        heldKeys[key].store(down);
}

void ForgetKeys() {
    for (std::atomic<bool>& key : heldKeys)
        key.store(false);
}

bool IsKeyNoted(unsigned key) {
    return key < heldKeys.size() && heldKeys[key].load();
}

} // namespace Desktop
