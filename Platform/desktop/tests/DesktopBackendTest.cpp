#include "Platform/desktop/DesktopBackend.h"
#include "Platform/desktop/Clipboard.h"
#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/Keyboard.h"
#include "Platform/desktop/Screens.h"
#include "Platform/desktop/SharedClipboard.h"

#include <gtest/gtest.h>

namespace {

class HeldControl : public Desktop::Keyboard {
public:
    bool IsControlDown() const override { return true; }
    bool IsShiftDown() const override { return false; }
};

class OneScreen : public Desktop::Screens {
public:
    std::vector<Desktop::Rect> WorkAreas() const override { return {{10, 20, 810, 620}}; }
};

// Serves a clipboard and keyboard; the cursor and screens only while
// `awake`, as a windowing system that comes and goes.
class FakeBackend : public Desktop::DesktopBackend {
public:
    Desktop::Clipboard* GetClipboard() override { return &clipboard; }
    Desktop::Cursor* GetCursor() override { return nullptr; }
    Desktop::Keyboard* GetKeyboard() override { return &keyboard; }
    Desktop::Screens* GetScreens() override { return awake ? &screens : nullptr; }

    Desktop::MemoryClipboard clipboard;
    HeldControl keyboard;
    OneScreen screens;
    bool awake = true;
};

} // namespace

TEST(DesktopBackend, ServesWhatItHasAndTheStandInsTheRest) {
    FakeBackend backend;
    Desktop::InstallDesktopBackend(&backend);
    EXPECT_EQ(&backend.clipboard, &Desktop::SystemClipboard());
    EXPECT_TRUE(Desktop::SystemKeyboard().IsControlDown());
    EXPECT_FALSE(Desktop::SystemCursor().GetPos());
    EXPECT_EQ((std::vector<Desktop::Rect>{{10, 20, 810, 620}}), Desktop::SystemScreens().WorkAreas());

    // Asked at every use: what it stops serving falls back at once.
    backend.awake = false;
    EXPECT_EQ((std::vector<Desktop::Rect>{{0, 0, 1920, 1080}}), Desktop::SystemScreens().WorkAreas());

    // A replacement still wins over the back end.
    Desktop::MemoryClipboard replacement;
    Desktop::SetSystemClipboard(&replacement);
    EXPECT_EQ(&replacement, &Desktop::SystemClipboard());
    Desktop::SetSystemClipboard(nullptr);

    Desktop::InstallDesktopBackend(nullptr);
    EXPECT_NE(nullptr, dynamic_cast<Desktop::SharedClipboard*>(&Desktop::SystemClipboard()));
    EXPECT_FALSE(Desktop::SystemKeyboard().IsControlDown());
}
