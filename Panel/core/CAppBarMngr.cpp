/*
 * Slides a frame docked at the left or right screen edge in and out on a worker thread.
 * PostThreadMessage queues requests under the mutex, Run takes them one at a time, and
 * PreTranslateMessage picks the slide from where the frame stands now. EdgeWatchRule turns cursor
 * samples into such requests.
 */
#include "Panel/core/CAppBarMngr.h"

#include <cmath>

namespace DioramixPanel {

CAppBarMngr::CAppBarMngr(AppBarDesktop& desktop) : desktop_(desktop), thread_([this] { Run(); }) {}

CAppBarMngr::~CAppBarMngr() {
    // The watcher goes before the thread does; Run tests stop_ before the queue, so messages still
    // waiting are dropped.
    if (watching_)
        desktop_.StopWatcher();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

int CAppBarMngr::Start(int width, int edge, bool pinned) {
    edge_ = edge;
    width_ = width;
    Pin(pinned);
    if (autoHide_ && !pinned) {
        if (edge_ == RightEdge)
            Slide(desktop_.ScreenWidth() - width_, true);
        else
            Slide(0, false);
    }
    watching_ = desktop_.StartWatcher(*this, width_, edge_);
    return watching_ ? 0 : 1;
}

void CAppBarMngr::Pin(bool on) {
    pinned_ = on;
    if (!on || !autoHide_)
        return;
    desktop_.BringToTop();
    const int x = edge_ == RightEdge ? desktop_.ScreenWidth() - width_ : 0;
    desktop_.PlaceFrame(x, 0, width_, desktop_.ScreenHeight());
}

void CAppBarMngr::Slide(int x0, bool direction) {
    if (!desktop_.FrameVisible())
        return;
    desktop_.BringToTop();
    // Eleven placings cover the width in tenths: at 200 wide and x0 1280, moving left, the frame
    // goes 1280, 1260 and so on to 1080.
    const float step = static_cast<float>(width_) * 0.1f;
    const int height = desktop_.ScreenHeight();
    const int sign = direction ? 1 : -1;
    for (int i = 0; i <= 10; ++i) {
        const std::int64_t t = desktop_.TickMs();
        desktop_.PlaceFrame(x0 + sign * static_cast<int>(std::trunc(static_cast<float>(i) * step)), 0, width_,
                            height);
        // Step i lasts at least 5 + 2i ms, from 5 at the start to 25 at the end, so the slide
        // slows down.
        while (desktop_.TickMs() < t + 5 + 2 * i)
            desktop_.SleepMs(1);
    }
}

void CAppBarMngr::PreTranslateMessage(std::uint32_t message) {
    if (pinned_ || !autoHide_ || (message != SlideIn && message != SlideOut))
        return;
    const AppBarDesktop::Rect r = desktop_.FrameRect();
    const int sw = desktop_.ScreenWidth();
    const bool right = edge_ == RightEdge;
    // A slide in runs only while part of the frame lies beyond the edge, so a repeated request
    // does nothing.
    if (message == SlideIn) {
        if (right && r.right > sw)
            Slide(sw, false);
        else if (!right && r.left < 0)
            Slide(-width_, true);
    } else {
        if (right && r.left < sw)
            Slide(sw - width_, true);
        else if (!right && r.left >= 0)
            Slide(0, false);
    }
}

void CAppBarMngr::PostThreadMessage(std::uint32_t message) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(message);
    }
    wake_.notify_all();
}

void CAppBarMngr::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: Run takes a message out before it acts on it, and busy_ covers
    // that time.
    wake_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void CAppBarMngr::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_)
            return;
        const std::uint32_t message = queue_.front();
        queue_.pop_front();
        busy_ = true;
        // Unlocked during the slide, so that posting does not wait for the animation.
        lock.unlock();
        PreTranslateMessage(message);
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

std::uint32_t EdgeWatchRule::Sample(int cursorX, int screenWidth, std::int64_t nowMs) {
    const bool right = edge_ == CAppBarMngr::RightEdge;
    const bool atEdge = right ? cursorX >= screenWidth - 1 : cursorX <= 0;
    const bool overPanel = right ? cursorX >= screenWidth - width_ : cursorX < width_;
    std::uint32_t ask = 0;
    if (atEdge) {
        awaySince_ = -1;
        ask = CAppBarMngr::SlideIn;
    } else if (!overPanel) {
        // -1 means not away; the time starts at the first sample off the panel, and a return
        // before AwayMs starts it afresh.
        if (awaySince_ < 0)
            awaySince_ = nowMs;
        if (nowMs - awaySince_ >= AwayMs)
            ask = CAppBarMngr::SlideOut;
    } else {
        awaySince_ = -1;
    }
    // Each request once, until the other one.
    if (ask == 0 || ask == last_)
        return 0;
    last_ = ask;
    return ask;
}

} // namespace DioramixPanel
