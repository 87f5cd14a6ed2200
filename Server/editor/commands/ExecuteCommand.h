#pragma once
#include "Server/model/services/Command.h"

#include <memory>

namespace DmView {

// Runs the command through the context's history under the undo text, then
// marks the document modified and updates the views.
void ExecuteCommand(std::unique_ptr<Command> command, unsigned undoTextId);

} // namespace DmView
