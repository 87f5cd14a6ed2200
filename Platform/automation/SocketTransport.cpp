/*
 * Carries automation calls to a host over one socket and matches answers to calls by their order
 * alone. Attach opens the connection and wraps the root object; Invoke then waits for its answer,
 * while Post inside a group only adds to posted_. Those owed answers must be read before any later
 * one, which ReadPosted does. mutex_ guards the socket and this bookkeeping, and after Break the
 * transport stays disconnected.
 */
#include "Platform/automation/SocketTransport.h"

#include "Platform/automation/Bytes.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/HostSocket.h"
#include "Platform/automation/Wire.h"

#include <atomic>
#include <memory>
#include <unistd.h>

namespace Automation {

namespace Kind = HostSocket::Kind;

namespace {

// Posted calls whose answers may be owed at once; past it the sender waits.
constexpr int MaxPosted = 256;

struct Counters {
    // Atomic because each transport has its own mutex, while these totals are shared by all of
    // them.
    std::atomic<std::uint64_t> calls{0}, waits{0}, references{0}, connections{0};
};

Counters& Count() {
    static Counters counters;
    return counters;
}

[[noreturn]] void Disconnected() {
    throw OleException(Status::Disconnected, "The object invoked has disconnected from its clients.");
}

[[noreturn]] void CallFailed() {
    throw OleException(Status::CallFailed, "The remote procedure call failed.");
}

} // namespace

SocketTransport::Traffic SocketTransport::GetTraffic() {
    Counters& c = Count();
    return {c.calls.load(), c.waits.load(), c.references.load(), c.connections.load()};
}

Dispatch SocketTransport::Attach(std::string_view progId, const std::string& path) {
    const int fd = HostSocket::Connect(path);
    if (fd < 0)
        return {};
    // From here the transport owns the descriptor, so the early returns below close it.
    auto transport = std::make_shared<SocketTransport>(fd);
    ByteWriter w;
    w.Str(progId);
    std::uint8_t kind = 0;
    std::string payload;
    ++Count().connections;
    ++Count().waits;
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

// Called with mutex_ held. The owed answers can no longer arrive, so their count is dropped too.
void SocketTransport::Break() {
    ::close(fd_);
    fd_ = -1;
    posted_ = 0;
}

// Needs mutex_ held; after false the stream is unusable and the caller must Break.
bool SocketTransport::ReadPosted() {
    for (; posted_ > 0; --posted_) {
        std::uint8_t kind = 0;
        std::string payload;
        if (!HostSocket::Receive(fd_, kind, payload) || kind != Kind::Result)
            return false;
        Reply reply;
        try {
            reply = DecodeReply(payload);
        } catch (const Exception&) {
            return false;
        }
        if (!reply.ok) {
            // Only the first failure is kept, until RaisePostedFailure throws it.
            if (!postedFailure_)
                postedFailure_ = std::move(reply);
        } else if (reply.value.GetType() == Variant::Type::Object && reply.value.ToObject() != 0) {
            // Nobody asked for it: let it go at once.
            ByteWriter w;
            w.U64(reply.value.ToObject());
            ++Count().references;
            if (!HostSocket::Send(fd_, Kind::Release, w.Take()))
                return false;
        }
    }
    return true;
}

void SocketTransport::RaisePostedFailure() {
    if (!postedFailure_)
        return;
    Reply failure = std::move(*postedFailure_);
    // Cleared before the throw, so one failure is raised once.
    postedFailure_.reset();
    throw DispatchException(std::move(failure.description), failure.code, std::move(failure.source));
}

Reply SocketTransport::Invoke(const Request& request) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0)
        Disconnected();
    ++Count().calls;
    ++Count().waits;
    // Sent before the owed answers are read, so one wait covers them all. After 3 posted calls,
    // ReadPosted takes three answers and the fourth belongs to this call.
    if (!HostSocket::Send(fd_, Kind::Invoke, EncodeRequest(request))) {
        Break();
        Disconnected();
    }
    if (!ReadPosted()) {
        Break();
        CallFailed();
    }
    std::uint8_t kind = 0;
    std::string payload;
    if (!HostSocket::Receive(fd_, kind, payload) || kind != Kind::Result) {
        Break();
        CallFailed();
    }
    Reply reply;
    try {
        reply = DecodeReply(payload);
    } catch (const Exception&) {
        Break();
        throw;
    }
    if (postedFailure_) {
        // The caller gets the exception instead of this reply, so an object in it would have no
        // owner and is released here.
        if (reply.ok && reply.value.GetType() == Variant::Type::Object && reply.value.ToObject() != 0) {
            ByteWriter w;
            w.U64(reply.value.ToObject());
            ++Count().references;
            if (!HostSocket::Send(fd_, Kind::Release, w.Take()))
                Break();
        }
        RaisePostedFailure();
    }
    return reply;
}

void SocketTransport::Post(const Request& request) {
    {
        std::lock_guard lock(mutex_);
        if (groups_ > 0) {
            if (fd_ < 0)
                Disconnected();
            // The 257th posted call first collects the 256 answers owed; unread answers would
            // otherwise pile up without bound.
            if (posted_ >= MaxPosted && !ReadPosted()) {
                Break();
                CallFailed();
            }
            ++Count().calls;
            if (!HostSocket::Send(fd_, Kind::Invoke, EncodeRequest(request))) {
                Break();
                Disconnected();
            }
            ++posted_;
            return;
        }
    }
    // Outside a group the base class takes over. The lock is already released, because mutex_ is
    // not recursive and that path may come back to Invoke.
    Transport::Post(request);
}

void SocketTransport::BeginGroup() {
    std::lock_guard lock(mutex_);
    ++groups_;
}

void SocketTransport::EndGroup(bool raise) {
    std::lock_guard lock(mutex_);
    if (groups_ > 0)
        --groups_;
    // With nested groups only the outermost end collects the answers.
    if (groups_ > 0 || fd_ < 0)
        return;
    if (posted_ > 0) {
        ++Count().waits;
        if (!ReadPosted()) {
            Break();
            CallFailed();
        }
    }
    if (raise)
        RaisePostedFailure();
}

void SocketTransport::SendReference(std::uint8_t kind, ObjectId id) {
    std::lock_guard lock(mutex_);
    ByteWriter w;
    w.U64(id);
    ++Count().references;
    // A failed send is not raised here; the next Invoke finds the closed socket and reports it.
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
