#include "Platform/desktop/Cursor.h"

#include "Platform/desktop/QtPresence.h"

#include <QCursor>
#include <QPoint>

#include <atomic>

namespace Desktop {

namespace {

std::atomic<Cursor*> replacement{nullptr};

class QtCursor : public Cursor {
public:
    std::optional<Point> GetPos() const override {
        const QPoint p = QCursor::pos();
        return Point{p.x(), p.y()};
    }
    void SetPos(Point p) override { QCursor::setPos(p.x, p.y); }
};

class NoCursor : public Cursor {
public:
    std::optional<Point> GetPos() const override { return std::nullopt; }
    void SetPos(Point) override {}
};

} // namespace

Cursor& SystemCursor() {
    if (Cursor* c = replacement.load())
        return *c;
    if (GuiApplicationRunning()) {
        static QtCursor qt;
        return qt;
    }
    static NoCursor none;
    return none;
}

void SetSystemCursor(Cursor* cursor) {
    replacement.store(cursor);
}

} // namespace Desktop
