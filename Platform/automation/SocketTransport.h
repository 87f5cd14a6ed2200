#pragma once
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/Transport.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Automation {

// Delivers calls to an automation server in another process over the host's
// Unix socket. Calls are synchronous and one at a time, except posted calls
// inside a group, which are sent without waiting; when the connection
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
    void Post(const Request& request) override;
    void BeginGroup() override;
    void EndGroup(bool raise) override;
    void AddRef(ObjectId id) override;
    void Release(ObjectId id) override;

    // What this process sent to hosts over all its connections.
    struct Traffic {
        std::uint64_t calls = 0;       // member calls, posted ones included
        std::uint64_t waits = 0;       // times a caller waited for answers (round trips)
        std::uint64_t references = 0;  // reference counts sent (no answer)
        std::uint64_t connections = 0; // attachments
    };
    static Traffic GetTraffic();

private:
    void Break();
    void SendReference(std::uint8_t kind, ObjectId id);
    // Reads the answers of the posted calls still owed; false when the
    // connection broke.
    bool ReadPosted();
    void RaisePostedFailure();
    std::mutex mutex_;
    int fd_;
    int groups_ = 0;
    int posted_ = 0; // answers owed for posted calls
    std::optional<Reply> postedFailure_;
};

} // namespace Automation
