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

    // Object results of this connection not yet taken over by a driver.
    ReceivedObjects& Received() { return received_; }

private:
    ReceivedObjects received_;
};

const char* CallKindName(CallKind kind);

} // namespace Automation
