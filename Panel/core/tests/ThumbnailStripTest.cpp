#include "Panel/core/ThumbnailStripModel.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using Key = ThumbnailStripModel::Key;

namespace {

ThumbnailStripModel Strip(int count, int clientWidth, int clientHeight, int cell = 84) {
    ThumbnailStripModel s;
    s.InitLayout(cell, cell * 3 / 4, 0.1f, clientWidth);
    s.Relayout(clientWidth, clientHeight);
    for (int i = 0; i < count; ++i)
        s.AddButton({"item" + std::to_string(i), "", ""});
    return s;
}

} // namespace

TEST(PanelThumbnailStrip, PictureSitsInsideItsCell) {
    struct Case {
        int cw, ch;
        float margin;
        ThumbnailPicture p;
    };
    const Case cases[] = {
        {84, 63, 0.1f, {75, 56, 4, 3}},
        {168, 126, 0.0f, {168, 126, 0, 0}},
    };
    for (const Case& c : cases) {
        ThumbnailStripModel s;
        s.InitLayout(c.cw, c.ch, c.margin, 200);
        const ThumbnailPicture p = s.Picture();
        EXPECT_EQ(p.width, c.p.width);
        EXPECT_EQ(p.height, c.p.height);
        EXPECT_EQ(p.left, c.p.left);
        EXPECT_EQ(p.top, c.p.top);
        EXPECT_EQ(s.ButtonHeight(), c.ch + 18);
    }
}

TEST(PanelThumbnailStrip, RowsBreakWhenTheNextCellDoesNotFit) {
    ThumbnailStripModel s = Strip(5, 200, 1000);
    EXPECT_EQ(s.ButtonsPerRow(), 2);
    EXPECT_EQ(s.RowCount(), 3);
    const int step = 63 + 18 + 4; // grid step down: 85
    EXPECT_EQ(s.ButtonPosition(0).x, 0);
    EXPECT_EQ(s.ButtonPosition(1).x, 88);
    EXPECT_EQ(s.ButtonPosition(2).x, 0); // 200 - 176 < 84
    EXPECT_EQ(s.ButtonPosition(2).y, step);
    EXPECT_EQ(s.ButtonPosition(4).y, 2 * step);
    EXPECT_FALSE(s.Vertical().shown);
}

TEST(PanelThumbnailStrip, VerticalBarCountsRowsAndWheelScrollsWholeRows) {
    ThumbnailStripModel s = Strip(20, 200, 200); // 10 rows of 85 in 200 pixels
    ASSERT_TRUE(s.Vertical().shown);
    EXPECT_EQ(s.Vertical().max, 9);
    EXPECT_EQ(s.Vertical().page, 200 / (63 + 22));
    s.Wheel(-240);
    EXPECT_EQ(s.Vertical().pos, 2);
    EXPECT_EQ(s.ButtonPosition(0).y, -2 * 85);
    s.Wheel(60); // under a notch: nothing
    EXPECT_EQ(s.Vertical().pos, 2);
    s.Wheel(120);
    EXPECT_EQ(s.Vertical().pos, 1);
    s.KeyDown(Key::End);
    EXPECT_EQ(s.FocusedIndex(), 19);
    EXPECT_EQ(s.Vertical().pos, 9 - (2 - 1)); // the last page
    s.KeyDown(Key::Home);
    EXPECT_EQ(s.FocusedIndex(), 0);
    EXPECT_EQ(s.Vertical().pos, 0);
}

TEST(PanelThumbnailStrip, KeysMoveTheFocusAndSpaceSelects) {
    ThumbnailStripModel s = Strip(6, 200, 1000);
    EXPECT_TRUE(s.KeyDown(Key::Left)); // at the first: stays
    EXPECT_EQ(s.FocusedIndex(), 0);
    s.KeyDown(Key::Right);
    s.KeyDown(Key::Down);
    EXPECT_EQ(s.FocusedIndex(), 3);
    EXPECT_TRUE(s.KeyDown(Key::Space));
    s.KeyDown(Key::Up);
    EXPECT_EQ(s.FocusedIndex(), 1);
    s.KeyDown(Key::Space);
    EXPECT_EQ(s.GetSelectedNameTexts(), (std::vector<std::string>{"item1", "item3"}));
    EXPECT_FALSE(s.KeyDown(Key::PageDown)); // goes on to normal processing
    s.ClearSelection();
    EXPECT_TRUE(s.GetSelectedNameTexts().empty());
    EXPECT_EQ(s.FocusedIndex(), 0);
    EXPECT_EQ(s.GetNameTexts().size(), 6u);
}

TEST(PanelThumbnailStrip, ANarrowStripHasNoButtonsPerRowAndUpDownOnlyScroll) {
    ThumbnailStripModel s;
    s.InitLayout(84, 63, 0.1f, 0); // initialised before it had a width
    s.Relayout(0, 100);
    for (int i = 0; i < 4; ++i)
        s.AddButton({"b", "", ""});
    EXPECT_EQ(s.ButtonsPerRow(), 0);
    EXPECT_FALSE(s.Horizontal().shown);
    s.KeyDown(Key::Down);
    EXPECT_EQ(s.FocusedIndex(), 0);
    EXPECT_EQ(s.Vertical().pos, 1);
}

TEST(PanelThumbnailStrip, ALayoutAtANewWidthMovesTheFocusByTheNewRow) {
    ThumbnailStripModel s;
    s.InitLayout(84, 63, 0.1f, 0); // made before the frame gave it a width
    for (int i = 0; i < 6; ++i)
        s.AddButton({"b", "", ""});
    s.Relayout(280, 1000); // three to a row now
    EXPECT_EQ(s.ButtonsPerRow(), 3);
    s.KeyDown(Key::Down);
    EXPECT_EQ(s.FocusedIndex(), 3); // straight below, where the buttons are drawn
    EXPECT_EQ(s.ButtonPosition(3).x, s.ButtonPosition(0).x);
    s.Relayout(200, 1000);
    s.KeyDown(Key::Up);
    EXPECT_EQ(s.FocusedIndex(), 1);
}

TEST(PanelThumbnailStrip, HomeAndEndWithoutButtonsOnlyScroll) {
    ThumbnailStripModel s = Strip(0, 200, 100);
    EXPECT_FALSE(s.KeyDown(Key::End));
    EXPECT_FALSE(s.KeyDown(Key::Home));
    EXPECT_TRUE(s.KeyDown(Key::Space)); // nothing to select, still used up
    EXPECT_EQ(s.FocusedIndex(), 0);
}
