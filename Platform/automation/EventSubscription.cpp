/*
 * Opens a connection, sends a subscribe frame and then reads event frames on a thread of its own
 * until the connection fails or the subscription is destroyed. The handler and the end callback
 * both run on that thread, so what they touch must allow for it.
 */
#include "Platform/automation/EventSubscription.h"

#include "Platform/automation/Bytes.h"

#include <sys/socket.h>
#include <unistd.h>

namespace Automation {

std::unique_ptr<EventSubscription> EventSubscription::Start(const std::string& socketPath, Handler handler,
                                                            std::function<void()> ended) {
    const int fd = HostSocket::Connect(socketPath);
    if (fd < 0)
        return nullptr;
    // No object owns the descriptor yet, so a failed send has to close it here.
    if (!HostSocket::Send(fd, EventFrames::Subscribe, {})) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<EventSubscription>(
        new EventSubscription(fd, std::move(handler), std::move(ended)));
}

EventSubscription::EventSubscription(int fd, Handler handler, std::function<void()> ended)
    : fd_(fd), handler_(std::move(handler)), ended_(std::move(ended)) {
    reader_ = std::thread([this] { ReadLoop(); });
}

EventSubscription::~EventSubscription() {
    // Set before the shutdown, so the woken reader sees it and skips the end callback. The
    // descriptor is closed only after the join, or the reader could receive on a number already
    // reused.
    stopping_ = true;
    ::shutdown(fd_, SHUT_RDWR); // wakes the reader
    reader_.join();
    ::close(fd_);
}

void EventSubscription::ReadLoop() {
    std::uint8_t kind = 0;
    std::string payload;
    while (HostSocket::Receive(fd_, kind, payload)) {
        if (kind != EventFrames::Event)
            continue;
        // A standard exception thrown by the handler also lands in this catch and ends the
        // subscription.
        try {
            ByteReader r(payload);
            const std::int32_t id = r.I32();
            const std::string name = r.Str();
            r.End();
            if (handler_)
                handler_(id, name);
        } catch (const std::exception&) {
            break; // a malformed frame: the host is not one we understand
        }
    }
    // Cleared first, so the end callback already sees Connected() as false.
    connected_ = false;
    if (!stopping_ && ended_)
        ended_();
}

} // namespace Automation
