#pragma once
#include "Server/model/services/Command.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DmView {

class CommandUi;

// The editor's one undo and redo history. It owns the commands it records,
// keeps at most kMaxEntries steps (a macro counts as one) and supplies the
// texts of the Undo and Redo items. Name ids are string-table ids, 0 for no
// name.
class CommandHistory {
public:
    static constexpr int kMaxEntries = 50;

    CommandHistory();
    virtual ~CommandHistory();
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    virtual int GetCount() const;
    // Undo side (redo false): the names from the last done step back to the
    // first. Redo side: from the next step to redo to the last.
    virtual std::vector<std::string> GetNames(bool redo) const;
    // Records the command, lets it capture the state before, executes it.
    virtual void ExecuteAndRecord(std::unique_ptr<Command> command, unsigned nameId);
    // Records the command and lets it capture the state before; its change
    // has already been made.
    virtual void RecordAndCaptureBefore(std::unique_ptr<Command> command, unsigned nameId);
    // Records only; the caller has taken the command's snapshots itself.
    virtual void Record(std::unique_ptr<Command> command, unsigned nameId);
    // Empties the history and cancels an open macro.
    virtual void Clear();
    // The commands recorded until EndMacro form one step. Macros do not
    // nest: beginning again drops what was collected.
    virtual void BeginMacro();
    // Closes the macro under the name (0: the name of its last command); a
    // macro without commands is dropped.
    virtual void EndMacro(unsigned nameId);
    // Drops the collected commands without recording them; their changes
    // stay.
    virtual void CancelMacro();
    virtual Command* GetRedoCommand() const;
    virtual Command* GetUndoCommand() const;
    // Return the command undone or redone, or null.
    virtual Command* Undo();
    virtual Command* Redo();
    // The Undo and Redo menu items. A non-zero override names a step not
    // recorded yet (pending typing).
    virtual void UpdateUndoItem(CommandUi& item, unsigned overrideNameId) const;
    virtual void UpdateRedoItem(CommandUi& item, unsigned overrideNameId) const;
    virtual void SetMark();
    virtual bool IsAtOrAfterMark() const;

    int GetCurrentIndex() const { return current_; }
    int GetMark() const { return mark_; }
    bool IsRecordingMacro() const { return recording_; }
    unsigned GetNameId(int index) const { return entries_.at(index).nameId; }

    // Menu texts are set only while an edit is in progress, as this query
    // tells; without one they always are.
    void SetSessionActiveQuery(std::function<bool()> query) { sessionActive_ = std::move(query); }

protected:
    virtual void Add(std::unique_ptr<Command> command, unsigned nameId);
    // Destroys the entries from n on; the current index is kept at most n.
    virtual void Truncate(int n);
    virtual void ClearMacroList();

private:
    struct Entry {
        std::unique_ptr<Command> command;
        unsigned nameId = 0;
    };

    bool SessionActive() const;

    std::vector<Entry> entries_;
    int current_ = 0;
    int mark_ = 0;
    bool recording_ = false;
    std::vector<std::unique_ptr<Command>> macro_;
    unsigned macroNameId_ = 0;
    std::function<bool()> sessionActive_;
};

} // namespace DmView
