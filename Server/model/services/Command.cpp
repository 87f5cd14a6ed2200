/*
 * Gives commands the scene and selection they work on, and groups several commands into one. The
 * two pointers are stored at construction and not freed here. A macro owns its children and
 * forwards calls to them in order, or in reverse when undoing.
 */
#include "Server/model/services/Command.h"

#include "Server/model/Context.h"

namespace DmView {

// The context is asked once, so the command stays with the scene and selection that were current
// when it was created.
Command::Command()
    : selection_(DmControl::Context::Instance().GetSelection()),
      scene_(DmControl::Context::Instance().GetScene()) {}

Command::Command(DmData::Scene* scene, DmData::SelectionHolder* selection)
    : selection_(selection), scene_(scene) {}

Command::~Command() = default;

void Command::CaptureBefore() {}

void Command::CaptureAfter() {}

void Command::RestoreEditorSelection(bool, RichText::RichEdit*, DmData::DisplayItem*) {}

namespace {

// Runs while the base part of the macro is initialised, before children_ takes over the vector. An
// empty macro gets a null scene.
DmData::Scene* SceneOf(const std::vector<std::unique_ptr<Command>>& children) {
    return children.empty() ? nullptr : children.front()->GetScene();
}

DmData::SelectionHolder* SelectionOf(const std::vector<std::unique_ptr<Command>>& children) {
    return children.empty() ? nullptr : children.front()->GetSelection();
}

} // namespace

// A macro works on the scene of its children.
MacroCommand::MacroCommand(std::vector<std::unique_ptr<Command>> children)
    : Command(SceneOf(children), SelectionOf(children)), children_(std::move(children)) {}

MacroCommand::~MacroCommand() = default;

void MacroCommand::Execute() {
    for (auto& c : children_)
        c->Execute();
}

void MacroCommand::Undo() {
    // A later child may build on what an earlier one did, so the last one executed is undone
    // first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        (*it)->Undo();
}

void MacroCommand::CaptureBefore() {
    for (auto& c : children_)
        c->CaptureBefore();
}

void MacroCommand::RestoreEditorSelection(bool undoing, RichText::RichEdit* window,
                                          DmData::DisplayItem* item) {
    if (undoing) {
        // Same order as Undo, so the first child is the last to act on the editor's selection.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            (*it)->RestoreEditorSelection(true, window, item);
    } else {
        for (auto& c : children_)
            c->RestoreEditorSelection(false, window, item);
    }
}

} // namespace DmView
