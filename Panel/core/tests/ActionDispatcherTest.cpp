#include "Panel/core/ActionDispatcher.h"

#include <gtest/gtest.h>

#include <vector>

using namespace DioramixPanel;

namespace {

struct Fixture {
    int timers = 0;
    std::vector<int> ran;
    ActionDispatcher d{[this](int ms) {
        EXPECT_EQ(ms, 10);
        ++timers;
    }};
    Fixture() {
        for (int code = 1; code <= 26; ++code)
            d.SetAction(code, [this, code] { ran.push_back(code); });
    }
    // The window's timer: one tick per request.
    void Tick() {
        while (timers > 0) {
            --timers;
            d.OnActionTimer();
        }
    }
};

} // namespace

TEST(PanelActions, TwoPostsBeforeTheTickRunTheLastOnce) {
    Fixture f;
    f.d.PostAction(ActionDispatcher::NewImage);
    f.d.PostAction(ActionDispatcher::EditImage);
    f.Tick();
    EXPECT_EQ(f.ran, std::vector<int>{ActionDispatcher::EditImage});
    EXPECT_EQ(f.d.Pending(), 0);
}

TEST(PanelActions, APostWhileAnActionRunsIsQueuedNotLost) {
    Fixture f;
    // Action 4 opens a dialog; a link clicked inside it posts action 9, and
    // the tick it asked for arrives while the dialog is still open.
    f.d.SetAction(ActionDispatcher::AddToUserImages, [&f] {
        f.ran.push_back(ActionDispatcher::AddToUserImages);
        f.d.PostAction(ActionDispatcher::NewImage);
        f.d.OnActionTimer(); // a tick inside the modal loop: ignored
        EXPECT_TRUE(f.ran.back() == ActionDispatcher::AddToUserImages);
    });
    f.d.PostAction(ActionDispatcher::AddToUserImages);
    f.Tick();
    EXPECT_EQ(f.ran, (std::vector<int>{ActionDispatcher::AddToUserImages, ActionDispatcher::NewImage}));
}

TEST(PanelActions, UnknownCodesDoNothingAndThePollWaitsForAnAction) {
    Fixture f;
    f.d.PostAction(0);
    f.d.PostAction(27);
    f.Tick();
    EXPECT_TRUE(f.ran.empty());

    bool polled = false;
    f.d.SetAction(ActionDispatcher::DeleteDataSlide,
                  [&] { EXPECT_FALSE(f.d.OnPollTimer([&] { return polled = true; })); });
    f.d.PostAction(ActionDispatcher::DeleteDataSlide);
    f.Tick();
    EXPECT_FALSE(polled);
    EXPECT_TRUE(f.d.OnPollTimer([&] { return polled = true; }));
}
