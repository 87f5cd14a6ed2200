#pragma once
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/Transport.h"

#include <mutex>
#include <string>
#include <string_view>

namespace Automation {

// Delivers calls to an automation server in another process over the host's
// Unix socket. Calls are synchronous and one at a time; when the connection
// breaks, later calls raise OleException.
class SocketTransport : public Transport {
public:
    // Connects to the host at `path` and attaches to the program `progId`:
    // the application object, or an empty driver when no host answers or it
    // does not serve that program.
    static Dispatch Attach(std::string_view progId, const std::string& path);

    explicit SocketTransport(int fd);
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    Reply Invoke(const Request& request) override;
    void AddRef(ObjectId id) override;
    void Release(ObjectId id) override;

private:
    void Break();
    void SendReference(std::uint8_t kind, ObjectId id);
    std::mutex mutex_;
    int fd_;
};

} // namespace Automation
