#pragma once

namespace DmView {

// The base of the interaction states. The context holds exactly one current
// state; it sets a state's mode before entering it.
class ControlState {
public:
    ControlState() = default;
    virtual ~ControlState();
    ControlState(const ControlState&) = delete;
    ControlState& operator=(const ControlState&) = delete;

    virtual void SetMode(unsigned mode) { mode_ = mode; }
    unsigned GetMode() const { return mode_; }
    // The state becomes current.
    virtual void Enter();
    // The state stops being current (it is not called when the context is
    // destroyed).
    virtual void Exit();

private:
    unsigned mode_ = 0;
};

} // namespace DmView
