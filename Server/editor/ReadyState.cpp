/*
 * Holds the out-of-line destructor of ReadyState, which adds no behaviour to ControlState.
 */
#include "Server/editor/ReadyState.h"

namespace DmView {

ReadyState::~ReadyState() = default;

} // namespace DmView
