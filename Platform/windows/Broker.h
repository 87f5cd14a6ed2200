#pragma once
#include "Platform/automation/SocketServer.h"
#include "Platform/windows/WindowTypes.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Windows {

// The window broker inside the host: the titled windows of every connected
// process, found by class name and title, and the messages posted to them,
// delivered in the order each sender posted them. A window goes with the
// connection (the process) that registered it.
class Broker : public Automation::SocketServer::Service {
public:
    explicit Broker(Automation::SocketServer& server);
    ~Broker() override;
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // The broker running in this process, if any: the window functions of
    // this process (WindowFunctions.h) ask it directly, since a question
    // through the socket would wait on the thread that answers it. Such
    // calls must come from the thread that runs the broker.
    static Broker* InProcess();

    // A window of the host itself; its messages go to `handler`.
    Handle RegisterLocal(const std::string& className, const std::string& title, const Desktop::Rect& rect,
                         bool visible, std::function<void(const Message&)> handler);
    void DestroyLocal(Handle handle);
    void SetRect(Handle handle, const Desktop::Rect& rect);
    void SetVisible(Handle handle, bool visible);
    void SetTitle(Handle handle, const std::string& title);

    // The most recently registered window matching the given class name and
    // title (an empty optional matches any); 0 when none.
    Handle Find(const std::optional<std::string>& className, const std::optional<std::string>& title) const;
    std::optional<WindowInfo> Query(Handle handle) const;
    std::vector<WindowInfo> List() const;
    // Delivers a message; false when the window does not exist.
    bool Post(const Message& message);

    bool OnFrame(Automation::SocketServer::ConnectionId connection, std::uint8_t kind,
                 std::string_view payload) override;
    void OnDisconnect(Automation::SocketServer::ConnectionId connection) override;

private:
    struct Entry {
        WindowInfo info;
        Automation::SocketServer::ConnectionId owner = 0; // 0: the host
        std::function<void(const Message&)> handler;
    };
    Handle Add(Entry entry);

    Automation::SocketServer& server_;
    std::map<Handle, Entry> windows_;
    Handle next_ = 0x10000;
};

} // namespace Windows
