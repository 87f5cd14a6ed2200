/*
 * Keeps one flag under a mutex, with a condition variable that wakes all waiters when the flag is
 * raised.
 */
#include "Server/render/core/ManualResetEvent.h"

namespace DmRenderer {

void ManualResetEvent::Set() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void ManualResetEvent::Reset() {
    std::lock_guard<std::mutex> hold(mutex_);
    set_ = false;
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return set_;
}

void ManualResetEvent::Wait() const {
    std::unique_lock<std::mutex> hold(mutex_);
    // The flag is tested before sleeping too, so an already set event returns at once and a
    // spurious wake-up goes back to waiting.
    changed_.wait(hold, [this] { return set_; });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> hold(mutex_);
    return changed_.wait_for(hold, timeout, [this] { return set_; });
}

} // namespace DmRenderer
