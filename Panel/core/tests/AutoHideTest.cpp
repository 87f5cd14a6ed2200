/*
 * Tests the sliding of an edge panel against a fake desktop, and the edge watcher's rule on its
 * own. FakeDesktop records the x of each placement and advances its clock in SleepMs, so a whole
 * slide runs without real waiting and its path and duration can be checked. Several tests clear xs
 * after Start, because Start itself may place the frame.
 */
#include "Panel/core/CAppBarMngr.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DioramixPanel;

namespace {

// A 1280x1024 primary screen, a clock that moves only when slept on, and the
// frame's placements.
class FakeDesktop : public AppBarDesktop {
public:
    int screenWidth = 1280;
    bool visible = true;
    bool watcherRuns = true;
    Rect frame{1060, 0, 1280, 1024};
    std::vector<int> xs;
    std::int64_t now = 0;

    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return 1024; }
    bool FrameVisible() override { return visible; }
    Rect FrameRect() override { return frame; }
    // Moving frame as well lets FrameRect report the latest place, so a following slide can start
    // where the last one ended.
    void PlaceFrame(int x, int y, int w, int h) override {
        xs.push_back(x);
        frame = {x, y, x + w, y + h};
    }
    void BringToTop() override {}
    std::int64_t TickMs() override { return now; }
    void SleepMs(int ms) override { now += ms; }
    bool StartWatcher(CAppBarMngr&, int, int) override { return watcherRuns; }
};

} // namespace

TEST(PanelAutoHide, SlidesInElevenStepsToTheEdgeAndBack) {
    FakeDesktop d;
    CAppBarMngr m(d);
    ASSERT_EQ(m.Start(220, CAppBarMngr::RightEdge, true), 0);
    EXPECT_EQ(d.xs, std::vector<int>{1060}); // pinned: shown at the edge at once
    m.Pin(false);

    d.xs.clear();
    m.PreTranslateMessage(CAppBarMngr::SlideOut);
    // 220 pixels in ten moves of 22, with the starting place as the first of eleven placements.
    EXPECT_EQ(d.xs, (std::vector<int>{1060, 1082, 1104, 1126, 1148, 1170, 1192, 1214, 1236, 1258, 1280}));
    // The eleven waits add up to 5 + 7 + ... + 25 = 165.
    EXPECT_GE(d.now, 165); // 5, 7, ... 25 ms a step

    d.xs.clear();
    m.PreTranslateMessage(CAppBarMngr::SlideOut); // already out: nothing moves
    EXPECT_TRUE(d.xs.empty());
    m.PreTranslateMessage(CAppBarMngr::SlideIn);
    EXPECT_EQ(d.xs, (std::vector<int>{1280, 1258, 1236, 1214, 1192, 1170, 1148, 1126, 1104, 1082, 1060}));
}

TEST(PanelAutoHide, EachStepIsTruncatedSoTheLastLandsOnTheEdge) {
    FakeDesktop d;
    d.frame = {0, 0, 225, 1024};
    CAppBarMngr m(d);
    m.Start(225, 1, false); // left edge, auto-hide on, unpinned: slides out at once
    // A tenth of 225 is 22.5: one step gives -22, two give -45 and three -67, each cut from the
    // full product, so no error builds up.
    EXPECT_EQ(d.xs, (std::vector<int>{0, -22, -45, -67, -90, -112, -135, -157, -180, -202, -225}));
}

TEST(PanelAutoHide, NothingSlidesWhilePinnedWithAutoHideOffOrHidden) {
    FakeDesktop d;
    CAppBarMngr m(d);
    m.Start(220, CAppBarMngr::RightEdge, true);
    d.xs.clear();
    m.PreTranslateMessage(CAppBarMngr::SlideOut); // pinned
    m.Pin(false);
    // From here each step lifts the previous obstacle, so one condition at a time stops the slide.
    m.SetAutoHide(false);
    m.PreTranslateMessage(CAppBarMngr::SlideOut); // auto-hide off
    m.SetAutoHide(true);
    d.visible = false;
    m.PreTranslateMessage(CAppBarMngr::SlideOut); // frame not shown
    EXPECT_TRUE(d.xs.empty());
}

TEST(PanelAutoHide, WithoutAWatcherThePanelRunsPinned) {
    FakeDesktop d;
    d.watcherRuns = false;
    CAppBarMngr m(d);
    EXPECT_EQ(m.Start(220, CAppBarMngr::RightEdge, true), 1);
    EXPECT_TRUE(m.Pinned());
}

TEST(PanelAutoHide, PostedMessagesAreHandledOnTheThreadInOrder) {
    FakeDesktop d;
    CAppBarMngr m(d);
    m.Start(220, CAppBarMngr::RightEdge, false);
    d.xs.clear();
    m.PostThreadMessage(CAppBarMngr::SlideIn);
    m.PostThreadMessage(CAppBarMngr::SlideOut);
    m.Flush();
    // Eleven placements for each slide, so index 10 ends the slide in.
    ASSERT_EQ(d.xs.size(), 22u);
    EXPECT_EQ(d.xs[10], 1060);
    EXPECT_EQ(d.xs.back(), 1280);
}

TEST(PanelAutoHide, WatcherAsksToSlideInAtTheEdgeAndOutWhenTheCursorStaysAway) {
    // Sample takes the cursor's x, the screen width and the time in milliseconds.
    EdgeWatchRule rule(220, CAppBarMngr::RightEdge);
    EXPECT_EQ(rule.Sample(1279, 1280, 0), CAppBarMngr::SlideIn);
    EXPECT_EQ(rule.Sample(1279, 1280, 50), 0u);  // asked once
    EXPECT_EQ(rule.Sample(1100, 1280, 100), 0u); // over the panel
    EXPECT_EQ(rule.Sample(500, 1280, 200), 0u);  // away, not long enough
    EXPECT_EQ(rule.Sample(500, 1280, 699), 0u);
    // The cursor was first seen away at 200, so the request comes 500 ms later, at 700 and not yet
    // at 699.
    EXPECT_EQ(rule.Sample(500, 1280, 700), CAppBarMngr::SlideOut);
    EXPECT_EQ(rule.Sample(0, 1280, 800), 0u);
    EXPECT_EQ(rule.Sample(1279, 1280, 900), CAppBarMngr::SlideIn);
}
