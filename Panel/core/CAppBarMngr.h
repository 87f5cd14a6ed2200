#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace DioramixPanel {

// What the auto-hide thread moves and watches: the panel's frame on the
// primary screen, a clock, and the screen-edge watcher that asks for slides.
class AppBarDesktop {
public:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    virtual ~AppBarDesktop() = default;
    virtual int ScreenWidth() = 0; // the primary screen's whole size
    virtual int ScreenHeight() = 0;
    virtual bool FrameVisible() = 0;
    virtual Rect FrameRect() = 0;
    // Shown, not activated, z-order kept.
    virtual void PlaceFrame(int x, int y, int width, int height) = 0;
    virtual void BringToTop() = 0;
    virtual std::int64_t TickMs() = 0;
    virtual void SleepMs(int ms) = 0;
    // Starts watching the screen edge for the thread (it posts SlideIn and
    // SlideOut to it); false when no watcher can run here.
    virtual bool StartWatcher(class CAppBarMngr& thread, int width, int edge) = 0;
    virtual void StopWatcher() {}
};

// The thread that slides the panel out of sight at the screen edge and back
// in, asked by the edge watcher; it can pin the panel fully shown.
class CAppBarMngr {
public:
    static constexpr std::uint32_t SlideIn = 0x402;  // WM_USER+2
    static constexpr std::uint32_t SlideOut = 0x403; // WM_USER+3
    static constexpr int RightEdge = 0;

    explicit CAppBarMngr(AppBarDesktop& desktop);
    ~CAppBarMngr();
    CAppBarMngr(const CAppBarMngr&) = delete;
    CAppBarMngr& operator=(const CAppBarMngr&) = delete;

    // 0: the watcher runs; 1: no watcher here (the panel stays pinned and
    // never slides). Called on the panel's own thread.
    int Start(int width, int edge, bool pinned);
    void SetAutoHide(bool on) { autoHide_ = on; }
    bool AutoHide() const { return autoHide_; }
    void Pin(bool on);
    bool Pinned() const { return pinned_; }
    // Eleven steps from x0 towards larger x (direction true) or smaller.
    void Slide(int x0, bool direction);

    // Queues a message for the thread (any thread may post).
    void PostThreadMessage(std::uint32_t message);
    // What the thread does with one message (also for tests, on any thread).
    void PreTranslateMessage(std::uint32_t message);
    // Waits until every posted message is handled.
    void Flush();

private:
    void Run();

    AppBarDesktop& desktop_;
    int width_ = 0;
    int edge_ = 1;
    std::atomic<bool> pinned_{false};
    std::atomic<bool> autoHide_{true};
    bool watching_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::uint32_t> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// The watcher's rule, from cursor samples: the cursor touching the panel's
// screen edge asks for a slide in; the cursor away from the panel (and from
// the edge) for half a second asks for a slide out. 0: nothing to ask.
class EdgeWatchRule {
public:
    EdgeWatchRule(int width, int edge) : width_(width), edge_(edge) {}
    std::uint32_t Sample(int cursorX, int screenWidth, std::int64_t nowMs);

    static constexpr int AwayMs = 500;

private:
    int width_;
    int edge_;
    std::int64_t awaySince_ = -1;
    std::uint32_t last_ = 0;
};

} // namespace DioramixPanel
