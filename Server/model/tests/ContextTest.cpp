/*
 * Follows a Context through building, state changes, reset and destruction by means of one shared
 * event log. The logging services, states and cursor append a line when something happens to them,
 * and the tests compare the log with the exact sequence they expect. The tests therefore pin the
 * order of steps as well as their results. Most of them clear the log after setting up, so that
 * only the call under test is compared. Both ways to get a Context are covered: direct
 * construction from services and the shared Instance.
 */
#include "Server/model/Context.h"
#include "Platform/desktop/Cursor.h"
#include "Server/model/Scene.h"
#include "Server/model/services/CommandHistory.h"

#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/model/tests/support/TestItems.h"

#include <gtest/gtest.h>

#include <algorithm>

using DmControl::Context;
using DmTest::EventLog;

namespace {

// Logs every nudge of the cursor into the context's log.
class LoggingCursor : public Desktop::Cursor {
public:
    // Registers itself as the system cursor for its own lifetime. The destructor puts null back,
    // so no later code reaches a destroyed object.
    explicit LoggingCursor(EventLog& log) : log_(log) { Desktop::SetSystemCursor(this); }
    ~LoggingCursor() override { Desktop::SetSystemCursor(nullptr); }
    std::optional<Desktop::Point> GetPos() const override { return Desktop::Point{40, 30}; }
    void SetPos(Desktop::Point p) override {
        // GetPos always answers 40,30, so setting that same point is a nudge that leaves the
        // pointer in place. Any other point logs a different text and fails the comparison.
        log_.push_back(p == Desktop::Point{40, 30} ? "cursor nudged" : "cursor moved");
    }

private:
    EventLog& log_;
};

class NoCommand : public DmView::Command {
public:
    // Both pointers can be null because Execute and Undo are empty. The Reset test needs only an
    // entry in the history, not an effect.
    NoCommand() : Command(nullptr, nullptr) {}
    void Execute() override {}
    void Undo() override {}
};

// The position in this list matters: entry i is logged after exactly i others, which lets the
// failure test take the first entries as the expected start of its log. The digit in "ready1"
// counts the ready states built so far, so later ones log as ready2 and ready3.
const std::vector<std::string> kBuildOrder = {
    "ready1 built", "history built",      "renderer built", "ppt renderer built", "image description built",
    "scene built",  "user options built", "reporter built",
};

class ContextTest : public ::testing::Test {
protected:
    // Must stay the first member: log_ and cursor_ both bind to its log while they are
    // constructed, and members are destroyed in reverse, so the cursor unregisters while the log
    // still exists.
    DmTest::ContextFixture fixture_;
    EventLog& log_ = fixture_.log;
    LoggingCursor cursor_{fixture_.log};
};

TEST_F(ContextTest, BuildsInOrderThenEntersAndDestroysInReverseAfterStoppingTheRenderer) {
    auto context = std::make_unique<Context>(fixture_.MakeServices());
    EventLog expected = kBuildOrder;
    // The state is built first but entered last, when everything it may ask the context for
    // exists.
    expected.push_back("ready1 enter");
    EXPECT_EQ(log_, expected);
    EXPECT_NE(context->GetState(), nullptr);
    EXPECT_NE(context->GetHistory(), nullptr);
    EXPECT_NE(context->GetRenderer(), nullptr);
    EXPECT_NE(context->GetPPTRenderer(), nullptr);
    EXPECT_NE(context->GetImageDescription(), nullptr);
    EXPECT_NE(context->GetScene(), nullptr);
    EXPECT_NE(context->GetUserOptions(), nullptr);
    EXPECT_NE(context->GetReporter(), nullptr);
    // The selection belongs to the scene; the context only passes on its address and keeps no
    // second one.
    EXPECT_EQ(context->GetSelection(), &context->GetScene()->GetSelection());

    log_.clear();
    context.reset();
    // The state goes last and without Exit; nothing the rendering thread
    // reads goes before the thread has stopped.
    const EventLog destroyed = {"renderer stopped",   "reporter destroyed",          "user options destroyed",
                                "scene destroyed",    "image description destroyed", "ppt renderer destroyed",
                                "renderer destroyed", "history destroyed",           "ready1 destroyed"};
    EXPECT_EQ(log_, destroyed);
}

TEST_F(ContextTest, FailedBuildDestroysWhatWasBuiltInReverseAndPropagates) {
    // Each number is how many parts are finished when the named one fails. With "scene" it is 5:
    // the log shows five parts built, then "renderer stopped", then the same five destroyed from
    // "image description" back to "ready1".
    const std::vector<std::pair<std::string, size_t>> cases = {
        {"ready state", 0},       {"history", 1}, {"renderer", 2},     {"ppt renderer", 3},
        {"image description", 4}, {"scene", 5},   {"user options", 6}, {"reporter", 7},
    };
    for (const auto& [failAt, built] : cases) {
        SCOPED_TRACE(failAt);
        log_.clear();
        // The init capture makes a copy because a lambda cannot capture a structured binding
        // directly in C++17.
        fixture_.configure = [failAt = failAt](DmTest::LoggingServices& s) { s.failAt = failAt; };
        // The constructor throws, so the destructor of Context itself never runs. The cleanup seen
        // in the log has to come from the failed construction.
        EXPECT_THROW(Context{fixture_.MakeServices()}, std::runtime_error);

        EventLog expected(kBuildOrder.begin(), kBuildOrder.begin() + std::min(built, kBuildOrder.size()));
        // The renderer is entry 2, so it exists, and has to be stopped, only when at least three
        // parts were built.
        if (built > 2)
            expected.push_back("renderer stopped");
        // Testing before decrementing lets the unsigned index reach 0 without wrapping. With
        // nothing built the loop does not run and the expected log stays empty.
        for (size_t i = std::min(built, kBuildOrder.size()); i-- > 0;) {
            std::string name = kBuildOrder[i];
            // Swaps the six characters of " built" at the end, so "user options built" becomes
            // "user options destroyed".
            name.replace(name.rfind(" built"), 6, " destroyed");
            expected.push_back(name);
        }
        EXPECT_EQ(log_, expected);
    }
}

TEST_F(ContextTest, InstanceIsBuiltOnceAndAgainAfterDestroyInstance) {
    Context::DestroyInstance(); // none: nothing happens
    EXPECT_TRUE(log_.empty());

    Context& first = Context::Instance();
    EXPECT_EQ(&Context::Instance(), &first);
    // Comparing addresses alone would not show a second build that was thrown away; the log would.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "history built"), 1);

    Context::DestroyInstance();
    EXPECT_EQ(log_.back(), "ready1 destroyed");
    Context::DestroyInstance();
    EXPECT_EQ(log_.back(), "ready1 destroyed");

    Context::Instance();
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "history built"), 2);
}

TEST_F(ContextTest, InstanceReachedWhileBuildingFailsInsteadOfBuildingASecondContext) {
    // Captured by reference, so clearing it later also disarms the hook already handed to the
    // services.
    bool reenter = true;
    fixture_.configure = [&](DmTest::LoggingServices& s) {
        // Calls Instance from inside the build that Instance itself has started, which must throw
        // rather than recurse.
        s.onBuild = [&](const std::string& what) {
            if (what == "scene" && reenter)
                Context::Instance();
        };
    };
    EXPECT_THROW(Context::Instance(), std::logic_error);
    // One history was built and the first state went last, so the outer attempt was undone
    // completely and no inner one began.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "history built"), 1);
    EXPECT_EQ(log_.back(), "ready1 destroyed");

    // The failed attempt leaves no context and no guard behind.
    reenter = false;
    EXPECT_NE(Context::Instance().GetScene(), nullptr);
}

TEST_F(ContextTest, SetStateExitsOldEntersNewAndNudgesTheCursor) {
    Context& context = Context::Instance();
    DmView::ControlState* ready = context.GetState();

    log_.clear();
    context.SetState(ready); // the current state itself: re-entered, not deleted
    EXPECT_EQ(log_, (EventLog{"ready1 exit", "ready1 enter", "cursor nudged"}));
    EXPECT_EQ(context.GetState(), ready);

    log_.clear();
    // Allocated with new and never deleted here: SetState takes ownership, and the context
    // destroys the state when the next one replaces it.
    auto* other = new DmTest::LoggingState(log_, "other");
    context.SetState(other);
    EXPECT_EQ(log_,
              (EventLog{"other built", "ready1 exit", "ready1 destroyed", "other enter", "cursor nudged"}));
    EXPECT_EQ(context.GetState(), other);

    log_.clear();
    context.EnterReadyState(1);
    // The new state is built and given its mode before the old one exits. The old one is then
    // destroyed before the new one enters, so two states are never active together.
    EXPECT_EQ(log_, (EventLog{"ready2 built", "ready2 mode 1", "other exit", "other destroyed",
                              "ready2 enter", "cursor nudged"}));
    EXPECT_EQ(context.GetState()->GetMode(), 1u);
}

TEST_F(ContextTest, ResetRunsItsStepsInOrder) {
    Context& context = Context::Instance();
    // These four calls give Reset something to clear in the history, the selection, the state and
    // the reporter; otherwise the checks at the end would hold without it.
    context.GetHistory()->ExecuteAndRecord(std::make_unique<NoCommand>(), 3015);
    context.GetSelection()->Select(DmTest::TestItem::Add(*context.GetScene()), false);
    context.EnterReadyState(1);
    context.GetReporter()->AddMessage("a warning of the last edit");

    log_.clear();
    context.Reset();
    // History goes first and the renderers last, after the state has changed and the selection is
    // empty. Clearing the reporter leaves no line in this log, so its messages are checked
    // separately below.
    EXPECT_EQ(log_, (EventLog{"history clear", "ready3 built", "ready3 mode 0", "ready2 exit",
                              "ready2 destroyed", "ready3 enter", "cursor nudged", "selection clear",
                              "renderer reset", "ppt renderer reset"}));
    EXPECT_EQ(context.GetState()->GetMode(), 0u);
    EXPECT_EQ(context.GetHistory()->GetCount(), 0);
    EXPECT_EQ(context.GetHistory()->GetUndoCommand(), nullptr);
    EXPECT_TRUE(context.GetSelection()->IsEmpty());
    EXPECT_TRUE(context.GetReporter()->GetMessages().empty());
}

TEST_F(ContextTest, ModifiedFlagAndUpdatesGoToTheDocumentOnceThereIsOne) {
    Context& context = Context::Instance();
    DmTest::RecordingDocument document;
    DmTest::RecordingView view;

    // Without a document both calls have nowhere to go and must simply return.
    context.SetModified(true);
    context.UpdateAllViews();
    EXPECT_EQ(context.GetView(), nullptr);
    EXPECT_EQ(context.GetViewWindow(), nullptr);

    context.SetDocument(&document);
    context.SetView(&view);
    context.SetModified(true);
    context.SetModified(false);
    context.UpdateAllViews();
    // Only the two calls made after SetDocument arrive. The earlier true is dropped, not kept and
    // delivered later.
    EXPECT_EQ(document.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(document.updates, 1);
    EXPECT_EQ(context.GetView(), &view);
    EXPECT_EQ(context.GetViewWindow(), &view);
}

} // namespace
