/*
 * Checks observer notification and the queue of messages shown in message boxes. The Subject tests
 * attach observers that write to one shared log, so a single comparison covers which calls came,
 * with what hint and in what order across observers. The Reporter tests pass in a box service that
 * records texts instead of opening windows and can run code while a box counts as open. The last
 * test adds messages from several threads while the main thread keeps showing them, then checks
 * that nothing was lost or reordered within a thread.
 */
#include "Server/model/Reporter.h"
#include "Server/model/Subject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using DmData::Observer;
using DmData::Subject;

namespace {

// Records every call in a shared log as "name:hint" or "name:destroyed".
class LoggingObserver : public Observer {
public:
    LoggingObserver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void Update(int hint) override { log_.push_back(name_ + ":" + std::to_string(hint)); }
    void SubjectDestroyed() override { log_.push_back(name_ + ":destroyed"); }

private:
    std::string name_;
    // Held by reference, so the log must outlive the observer; that is why the tests declare it
    // first.
    std::vector<std::string>& log_;
};

using Log = std::vector<std::string>;

} // namespace

TEST(Subject, NotifiesInAttachOrderWithTheHint) {
    Log log;
    // The observers are declared before the subject and so outlive it: its destructor still calls
    // SubjectDestroyed on whatever is attached.
    LoggingObserver a("a", log), b("b", log);
    Subject s;
    s.Attach(&a);
    s.Attach(&b);
    s.Attach(&a);
    s.Notify(1);
    EXPECT_EQ((Log{"a:1", "b:1", "a:1"}), log);

    log.clear();
    // The list a, b, a becomes b, a, so b is now told before the remaining a.
    s.Detach(&a); // the first entry only
    s.Notify(0);
    EXPECT_EQ((Log{"b:0", "a:0"}), log);

    log.clear();
    LoggingObserver absent("x", log);
    // Detaching an observer that was never attached must leave the list b, a alone; once b goes
    // too, one a is left.
    s.Detach(&absent);
    s.Detach(&b);
    s.Notify(0);
    EXPECT_EQ((Log{"a:0"}), log);
}

TEST(Subject, MutedNotificationsAreDropped) {
    Log log;
    LoggingObserver a("a", log);
    Subject s;
    s.Attach(&a);
    s.SetMuted(true);
    s.Notify(0);
    s.SetMuted(false);
    EXPECT_TRUE(log.empty()) << "unmuting delivers nothing";
    s.Notify(1);
    EXPECT_EQ((Log{"a:1"}), log);
}

TEST(Subject, DestructionTellsEveryObserver) {
    Log log;
    LoggingObserver a("a", log), b("b", log);
    {
        // The inner scope ends the subject while the observers and the log still exist, so the
        // entries can be compared afterwards.
        Subject s;
        s.Attach(&a);
        s.Attach(&b);
    }
    EXPECT_EQ((Log{"a:destroyed", "b:destroyed"}), log);
    log.clear();
    { Subject lonely; }
    EXPECT_TRUE(log.empty());
}

TEST(Subject, CopiesDoNotShareObservers) {
    Log log;
    LoggingObserver a("a", log);
    Subject s;
    s.Attach(&a);
    {
        // A copy starts with an empty observer list, so neither its Notify nor its destruction at
        // the end of the block reaches a.
        Subject copy(s);
        EXPECT_TRUE(copy.GetObservers().empty());
        copy.Notify(0);
        Subject assigned;
        assigned = s;
        EXPECT_TRUE(assigned.GetObservers().empty());
    }
    EXPECT_TRUE(log.empty());
    // Assigning from a subject without observers must not empty the target's own list: a stays
    // attached to s.
    s = Subject();
    EXPECT_EQ(1u, s.GetObservers().size());
}

namespace {

// Records what would be shown and, optionally, runs something while a box
// is "open".
class RecordingBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned flags) override {
        shown.push_back(text);
        lastFlags = flags;
        // The text is recorded before the callback runs, so code run while the box is open already
        // finds it in the list.
        if (whileOpen)
            whileOpen();
        return DmControl::IdOk;
    }

    std::vector<std::string> shown;
    unsigned lastFlags = 99;
    std::function<void()> whileOpen;
};

} // namespace

TEST(Reporter, ShowsEachMessageOnceInOrder) {
    RecordingBoxes boxes;
    DmControl::Reporter reporter(boxes);
    reporter.ShowMessages();
    EXPECT_TRUE(boxes.shown.empty());

    reporter.AddMessage("The Foo font is not available - some text will not be displayed.");
    reporter.AddMessage("second");
    // Equal texts are not merged; each one gets its own box.
    reporter.AddMessage("second");
    reporter.ShowMessages();
    EXPECT_EQ((Log{"The Foo font is not available - some text will not be displayed.", "second", "second"}),
              boxes.shown);
    EXPECT_EQ(static_cast<unsigned>(DmControl::MbOk), boxes.lastFlags);
    reporter.ShowMessages();
    EXPECT_EQ(3u, boxes.shown.size()) << "shown messages are dropped";
}

TEST(Reporter, QuietKeepsMessagesUntilClear) {
    RecordingBoxes boxes;
    DmControl::Reporter reporter(boxes);
    reporter.SetQuiet();
    reporter.AddMessage("kept");
    reporter.ShowMessages();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ((Log{"kept"}), reporter.GetMessages());
    EXPECT_TRUE(reporter.IsQuiet());

    // Clear does two things here: it drops the kept message and ends quiet mode, so "new" is shown
    // without "kept".
    reporter.Clear();
    EXPECT_FALSE(reporter.IsQuiet());
    EXPECT_TRUE(reporter.GetMessages().empty());
    reporter.AddMessage("new");
    reporter.ShowMessages();
    EXPECT_EQ((Log{"new"}), boxes.shown);
}

// While a box is open the rendering thread can still add messages (the
// lock is not held); they are shown by the next call.
TEST(Reporter, AddingWhileABoxIsOpenDoesNotBlock) {
    RecordingBoxes boxes;
    DmControl::Reporter reporter(boxes);
    reporter.AddMessage("first");
    boxes.whileOpen = [&] {
        boxes.whileOpen = nullptr;
        std::thread renderer([&] { reporter.AddMessage("from renderer"); });
        renderer.join(); // would deadlock if ShowMessages held the lock
        // The renderer has been joined, so its message is already queued and is removed here; only
        // the text added next is left.
        reporter.Clear();
        reporter.AddMessage("after clear");
    };
    reporter.ShowMessages();
    // The first call shows only what was queued when it began, not what arrived while its box was
    // open.
    EXPECT_EQ((Log{"first"}), boxes.shown);
    reporter.ShowMessages();
    EXPECT_EQ((Log{"first", "after clear"}), boxes.shown);
}

TEST(Reporter, ConcurrentAddMessageLosesNothing) {
    // The other threads only add messages and this one does all the showing, so the list of shown
    // texts needs no lock.
    RecordingBoxes boxes;
    DmControl::Reporter reporter(boxes);
    constexpr int Threads = 4, PerThread = 2000;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // The threads wait for the flag so that they add at the same time, and during the
            // calls below, rather than one after another.
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < PerThread; ++i)
                reporter.AddMessage(std::to_string(t) + ":" + std::to_string(i));
        });
    go = true;
    // The user-interface thread shows what has arrived so far, meanwhile.
    for (int i = 0; i < 50; ++i)
        reporter.ShowMessages();
    for (std::thread& t : threads)
        t.join();
    // Needed after the joins: messages added after the last of the 50 calls are still queued.
    reporter.ShowMessages();

    ASSERT_EQ(static_cast<size_t>(Threads * PerThread), boxes.shown.size());
    // Each thread's messages arrive in its own order.
    std::vector<int> next(Threads, 0);
    for (const std::string& m : boxes.shown) {
        const int t = std::stoi(m.substr(0, m.find(':')));
        // For "2:17", next[2] must be 17 and then becomes 18. Threads may interleave freely, but a
        // gap or swap within one thread fails.
        EXPECT_EQ(next[t]++, std::stoi(m.substr(m.find(':') + 1)));
    }
}
