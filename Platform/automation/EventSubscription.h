#pragma once
#include "Platform/automation/HostSocket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Automation {

// Frames of the host's application events on the host socket.
namespace EventFrames {
constexpr std::uint8_t Subscribe = HostSocket::Kind::FirstService + 16; // no payload
constexpr std::uint8_t Event = Subscribe + 1;                           // dispatch id, event name
} // namespace EventFrames

// The application events of the presentation host, heard over a connection
// of their own: a reader thread calls the handler for each event, in the
// order raised. The connection ends with the subscription or the host.
class EventSubscription {
public:
    using Handler = std::function<void(std::int32_t dispatchId, const std::string& name)>;

    // Subscribes at the host's socket; null when no host answers there.
    // `ended` (optional) is called on the reader thread when the host goes.
    static std::unique_ptr<EventSubscription> Start(const std::string& socketPath, Handler handler,
                                                    std::function<void()> ended = {});
    ~EventSubscription();
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    bool Connected() const { return connected_; }

private:
    EventSubscription(int fd, Handler handler, std::function<void()> ended);
    void ReadLoop();

    int fd_;
    Handler handler_;
    std::function<void()> ended_;
    std::atomic<bool> connected_{true};
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

} // namespace Automation
