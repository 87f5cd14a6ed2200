/*
 * Checks the arithmetic that keeps the presentation program's frame and the panel side by side,
 * and the table that turns posted message numbers into panel reactions. Rectangles are left, top,
 * right, bottom, so the panel's left edge has to meet the frame's right edge. A follow step moves
 * either the panel or the frame; when it moves the frame, feeding the new frame back in yields the
 * panel's place.
 */
#include "Addin/signals/ProgramSignals.h"
#include "Panel/core/DockingGeometry.h"
#include "Panel/core/PanelCommandLineInfo.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
namespace G = DioramixPanel::DockingGeometry;

TEST(PanelDocking, PanelTakesTheWorkAreasRightEdgeAndTheFrameTheRest) {
    const PanelRect work{0, 0, 1280, 994};
    const PanelRect panel = G::PlaceAtWorkAreaEdge(work);
    EXPECT_EQ(panel, (PanelRect{1060, 0, 1280, 994}));
    EXPECT_EQ(G::FrameBesidePanel(work, panel), (PanelRect{0, 0, 1060, 994}));
    // Without a panel the frame gets the whole work area.
    EXPECT_EQ(G::FrameBesidePanel(work, std::nullopt), work);
    // A task bar at the left: the panel stays 220 wide at the right edge.
    EXPECT_EQ(G::PlaceAtWorkAreaEdge({100, 0, 1280, 1024}), (PanelRect{1060, 0, 1280, 1024}));
    // A work area narrower than the panel: all of it.
    EXPECT_EQ(G::PlaceAtWorkAreaEdge({0, 0, 200, 600}), (PanelRect{0, 0, 200, 600}));
}

TEST(PanelDocking, PanelFollowsTheFrameButKeeps150Pixels) {
    // The panel's right edge, 1280, stays put in every step below; only its left edge follows the
    // frame.
    const PanelRect panel{1060, 0, 1280, 994};
    // Narrowed by the user to end at 1000: the panel spans 1000 to 1280.
    G::Follow f = G::FollowFrame(panel, {0, 0, 1000, 994});
    ASSERT_TRUE(f.panel);
    EXPECT_FALSE(f.frame);
    EXPECT_EQ(*f.panel, (PanelRect{1000, 0, 1280, 994}));
    // Widened to 1200: the frame goes back to 1130 and the panel, following
    // the frame's move, spans 1130 to 1280.
    f = G::FollowFrame(panel, {0, 0, 1200, 994});
    ASSERT_TRUE(f.frame);
    EXPECT_EQ(*f.frame, (PanelRect{0, 0, 1130, 994}));
    // Second round with the corrected frame: 1280 - 1130 leaves exactly the minimum of 150, so
    // this time the panel moves.
    f = G::FollowFrame(panel, *f.frame);
    ASSERT_TRUE(f.panel);
    EXPECT_EQ(f.panel->Width(), 150);
    // Hiding gives the frame the panel's width.
    EXPECT_EQ(G::FrameWidenedToPanel({0, 0, 1060, 994}, panel), (PanelRect{0, 0, 1280, 994}));
}

TEST(PanelDocking, EveryPostedNumberHasItsReaction) {
    using K = PanelMessageReaction::Kind;
    using namespace ProgramSignals;
    struct Case {
        std::uint32_t message;
        K kind;
        int pane, filter;
        bool list, chart;
    };
    // Offsets 9 and 12 from WmApp are gaps in the numbering and must give None with every other
    // field at its zero value.
    const Case cases[] = {
        {FrameChanged, K::FollowFrame, 0, 0, false, false},
        {ShowPanelHome, K::ShowPane, HomePane, 0, false, false},
        {ShowLibrary, K::ShowPane, LibraryPane, FilterAllExceptLayouts, true, false},
        {FrameFocused, K::FrameFocused, 0, 0, false, false},
        {EditingStarted, K::EditingStarted, 0, 0, false, false},
        {EditingFinished, K::EditingFinished, 0, 0, false, false},
        {ShowCharts, K::ShowPane, ChartsPane, 0, false, true},
        {ShowLayouts, K::ShowPane, LibraryPane, FilterLayouts, true, false},
        {PanelCommandAgain, K::PanelButton, 0, 0, false, false},
        {WmApp + 9, K::None, 0, 0, false, false},
        {ShowConvertList, K::ShowPane, ConvertListPane, 0, true, false},
        {ShowInsertList, K::ShowPane, InsertListPane, 0, true, false},
        {WmApp + 12, K::None, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        const PanelMessageReaction r = ReactionTo(c.message);
        // Failures print the offset from WmApp, the form in which the table numbers its gaps.
        EXPECT_EQ(r.kind, c.kind) << c.message - WmApp;
        EXPECT_EQ(r.pane, c.pane) << c.message - WmApp;
        EXPECT_EQ(r.libraryFilter, c.filter) << c.message - WmApp;
        EXPECT_EQ(r.markListTask, c.list) << c.message - WmApp;
        EXPECT_EQ(r.markChartTask, c.chart) << c.message - WmApp;
    }
}
