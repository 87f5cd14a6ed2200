/*
 * Checks an undo history against a small model whose commands log what happens to them. The
 * history owns its commands and moves a current position over them: undo steps back, redo runs a
 * command again, and a new step discards whatever could still be redone. The tests follow order,
 * ownership and the limit on steps through the log and a count of living commands. They also cover
 * macros, which collect several commands into one step, the names and menu texts, and a mark that
 * remembers a position.
 */
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

using DmView::Command;
using DmView::CommandHistory;

namespace {

// The document of these tests: a list of values; each command appends its
// value and undo takes it off again.
struct Model {
    std::vector<int> values;
    std::vector<std::string> log;
    // Raised and lowered by the constructors and destructors of the commands, so a test can see
    // that the history has really released one.
    int alive = 0;
};

class AppendCmd : public Command {
public:
    // The command keeps a reference to the model and still writes to it when destroyed, so the
    // model must outlive the history that owns the command.
    AppendCmd(Model& model, int value) : Command(nullptr, nullptr), model_(model), value_(value) {
        ++model_.alive;
    }
    ~AppendCmd() override {
        --model_.alive;
        model_.log.push_back("destroy " + std::to_string(value_));
    }
    void Execute() override {
        model_.values.push_back(value_);
        model_.log.push_back("execute " + std::to_string(value_));
    }
    void Undo() override {
        // Searches from the back, so of several equal values the one appended last is removed.
        auto it = std::find(model_.values.rbegin(), model_.values.rend(), value_);
        ASSERT_NE(it, model_.values.rend());
        // The base of a reverse iterator points one element further on, so it is advanced first.
        // With values 7 and 8 and a match on 8, it.base() is the end, while next(it).base() points
        // at the 8 itself.
        model_.values.erase(std::next(it).base());
        model_.log.push_back("undo " + std::to_string(value_));
    }
    void CaptureBefore() override { model_.log.push_back("capture " + std::to_string(value_)); }
    // Logged apart from Undo and Execute, which lets the macro test check the order of the two
    // passes separately.
    void RestoreEditorSelection(bool undoing, RichText::RichEdit*, DmData::DisplayItem*) override {
        model_.log.push_back((undoing ? "restore undoing " : "restore redoing ") + std::to_string(value_));
    }

private:
    Model& model_;
    int value_;
};

class RecordingUi : public DmView::CommandUi {
public:
    void Enable(bool e) override { enabled = e; }
    void SetText(const std::string& t) override { text = t; }
    bool enabled = false;
    // Stays in place when the history sets no text, which tells "not touched" from an empty text.
    std::string text = "(unset)";
};

class CommandHistoryTest : public ::testing::Test {
protected:
    void Run(int value, unsigned nameId) {
        history_.ExecuteAndRecord(std::make_unique<AppendCmd>(model_, value), nameId);
    }

    // Must be declared before the history: members are destroyed in reverse order, and the
    // commands write to the model as they go.
    Model model_;
    CommandHistory history_;
};

// The command captures the old state before it executes, because afterwards that state would be
// gone. The current index counts the steps that are done, so it is back at 2 after both redos.
TEST_F(CommandHistoryTest, ExecuteAndRecordCapturesBeforeExecutingAndUndoRedoAlternate) {
    Run(1, 3015);
    Run(2, 3017);
    EXPECT_EQ(model_.log, (std::vector<std::string>{"capture 1", "execute 1", "capture 2", "execute 2"}));
    EXPECT_EQ(history_.GetCount(), 2);

    ASSERT_NE(history_.Undo(), nullptr);
    ASSERT_NE(history_.Undo(), nullptr);
    EXPECT_EQ(history_.Undo(), nullptr); // nothing left: no change
    EXPECT_TRUE(model_.values.empty());
    ASSERT_NE(history_.Redo(), nullptr);
    ASSERT_NE(history_.Redo(), nullptr);
    EXPECT_EQ(history_.Redo(), nullptr);
    EXPECT_EQ(model_.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(history_.GetCurrentIndex(), 2);
}

// Covers changes that are already visible, such as one made live. Recording must not run them
// again, or the value would appear twice; Execute is first called by a redo.
TEST_F(CommandHistoryTest, RecordedChangeIsNotRepeatedUntilRedo) {
    model_.values.push_back(7); // made live, before recording
    history_.RecordAndCaptureBefore(std::make_unique<AppendCmd>(model_, 7), 3015);
    EXPECT_EQ(model_.log, (std::vector<std::string>{"capture 7"}));
    EXPECT_EQ(model_.values, (std::vector<int>{7}));

    history_.Record(std::make_unique<AppendCmd>(model_, 8), 3017);
    model_.values.push_back(8);
    EXPECT_EQ(model_.log.size(), 1u); // Record neither captures nor executes

    history_.Undo();
    history_.Undo();
    EXPECT_TRUE(model_.values.empty());
    history_.Redo();
    EXPECT_EQ(model_.values, (std::vector<int>{7}));
}

// Values stay in the model when their command is dropped, so after 50 undos the first value
// remains and can no longer be taken back.
TEST_F(CommandHistoryTest, FiftyFirstStepDropsTheOldest) {
    for (int i = 1; i <= 51; ++i)
        Run(i, 3015);
    EXPECT_EQ(history_.GetCount(), CommandHistory::kMaxEntries);
    EXPECT_EQ(model_.alive, 50);
    EXPECT_EQ(std::count(model_.log.begin(), model_.log.end(), "destroy 1"), 1);

    int undone = 0;
    // Undo returns null once nothing is left, which ends the loop.
    while (history_.Undo())
        ++undone;
    EXPECT_EQ(undone, 50);
    // Back to the state after the first step, not before it.
    EXPECT_EQ(model_.values, (std::vector<int>{1}));
}

// After two undos just step 1 is done, and steps 2 and 3 wait for a redo. They were made for a
// state that step 4 replaces, so they must go.
TEST_F(CommandHistoryTest, NewStepAfterUndoDestroysTheRedoPart) {
    Run(1, 3015);
    Run(2, 3017);
    Run(3, 3018);
    history_.Undo();
    history_.Undo();
    model_.log.clear();
    Run(4, 3019);
    // The undone steps go newest first, before the new one runs.
    EXPECT_EQ(model_.log, (std::vector<std::string>{"destroy 3", "destroy 2", "capture 4", "execute 4"}));
    EXPECT_EQ(history_.GetCount(), 2);
    EXPECT_EQ(history_.GetRedoCommand(), nullptr);
    EXPECT_EQ(history_.Redo(), nullptr);
    EXPECT_EQ(model_.values, (std::vector<int>{1, 4}));
}

// An end name of 0 takes the name of the last collected command, here that of 3018. Any other
// number names the step itself.
TEST_F(CommandHistoryTest, MacroIsOneStepNamedByItsLastCommandOrByEndMacro) {
    struct Case {
        unsigned endName;
        std::string expected;
    };
    for (const Case& c : {Case{0, "Resize Object"}, Case{3012, "Format Object"}}) {
        SCOPED_TRACE(c.expected);
        Model model;
        CommandHistory history;
        history.BeginMacro();
        for (auto [value, name] : {std::pair{1, 3015u}, std::pair{2, 3017u}, std::pair{3, 3018u}})
            history.ExecuteAndRecord(std::make_unique<AppendCmd>(model, value), name);
        EXPECT_TRUE(history.IsRecordingMacro());
        // Collected commands run at once but are not counted as steps until the macro is closed.
        EXPECT_EQ(history.GetCount(), 0);
        history.EndMacro(c.endName);

        EXPECT_FALSE(history.IsRecordingMacro());
        EXPECT_EQ(history.GetCount(), 1);
        EXPECT_EQ(history.GetNames(false), (std::vector<std::string>{c.expected}));
        // Each child ran once, when it was recorded; closing runs nothing.
        EXPECT_EQ(model.values, (std::vector<int>{1, 2, 3}));

        model.log.clear();
        // The history keeps ownership of the returned command; the caller uses the pointer just to
        // restore the selection.
        Command* macro = history.Undo();
        ASSERT_NE(macro, nullptr);
        macro->RestoreEditorSelection(true, nullptr, nullptr);
        EXPECT_TRUE(model.values.empty());
        history.Redo()->RestoreEditorSelection(false, nullptr, nullptr);
        EXPECT_EQ(model.values, (std::vector<int>{1, 2, 3}));
        // Undo walks the children backwards and redo walks them forwards, since later children may
        // build on earlier ones. Restoring the selection follows the same direction, as a separate
        // pass started by the caller after the changes are done.
        EXPECT_EQ(model.log, (std::vector<std::string>{"undo 3", "undo 2", "undo 1", "restore undoing 3",
                                                       "restore undoing 2", "restore undoing 1", "execute 1",
                                                       "execute 2", "execute 3", "restore redoing 1",
                                                       "restore redoing 2", "restore redoing 3"}));
    }
}

// A macro without commands leaves no step, so the user does not meet an undo that changes nothing.
TEST_F(CommandHistoryTest, EmptyMacroRecordsNothing) {
    Run(1, 3015);
    history_.BeginMacro();
    history_.EndMacro(3012);
    EXPECT_EQ(history_.GetCount(), 1);
    EXPECT_FALSE(history_.IsRecordingMacro());
    history_.EndMacro(3012); // not recording: nothing
    EXPECT_EQ(history_.GetCount(), 1);
}

// The collected command is destroyed without being undone, so the 2 stays in the model, and the
// undo then takes back the finished step before the macro. That step can still be redone, which is
// why the count remains 1.
TEST_F(CommandHistoryTest, UndoWhileRecordingCancelsTheMacroAndUndoesTheStepBefore) {
    Run(1, 3015);
    history_.BeginMacro();
    Run(2, 3017);
    history_.Undo();
    EXPECT_FALSE(history_.IsRecordingMacro());
    EXPECT_EQ(model_.alive, 1);                      // the collected command is gone
    EXPECT_EQ(model_.values, (std::vector<int>{2})); // its change stays
    EXPECT_EQ(history_.GetCurrentIndex(), 0);
    history_.EndMacro(0);
    EXPECT_EQ(history_.GetCount(), 1);
}

// The first command is dropped while its value stays, so the final undo removes 2 and leaves 1.
// The second EndMacro finds no recording and adds nothing.
TEST_F(CommandHistoryTest, BeginMacroAgainRestartsTheRecording) {
    history_.BeginMacro();
    Run(1, 3015);
    history_.BeginMacro();
    EXPECT_EQ(model_.alive, 0);
    Run(2, 3017);
    history_.EndMacro(0);
    history_.EndMacro(0);
    EXPECT_EQ(history_.GetCount(), 1);
    EXPECT_EQ(history_.GetNames(false), (std::vector<std::string>{"Rotate Object"}));
    history_.Undo();
    EXPECT_EQ(model_.values, (std::vector<int>{1}));
}

// Covers the three places that can hold a command: a step that is done, one that is undone and one
// collected by an open macro. A living count of 0 shows that all three were released.
TEST_F(CommandHistoryTest, ClearEmptiesTheHistoryAndCancelsAMacro) {
    Run(1, 3015);
    Run(2, 3017);
    history_.Undo();
    history_.BeginMacro();
    Run(3, 3018);
    history_.Clear();
    EXPECT_EQ(history_.GetCount(), 0);
    EXPECT_EQ(model_.alive, 0);
    EXPECT_FALSE(history_.IsRecordingMacro());
    EXPECT_EQ(history_.GetUndoCommand(), nullptr);
    EXPECT_EQ(history_.GetRedoCommand(), nullptr);
}

// Both lists start with the step nearest to the current position: undo lists 2 before 1, and redo
// lists 3 before 4. A name of 0 gives an empty text but keeps its row, so the rows still match the
// steps.
TEST_F(CommandHistoryTest, NamesForTheDropDownLists) {
    Run(1, 3015);
    Run(2, 0);
    Run(3, 3018);
    Run(4, 3032);
    history_.Undo();
    history_.Undo();
    EXPECT_EQ(history_.GetNames(false), (std::vector<std::string>{"", "Move Object"}));
    EXPECT_EQ(history_.GetNames(true), (std::vector<std::string>{"Resize Object", "Typing"}));
}

// An override name stands for something outside the history, so it enables undo even for an empty
// history and hides a redo that would be possible. Without an active session the texts are left
// alone, while enabling still follows the history. The "&" marks the access key and the tab sets
// off the shortcut.
TEST_F(CommandHistoryTest, MenuTexts) {
    struct Case {
        const char* what;
        int steps;
        int undos;
        unsigned overrideId;
        bool sessionActive;
        std::string undoText;
        bool undoEnabled;
        std::string redoText;
        bool redoEnabled;
    };
    const Case cases[] = {
        {"empty", 0, 0, 0, true, "Can't &Undo\tCtrl+Z", false, "Can't &Redo\tCtrl+Y", false},
        {"typing override", 0, 0, 3032, true, "&Undo Typing\tCtrl+Z", true, "Can't &Redo\tCtrl+Y", false},
        {"one done", 1, 0, 0, true, "&Undo Move Object\tCtrl+Z", true, "Can't &Redo\tCtrl+Y", false},
        {"one undone", 1, 1, 0, true, "Can't &Undo\tCtrl+Z", false, "&Redo Move Object\tCtrl+Y", true},
        {"override hides redo", 2, 1, 3032, true, "&Undo Typing\tCtrl+Z", true, "Can't &Redo\tCtrl+Y", false},
        {"no session", 1, 1, 0, false, "(unset)", false, "(unset)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model model;
        CommandHistory history;
        // The query captures the current case by reference, which holds because the history is
        // gone before the loop moves on.
        history.SetSessionActiveQuery([&] { return c.sessionActive; });
        for (int i = 0; i < c.steps; ++i)
            history.ExecuteAndRecord(std::make_unique<AppendCmd>(model, i), 3015);
        for (int i = 0; i < c.undos; ++i)
            history.Undo();
        RecordingUi undo, redo;
        history.UpdateUndoItem(undo, c.overrideId);
        history.UpdateRedoItem(redo, c.overrideId);
        EXPECT_EQ(undo.text, c.undoText);
        EXPECT_EQ(undo.enabled, c.undoEnabled);
        EXPECT_EQ(redo.text, c.redoText);
        EXPECT_EQ(redo.enabled, c.redoEnabled);
    }
}

TEST_F(CommandHistoryTest, MarkFollowsTheDroppedOldestEntry) {
    history_.SetMark(); // at index 0
    for (int i = 1; i <= 51; ++i)
        Run(i, 3015);
    // Dropping the oldest step moves the mark down with the entries, from 0 to -1. The marked
    // state can no longer be reached, so even the earliest position left counts as after it.
    EXPECT_EQ(history_.GetMark(), -1);
    while (history_.Undo()) {
    }
    EXPECT_TRUE(history_.IsAtOrAfterMark());

    Model model; // outlives the history whose commands write to it
    CommandHistory other;
    other.ExecuteAndRecord(std::make_unique<AppendCmd>(model, 1), 3015);
    // The mark sits at index 1. The first undo returns to exactly that index, which still counts,
    // and the second goes to 0, before it.
    other.SetMark();
    other.ExecuteAndRecord(std::make_unique<AppendCmd>(model, 2), 3015);
    other.Undo();
    EXPECT_TRUE(other.IsAtOrAfterMark());
    other.Undo();
    EXPECT_FALSE(other.IsAtOrAfterMark());
}

} // namespace
