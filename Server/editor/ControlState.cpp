/*
 * Supplies Enter and Exit bodies that do nothing.
 */
#include "Server/editor/ControlState.h"

namespace DmView {

ControlState::~ControlState() = default;

void ControlState::Enter() {}

void ControlState::Exit() {}

} // namespace DmView
