#include "Platform/desktop/Clipboard.h"
#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/DesktopBackend.h"
#include "Platform/desktop/Keyboard.h"
#include "Platform/desktop/Screens.h"
#include "Platform/desktop/SharedClipboard.h"
#include "Platform/desktop/qt/QtClipboard.h"
#include "Platform/desktop/qt/QtDesktopBackend.h"
#include "Platform/desktop/tests/ClipboardChecks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// A QGuiApplication for the length of one test, headless.
class GuiApp {
public:
    GuiApp() {
        // Qt picks its platform plugin while the application is constructed, so the variable has
        // to be set before that. A value already in the environment is kept, which lets the same
        // tests run on a real display.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    // QGuiApplication keeps referring to argc and argv for as long as it lives. They are members
    // declared before app_, so they are destroyed after it.
    int argc_ = 1;
    char name_[16] = "desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The Qt back end installed for one test.
struct QtDesktop : ::testing::Test {
    void SetUp() override { Desktop::InstallQtDesktop(); }
    void TearDown() override { Desktop::InstallDesktopBackend(nullptr); }
};

} // namespace

TEST_F(QtDesktop, HeadlessStandInsServeWithoutAGuiApplication) {
    ASSERT_EQ(nullptr, QCoreApplication::instance());
    EXPECT_NE(nullptr, dynamic_cast<Desktop::SharedClipboard*>(&Desktop::SystemClipboard()));
    EXPECT_FALSE(Desktop::SystemCursor().GetPos());
    EXPECT_FALSE(Desktop::SystemKeyboard().IsControlDown());
    Desktop::SetFallbackScreenSize({1280, 720});
    EXPECT_EQ((std::vector<Desktop::Rect>{{0, 0, 1280, 720}}), Desktop::SystemScreens().WorkAreas());
    // The fallback size outlives the test, so it goes back to 1920 by 1080 for the tests that
    // follow.
    Desktop::SetFallbackScreenSize({1920, 1080});
}

TEST_F(QtDesktop, DesktopClipboardThroughQt) {
    GuiApp app;
    // The offscreen platform's clipboard stays in the process, so the
    // program keeps to the shared one there.
    if (QGuiApplication::platformName() == "offscreen") {
        EXPECT_FALSE(Desktop::HasDesktopClipboard());
        EXPECT_NE(nullptr, dynamic_cast<Desktop::SharedClipboard*>(&Desktop::SystemClipboard()));
    } else {
        EXPECT_EQ(&Desktop::DesktopClipboard(), &Desktop::SystemClipboard());
    }
    Desktop::Clipboard& cb = Desktop::DesktopClipboard();
    DmTest::CheckClipboardFormats(cb);

    // Other programs see our formats under their MIME types.
    ASSERT_TRUE(cb.Put(Desktop::RichTextFormat, "{\\rtf1 y}", true));
    // With false the text joins the rich text already there, so both must be found in one
    // QMimeData below.
    ASSERT_TRUE(cb.Put(Desktop::PlainTextFormat, "y", false));
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, md);
    EXPECT_EQ("{\\rtf1 y}", md->data("text/rtf").toStdString());
    EXPECT_EQ("y", md->text().toStdString());

    // And we read what they put there.
    auto* theirs = new QMimeData;
    theirs->setData("text/rtf", "{\\rtf1 theirs}");
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(theirs);
    EXPECT_EQ("{\\rtf1 theirs}", cb.Get(Desktop::RichTextFormat).value_or("?"));
    // Their data replaced ours whole, so the "y" put earlier must be gone too.
    EXPECT_FALSE(cb.Has(Desktop::PlainTextFormat));
}

TEST_F(QtDesktop, QtScreensWhileAGuiApplicationRuns) {
    GuiApp app;
    const std::vector<Desktop::Rect> areas = Desktop::SystemScreens().WorkAreas();
    ASSERT_FALSE(areas.empty());
    EXPECT_GT(areas[0].Width(), 0);
    EXPECT_GT(areas[0].Height(), 0);
    EXPECT_TRUE(Desktop::SystemCursor().GetPos());
}

TEST_F(QtDesktop, HeldKeysAreTheOnesTheWindowNoted) {
    GuiApp app;
    // Key state comes from these notes, so the test can hold A and release B without real input.
    Desktop::NoteKey('A', true);
    Desktop::NoteKey('B', true);
    Desktop::NoteKey('B', false);
    EXPECT_TRUE(Desktop::SystemKeyboard().IsKeyDown('A'));
    EXPECT_FALSE(Desktop::SystemKeyboard().IsKeyDown('B'));
    EXPECT_FALSE(Desktop::SystemKeyboard().IsKeyDown(4096)); // beyond the key codes
    Desktop::ForgetKeys();
    EXPECT_FALSE(Desktop::SystemKeyboard().IsKeyDown('A'));
}
