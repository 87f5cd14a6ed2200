#pragma once
#include "Platform/windows/WindowTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Windows {

class Mailbox;

// A window of this process, registered with the broker under its class name
// and title so that other processes find it and post it messages. It goes
// when destroyed, or with the process.
class TitledWindow {
public:
    TitledWindow(std::string className, std::string title, const Desktop::Rect& rect, bool visible);
    ~TitledWindow();
    TitledWindow(const TitledWindow&) = delete;
    TitledWindow& operator=(const TitledWindow&) = delete;

    // 0 when no host was running to register it with.
    Handle GetHandle() const { return handle_; }

    // The next message posted to this window, without waiting or waiting up
    // to timeoutMs.
    std::optional<Message> PeekMessage();
    std::optional<Message> WaitMessage(int timeoutMs);
    // Called on a background thread after each arrival (to wake an event loop).
    void SetArrivalNotify(std::function<void()> notify);

private:
    std::shared_ptr<Mailbox> mailbox_;
    Handle handle_ = 0;
};

} // namespace Windows
