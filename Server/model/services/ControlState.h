#pragma once

namespace Desktop {
class CursorShape;
}

namespace DmView {

class CommandUi;
class EditorView;

// The base of the interaction states. The context holds exactly one current
// state; it sets a state's mode before entering it. The view routes its
// input here: mouse positions are client pixels, key operations get the
// virtual-key or character code, the repeat count and the key flags.
class ControlState {
public:
    ControlState() = default;
    virtual ~ControlState();
    ControlState(const ControlState&) = delete;
    ControlState& operator=(const ControlState&) = delete;

    // Null lets the view's default cursor stand.
    virtual const Desktop::CursorShape* GetCursor();
    virtual void OnMouseMove(unsigned flags, int x, int y);
    virtual void OnLButtonDown(unsigned flags, int x, int y);
    virtual void OnLButtonUp(unsigned flags, int x, int y);
    virtual void OnLButtonDblClk(unsigned flags, int x, int y);
    virtual void OnMButtonDown(unsigned flags, int x, int y);
    virtual void OnMButtonUp(unsigned flags, int x, int y);
    // The result tells whether the wheel was used.
    virtual bool OnMouseWheel(unsigned flags, int delta, int x, int y);
    virtual void OnChar(unsigned code, unsigned repeat, unsigned flags);
    virtual void OnKeyDown(unsigned code, unsigned repeat, unsigned flags);
    virtual void OnKeyUp(unsigned code, unsigned repeat, unsigned flags);
    // The system-key operations return whether they handled the key.
    virtual bool OnSysChar(unsigned code, unsigned repeat, unsigned flags);
    virtual bool OnSysKeyDown(unsigned code, unsigned repeat, unsigned flags);
    virtual bool OnSysKeyUp(unsigned code, unsigned repeat, unsigned flags);
    // x, y in screen pixels; (-1, -1) when asked for from the keyboard.
    virtual void OnContextMenu(EditorView* window, int x, int y);
    virtual void OnTimer(unsigned timerId);
    virtual void OnAfterPaint();

    virtual void SetMode(unsigned mode) { mode_ = mode; }
    unsigned GetMode() const { return mode_; }
    // The state becomes current.
    virtual void Enter();
    // The state stops being current (it is not called when the context is
    // destroyed).
    virtual void Exit();

    // True while ending the edit must wait (text being edited).
    virtual bool IsBusy(CommandUi* ui);
    // Whether closing the editor asks to keep the changes: the document is
    // modified or the frame was moved or resized.
    virtual bool HasChanges();

private:
    unsigned mode_ = 0;
};

} // namespace DmView
