#pragma once

namespace Desktop {

// The state of the modifier keys at the moment of asking.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool IsControlDown() const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsAltDown() const { return false; }
    // Whether the key (a virtual-key code) is held now.
    virtual bool IsKeyDown(unsigned) const { return false; }
};

// The installed desktop back end's keyboard while it has one, otherwise a
// keyboard with no key held.
Keyboard& SystemKeyboard();

// Replaces the system keyboard (tests); null restores the default.
void SetSystemKeyboard(Keyboard* keyboard);

// The window that has the keyboard notes each key (a virtual-key code below
// 256) going down and up; the system keyboard's IsKeyDown answers from it.
void NoteKey(unsigned key, bool down);
// Forgets every held key (the window lost the keyboard).
void ForgetKeys();
// Whether the key was noted down and not yet up (what back ends answer
// IsKeyDown from).
bool IsKeyNoted(unsigned key);

} // namespace Desktop
