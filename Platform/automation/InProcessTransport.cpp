/*
 * Serves calls by running the server directly on the caller's thread under one lock. Request and
 * reply are both encoded and decoded on the way, so a value that would not survive the wire does
 * not survive here either.
 */
#include "Platform/automation/InProcessTransport.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/automation/Wire.h"

namespace Automation {

InProcessTransport::InProcessTransport(std::shared_ptr<ObjectServer> server) : server_(std::move(server)) {}

// Returns a shared pointer by value, so the server outlives a running call even if Disconnect, let
// in on the same thread by the recursive mutex, drops server_ meanwhile.
std::shared_ptr<ObjectServer> InProcessTransport::Server() {
    if (!server_)
        throw OleException(Status::Disconnected, "The object invoked has disconnected from its clients.");
    return server_;
}

Reply InProcessTransport::Invoke(const Request& request) {
    std::lock_guard lock(mutex_);
    const Request delivered = DecodeRequest(EncodeRequest(request));
    Reply reply = Server()->Invoke(delivered);
    LimitReply(delivered, reply);
    return DecodeReply(EncodeReply(reply));
}

void InProcessTransport::AddRef(ObjectId id) {
    std::lock_guard lock(mutex_);
    // After Disconnect reference changes are ignored, whereas Invoke raises an exception.
    if (server_)
        server_->AddRef(id);
}

void InProcessTransport::Release(ObjectId id) {
    std::lock_guard lock(mutex_);
    if (server_)
        server_->Release(id);
}

void InProcessTransport::Disconnect() {
    std::lock_guard lock(mutex_);
    server_.reset();
}

} // namespace Automation
