/*
 * Checks the window calls from end to end, with forked children acting as the other processes.
 * Most tests start a host and reach its broker through the socket; the last one builds a broker in
 * the test process to check the direct path. A forked child starts without the parent's connection
 * and opens its own, so the broker sees it as a separate client. Changes are sent without an
 * answer, so several checks rely on a later question over the same connection being handled after
 * them.
 */
#include "Platform/windows/Broker.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/windows/TitledWindow.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <map>

using HostTest::HostProcess;
using namespace Windows;

namespace {

constexpr Desktop::Rect SomeRect{10, 20, 230, 620};

// Runs `body` in a child process; its exit status (0 when body returns true).
template <class F> pid_t Spawn(F body) {
    const pid_t pid = fork();
    // _exit ends the child without running the test framework's exit code or the static
    // destructors copied from the parent.
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

// Waits until `done` holds, up to five seconds.
template <class F> bool Eventually(F done) {
    // 500 checks, 10 ms apart, make up the five seconds; a condition that already holds returns
    // without sleeping.
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(Broker, WithoutAHostNoWindowExists) {
    HostProcess noHost({}, false);
    EXPECT_EQ(0u, FindWindow(std::nullopt, "Dioramix Editor"));
    // 0x10000 is the first handle a broker gives out, so the call fails for want of a host and not
    // because the handle looks wrong.
    EXPECT_FALSE(PostMessage(0x10000, WM_APP));
    // Constructing a window without a host does not throw; it only leaves the handle 0.
    TitledWindow w("Dioramix", "Dioramix Panel", SomeRect, true);
    EXPECT_EQ(0u, w.GetHandle());
}

TEST(Broker, WindowsAreFoundByTitleAndClassAcrossProcesses) {
    HostProcess host;
    const Handle frame = FindWindow("PP12FrameClass", std::nullopt);
    ASSERT_NE(0u, frame) << "the host's frame window";
    Desktop::Rect rect;
    ASSERT_TRUE(GetWindowRect(frame, rect));
    EXPECT_GT(rect.Width(), 0);

    // Registered hidden, so that the child's ShowWindow makes a visible difference.
    TitledWindow editor("DioramixEditorClass", "Dioramix Editor", SomeRect, false);
    ASSERT_NE(0u, editor.GetHandle());
    const Handle mine = editor.GetHandle();
    const pid_t self = getpid();
    // Another process sees the window, its owner, place and visibility, and moves and shows it.
    const pid_t child = Spawn([&] {
        const Handle h = FindWindow(std::nullopt, "Dioramix Editor");
        const auto info = GetWindowInfo(h);
        // The process id must be the parent's, not the child's. The last two lookups show that a
        // right title with a wrong class fails, and that titles are compared with case.
        if (h != mine || !info || info->processId != self || info->rect != SomeRect || info->visible ||
            info->className != "DioramixEditorClass" || FindWindow("OtherClass", "Dioramix Editor") != 0 ||
            FindWindow(std::nullopt, "Dioramix editor") != 0)
            return false;
        MoveWindow(h, Desktop::Rect{100, 100, 400, 300});
        ShowWindow(h, true);
        // Besides checking the flag, this question makes the child wait until the broker has
        // handled the move and the show before it exits.
        return IsWindowVisible(h);
    });
    EXPECT_EQ(0, HostTest::WaitExit(child, 10000));
    EXPECT_TRUE(IsWindowVisible(mine));
    ASSERT_TRUE(GetWindowRect(mine, rect));
    EXPECT_EQ((Desktop::Rect{100, 100, 400, 300}), rect);

    SetWindowText(mine, "Dioramix Editor - old");
    // The new title only begins with the old one, so this also shows that titles match whole, not
    // by prefix.
    EXPECT_EQ(0u, FindWindow(std::nullopt, "Dioramix Editor"));
}

TEST(Broker, PostedMessagesArriveInOrderPerSender) {
    HostProcess host;
    TitledWindow panel("DioramixPanelClass", "Dioramix Panel", SomeRect, true);
    ASSERT_NE(0u, panel.GetHandle());
    constexpr int PerSender = 500;
    // Two senders at once; each numbers its messages in lParam.
    std::vector<pid_t> senders;
    for (std::uint64_t sender = 1; sender <= 2; ++sender)
        senders.push_back(Spawn([&] {
            // Each child looks the window up over its own connection, so the two streams of
            // messages reach the host independently.
            const Handle h = FindWindow(std::nullopt, "Dioramix Panel");
            for (int i = 0; i < PerSender; ++i)
                if (!PostMessage(h, WM_APP + 4, sender, i))
                    return false;
            return true;
        }));
    std::map<std::uint64_t, std::int64_t> next;
    // Two senders with 500 messages each give 1000 to receive.
    for (int n = 0; n < 2 * PerSender; ++n) {
        const auto m = panel.WaitMessage(10000);
        ASSERT_TRUE(m) << "message " << n << " did not arrive";
        EXPECT_EQ(panel.GetHandle(), m->window);
        EXPECT_EQ(WM_APP + 4, m->message);
        // A sender not seen before starts at 0 in the map, so each must deliver 0, 1, 2 and so on
        // up to 499. How the two senders interleave does not matter.
        ASSERT_EQ(next[m->wParam]++, m->lParam) << "out of order from sender " << m->wParam;
    }
    for (pid_t p : senders)
        EXPECT_EQ(0, HostTest::WaitExit(p, 10000));
    // With all 1000 taken, an empty mailbox shows that nothing was delivered twice.
    EXPECT_FALSE(panel.PeekMessage());

    // Posting to this process's own window goes the same way.
    PostMessage(panel.GetHandle(), WM_CLOSE, 0, 0);
    const auto own = panel.WaitMessage(5000);
    ASSERT_TRUE(own);
    EXPECT_EQ(WM_CLOSE, own->message);
}

TEST(Broker, WindowsOfAProcessThatDiedDisappear) {
    HostProcess host;
    // The pipe makes the parent wait until the child's window is registered; without it the lookup
    // below could run too early.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = Spawn([&] {
        TitledWindow w("DioramixPanelClass", "Dioramix Panel", SomeRect, true);
        (void)!write(ready[1], w.GetHandle() ? "y" : "n", 1);
        // Keeps the window alive until the kill. SIGKILL runs no destructor, so no Destroy frame
        // is sent and only the lost connection can remove the window.
        pause();
        return true;
    });
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    ASSERT_EQ('y', c);
    const Handle h = FindWindow(std::nullopt, "Dioramix Panel");
    ASSERT_NE(0u, h);
    kill(child, SIGKILL);
    HostTest::WaitExit(child, 5000);
    // Polled, because the host notices the closed connection in its own time, which may be after
    // the child has been reaped.
    EXPECT_TRUE(Eventually([&] { return !IsWindow(h); }));
    EXPECT_EQ(0u, FindWindow(std::nullopt, "Dioramix Panel"));

    // A window destroyed by its owner goes at once.
    auto editor = std::make_unique<TitledWindow>("DioramixEditorClass", "Dioramix Editor", SomeRect, true);
    const Handle e = editor->GetHandle();
    editor.reset();
    // No polling is needed here: the Destroy frame and this question use the same connection, in
    // that order.
    EXPECT_FALSE(IsWindow(e));
}

TEST(Broker, TheHostsOwnProcessAsksItsBrokerDirectly) {
    // An add-in runs on the host's thread: a question through the socket
    // would wait on that very thread.
    HostProcess noHost({}, false);
    const std::string path = std::string(getenv("XDG_RUNTIME_DIR")) + "/in-process.sock";
    Automation::SocketServer server(path);
    {
        // The inner scope ends the broker's life before the last check, which expects its
        // destructor to have cleared the pointer.
        Broker broker(server);
        EXPECT_EQ(&broker, Broker::InProcess());
        std::vector<Message> received;
        const Handle frame = broker.RegisterLocal("PP12FrameClass", "Presentation Host", SomeRect, true,
                                                  [&](const Message& m) { received.push_back(m); });
        // Local finds the broker through InProcess, so this and the calls below do not touch the
        // socket.
        EXPECT_EQ(frame, FindWindow(std::nullopt, "Presentation Host"));
        EXPECT_TRUE(PostMessage(frame, WM_APP + 3));
        EXPECT_TRUE(PostMessage(frame, WM_APP));
        // Both messages are already here without any wait, since Post calls the handler before it
        // returns.
        ASSERT_EQ(2u, received.size());
        EXPECT_EQ(WM_APP + 3, received[0].message);
        EXPECT_EQ(WM_APP, received[1].message);
        ShowWindow(frame, false);
        EXPECT_FALSE(IsWindowVisible(frame));
        MoveWindow(frame, Desktop::Rect{1, 2, 3, 4});
        Desktop::Rect rect;
        ASSERT_TRUE(GetWindowRect(frame, rect));
        EXPECT_EQ((Desktop::Rect{1, 2, 3, 4}), rect);
        // RegisterLocal fills in the process id itself, as there is no connection to take it from.
        EXPECT_EQ(getpid(), GetWindowInfo(frame)->processId);
    }
    EXPECT_EQ(nullptr, Broker::InProcess());
}
