/*
 * Checks that subscribers on their own connections are told the program's events by id and name,
 * in order, and learn when the host ends. The callbacks arrive while the test's own thread waits,
 * so they record into a Heard under its mutex and wake the waiting test. Control commands from
 * separate processes cause the events. A subscription needs a running host, so each test makes its
 * HostProcess first.
 */
#include "Platform/office/host/tests/HostProcess.h"

#include "Platform/automation/EventSubscription.h"
#include "Platform/automation/HostSocket.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using HostTest::HostProcess;

namespace {

// The events heard, by dispatch id, and whether the host went.
struct Heard {
    // Guards events and ended, which the callbacks write while the test reads them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> events;
    bool ended = false;

    // The condition runs with the mutex held, so it must not lock it again. It is tested before
    // the first wait too, so an event that has already come counts; after ten seconds the result
    // is false.
    bool WaitFor(const std::function<bool()>& done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), done);
    }
};

} // namespace

TEST(HostEvents, SubscribersHearTheProgramsEventsInOrderUntilTheHostEnds) {
    HostProcess host;
    Heard heard;
    auto subscription = Automation::EventSubscription::Start(
        host.SocketPath(),
        [&](std::int32_t id, const std::string& name) {
            std::lock_guard lock(heard.mutex);
            heard.events.emplace_back(id, name);
            heard.changed.notify_all();
        },
        [&] {
            std::lock_guard lock(heard.mutex);
            heard.ended = true;
            heard.changed.notify_all();
        });
    ASSERT_TRUE(subscription);
    // A second subscriber on its own connection hears the same.
    std::atomic<int> second{0};
    auto other = Automation::EventSubscription::Start(host.SocketPath(),
                                                      [&](std::int32_t, const std::string&) { ++second; });
    ASSERT_TRUE(other);

    const std::string deck = std::string(DM_TESTDATA) + "/generated-deck.pptx";
    std::string out;
    ASSERT_EQ(0, HostProcess::Control({"open", deck}, &out)) << out;
    ASSERT_EQ(0, HostProcess::Control({"shapes", "1"}, &out)) << out;
    // Takes the first column of the first two rows: "A\t1\nB\t2\n" gives "A" here and "B" in next.
    const std::string first = out.substr(0, out.find('\t'));
    const std::string secondLine = out.substr(out.find('\n') + 1);
    const std::string next = secondLine.substr(0, secondLine.find('\t'));
    ASSERT_FALSE(next.empty());
    ASSERT_EQ(0, HostProcess::Control({"select", first}, &out)) << out;

    // Waiting for the selection is enough: the deck was opened earlier, so its event has to be in
    // the list by then.
    ASSERT_TRUE(heard.WaitFor([&] {
        for (const auto& e : heard.events)
            if (e.first == 2001)
                return true;
        return false;
    }));
    {
        std::lock_guard lock(heard.mutex);
        const auto open = std::find(heard.events.begin(), heard.events.end(),
                                    std::pair<int, std::string>{2006, "PresentationOpen"});
        const auto selection = std::find(heard.events.begin(), heard.events.end(),
                                         std::pair<int, std::string>{2001, "WindowSelectionChange"});
        ASSERT_NE(open, heard.events.end());
        // Both iterators point into one vector, so the smaller is the event heard first.
        EXPECT_LT(open, selection);
    }
    EXPECT_GT(second.load(), 0);

    // A subscription that ends leaves the host and the others serving.
    other.reset();
    // Does not lock: the caller must hold the mutex, as the block below and WaitFor do.
    const auto selections = [&] {
        return std::count_if(heard.events.begin(), heard.events.end(),
                             [](const auto& e) { return e.first == 2001; });
    };
    size_t before;
    {
        std::lock_guard lock(heard.mutex);
        before = static_cast<size_t>(selections());
    }
    // Another shape than before, because selecting the same one again raises no event.
    ASSERT_EQ(0, HostProcess::Control({"select", next}, &out)) << out;
    EXPECT_TRUE(heard.WaitFor([&] { return static_cast<size_t>(selections()) > before; }));

    host.Stop();
    EXPECT_TRUE(heard.WaitFor([&] { return heard.ended; }));
    EXPECT_FALSE(subscription->Connected());
}

TEST(HostEvents, NoHostNoSubscription) {
    // Creates the private folder but starts nothing, so no socket lies at the path.
    HostProcess host({}, false);
    EXPECT_EQ(
        Automation::EventSubscription::Start(host.SocketPath(), [](std::int32_t, const std::string&) {}),
        nullptr);
}
