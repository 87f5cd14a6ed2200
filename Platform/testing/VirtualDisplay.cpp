/*
 * Starts a private Xvfb server for tests, sends it pointer and key input through the XTest
 * extension, and reads its screen back as pixels. The constructor starts the server and opens the
 * one connection that the other methods share; the destructor closes that connection before it
 * ends the server. Input and window methods need a connection that opened, while the pixel readers
 * return an empty or zero result without one. Every pixel reader takes a fresh image of the
 * screen. A small helper also sets an environment variable for the length of a scope.
 */
#include "Platform/testing/VirtualDisplay.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: Xlib's macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace Testing {

namespace {

constexpr const char* Xvfb = "/usr/bin/Xvfb";

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls rather than blocks, so the wait can time out. True means the child has ended and has been
// reaped, so its process id must not be used again.
bool WaitExit(pid_t pid, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        Sleep(5);
    }
    return false;
}

// A rectangle of the screen (the whole screen by default), cut to the
// screen: Xlib ends the process on a request outside it.
struct ScreenImage {
    XImage* image = nullptr;
    int width = 0, height = 0;
    // A negative width or height means up to the edge of the screen. The image stays null when
    // there is no connection or nothing of the rectangle is on the screen, so callers test it
    // before At().
    explicit ScreenImage(Display* d, int left = 0, int top = 0, int w = -1, int h = -1) {
        if (!d)
            return;
        const Window root = DefaultRootWindow(d);
        XWindowAttributes a;
        XGetWindowAttributes(d, root, &a);
        const int right = w < 0 ? a.width : std::min(a.width, left + w);
        const int bottom = h < 0 ? a.height : std::min(a.height, top + h);
        // The right and bottom edges were worked out from the uncut corner, so this has to come
        // after them: left -10 with width 30 ends at 20 and leaves 20 columns, not 30.
        left = std::max(left, 0);
        top = std::max(top, 0);
        width = right - left;
        height = bottom - top;
        if (width <= 0 || height <= 0) {
            width = height = 0;
            return;
        }
        image = XGetImage(d, root, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                          AllPlanes, ZPixmap);
    }
    ~ScreenImage() {
        if (image)
            XDestroyImage(image);
    }
    // A copy would destroy the same image twice.
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;
    // Counts from the corner of the cut rectangle, not of the screen. The result is 0xRRGGBB, with
    // any bits above the 24 colour bits dropped.
    std::uint32_t At(int x, int y) const {
        return static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
    }
};

} // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        Sleep(50);
    }
    // One last look after the deadline: the condition may have come true during the final sleep,
    // and a timeout of 0 still gets one check.
    return done();
}

bool HaveXvfb() {
    return access(Xvfb, X_OK) == 0;
}

// On failure the name stays empty and the display null, with no exception.
VirtualDisplay::VirtualDisplay(int width, int height) {
    // One server starts at a time: two starting together can take the same
    // display's socket.
    const int lock = open("/tmp/dioramix-xvfb-start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    // Waits here while another process holds the lock. If the lock file cannot be opened, the
    // server starts without it.
    if (lock >= 0)
        flock(lock, LOCK_EX);
    int fds[2];
    if (pipe(fds) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end is closed first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // The server writes its display number to descriptor 3, as the -displayfd argument below
        // tells it to.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::vector<std::string> argv{Xvfb, "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Must be closed before reading: while this process holds a write end, the read would
        // never see the end of the pipe if the server died without writing.
        close(fds[1]);
        std::string number;
        char c;
        // This also waits for the server, which writes the number once it is ready for
        // connections. "57" and a line break give the name ":57".
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        // After a failed start the process id means nothing; 0 keeps the destructor from
        // signalling it.
        if (rc != 0)
            pid_ = 0;
        if (!number.empty())
            name_ = ":" + number;
    }
    // Closing gives up the lock, now that the server has its display. O_CLOEXEC matters here: a
    // server that inherited the descriptor would hold the lock for as long as it ran.
    if (lock >= 0)
        close(lock);
    if (!name_.empty())
        display_ = XOpenDisplay(name_.c_str());
}

VirtualDisplay::~VirtualDisplay() {
    // The connection goes first, because Xlib ends the calling process when it finds its server
    // gone.
    if (display_)
        XCloseDisplay(display_);
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Ten seconds to end by itself, then it is killed; the second wait reaps it.
        if (!WaitExit(pid_, 10000)) {
            kill(pid_, SIGKILL);
            WaitExit(pid_, 5000);
        }
    }
}

void VirtualDisplay::MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    // Xlib buffers requests, so without the flush the motion could stay in this process.
    XFlush(display_);
}

// Shift is held around all the clicks, not around each one. There is no pause between them, so a
// count of 2 comes fast enough to act as a double click.
void VirtualDisplay::Click(int x, int y, unsigned button, int count, bool shift) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    const KeyCode shiftKey = XKeysymToKeycode(display_, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(display_, shiftKey, True, CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, button, True, CurrentTime);
        XTestFakeButtonEvent(display_, button, False, CurrentTime);
    }
    if (shift)
        XTestFakeKeyEvent(display_, shiftKey, False, CurrentTime);
    XFlush(display_);
}

void VirtualDisplay::Drag(int x0, int y0, int x1, int y1, int holdMs, int steps, int stepMs) {
    XTestFakeMotionEvent(display_, -1, x0, y0, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XFlush(display_);
    // Holds the button still before moving, for programs that tell a press from a drag by time.
    Sleep(holdMs);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the integer steps even and makes the last one land on
        // the target: from 10 to 20 in 4 steps gives 12, 15, 17, 20. With 0 steps the button is
        // released where it was pressed.
        XTestFakeMotionEvent(display_, -1, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps,
                             CurrentTime);
        XFlush(display_);
        Sleep(stepMs);
    }
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

void VirtualDisplay::Key(KeySymbol key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XFlush(display_);
    // Gives the program time to handle the event before the next one. A press with a modifier has
    // four events and so takes at least 240 ms.
    Sleep(60);
}

// A modifier of 0 means none. Otherwise it goes down before the key and comes up after it, so the
// key is seen with the modifier held.
void VirtualDisplay::Press(KeySymbol key, KeySymbol modifier, int settleMs) {
    if (modifier)
        Key(modifier, true);
    Key(key, true);
    Key(key, false);
    if (modifier)
        Key(modifier, false);
    Sleep(settleMs);
}

void VirtualDisplay::Focus(XWindowId window) {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has carried out both requests, so keys sent next go to this window.
    // The window must be viewable, or the focus request is an X error.
    XSync(display_, False);
}

// Sends the message a window manager sends for its close button. It is a request: the program
// decides what to do, and the window may still be open when this returns.
void VirtualDisplay::AskToClose(XWindowId window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as longs, which is why l[] is filled below.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &e);
    XFlush(display_);
}

void VirtualDisplay::MoveWindow(XWindowId window, int x, int y) {
    XMoveWindow(display_, window, x, y);
    XFlush(display_);
}

// Looks only at direct children of the root window and needs the exact title. The first match
// wins, and 0 means none was found.
XWindowId VirtualDisplay::Named(const std::string& title) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            XTextProperty p;
            if (XGetTextProperty(display_, children[i], &p, name) && p.value) {
                if (title == reinterpret_cast<const char*>(p.value))
                    found = children[i];
                // Xlib allocated the property text, so it is freed for each window, matching or
                // not.
                XFree(p.value);
            }
        }
        XFree(children);
    }
    return found;
}

std::optional<std::vector<int>> VirtualDisplay::Geometry(XWindowId window) {
    XWindowAttributes a;
    if (!window || !XGetWindowAttributes(display_, window, &a))
        return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, so the window's own corner is
    // translated to the screen. A window of 640 x 480 at (100, 50) gives {100, 50, 740, 530}.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return std::vector<int>{x, y, x + a.width, y + a.height};
}

std::optional<std::uint32_t> VirtualDisplay::Pixel(int x, int y) {
    // A point off the screen leaves no image, so the answer is empty rather than a colour.
    ScreenImage s(display_, x, y, 1, 1);
    if (!s.image)
        return std::nullopt;
    return s.At(0, 0);
}

std::optional<std::pair<int, int>>
VirtualDisplay::FindColour(const std::function<bool(unsigned, unsigned, unsigned)>& matches, int minPerRow) {
    ScreenImage s(display_);
    if (!s.image)
        return std::nullopt;
    long sumX = 0, sumY = 0, count = 0;
    std::vector<int> row;
    for (int y = 0; y < s.height; ++y) {
        row.clear();
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t p = s.At(x, y);
            if (matches((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff))
                row.push_back(x);
        }
        // Rows with too few matches are left out whole, so stray pixels of the colour do not pull
        // the centre away.
        if (static_cast<int>(row.size()) < minPerRow)
            continue;
        for (int x : row)
            sumX += x, sumY += y, ++count;
    }
    if (count == 0)
        return std::nullopt;
    // The average position, rounded down: columns 10 to 13 on rows 5 and 6 give 92 / 8 = 11 and 44
    // / 8 = 5. If the colour lies in separate patches, the point can fall between them.
    return std::pair<int, int>(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
}

std::optional<std::pair<int, int>> VirtualDisplay::Find(std::uint32_t rgb) {
    return FindColour(
        [rgb](unsigned r, unsigned g, unsigned b) { return ((r << 16) | (g << 8) | b) == rgb; });
}

// Counts only the part of the area that is on the screen; an area wholly outside gives 0, the same
// as no match.
long VirtualDisplay::CountColour(int left, int top, int width, int height,
                                 const std::function<bool(unsigned, unsigned, unsigned)>& matches) {
    ScreenImage s(display_, left, top, width, height);
    if (!s.image)
        return 0;
    long n = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t p = s.At(x, y);
            n += matches((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff) ? 1 : 0;
        }
    return n;
}

// Pixels come row by row from the top left. An area reaching past the screen is cut, so the result
// can be shorter than width * height and its rows narrower than asked.
std::vector<std::uint32_t> VirtualDisplay::Grab(int left, int top, int width, int height) {
    std::vector<std::uint32_t> pixels;
    ScreenImage s(display_, left, top, width, height);
    if (!s.image)
        return pixels;
    pixels.reserve(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            pixels.push_back(s.At(x, y));
    return pixels;
}

bool VirtualDisplay::SaveScreen(const std::string& file) {
    ScreenImage s(display_);
    if (!s.image)
        return false;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    // A binary PPM: this text header, then three bytes per pixel in the order red, green, blue.
    std::fprintf(out, "P6\n%d %d\n255\n", s.width, s.height);
    std::vector<unsigned char> line(static_cast<size_t>(s.width) * 3);
    bool ok = true;
    for (int y = 0; y < s.height && ok; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t p = s.At(x, y);
            line[x * 3] = (p >> 16) & 0xff;
            line[x * 3 + 1] = (p >> 8) & 0xff;
            line[x * 3 + 2] = p & 0xff;
        }
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
    }
    // The file is closed even after a failed write, and a failure that shows only when the buffer
    // is flushed counts too.
    return std::fclose(out) == 0 && ok;
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    // The old value is kept as a copy, since setenv may make the pointer from getenv invalid. A
    // variable that was not set leaves nothing saved.
    if (const char* old = std::getenv(name_.c_str()))
        saved_ = old;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// Puts the old value back, or removes the variable if there was none. Two of these on the same
// name must end in reverse order, as locals in nested scopes do.
ScopedEnv::~ScopedEnv() {
    if (saved_)
        setenv(name_.c_str(), saved_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

} // namespace Testing
