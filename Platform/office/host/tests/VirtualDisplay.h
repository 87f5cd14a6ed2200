/*
 * Starts a private X server process, learns which display it took, and keeps one Xlib connection
 * over which tests send input, read pixels and find or message top-level windows. The constructor
 * reports failure only through state: if no number arrives, the name stays empty and the
 * connection null. The other methods hand the connection to Xlib unchecked, so a test has to look
 * at X() first.
 */
#pragma once
// An Xvfb server started by a test, with synthetic mouse and keys (XTest)
// and a look at the screen.
#include "Platform/office/host/tests/HostProcess.h"

#include <fcntl.h>
#include <optional>
#include <sys/file.h>

// Last: Xlib's macros clash with GoogleTest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace HostTest {

// An Xvfb server for one test, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // One server starts at a time: two starting together can take the same display.
        const int lock = open("/tmp/dioramix-xvfb-start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        // Held until the server has reported its number, since only then is its display taken.
        // O_CLOEXEC keeps the server from inheriting the descriptor, which would hold the lock for
        // as long as it runs.
        if (lock >= 0)
            flock(lock, LOCK_EX);
        int fds[2];
        if (pipe(fds) == 0) {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            // Descriptor 3 becomes the pipe's write end in the server, matching the 3 after
            // -displayfd.
            posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
            std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                          "1280x1024x24",  "-nolisten",  "tcp"};
            std::vector<char*> args;
            for (auto& a : argv)
                args.push_back(a.data());
            args.push_back(nullptr);
            const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            // If the parent kept this write end, the read below would never see the end of the
            // pipe when the server dies before reporting.
            close(fds[1]);
            std::string number;
            char c;
            // Blocks until the server is ready and writes its number: 99 and a newline give the
            // name ":99".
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
        // Comes before the kill, because Xlib ends the whole process when it finds its connection
        // broken.
        if (display_)
            XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            WaitExit(pid_, 10000);
        }
    }
    const std::string& Name() const { return name_; }
    Display* X() const { return display_; }

    // CurrentTime is 0, which XTest takes as no delay, so a second click follows the first at
    // once, as a double-click needs. Unlike Move and Press this returns without a pause, so the
    // program may not have reacted yet.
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
            // A keysym only selects a key here, not its shift level: a capital letter needs a
            // Shift keysym as the modifier.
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
    // The screen's pixels, 0xRRGGBB, row by row; empty when unreadable.
    std::vector<std::uint32_t> Pixels(int& width, int& height) {
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes a;
        XGetWindowAttributes(display_, root, &a);
        width = a.width;
        height = a.height;
        XImage* image = XGetImage(display_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return {};
        std::vector<std::uint32_t> out(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                out[static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)] =
                    static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
        XDestroyImage(image);
        return out;
    }
    // The centre of the screen's pixels of exactly this colour.
    std::optional<std::pair<int, int>> Find(std::uint32_t rgb) {
        const Window root = DefaultRootWindow(display_);
        XWindowAttributes a;
        XGetWindowAttributes(display_, root, &a);
        XImage* image = XGetImage(display_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        // Averages the coordinates of the matches, rounding down: x from 10 to 19 gives 145 / 10 =
        // 14. Two separate areas of the colour give a point between them, which may have another
        // colour.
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
    // Returns the window whose _NET_WM_NAME equals the title exactly, or 0. Only the root's direct
    // children are searched, and XQueryTree lists them from the bottom of the stack up, so the
    // lowest of several matches wins.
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
        // With an empty mask the event goes to the client that created the window, which then
        // decides for itself whether to close.
        XSendEvent(display_, w, False, NoEventMask, &e);
        XFlush(display_);
    }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
};

} // namespace HostTest
