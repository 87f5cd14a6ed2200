// The host's window: from starting pphost with a deck and an add-in to its
// frame drawn on an X display (Xvfb), and a slide drawn again in the host's
// slide view at 1280 x 720. Bars: start to drawn window under 0.5 s, a
// redraw under 30 ms.
#include "BenchTiming.h"
#include "Platform/office/host/SlideView.h"
#include "Platform/office/model/Application.h"
#include "Platform/registry/RegistryStore.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Last: Xlib's macros clash with Qt.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

pid_t Spawn(std::vector<std::string> argv, int outFd = -1) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 3);
    pid_t pid = 0;
    posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// The host's frame, once mapped with its slide drawn: a window titled as the
// deck whose middle is no longer the empty background.
bool Drawn(Display* d, const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool drawn = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return false;
    for (unsigned i = 0; i < count && !drawn; ++i) {
        XTextProperty p;
        if (!XGetTextProperty(d, children[i], &p, XInternAtom(d, "_NET_WM_NAME", False)) || !p.value)
            continue;
        const bool named = title == reinterpret_cast<const char*>(p.value);
        XFree(p.value);
        XWindowAttributes a;
        if (!named || !XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        // The slide's white shows in the middle once it is drawn.
        XImage* image = XGetImage(d, children[i], a.width / 2 - 40, a.height / 2, 80, 1, AllPlanes, ZPixmap);
        if (!image)
            continue;
        for (int x = 0; x < 80 && !drawn; ++x)
            drawn = (XGetPixel(image, x, 0) & 0xffffff) == 0xffffff;
        XDestroyImage(image);
    }
    XFree(children);
    return drawn;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path work = fs::temp_directory_path() / ("bench-hostwindow-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("DM_TEST_ADDIN_LOG", (work / "events.txt").c_str(), 1);
    const fs::path deck = fs::path(DM_SOURCE_DIR) / "samples/sample-deck.pptx";
    {
        Registry::Store store(Registry::Store::DefaultFile());
        const std::string key = "Software\\Microsoft\\Office\\PowerPoint\\Addins\\Test.Recorder";
        store.SetValue(key, "Path", Registry::Value::Sz(DM_TEST_ADDIN));
        store.SetValue(key, "LoadBehavior", Registry::Value::Dword(3));
    }

    // Start to drawn window, on a display of its own.
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    const pid_t xvfb = Spawn(
        {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number.push_back(c);
    close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "bench_hostwindow: Xvfb did not start\n");
        return 1;
    }
    const std::string display = ":" + number;
    Display* d = XOpenDisplay(display.c_str());
    Bench::Spread start;
    for (int run = 0; run < 5 && d; ++run) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        const auto t0 = Bench::Clock::now();
        const pid_t host = Spawn({DM_PPHOST, deck.string()});
        while (!Drawn(d, "sample-deck.pptx - Presentation Host") && Bench::SecondsSince(t0) < 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        start.values.push_back(Bench::SecondsSince(t0));
        End(host);
    }
    if (d)
        XCloseDisplay(d);
    End(xvfb);

    // A redraw in the slide view, off screen, the slide at 1280 x 720.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    // A 16:9 deck, so that the slide is drawn at 1280 x 720.
    auto app = std::make_shared<Office::Application>();
    app->Open((fs::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata/generated-deck.pptx").string(),
              true);
    auto window = app->windows.front();
    Bench::Spread redraw;
    const int slides = app->presentations.front()->SlideCount();
    {
        Office::SlideView view(app, window);
        // 16 pixels of room on each side: the slide is drawn at 1280 x 720.
        view.resize(1280 + 32, 720 + 32);
        view.show();
        view.Refresh(true); // fonts load on the first picture
        for (int i = 1; i <= slides; ++i) {
            app->GotoSlide(window, i);
            for (int r = 0; r < 5; ++r) {
                const auto t0 = Bench::Clock::now();
                view.Refresh(true);
                view.repaint();
                redraw.values.push_back(Bench::SecondsSince(t0) * 1e3);
            }
        }
        std::printf("slide view at %dx%d\n", static_cast<int>(view.SlideRect().width()),
                    static_cast<int>(view.SlideRect().height()));
    }
    std::printf(
        "host start with the add-in to a drawn window: median %.3f s (%.3f-%.3f) of %zu runs (bar 0.5 s)\n",
        start.Median(), start.Min(), start.Max(), start.values.size());
    std::printf("slide redraw in the host window at 1280x720: median %.2f ms (%.2f-%.2f) over %d slides (bar "
                "30 ms)\n",
                redraw.Median(), redraw.Min(), redraw.Max(), slides);
    fs::remove_all(work);
    return 0;
}
