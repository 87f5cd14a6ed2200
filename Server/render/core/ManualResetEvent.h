#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace DmRenderer {

// An event that stays set until it is reset; every waiter wakes while it is
// set.
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet) : set_(initiallySet) {}
    ManualResetEvent(const ManualResetEvent&) = delete;
    ManualResetEvent& operator=(const ManualResetEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set.
    void Wait() const;
    // True when the event was set within the time-out.
    bool WaitFor(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_;
};

} // namespace DmRenderer
