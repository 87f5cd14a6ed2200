/*
 * Runs posted action codes one at a time from timer ticks, with one guard flag shared by the
 * actions and the host poll.
 */
#include "Panel/core/ActionDispatcher.h"

namespace DioramixPanel {

void ActionDispatcher::PostAction(int code) {
    if (guard_) {
        queued_.push_back(code);
        return;
    }
    pending_ = code;
    startTimer_(ActionTimerMs);
}

void ActionDispatcher::OnActionTimer() {
    if (guard_)
        return; // fires again after the running action
    guard_ = true;
    const int code = pending_;
    pending_ = 0;
    if (const auto it = actions_.find(code); it != actions_.end() && it->second)
        it->second(); // unknown codes, 0 included, do nothing
    guard_ = false;
    // Only the first queued code is started; the next waits for its tick, so 5 and 6 posted inside
    // an action run as 5, then 6.
    if (!queued_.empty()) {
        pending_ = queued_.front();
        queued_.pop_front();
        startTimer_(ActionTimerMs);
    }
}

bool ActionDispatcher::OnPollTimer(const std::function<bool()>& poll) {
    if (guard_)
        return false;
    guard_ = true;
    const bool ready = poll();
    guard_ = false;
    return ready;
}

} // namespace DioramixPanel
