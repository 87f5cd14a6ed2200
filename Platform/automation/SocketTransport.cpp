#include "Platform/automation/SocketTransport.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/automation/Wire.h"

#include <memory>
#include <unistd.h>

namespace Automation {

namespace Kind = HostSocket::Kind;

Dispatch SocketTransport::Attach(std::string_view progId, const std::string& path) {
    const int fd = HostSocket::Connect(path);
    if (fd < 0)
        return {};
    auto transport = std::make_shared<SocketTransport>(fd);
    ByteWriter w;
    w.Str(progId);
    std::uint8_t kind = 0;
    std::string payload;
    if (!HostSocket::Send(fd, Kind::Attach, w.Take()) || !HostSocket::Receive(fd, kind, payload) ||
        kind != Kind::Attached)
        return {};
    try {
        ByteReader r(payload);
        const ObjectId root = r.U64();
        r.End();
        return Dispatch(transport, root);
    } catch (const Exception&) {
        return {};
    }
}

SocketTransport::SocketTransport(int fd) : fd_(fd) {}

SocketTransport::~SocketTransport() {
    if (fd_ >= 0)
        ::close(fd_);
}

void SocketTransport::Break() {
    ::close(fd_);
    fd_ = -1;
}

Reply SocketTransport::Invoke(const Request& request) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        throw OleException(Status::Disconnected, "The object invoked has disconnected from its clients.");
    if (!HostSocket::Send(fd_, Kind::Invoke, EncodeRequest(request))) {
        Break();
        throw OleException(Status::Disconnected, "The object invoked has disconnected from its clients.");
    }
    std::uint8_t kind = 0;
    std::string payload;
    if (!HostSocket::Receive(fd_, kind, payload) || kind != Kind::Result) {
        Break();
        throw OleException(Status::CallFailed, "The remote procedure call failed.");
    }
    try {
        return DecodeReply(payload);
    } catch (const Exception&) {
        Break();
        throw;
    }
}

void SocketTransport::SendReference(std::uint8_t kind, ObjectId id) {
    std::lock_guard lock(mutex_);
    ByteWriter w;
    w.U64(id);
    if (fd_ >= 0 && !HostSocket::Send(fd_, kind, w.Take()))
        Break();
}

void SocketTransport::AddRef(ObjectId id) {
    SendReference(Kind::AddRef, id);
}

void SocketTransport::Release(ObjectId id) {
    SendReference(Kind::Release, id);
}

} // namespace Automation
