#pragma once
// An X server (Xvfb) of a test's own, and what a user does on it: synthetic
// mouse and keys through the X test extension, the screen's pixels, the
// top-level windows by title, and what a window manager would do (give the
// input focus, ask a window to close).
//
// Xlib stays out of this header: its macros clash with Qt and GoogleTest.
// Windows are X window ids; keys are keysyms (<X11/keysym.h>).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct _XDisplay;

namespace Testing {

using XWindowId = unsigned long;
using KeySymbol = unsigned long;

// Waits until `done` answers true, looking every 50 ms; its last answer.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 20000);

// True when Xvfb is installed.
bool HaveXvfb();

class VirtualDisplay {
public:
    // Starts Xvfb on the first free display (one start at a time across
    // processes) and connects to it; Name() is empty when it did not start.
    explicit VirtualDisplay(int width = 1280, int height = 1024);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return name_; }
    // The test's own connection; null when the server did not start.
    _XDisplay* Connection() const { return display_; }
    pid_t ServerPid() const { return pid_; }

    // ---- the mouse and the keys -----------------------------------------
    void MoveTo(int x, int y);
    // Clicks `count` times with the button (1 left, 3 right), Shift held
    // when asked.
    void Click(int x, int y, unsigned button = 1, int count = 1, bool shift = false);
    void DoubleClick(int x, int y) { Click(x, y, 1, 2); }
    // Presses the left button at the start, holds it `holdMs`, moves to the
    // end in `steps` steps `stepMs` apart and lets go.
    void Drag(int x0, int y0, int x1, int y1, int holdMs = 300, int steps = 8, int stepMs = 60);
    void Key(KeySymbol key, bool down);
    // Types a key, a modifier held when given (0: none), then waits
    // `settleMs` for the program to act on it.
    void Press(KeySymbol key, KeySymbol modifier = 0, int settleMs = 300);

    // ---- what a window manager does -------------------------------------
    // Gives a top-level window the input focus and raises it (a user
    // clicking into it); keys go there from now on.
    void Focus(XWindowId window);
    // Sends the close request of a window's close button.
    void AskToClose(XWindowId window);
    // Moves a top-level window as a user dragging its title would.
    void MoveWindow(XWindowId window, int x, int y);
    // The top-level window with this title (_NET_WM_NAME); 0 when none.
    XWindowId Named(const std::string& title);
    // A top-level window's place on the screen: left, top, right, bottom.
    std::optional<std::vector<int>> Geometry(XWindowId window);

    // ---- the screen -----------------------------------------------------
    // The screen's pixel as 0xRRGGBB.
    std::optional<std::uint32_t> Pixel(int x, int y);
    // The centre of the screen's pixels for which `matches(r, g, b)` holds,
    // counting only rows that hold at least `minPerRow` of them (so a lone
    // pixel of the colour in a toolbar does not count); none when no row
    // does.
    std::optional<std::pair<int, int>>
    FindColour(const std::function<bool(unsigned, unsigned, unsigned)>& matches, int minPerRow = 1);
    // The centre of the pixels of exactly this colour (0xRRGGBB).
    std::optional<std::pair<int, int>> Find(std::uint32_t rgb);
    // How many pixels of a rectangle (left, top, width, height; cut to the
    // screen) match.
    long CountColour(int left, int top, int width, int height,
                     const std::function<bool(unsigned, unsigned, unsigned)>& matches);
    // The pixels of a rectangle cut to the screen (0xRRGGBB, row by row);
    // empty on failure.
    std::vector<std::uint32_t> Grab(int left, int top, int width, int height);
    // Writes the whole screen as a binary PPM picture; false on failure.
    bool SaveScreen(const std::string& file);

private:
    pid_t pid_ = 0;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

// Sets (or, with no value, removes) an environment variable for a scope and
// puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace Testing
