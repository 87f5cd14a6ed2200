// The desktop as the add-in finds it: other processes' windows through a
// running host, and programs it starts.
#include "Addin/core/ProgramEnvironment.h"
#include "Addin/signals/ProgramSignals.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/windows/TitledWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace DioramixAddIn;
namespace S = ProgramSignals;

namespace {

// Checks before it sleeps, so a condition that already holds costs no wait. 500 tries 10 ms apart
// give about five seconds before it reports false.
template <class F> bool Eventually(F done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(SystemEnvironment, AnEditorThatIsStoppedOrGoneDoesNotHoldOn) {
    HostTest::HostProcess host;
    int ready[2];
    // The pipe orders the two processes: the child writes its byte only after creating the window,
    // so the search below cannot run too early.
    ASSERT_EQ(0, pipe(ready));
    const pid_t child = fork();
    if (child == 0) {
        // The editor: its window shown while an edit is under way; it checks
        // that the add-in's messages arrive in order.
        Windows::TitledWindow w("DioramixEditorClass", S::EditorTitle, Desktop::Rect{0, 0, 200, 100}, true);
        (void)!write(ready[1], w.GetHandle() ? "y" : "n", 1);
        // FrameChanged appears twice with FrameFocused between, so merged or reordered messages
        // fail the match.
        const std::uint32_t expected[] = {S::FrameChanged, S::FrameFocused, S::FrameChanged, S::WmClose};
        for (std::uint32_t e : expected) {
            const auto m = w.WaitMessage(10000);
            if (!m || m->message != e || m->wParam != 0 || m->lParam != 0)
                _exit(1);
        }
        // Keeps the window's owner alive until it is killed; SIGCONT has no handler here, so it
        // does not end the pause.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    ASSERT_EQ('y', c);

    SystemEnvironment env;
    const auto editor = env.FindWindowByTitle(S::EditorTitle);
    ASSERT_NE(0u, editor);
    EXPECT_EQ(0u, env.FindWindowByTitle(S::PanelTitle));
    EXPECT_TRUE(env.IsWindowVisible(editor));
    EXPECT_TRUE(env.IsWindowResponsive(editor));
    for (std::uint32_t m : {S::FrameChanged, S::FrameFocused, S::FrameChanged, S::WmClose})
        env.PostMessage(editor, m);

    kill(child, SIGSTOP);
    EXPECT_TRUE(Eventually([&] { return !env.IsWindowResponsive(editor); })) << "a stopped editor";
    // Visibility must not depend on a reply from the owner, which cannot run while stopped.
    EXPECT_TRUE(env.IsWindowVisible(editor));
    kill(child, SIGCONT);
    EXPECT_TRUE(Eventually([&] { return env.IsWindowResponsive(editor); }));
    kill(child, SIGKILL);
    EXPECT_EQ(128 + SIGKILL, HostTest::WaitExit(child, 5000));
    EXPECT_TRUE(Eventually([&] { return env.FindWindowByTitle(S::EditorTitle) == 0; }));
    // The old handle is asked about once more: a vanished window counts as unresponsive.
    EXPECT_FALSE(env.IsWindowResponsive(editor));
}

TEST(SystemEnvironment, StartsProgramsAsArgumentVectors) {
    SystemEnvironment env;
    EXPECT_FALSE(env.StartProgram({"/nonexistent/folder/Dioramix1"}));
    EXPECT_FALSE(env.StartProgram({}));
    // The switch reaches the program as one argument, whatever it holds.
    const std::string out = testing::TempDir() + "addin-argv-" + std::to_string(getpid());
    // After -c and the script, "sh" becomes $0 and the last two items become "$@". printf repeats
    // its format for each of them, so a split at the blank or an expanded $(x) would change the
    // text.
    ASSERT_TRUE(
        env.StartProgram({"/bin/sh", "-c", "printf '%s|' \"$@\" > " + out, "sh", "/Edit", "a b;$(x)"}));
    // The program runs on its own, so the file may be missing or half written at first; each try
    // opens it afresh.
    EXPECT_TRUE(Eventually([&] {
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return text == "/Edit|a b;$(x)|";
    }));
    std::remove(out.c_str());
}
