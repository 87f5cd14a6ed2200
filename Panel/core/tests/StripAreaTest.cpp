#include "Panel/core/StripArea.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;

TEST(StripArea, LiesBelowTheGroupOrRightUnderItsCaptionWhenCollapsed) {
    const PanelRect client{0, 0, 220, 600};
    const PanelRect body{0, 40, 220, 160}; // the group's body: caption above 40
    EXPECT_EQ(StripArea::Area(client, body, true), (PanelRect{10, 170, 210, 590}));
    EXPECT_EQ(StripArea::Area(client, body, false), (PanelRect{10, 50, 210, 590}));

    const StripArea::LibraryLayout lib = StripArea::Library({10, 170, 210, 590}, true, 13);
    EXPECT_EQ(lib.label, (PanelRect{10, 170, 210, 183}));
    EXPECT_EQ(lib.box.top, 185);
    EXPECT_EQ(lib.gallery, (PanelRect{10, 215, 210, 590}));
    EXPECT_EQ(StripArea::Library({10, 170, 210, 590}, false, 13).gallery, (PanelRect{10, 170, 210, 590}));

    EXPECT_EQ(StripArea::ForPane(107).strip, StripArea::Strip::Local);
    EXPECT_EQ(StripArea::ForPane(105).strip, StripArea::Strip::Cache);
    EXPECT_EQ(StripArea::ForPane(119).group, 163);
    EXPECT_EQ(StripArea::ForPane(101).strip, StripArea::Strip::None);
}

TEST(StaticText, StyleBitsChooseHowTheTextIsDrawn) {
    using F = StaticText::Flags;
    struct Case {
        unsigned style;
        F expected;
    } cases[] = {
        {0x0, {F::AlignLeft, false, false, false, false, false, true}},
        {0x1, {F::AlignCenter, false, false, false, false, false, true}},
        {0x2 | 0x80, {F::AlignRight, false, true, false, false, false, true}},
        {0x200, {F::AlignLeft, true, false, false, false, false, false}},
        {0x4000, {F::AlignLeft, false, false, true, true, false, false}},
        {0x8000, {F::AlignLeft, false, false, true, false, true, false}},
        {0xC000, {F::AlignLeft, false, false, true, true, true, false}},
        {0x0C, {F::AlignLeft, false, false, false, false, false, false}}, // a static of another type
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaticText::ForStyle(c.style), c.expected) << std::hex << c.style;
}
