/*
 * Checks the geometry helpers for sizes, rectangles and cursor moves without a real desktop. Pure
 * functions are mostly fed from tables; those that ask the system for monitors or the cursor get
 * fakes, installed through Desktop::SetSystemScreens and Desktop::SetSystemCursor. These settings
 * outlast a test, so whoever installs a fake puts nullptr back before the fake is destroyed.
 */
#include "Server/model/base/WindowHelpers.h"

#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/Screens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using Desktop::Point;
using Desktop::Rect;

TEST(SizeHelpers, FitToAspectAndWithin) {
    struct Case {
        // ratio is width over height, and the side that is too long is cut: 400 x 300 at 2.0
        // becomes 400 x 200.
        double w, h, ratio, rw, rh;
    } aspects[] = {{400, 300, 1.0, 300, 300}, {300, 400, 1.0, 300, 300}, {400, 300, 2.0, 400, 200}};
    for (const auto& c : aspects) {
        double w = c.w, h = c.h;
        DmData::FitToAspect(w, h, c.ratio);
        EXPECT_DOUBLE_EQ(c.rw, w);
        EXPECT_DOUBLE_EQ(c.rh, h);
    }

    struct Within {
        // Sizes shrink in proportion and are not enlarged: 400 x 4000 fitted to width 200 would be
        // 200 x 2000, still too tall, so the height decides and gives 20 x 200.
        double w, h, mw, mh, rw, rh;
    } withins[] = {{400, 300, 200, 200, 200, 150},
                   {300, 400, 200, 200, 150, 200},
                   {100, 50, 200, 200, 100, 50},
                   {400, 4000, 200, 200, 20, 200}};
    for (const auto& c : withins) {
        double w = c.w, h = c.h;
        DmData::FitWithin(w, h, c.mw, c.mh);
        EXPECT_DOUBLE_EQ(c.rw, w) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(c.rh, h) << c.w << " x " << c.h;
    }
    double w = std::nan(""), h = 10;
    DmData::FitWithin(w, h, 200, 200); // a failed comparison takes the maximum width
    EXPECT_EQ(200.0, w);
}

TEST(WindowHelpers, PointsAndKeys) {
    EXPECT_TRUE(DmData::IsNear({10, 10}, {12, 7}, 4));
    // The distance must be below the limit, not equal to it, so a limit of 0 rejects even the same
    // point.
    EXPECT_FALSE(DmData::IsNear({10, 10}, {14, 10}, 4));
    EXPECT_FALSE(DmData::IsNear({10, 10}, {10, 10}, 0));

    int minX = 5, maxX = 5, minY = 5, maxY = 5;
    DmData::ExtendBounds(minX, maxX, minY, maxY, 9, 2);
    DmData::ExtendBounds(minX, maxX, minY, maxY, -1, 3);
    EXPECT_EQ(-1, minX);
    EXPECT_EQ(9, maxX);
    EXPECT_EQ(2, minY);
    EXPECT_EQ(5, maxY);

    EXPECT_TRUE(DmData::WasKeyDown(1u << 14));
    EXPECT_FALSE(DmData::WasKeyDown(1u << 13));
    EXPECT_TRUE(DmData::IsAltContext(1u << 13 | 1));
    EXPECT_FALSE(DmData::IsAltContext(1u << 14));

    DmData::TraceException(std::runtime_error(std::string(1000, 'e'))); // long messages are cut, not overrun
}

TEST(WindowHelpers, ClampRectToWorkArea) {
    const Rect work{0, 0, 1000, 800};
    struct Case {
        Rect in, out;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},   // inside: unchanged
        {{900, 100, 1100, 200}, {800, 100, 1000, 200}}, // past the right edge
        {{100, 750, 300, 850}, {100, 700, 300, 800}},   // past the bottom
        {{-50, -20, 150, 80}, {0, 0, 200, 100}},        // before the left and top
        {{-10, -10, 1200, 900}, {0, 0, 1210, 910}},     // too large: left and top win
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        // Moves the rectangle and keeps its size: a right edge of 1100 is 100 too far, so left and
        // right both go down by 100.
        DmData::ClampRectToWorkArea(r, work);
        EXPECT_EQ(c.out, r) << c.in.left << "," << c.in.top;
    }
}

namespace {

class FakeWindow : public Desktop::Window {
public:
    explicit FakeWindow(Rect r) : rect(r) {}
    Rect ScreenRect() const override { return rect; }
    // The right side is built from the old rect before the assignment, so the size survives the
    // move.
    void MoveTo(Point p) override { rect = {p.x, p.y, p.x + rect.Width(), p.y + rect.Height()}; }
    Rect rect;
};

class FakeCursor : public Desktop::Cursor {
public:
    std::optional<Point> GetPos() const override { return pos; }
    void SetPos(Point p) override {
        pos = p;
        ++moves;
    }
    std::optional<Point> pos;
    int moves = 0;
};

class TwoMonitors : public testing::Test {
protected:
    void SetUp() override { Desktop::SetSystemScreens(&screens_); }
    void TearDown() override { Desktop::SetSystemScreens(nullptr); }

    // A primary monitor with a panel at its top and a second one to its right.
    Desktop::FixedScreens screens_{{{0, 30, 1920, 1080}, {1920, 0, 3200, 1024}}};
};

} // namespace

TEST_F(TwoMonitors, ClampUsesTheNearestMonitor) {
    Rect r{1800, 10, 2300, 210}; // mostly on the second monitor
    // 120 of the 500 pixels are on the first monitor and 380 on the second, so it moves right to
    // 1920; y stays 10, as the second monitor has no panel.
    DmData::ClampRectToMonitor(r);
    EXPECT_EQ((Rect{1920, 10, 2420, 210}), r);

    Rect off{3500, 2000, 3600, 2100}; // beyond both: the second is closer
    DmData::ClampRectToMonitor(off);
    EXPECT_EQ((Rect{3100, 924, 3200, 1024}), off);

    FakeWindow window({-100, 0, 400, 300});
    DmData::KeepWindowOnScreen(window);
    EXPECT_EQ((Rect{0, 30, 500, 330}), window.rect);
}

TEST(WindowHelpers, NudgeCursorSetsItWhereItIs) {
    FakeCursor cursor;
    Desktop::SetSystemCursor(&cursor);
    DmData::NudgeCursor(); // no position known: nothing to do
    EXPECT_EQ(0, cursor.moves);
    cursor.pos = Point{40, 50};
    DmData::NudgeCursor();
    // Setting the cursor to its own position still counts as one move.
    EXPECT_EQ(1, cursor.moves);
    EXPECT_EQ((Point{40, 50}), cursor.pos);
    Desktop::SetSystemCursor(nullptr);
    DmData::NudgeCursor(); // without a desktop: harmless
}
