#pragma once
#include "Platform/automation/Variant.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace Automation {

// The object references a connection has received in replies and no driver
// has taken over yet. A driver takes over only these, so an object received
// on another connection is never used through this one.
class ReceivedObjects {
public:
    void Add(ObjectId id);
    // Takes one received reference to `id`; false when there is none.
    bool Take(ObjectId id);

private:
    std::mutex mutex_;
    std::unordered_map<ObjectId, std::uint32_t> count_;
};

} // namespace Automation
