/*
 * Counts untaken references per object id under a lock.
 */
#include "Platform/automation/ReceivedObjects.h"

namespace Automation {

void ReceivedObjects::Add(ObjectId id) {
    std::lock_guard lock(mutex_);
    // A new id starts at zero, so an object received twice can be taken twice.
    ++count_[id];
}

bool ReceivedObjects::Take(ObjectId id) {
    std::lock_guard lock(mutex_);
    auto it = count_.find(id);
    if (it == count_.end())
        return false;
    // Dropping the entry at zero makes the next Take of this id fail.
    if (--it->second == 0)
        count_.erase(it);
    return true;
}

} // namespace Automation
