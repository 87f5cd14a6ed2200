// The add-in in the host's window on an X display (Xvfb), driven by
// synthetic mouse input: the toolbar's Insert Image button starts the
// editor from the add-in's folder; while its window is shown the host's
// frame cannot be closed, but a program may still move it; quitting the
// host ends the editor.
#include "Addin/signals/ProgramSignals.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/file.h>

// Last: Xlib's macros clash with GoogleTest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;
namespace S = ProgramSignals;

namespace {

// The plus on Insert Image's face has a colour of its own (Addin/faces).
constexpr std::uint32_t InsertFacePlus = 0x21a15b;

// An Xvfb server for one test, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // One server starts at a time: two starting together can take the same display.
        const int lock = open("/tmp/dioramix-xvfb-start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock >= 0)
            flock(lock, LOCK_EX);
        int fds[2];
        if (pipe(fds) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
            std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                          "1280x1024x24",  "-nolisten",  "tcp"};
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            close(fds[1]);
            std::string number;
            char c;
            while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n')
                number.push_back(c);
            close(fds[0]);
            if (!number.empty())
                name_ = ":" + number;
        }
        if (lock >= 0)
            close(lock);
        if (!name_.empty())
            display_ = XOpenDisplay(name_.c_str());
    }
    ~VirtualDisplay() {
        if (display_)
            XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            HostTest::WaitExit(pid_, 10000);
        }
    }
    const std::string& Name() const { return name_; }
    Display* X() const { return display_; }

    void Click(int x, int y, bool twice = false) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        for (int i = 0; i < (twice ? 2 : 1); ++i) {
            XTestFakeButtonEvent(display_, 1, True, CurrentTime);
            XTestFakeButtonEvent(display_, 1, False, CurrentTime);
        }
        XFlush(display_);
    }
    void Move(int x, int y) {
        XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Press(KeySym sym, KeySym modifier = NoSymbol) {
        auto key = [&](KeySym k, bool down) {
            XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, k), down ? True : False, CurrentTime);
        };
        if (modifier != NoSymbol)
            key(modifier, true);
        key(sym, true);
        key(sym, false);
        if (modifier != NoSymbol)
            key(modifier, false);
        XFlush(display_);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The centre of the screen's pixels of exactly this colour.
    std::optional<std::pair<int, int>> Find(std::uint32_t rgb) {
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes a;
        XGetWindowAttributes(display_, root, &a);
        XImage* image = XGetImage(display_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        long sx = 0, sy = 0, n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if ((XGetPixel(image, x, y) & 0xffffff) == rgb)
                    sx += x, sy += y, ++n;
        XDestroyImage(image);
        if (n == 0)
            return std::nullopt;
        return std::pair<int, int>(static_cast<int>(sx / n), static_cast<int>(sy / n));
    }
    Window Named(const std::string& title) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                XTextProperty p;
                if (XGetTextProperty(display_, children[i], &p,
                                     XInternAtom(display_, "_NET_WM_NAME", False)) &&
                    p.value) {
                    if (title == reinterpret_cast<const char*>(p.value))
                        found = children[i];
                    XFree(p.value);
                }
            }
            XFree(children);
        }
        return found;
    }
    // What a window manager sends when the user clicks the close button.
    void AskToClose(Window w) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

Windows::Handle Editor() {
    return Windows::FindWindow(std::nullopt, std::string(S::EditorTitle));
}

bool EditorShown() {
    const Windows::Handle h = Editor();
    return h && Windows::IsWindowVisible(h);
}

} // namespace

TEST(AddInSessionXvfb, InsertImageFromTheToolbarHoldsTheFrameWhileTheEditorIsShown) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_NE(nullptr, x.X()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / ("addin-session-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx";
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "samples" / "sample-deck.pptx", deck);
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

    // The add-in's toolbar shows Insert Image with its face; a click on it
    // starts the editor, whose window shows.
    std::optional<std::pair<int, int>> button;
    ASSERT_TRUE(WaitFor([&] { return (button = x.Find(InsertFacePlus)).has_value(); }))
        << "no face on the screen";
    EXPECT_FALSE(EditorShown());
    x.Click(button->first, button->second);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the editor did not open";
    const auto editorInfo = Windows::GetWindowInfo(Editor());
    ASSERT_TRUE(editorInfo);
    char exe[4096] = {};
    ASSERT_GT(
        readlink(("/proc/" + std::to_string(editorInfo->processId) + "/exe").c_str(), exe, sizeof exe - 1),
        0);
    EXPECT_EQ(fs::canonical(fs::path(DM_ADDIN_LIBRARY).parent_path() / "Dioramix1"), fs::path(exe))
        << "started from the add-in's folder";

    // While the edit is under way the user cannot close the host.
    const Window frameWindow = x.Named("deck.pptx - Presentation Host");
    ASSERT_NE(0u, frameWindow);
    x.AskToClose(frameWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_NE(0u, x.Named("deck.pptx - Presentation Host"));
    EXPECT_EQ(1, app.Wrap(app.Get("Presentations")).Get("Count").ToLong());
    EXPECT_TRUE(EditorShown());

    // A program moves the host's frame: a move is never held back; the add-in
    // tells the editor, which stays with the edit.
    const Windows::Handle frame = Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
    Desktop::Rect frameRect;
    ASSERT_TRUE(Windows::GetWindowRect(frame, frameRect));
    const int left = frameRect.left + 40, top = frameRect.top + 30;
    ASSERT_EQ(0, HostProcess::Control({"move", std::to_string(left), std::to_string(top)}));
    EXPECT_TRUE(WaitFor([&] { return Windows::GetWindowRect(frame, frameRect) && frameRect.left == left; }));
    EXPECT_EQ(top, frameRect.top);
    EXPECT_TRUE(EditorShown());

    // Quitting the host disconnects the add-in, which closes the editor.
    const pid_t editorPid = static_cast<pid_t>(editorInfo->processId);
    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}));
    EXPECT_EQ(0, host.Exited(20000));
    EXPECT_TRUE(WaitFor([&] { return kill(editorPid, 0) != 0; })) << "the editor still runs";
    fs::remove_all(work);
    unsetenv("DIORAMIX_REGISTRY");
    unsetenv("XDG_DATA_HOME");
}

TEST(AddInSessionXvfb, DoubleClickOnAPictureOpensItAndQuittingTheHostEndsTheEditor) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    VirtualDisplay x;
    ASSERT_NE(nullptr, x.X()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / ("addin-session-dbl-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx";
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "samples" / "sample-deck.pptx", deck);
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

    // A double-click on a Dioramix picture opens it in the editor: the
    // host's own action is cancelled.
    Dispatch window = app.Wrap(app.Get("ActiveWindow"));
    Dispatch slides =
        app.Wrap(app.Get("ActivePresentation")).Wrap(app.Wrap(app.Get("ActivePresentation")).Get("Slides"));
    std::optional<std::pair<int, int>> picture;
    for (int i = 1; i <= slides.Get("Count").ToLong() && !picture; ++i) {
        Dispatch shapes = slides.Wrap(slides.Call("Item", {Variant::Long(i)}))
                              .Wrap(slides.Wrap(slides.Call("Item", {Variant::Long(i)})).Get("Shapes"));
        for (int j = 1; j <= shapes.Get("Count").ToLong() && !picture; ++j) {
            Dispatch shape = shapes.Wrap(shapes.Call("Item", {Variant::Long(j)}));
            if (shape.Wrap(shape.Get("Tags")).Call("Item", {Variant::Text("Dioramix-Data")}).ToText().empty())
                continue;
            ASSERT_EQ(0, HostProcess::Control({"goto", std::to_string(i)}));
            picture = {
                window
                    .Call("PointsToScreenPixelsX",
                          {Variant::Double(shape.Get("Left").ToDouble() + shape.Get("Width").ToDouble() / 2)})
                    .ToLong(),
                window
                    .Call("PointsToScreenPixelsY",
                          {Variant::Double(shape.Get("Top").ToDouble() + shape.Get("Height").ToDouble() / 2)})
                    .ToLong()};
        }
    }
    ASSERT_TRUE(picture) << "the sample deck has Dioramix pictures";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x.Click(picture->first, picture->second, true);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the double-click did not open the editor";
    const auto editorInfo = Windows::GetWindowInfo(Editor());
    ASSERT_TRUE(editorInfo);
    const Window frameWindow = x.Named("deck.pptx - Presentation Host");
    ASSERT_NE(0u, frameWindow);
    x.AskToClose(frameWindow);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_NE(0u, x.Named("deck.pptx - Presentation Host")) << "closed during the edit";

    // Quitting the host disconnects the add-in, which closes the editor.
    const pid_t editorPid = static_cast<pid_t>(editorInfo->processId);
    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}));
    EXPECT_EQ(0, host.Exited(20000));
    EXPECT_TRUE(WaitFor([&] { return kill(editorPid, 0) != 0; })) << "the editor still runs";
    fs::remove_all(work);
    unsetenv("DIORAMIX_REGISTRY");
    unsetenv("XDG_DATA_HOME");
}
