#include "Server/model/services/ControlState.h"

namespace DmView {

ControlState::~ControlState() = default;

void ControlState::Enter() {}

void ControlState::Exit() {}

} // namespace DmView
