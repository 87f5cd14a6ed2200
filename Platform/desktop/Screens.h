#pragma once
#include "Platform/desktop/Geometry.h"

#include <vector>

namespace Desktop {

// The monitors of the desktop, as their work areas (the screen without
// panels and docks); the primary monitor comes first.
class Screens {
public:
    virtual ~Screens() = default;
    virtual std::vector<Rect> WorkAreas() const = 0;
};

// A fixed set of work areas.
class FixedScreens : public Screens {
public:
    explicit FixedScreens(std::vector<Rect> areas) : areas_(std::move(areas)) {}
    std::vector<Rect> WorkAreas() const override { return areas_; }

private:
    std::vector<Rect> areas_;
};

// The installed desktop back end's screens while it has them, otherwise
// one primary screen of the fallback size at the origin.
Screens& SystemScreens();

// Replaces the system screens (tests); null restores the default.
void SetSystemScreens(Screens* screens);

// The size of the single screen assumed without the back end's screens
// (1920 x 1080 unless set); the back end may fall back to it too.
Size GetFallbackScreenSize();
void SetFallbackScreenSize(Size size);

// The work area of the monitor nearest to r: the one it overlaps most,
// else the closest one. An empty rectangle when there are none.
Rect NearestWorkArea(const std::vector<Rect>& areas, const Rect& r);

} // namespace Desktop
