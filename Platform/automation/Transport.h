#pragma once
#include "Platform/automation/ReceivedObjects.h"
#include "Platform/automation/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Automation {

enum class CallKind : std::uint8_t { Get, Put, Call };

// One member call on an object: plain data, so it can be sent to another
// process. For a property write the new value is the last argument.
struct Request {
    ObjectId object = 0;
    std::string member;
    CallKind kind = CallKind::Get;
    std::vector<Variant> args;
    // At most this many bytes of a text answer come back (0: all), so a
    // caller may look at the start of a long value without fetching it.
    std::uint32_t textLimit = 0;
};

// The answer to a request. An object in the value carries one reference that
// the receiver owns.
struct Reply {
    bool ok = true;
    Variant value;
    std::int32_t code = 0;
    std::string description;
    std::string source;

    static Reply Value(Variant v) {
        Reply r;
        r.value = std::move(v);
        return r;
    }
    static Reply Error(std::int32_t code, std::string description, std::string source = {}) {
        Reply r;
        r.ok = false;
        r.code = code;
        r.description = std::move(description);
        r.source = std::move(source);
        return r;
    }
};

// What answers calls: an automation server's object table.
class ObjectServer {
public:
    virtual ~ObjectServer() = default;
    virtual Reply Invoke(const Request& request) = 0;
    virtual void AddRef(ObjectId id) = 0;
    virtual void Release(ObjectId id) = 0;
};

// How a client reaches a server. A transport that cannot deliver a call
// raises OleException.
class Transport {
public:
    virtual ~Transport() = default;
    virtual Reply Invoke(const Request& request) = 0;
    virtual void AddRef(ObjectId id) = 0;
    virtual void Release(ObjectId id) = 0;

    // A call whose answer the caller does not need. Inside a group (below) a
    // transport that can may send it without waiting for its answer; the
    // answers of such calls are read, in order, before the next call's or
    // when the group ends. Outside a group it is an ordinary call, and a
    // failure raises DispatchException at once.
    virtual void Post(const Request& request);
    // Calls posted between BeginGroup and the matching EndGroup go together.
    // EndGroup waits for their answers; the first failure among them raises
    // DispatchException there when raise is set (else at the connection's
    // next call), or at the next call of the group when one comes first.
    virtual void BeginGroup() {}
    virtual void EndGroup(bool raise) { (void)raise; }

    // Object results of this connection not yet taken over by a driver.
    ReceivedObjects& Received() { return received_; }

protected:
    // Raises the failure a reply reports; an object it carries is released.
    void Check(Reply reply);

private:
    ReceivedObjects received_;
};

const char* CallKindName(CallKind kind);

} // namespace Automation
