// The ready-made arrangements of slide placeholders.
#include "Server/editor/commands/SlideLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

using DmView::SlideLayouts;

namespace {

TEST(SlideLayouts, EveryLayoutPlacesItsNumberOfUprightFourByThreeSlides) {
    const std::regex position(
        "<Slide><Position center='([-0-9.,]+)' rightOffset='([-0-9.]+),([-0-9.]+),([-0-9.]+)' "
        "topOffset='([-0-9.]+),([-0-9.]+),([-0-9.]+)'/></Slide>");
    // The command range has gaps: 38024, for one, gives layout 0 and is skipped, so a missing
    // table entry passes here unnoticed.
    for (int command = 38010; command <= 38056; ++command) {
        const int layout = SlideLayouts::GetLayoutFromCommand(command);
        if (layout == 0)
            continue;
        SCOPED_TRACE(SlideLayouts::GetMenuText(command));
        const std::string text = SlideLayouts::GetSlideElements(layout);
        int slides = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), position); it != std::sregex_iterator();
             ++it) {
            ++slides;
            const double r[3] = {std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
            const double t[3] = {std::stod((*it)[5]), std::stod((*it)[6]), std::stod((*it)[7])};
            // The right and top offsets are vectors in space, so their lengths give the slide's
            // size however it is turned: 7.77 / 5.83 is about 1.333, which is 4:3.
            EXPECT_NEAR(7.77, std::hypot(r[0], r[1], r[2]), 0.01);
            EXPECT_NEAR(5.83, std::hypot(t[0], t[1], t[2]), 0.01);
            EXPECT_NEAR(0.0, r[0] * t[0] + r[1] * t[1] + r[2] * t[2], 1e-3); // a rectangle
        }
        // The pattern matches only complete slide elements with plain decimal numbers, so an
        // element written in another form lowers the count and fails here.
        EXPECT_EQ(SlideLayouts::GetSlideCount(layout), slides);
    }
}

TEST(SlideLayouts, CommandsOutsideTheTableGiveNoLayout) {
    EXPECT_EQ(3, SlideLayouts::GetLayoutFromCommand(38012));
    EXPECT_EQ(31, SlideLayouts::GetLayoutFromCommand(38056));
    EXPECT_EQ(0, SlideLayouts::GetLayoutFromCommand(38024));
    EXPECT_EQ(0, SlideLayouts::GetLayoutFromCommand(38999));
    EXPECT_EQ("", SlideLayouts::GetSlideElements(0));
    // Layout 0 has no elements, yet its description is still a whole document with an empty scene,
    // not an empty string.
    EXPECT_EQ("<Dioramix majorVersion='1' minorVersion='500'><Scene></Scene></Dioramix>",
              SlideLayouts::GetDescription(0));
}

} // namespace
