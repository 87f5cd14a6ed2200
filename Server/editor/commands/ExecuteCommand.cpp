/*
 * Ownership of the command passes to the history, and the context is marked modified and its views
 * updated whatever the command changed.
 */
#include "Server/editor/commands/ExecuteCommand.h"

#include "Server/model/Context.h"
#include "Server/model/services/CommandHistory.h"

namespace DmView {

void ExecuteCommand(std::unique_ptr<Command> command, unsigned undoTextId) {
    DmControl::Context& context = DmControl::Context::Instance();
    context.GetHistory()->ExecuteAndRecord(std::move(command), undoTextId);
    context.SetModified(true);
    context.UpdateAllViews();
}

} // namespace DmView
