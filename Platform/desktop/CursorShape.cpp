/*
 * Creates a shape at the first request for its number and returns that same object afterwards,
 * under a lock, so shapes may be compared by pointer.
 */
#include "Platform/desktop/CursorShape.h"

#include <map>
#include <memory>
#include <mutex>

namespace Desktop {

const CursorShape* LoadCursorShape(int resourceId) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CursorShape>> shapes;
    std::lock_guard lock(mutex);
    auto& shape = shapes[resourceId];
    if (!shape)
        shape = std::make_unique<CursorShape>(resourceId);
    return shape.get();
}

} // namespace Desktop
