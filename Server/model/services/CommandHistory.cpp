/*
 * Keeps the undo and redo steps in one list split by current_: entries below it are done and can
 * be undone, entries from it on can be redone. New commands enter through Add, which either
 * appends a step, after dropping the redo side, or, while a macro is being recorded, puts the
 * command into macro_. EndMacro turns those collected commands into a single step through the same
 * Add. Undo and Redo only move current_ across an entry, and both cancel an open macro first.
 */
#include "Server/model/services/CommandHistory.h"

#include "Server/model/base/StringTable.h"
#include "Server/model/services/CommandUi.h"

namespace DmView {

namespace {

// The undo and redo texts are combined with a step's name; the two "cannot" texts are shown as
// they are loaded.
constexpr unsigned kUndoText = 57645;
constexpr unsigned kCannotUndoText = 57646;
constexpr unsigned kRedoText = 57647;
constexpr unsigned kCannotRedoText = 57648;

} // namespace

CommandHistory::CommandHistory() = default;

CommandHistory::~CommandHistory() {
    Clear();
}

int CommandHistory::GetCount() const {
    return static_cast<int>(entries_.size());
}

std::vector<std::string> CommandHistory::GetNames(bool redo) const {
    std::vector<std::string> names;
    if (redo) {
        // With five entries and current_ at 3, the redo side gives entries 3 and 4, and the undo
        // side gives 2, 1, 0.
        for (int i = current_; i < GetCount(); ++i)
            names.push_back(DmControl::LoadResourceString(entries_[i].nameId));
    } else {
        for (int i = current_ - 1; i >= 0; --i)
            names.push_back(DmControl::LoadResourceString(entries_[i].nameId));
    }
    return names;
}

void CommandHistory::ExecuteAndRecord(std::unique_ptr<Command> command, unsigned nameId) {
    // The raw pointer stays usable after the move because the history now owns the object.
    // Trimming in Add removes the oldest entry, not this one. During a macro the command still
    // runs at once; only its recording is deferred.
    Command* c = command.get();
    Add(std::move(command), nameId);
    c->CaptureBefore();
    c->Execute();
}

void CommandHistory::RecordAndCaptureBefore(std::unique_ptr<Command> command, unsigned nameId) {
    Command* c = command.get();
    Add(std::move(command), nameId);
    c->CaptureBefore();
}

void CommandHistory::Record(std::unique_ptr<Command> command, unsigned nameId) {
    Add(std::move(command), nameId);
}

void CommandHistory::Clear() {
    Truncate(0);
    CancelMacro();
}

void CommandHistory::BeginMacro() {
    ClearMacroList();
    macroNameId_ = 0;
    recording_ = true;
}

void CommandHistory::EndMacro(unsigned nameId) {
    if (!recording_)
        return;
    if (macro_.empty()) {
        CancelMacro();
        return;
    }
    // Add has left the name of the last collected command in macroNameId_, so 0 keeps it: after
    // commands named 3000 and 3051 the step is named 3051.
    if (nameId != 0)
        macroNameId_ = nameId;
    auto macro = std::make_unique<MacroCommand>(std::move(macro_));
    macro_.clear();
    // Recording must end before Add, which would otherwise put the macro back into macro_ instead
    // of making it a step.
    recording_ = false;
    Add(std::move(macro), macroNameId_);
}

void CommandHistory::CancelMacro() {
    ClearMacroList();
    recording_ = false;
}

Command* CommandHistory::GetRedoCommand() const {
    return current_ < GetCount() ? entries_[current_].command.get() : nullptr;
}

Command* CommandHistory::GetUndoCommand() const {
    return current_ > 0 ? entries_[current_ - 1].command.get() : nullptr;
}

Command* CommandHistory::Undo() {
    Command* c = GetUndoCommand();
    if (c) {
        CancelMacro();
        c->Undo();
        // The index moves only after the command's Undo returns, so an exception leaves the step
        // on the undo side.
        --current_;
    }
    return c;
}

Command* CommandHistory::Redo() {
    Command* c = GetRedoCommand();
    if (c) {
        CancelMacro();
        c->Execute();
        ++current_;
    }
    return c;
}

void CommandHistory::UpdateUndoItem(CommandUi& item, unsigned overrideNameId) const {
    std::string text;
    bool enabled = true;
    // A step not recorded yet comes before the recorded ones, so undo is offered under its name
    // even when current_ is 0.
    if (overrideNameId != 0) {
        text = DmControl::FormatResourceString1(DmControl::LoadResourceString(kUndoText),
                                                DmControl::LoadResourceString(overrideNameId));
    } else if (current_ > 0) {
        text = DmControl::FormatResourceString1(DmControl::LoadResourceString(kUndoText),
                                                DmControl::LoadResourceString(entries_[current_ - 1].nameId));
    } else {
        text = DmControl::LoadResourceString(kCannotUndoText);
        enabled = false;
    }
    if (SessionActive())
        item.SetText(text);
    item.Enable(enabled);
}

void CommandHistory::UpdateRedoItem(CommandUi& item, unsigned overrideNameId) const {
    std::string text;
    bool enabled = false;
    // A pending step disables redo even if entries remain on the redo side.
    if (current_ == GetCount() || overrideNameId != 0) {
        text = DmControl::LoadResourceString(kCannotRedoText);
    } else {
        text = DmControl::FormatResourceString1(DmControl::LoadResourceString(kRedoText),
                                                DmControl::LoadResourceString(entries_[current_].nameId));
        enabled = true;
    }
    if (SessionActive())
        item.SetText(text);
    item.Enable(enabled);
}

void CommandHistory::SetMark() {
    mark_ = current_;
}

bool CommandHistory::IsAtOrAfterMark() const {
    return current_ >= mark_;
}

void CommandHistory::Add(std::unique_ptr<Command> command, unsigned nameId) {
    if (recording_) {
        macro_.push_back(std::move(command));
        macroNameId_ = nameId;
        return;
    }
    // A new step replaces the redo side: with five entries and current_ at 3, entries 4 and 3 are
    // destroyed and the new one becomes entry 3, leaving current_ at 4.
    Truncate(current_);
    entries_.push_back({std::move(command), nameId});
    ++current_;
    if (GetCount() > kMaxEntries) {
        entries_.erase(entries_.begin());
        --current_;
        // Erasing the oldest entry shifts the others down by one, so current_ and mark_ follow to
        // keep pointing at the same steps.
        --mark_;
    }
}

void CommandHistory::Truncate(int n) {
    if (n < 0 || n >= GetCount())
        return;
    // Destroy the newest first, in the reverse order of their making.
    while (GetCount() > n)
        entries_.pop_back();
    if (n < current_)
        current_ = n;
}

void CommandHistory::ClearMacroList() {
    while (!macro_.empty())
        macro_.pop_back();
}

bool CommandHistory::SessionActive() const {
    return !sessionActive_ || sessionActive_();
}

} // namespace DmView
