// Which popups open as tear-off or columns bars, by command and caption.
#include "Server/editor/frame/PopupBars.h"

#include <gtest/gtest.h>

namespace {

// One lookup, made of caption and command, followed by the three values expected in the answer.
struct Case {
    const char* caption;
    int command;
    bool columns;
    int barId;
    int size;
};

// With command 0 the caption decides, while a command that has a bar of its own overrides it:
// "Callouts" gives bar 1017 with command 0 but 195 with command 195. "Shapes" has an answer only
// through its command, so it also appears among the captions that must find nothing.
TEST(PopupBarChoice, TheCommandThenTheFirstMatchingCaptionAnswers) {
    const Case cases[] = {
        {"Rotate or Flip", 0, false, 1033, 400},
        {"Change Shape", 0, false, 1030, 0},
        {"Connectors (Lines)", 0, false, 1010, 400},
        {"Light 4", 0, false, 1046, 0},
        {"Advanced Layouts", 0, false, 1024, 400},
        {"Perspective", 0, true, 1032, 3},
        {"Position of Light 2", 0, true, 1038, 3},
        {"3D Shapes", 0, true, 1011, 4},
        {"Rectangles", 0, true, 1018, 4},
        {"Callouts", 0, true, 1017, 4},
        // The command number comes before the caption.
        {"Shapes", 195, false, 195, 0},
        {"Callouts", 195, false, 195, 0},
        {"Shininess", 232, false, 232, 400},
    };
    for (const Case& c : cases) {
        const auto choice = DmView::ChoosePopupBar(c.caption, c.command);
        // Has to be an ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(choice.has_value()) << c.caption;
        EXPECT_EQ(choice->columns, c.columns) << c.caption;
        EXPECT_EQ(choice->barId, c.barId) << c.caption;
        EXPECT_EQ(choice->size, c.size) << c.caption;
    }
    // Captions are compared exactly.
    for (const char* other :
         {"rotate or flip", "Rotate or Flip ", "Draw", "Shapes", "Position of Light 5", ""})
        EXPECT_FALSE(DmView::ChoosePopupBar(other, 0).has_value()) << other;
}

} // namespace
