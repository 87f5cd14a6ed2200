#pragma once
#include "Platform/automation/Transport.h"

#include <memory>
#include <mutex>

namespace Automation {

// Delivers calls to a server in the same process. Every call passes through
// the byte encoding, as it would between processes, and calls are served
// one at a time.
class InProcessTransport : public Transport {
public:
    explicit InProcessTransport(std::shared_ptr<ObjectServer> server);

    Reply Invoke(const Request& request) override;
    void AddRef(ObjectId id) override;
    void Release(ObjectId id) override;

    // Cuts the connection: later calls fail as if the server had gone.
    void Disconnect();

private:
    std::shared_ptr<ObjectServer> Server();
    std::recursive_mutex mutex_;
    std::shared_ptr<ObjectServer> server_;
};

} // namespace Automation
