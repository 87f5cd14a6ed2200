#pragma once
#include "Platform/automation/Transport.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Automation {

// A client's reference to one server object: the dispatch driver. It holds
// one reference, taken over from the call that returned the object; copies
// add a reference and destruction releases it. An empty driver stands for
// no object and makes no call.
class Dispatch {
public:
    Dispatch() = default;
    // Takes over one reference to `id` (addRef false) or takes a new one.
    Dispatch(std::shared_ptr<Transport> transport, ObjectId id, bool addRef = false);
    Dispatch(const Dispatch& other);
    Dispatch(Dispatch&& other) noexcept;
    Dispatch& operator=(const Dispatch& other);
    Dispatch& operator=(Dispatch&& other) noexcept;
    ~Dispatch();

    bool IsEmpty() const { return id_ == 0 || !transport_; }
    explicit operator bool() const { return !IsEmpty(); }
    ObjectId GetId() const { return id_; }
    const std::shared_ptr<Transport>& GetTransport() const { return transport_; }
    void Release();

    // One call; a failure reported by the server raises DispatchException.
    // On an empty driver nothing is called and the result is empty.
    // With a textLimit, at most that many bytes of a text result come back.
    Variant Invoke(std::string_view member, CallKind kind, std::vector<Variant> args = {},
                   std::uint32_t textLimit = 0) const;
    Variant Get(std::string_view member, std::vector<Variant> args = {}) const {
        return Invoke(member, CallKind::Get, std::move(args));
    }
    void Put(std::string_view member, Variant value) const {
        Invoke(member, CallKind::Put, {std::move(value)});
    }
    Variant Call(std::string_view member, std::vector<Variant> args = {}) const {
        return Invoke(member, CallKind::Call, std::move(args));
    }
    // A call whose result is not wanted: inside a CallGroup of this
    // driver's connection it may go without waiting for its answer.
    void Post(std::string_view member, CallKind kind, std::vector<Variant> args = {}) const;

    // Wraps an object result of a call on this driver's connection (taking
    // over its reference); an empty value gives an empty driver. An object
    // received on another connection, or wrapped already, raises the
    // dispatch exception.
    Dispatch Wrap(const Variant& result) const;

    // The argument that passes this object to a call.
    Variant AsArgument() const { return Variant::Object(id_); }

private:
    std::shared_ptr<Transport> transport_;
    ObjectId id_ = 0;
};

// While it lives, the calls posted on the driver's connection go together
// (see Transport::BeginGroup); its end waits for their answers. End() does so
// early and raises the first failure; the destructor raises nothing (a
// failure then shows at the connection's next call).
class CallGroup {
public:
    explicit CallGroup(const Dispatch& member);
    ~CallGroup();
    CallGroup(const CallGroup&) = delete;
    CallGroup& operator=(const CallGroup&) = delete;
    void End();

private:
    std::shared_ptr<Transport> transport_;
};

} // namespace Automation
