#include "Platform/desktop/qt/QtDesktopBackend.h"

#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/Keyboard.h"
#include "Platform/desktop/Screens.h"
#include "Platform/desktop/qt/QtClipboard.h"
#include "Platform/desktop/qt/QtPresence.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

namespace Desktop {

namespace {

class QtCursor : public Cursor {
public:
    std::optional<Point> GetPos() const override {
        const QPoint p = QCursor::pos();
        return Point{p.x(), p.y()};
    }
    void SetPos(Point p) override { QCursor::setPos(p.x, p.y); }
};

class QtKeyboard : public Keyboard {
public:
    bool IsControlDown() const override {
        // Asks for the keys' state at this moment; keyboardModifiers would give the state as of
        // the last event received.
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
    bool IsShiftDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    bool IsAltDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    }
    // Qt has no query for an arbitrary key, so the answer comes from what the window noted through
    // NoteKey.
    bool IsKeyDown(unsigned key) const override { return IsKeyNoted(key); }
};

class QtScreens : public Screens {
public:
    std::vector<Rect> WorkAreas() const override {
        std::vector<Rect> areas;
        const QScreen* primary = QGuiApplication::primaryScreen();
        auto add = [&](const QScreen* s) {
            // The far edges are computed from the width and height because QRect's right and
            // bottom lie one pixel inside: left 0 and width 1920 give right() 1919, while Rect
            // needs 1920.
            const QRect g = s->availableGeometry();
            areas.push_back({g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
        };
        // Added first, then skipped in the loop, to keep the primary screen in front without
        // listing it twice.
        if (primary)
            add(primary);
        for (const QScreen* s : QGuiApplication::screens())
            if (s != primary)
                add(s);
        // Qt may have no screen at the moment; callers still get one area.
        if (areas.empty()) {
            const Size size = GetFallbackScreenSize();
            areas.push_back({0, 0, size.cx, size.cy});
        }
        return areas;
    }
};

} // namespace

Clipboard* QtDesktopBackend::GetClipboard() {
    return HasDesktopClipboard() ? &DesktopClipboard() : nullptr;
}

Cursor* QtDesktopBackend::GetCursor() {
    static QtCursor cursor;
    return GuiApplicationRunning() ? &cursor : nullptr;
}

Keyboard* QtDesktopBackend::GetKeyboard() {
    static QtKeyboard keyboard;
    return GuiApplicationRunning() ? &keyboard : nullptr;
}

Screens* QtDesktopBackend::GetScreens() {
    static QtScreens screens;
    return GuiApplicationRunning() ? &screens : nullptr;
}

void InstallQtDesktop() {
    // Static because only its address is installed, and it must outlive that installation.
    // Repeated calls install the same object.
    static QtDesktopBackend backend;
    InstallDesktopBackend(&backend);
}

} // namespace Desktop
