/*
 * Keeps a client's reference counts balanced while calls go out through a shared transport. Invoke
 * packs a request, turns a failed reply into an exception and records an object result as
 * received; Wrap then claims that record and makes a driver that owns the reference. Copies add a
 * reference, moves hand it over, and release ends it. A call group brackets posted calls on the
 * same transport.
 */
#include "Platform/automation/Dispatch.h"

#include "Platform/automation/DispatchException.h"

#include <utility>

namespace Automation {

Dispatch::Dispatch(std::shared_ptr<Transport> transport, ObjectId id, bool addRef)
    : transport_(std::move(transport)), id_(id) {
    // Without a transport the id is useless, so it is cleared and GetId agrees with IsEmpty.
    if (!transport_)
        id_ = 0;
    if (addRef && !IsEmpty())
        transport_->AddRef(id_);
}

Dispatch::Dispatch(const Dispatch& other) : transport_(other.transport_), id_(other.id_) {
    if (!IsEmpty())
        transport_->AddRef(id_);
}

Dispatch::Dispatch(Dispatch&& other) noexcept
    : transport_(std::move(other.transport_)), id_(std::exchange(other.id_, 0)) {}

Dispatch& Dispatch::operator=(const Dispatch& other) {
    if (this != &other) {
        // The copy takes its reference before the old one is released, so if AddRef throws, this
        // driver is unchanged.
        Dispatch copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Dispatch& Dispatch::operator=(Dispatch&& other) noexcept {
    // Without this test a self-move would release the reference and then take over an id already
    // cleared.
    if (this != &other) {
        Release();
        transport_ = std::move(other.transport_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Dispatch::~Dispatch() {
    Release();
}

// Swallows every failure because the destructor and the noexcept move assignment rely on it.
// Clearing the id makes a second call do nothing.
void Dispatch::Release() {
    if (!IsEmpty()) {
        try {
            transport_->Release(id_);
        } catch (...) {
            // A server that is gone has nothing left to release.
        }
    }
    id_ = 0;
    transport_.reset();
}

Variant Dispatch::Invoke(std::string_view member, CallKind kind, std::vector<Variant> args,
                         std::uint32_t textLimit) const {
    if (IsEmpty())
        return {};
    Request request;
    request.object = id_;
    request.member = std::string(member);
    request.kind = kind;
    request.args = std::move(args);
    request.textLimit = textLimit;
    Reply reply = transport_->Invoke(request);
    if (!reply.ok)
        throw DispatchException(std::move(reply.description), reply.code, std::move(reply.source));
    // Id 0 stands for no object and carries no reference, so it is not recorded. Any other id is
    // counted once per reply, which allows one later Wrap.
    if (reply.value.GetType() == Variant::Type::Object && reply.value.ToObject() != 0)
        transport_->Received().Add(reply.value.ToObject());
    return std::move(reply.value);
}

void Dispatch::Post(std::string_view member, CallKind kind, std::vector<Variant> args) const {
    if (IsEmpty())
        return;
    Request request;
    request.object = id_;
    request.member = std::string(member);
    request.kind = kind;
    request.args = std::move(args);
    transport_->Post(request);
}

CallGroup::CallGroup(const Dispatch& member) : transport_(member.GetTransport()) {
    if (transport_)
        transport_->BeginGroup();
}

CallGroup::~CallGroup() {
    try {
        // Moving empties transport_, so after End has run the destructor finds nothing to end.
        if (const std::shared_ptr<Transport> transport = std::move(transport_))
            transport->EndGroup(false);
    } catch (const Exception&) {
        // A broken connection shows at its next call.
    }
}

void CallGroup::End() {
    // transport_ is emptied before EndGroup can throw, so the destructor will not end the group a
    // second time.
    if (const std::shared_ptr<Transport> transport = std::move(transport_))
        transport->EndGroup(true);
}

Dispatch Dispatch::Wrap(const Variant& result) const {
    const ObjectId id = result.ToObject();
    if (id == 0)
        return {};
    // Its reference belongs to the connection it came over, which may release it.
    if (IsEmpty() || !transport_->Received().Take(id))
        throw DispatchException("The object was not received on this connection, or was wrapped already.",
                                Status::InvalidArgument);
    // Adds no reference: the one that came with the reply, just taken from the received set,
    // becomes the driver's own.
    return Dispatch(transport_, id);
}

} // namespace Automation
