// The panel in a real session on an X display (Xvfb): the host with a deck
// and the add-in; the add-in's Panel button starts the panel docked beside
// the host's frame; a click on "Create image on a new PowerPoint slide"
// adds a blank slide after the current one and starts the editor beside
// the panel, with no switch.
#include "Addin/signals/ProgramSignals.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;

namespace {

// The colour of a task link's text (the palette's link colour).
constexpr std::uint32_t LinkColour = 0x0000ff;

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

Windows::Handle Visible(const std::optional<std::string>& cls, const std::optional<std::string>& title) {
    const Windows::Handle h = Windows::FindWindow(cls, title);
    return h && Windows::IsWindowVisible(h) ? h : 0;
}

// The text lines of task links inside the rectangle, top to bottom, by
// their underlines (rows with a run of 25 or more link-coloured pixels):
// a point on each line's text.
std::vector<std::pair<int, int>> LinkLines(Testing::VirtualDisplay& x, const Desktop::Rect& r) {
    const int width = r.right, height = r.bottom;
    const std::vector<std::uint32_t> pixels = x.Grab(0, 0, width, height);
    std::vector<std::pair<int, int>> lines;
    int lastUnderline = -10;
    for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y) {
        int run = 0, runStart = -1;
        for (int px = std::max(0, r.left); px < std::min(width, r.right) && run < 25; ++px) {
            if (pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(px)] ==
                LinkColour) {
                if (run++ == 0)
                    runStart = px;
            } else {
                run = 0;
            }
        }
        if (run >= 25) {
            if (y > lastUnderline + 1)
                lines.emplace_back(runStart + 10, y - 5);
            lastUnderline = y;
        }
    }
    return lines;
}

// The command line of a process, its arguments apart.
std::vector<std::string> CommandLine(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0'))
        args.push_back(arg);
    return args;
}

} // namespace

TEST(PanelSessionXvfb, ThePanelDocksBesideTheHostAndItsTaskStartsTheEditorOnANewSlide) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    Testing::VirtualDisplay x;
    ASSERT_NE(nullptr, x.Connection()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / ("panel-session-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx";
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "Panel/core/tests/testdata/list-deck.pptx", deck);
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    std::string out;
    ASSERT_EQ(0, HostTest::Run({DM_ADDIN_REGISTER}, &out)) << out;

    setenv("DISPLAY", x.Name().c_str(), 1);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string savedPlatform = platform ? platform : "";
    unsetenv("QT_QPA_PLATFORM");
    HostProcess host({}, false);
    host.Start({deck.string()});
    if (!savedPlatform.empty())
        setenv("QT_QPA_PLATFORM", savedPlatform.c_str(), 1);
    Dispatch app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    ASSERT_TRUE(WaitFor([] { return Visible(std::string("PP12FrameClass"), std::nullopt) != 0; }));

    // The add-in's Panel button starts the panel beside the host's frame.
    ASSERT_EQ(0, HostProcess::Control({"click", "DioramixPanel"}, &out)) << out;
    Windows::Handle panel = 0;
    ASSERT_TRUE(WaitFor([&] {
        return (panel = Visible(std::nullopt, std::string(ProgramSignals::PanelTitle)));
    })) << "the panel did not show";
    const Windows::Handle frame = Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
    Desktop::Rect panelRect, frameRect;
    // Docked: at the screen's right edge, the frame beside it.
    ASSERT_TRUE(WaitFor([&] {
        return Windows::GetWindowRect(panel, panelRect) && Windows::GetWindowRect(frame, frameRect) &&
               panelRect.right >= 1280 - 10 && frameRect.right <= panelRect.left + 1;
    })) << "panel "
        << panelRect.left << ".." << panelRect.right << ", frame " << frameRect.left << ".."
        << frameRect.right;

    // The Home pane's links: "See help and tutorials", then those of "New 3D
    // image"; "Create image on a new PowerPoint slide" is the one that
    // begins with "Create image" below "Create new 3D image".
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (const char* shots = std::getenv("DM_SCREENSHOT_DIR")) {
        HostTest::Run({"/bin/sh", "-c",
                       "xwd -root -silent -display " + x.Name() + " | convert xwd:- '" + shots +
                           "/panel-session.png'"});
    }
    std::vector<std::pair<int, int>> lines;
    EXPECT_TRUE(WaitFor([&] { return (lines = LinkLines(x, panelRect)).size() >= 7; }))
        << lines.size() << " link lines in " << panelRect.left << "," << panelRect.top << " "
        << panelRect.right << "," << panelRect.bottom;
    const long slides = app.Wrap(app.Get("ActivePresentation"))
                            .Wrap(app.Wrap(app.Get("ActivePresentation")).Get("Slides"))
                            .Get("Count")
                            .ToLong();
    // At the panel's width the lines are: "See help and tutorials"; two
    // each for "Insert image from the Dioramix Library" and "Insert list
    // from the Dioramix Library"; "Create new 3D image"; then the two of
    // "Create image on a new PowerPoint slide".
    const size_t target = 6;
    ASSERT_LT(target, lines.size());
    x.Click(lines[target].first + 20, lines[target].second);
    const auto slideCount = [&] {
        const Dispatch p = app.Wrap(app.Get("ActivePresentation"));
        return p.Wrap(p.Get("Slides")).Get("Count").ToLong();
    };
    ASSERT_TRUE(WaitFor([&] { return slideCount() == slides + 1; })) << "no slide was added";
    const Dispatch shown = app.Wrap(app.Wrap(app.Get("ActiveWindow")).Get("View"));
    EXPECT_EQ(shown.Wrap(shown.Get("Slide")).Get("SlideIndex").ToLong(), 2);

    // The editor starts from the panel's folder, with no switch.
    Windows::Handle editor = 0;
    ASSERT_TRUE(WaitFor(
        [&] { return (editor = Visible(std::nullopt, std::string(ProgramSignals::EditorTitle))); }, 60000))
        << "the editor did not open";
    const auto info = Windows::GetWindowInfo(editor);
    ASSERT_TRUE(info);
    const std::vector<std::string> args = CommandLine(info->processId);
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(fs::path(args[0]).filename(), "Dioramix1");
    EXPECT_EQ(args.size(), 1u) << "a switch was given";

    // Quitting the host ends the panel and the editor.
    const long panelPid = Windows::GetWindowInfo(panel) ? Windows::GetWindowInfo(panel)->processId : 0;
    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}));
    EXPECT_EQ(0, host.Exited(20000));
    EXPECT_TRUE(WaitFor([&] { return kill(static_cast<pid_t>(info->processId), 0) != 0; }))
        << "the editor runs";
    EXPECT_TRUE(WaitFor([&] { return panelPid <= 0 || kill(static_cast<pid_t>(panelPid), 0) != 0; }))
        << "the panel runs";
    fs::remove_all(work);
    unsetenv("DIORAMIX_REGISTRY");
    unsetenv("XDG_DATA_HOME");
}
