/*
 * Makes a posted call an ordinary one by default: the reply is awaited, a failure becomes a
 * DispatchException and an unwanted object is released.
 */
#include "Platform/automation/Transport.h"

#include "Platform/automation/DispatchException.h"

namespace Automation {

void Transport::Post(const Request& request) {
    Check(Invoke(request));
}

void Transport::Check(Reply reply) {
    if (!reply.ok)
        throw DispatchException(std::move(reply.description), reply.code, std::move(reply.source));
    if (reply.value.GetType() == Variant::Type::Object && reply.value.ToObject() != 0)
        Release(reply.value.ToObject());
}

} // namespace Automation
