/*
 * Picks the source of work areas, in the order replacement, back end, single fallback screen, and
 * finds the area that suits a rectangle best. The fallback size has its own mutex because its two
 * numbers must change together.
 */
#include "Platform/desktop/Screens.h"

#include "Platform/desktop/DesktopBackend.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Desktop {

namespace {

std::atomic<Screens*> replacement{nullptr};
std::mutex fallbackMutex;
Size fallbackSize{1920, 1080};

class FallbackScreens : public Screens {
public:
    std::vector<Rect> WorkAreas() const override {
        // Read at each call, so a later SetFallbackScreenSize takes effect at once.
        const Size size = GetFallbackScreenSize();
        return {{0, 0, size.cx, size.cy}};
    }
};

long long OverlapArea(const Rect& a, const Rect& b) {
    // Widened before subtracting, so that distant edges cannot overflow an int. A negative result
    // means a gap on this axis.
    const long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Squared distance between two rectangles (0 when they touch or overlap).
long long GapSquared(const Rect& a, const Rect& b) {
    // At most one of the two differences is positive; overlap on an axis counts as 0. If b starts
    // 80 to the right of a and 30 below it, the result is 6400 + 900 = 7300.
    const long long dx =
        std::max({0LL, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
    const long long dy =
        std::max({0LL, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
    return dx * dx + dy * dy;
}

} // namespace

Screens& SystemScreens() {
    if (Screens* s = replacement.load())
        return *s;
    if (DesktopBackend* backend = GetDesktopBackend())
        if (Screens* desktop = backend->GetScreens())
            return *desktop;
    static FallbackScreens fallback;
    return fallback;
}

void SetSystemScreens(Screens* screens) {
    replacement.store(screens);
}

void SetFallbackScreenSize(Size size) {
    std::lock_guard lock(fallbackMutex);
    fallbackSize = size;
}

Size GetFallbackScreenSize() {
    std::lock_guard lock(fallbackMutex);
    return fallbackSize;
}

Rect NearestWorkArea(const std::vector<Rect>& areas, const Rect& r) {
    if (areas.empty())
        return {};
    size_t best = 0;
    // Starts below zero so that the first area is taken even without overlap. Equal overlaps keep
    // the earlier area.
    long long bestOverlap = -1;
    for (size_t i = 0; i < areas.size(); ++i) {
        const long long o = OverlapArea(areas[i], r);
        if (o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    }
    if (bestOverlap > 0)
        return areas[best];
    // Nothing overlaps, so distance decides, again with the earlier area winning a tie.
    long long bestGap = GapSquared(areas[0], r);
    best = 0;
    for (size_t i = 1; i < areas.size(); ++i) {
        const long long g = GapSquared(areas[i], r);
        if (g < bestGap) {
            bestGap = g;
            best = i;
        }
    }
    return areas[best];
}

} // namespace Desktop
