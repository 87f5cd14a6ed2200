#pragma once
#include "Server/model/services/ControlState.h"

namespace DmView {

// The idle interaction state. Mode 0 selects; other modes are given their
// meaning by the state.
class ReadyState : public ControlState {
public:
    ReadyState() = default;
    ~ReadyState() override;
};

} // namespace DmView
