/*
 * Cross-checks the static tables from which panes are built: panes refer to group bodies, bodies
 * hold controls, and link controls need a command. The tables refer to each other by plain
 * numbers, so a missing entry shows up only when looked up, which these loops do for each
 * reference.
 */
#include "Panel/core/PaneTables.h"

#include <gtest/gtest.h>

#include <set>

using namespace DioramixPanel::PaneTables;

TEST(PanelPaneTables, EveryGroupOfAPaneHasABodyAndIsRemovedWithThePane) {
    const std::vector<int>& removal = RemovalOrder();
    // A set, because only membership matters here, not the position in the removal order.
    const std::set<int> removed(removal.begin(), removal.end());
    for (const Pane& p : Panes()) {
        for (const GroupUse& g : p.groups) {
            EXPECT_NE(FindBody(g.body), nullptr) << p.id << "/" << g.body;
            EXPECT_TRUE(removed.count(g.body)) << p.id << "/" << g.body;
        }
    }
    EXPECT_EQ(FindPane(108), nullptr); // any other pane builds nothing
}

TEST(PanelPaneTables, EveryLinkOfABodyHasItsCommand) {
    for (const Body& b : Bodies()) {
        for (const Control& c : b.controls) {
            if (c.kind == ControlKind::Link) {
                EXPECT_NE(FindCommand(c.id, b.id), nullptr) << b.id << "/" << c.id << " " << c.text;
            }
        }
    }
}

// A control number is unique only within its body: 1054 posts an action in body 166 but is special
// in 137. Lookups therefore need both numbers.
TEST(PanelPaneTables, OneNumberInTwoGroupsKeepsTwoEffects) {
    const Command* add = FindCommand(1054, 166);
    const Command* finish = FindCommand(1054, 137);
    ASSERT_TRUE(add && finish);
    EXPECT_EQ(add->effect, Effect::PostAction);
    EXPECT_EQ(add->param, 4);
    EXPECT_EQ(finish->effect, Effect::Special);
    const Command* chart = FindCommand(1052, 166);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->effect, Effect::ShowPane);
    EXPECT_EQ(chart->param, 106);
    EXPECT_EQ(Tooltip(chart->tooltip), "Insert a chart");
    EXPECT_EQ(Tooltip(0), "");
}

TEST(PanelPaneTables, VideoLinksOpenTheirPages) {
    const Body* videos = FindBody(148);
    ASSERT_TRUE(videos);
    int links = 0;
    for (const Control& c : videos->controls)
        if (c.kind == ControlKind::Link) {
            ++links;
            EXPECT_NE(VideoPage(c.id), nullptr) << c.id;
        }
    // Guards against the loop passing on an empty or shortened list.
    EXPECT_EQ(links, 11);
    EXPECT_EQ(VideoPage(40000), nullptr);
    EXPECT_STREQ(VideoPage(40009), "animation");
}
