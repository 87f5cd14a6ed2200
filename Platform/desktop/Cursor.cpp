#include "Platform/desktop/Cursor.h"

#include "Platform/desktop/DesktopBackend.h"

#include <atomic>

namespace Desktop {

namespace {

std::atomic<Cursor*> replacement{nullptr};

class NoCursor : public Cursor {
public:
    std::optional<Point> GetPos() const override { return std::nullopt; }
    void SetPos(Point) override {}
};

} // namespace

Cursor& SystemCursor() {
    if (Cursor* c = replacement.load())
        return *c;
    if (DesktopBackend* backend = GetDesktopBackend())
        if (Cursor* desktop = backend->GetCursor())
            return *desktop;
    static NoCursor none;
    return none;
}

void SetSystemCursor(Cursor* cursor) {
    replacement.store(cursor);
}

} // namespace Desktop
