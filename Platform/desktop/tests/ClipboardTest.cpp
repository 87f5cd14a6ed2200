#include "Platform/desktop/Clipboard.h"
#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/Screens.h"
#include "Platform/desktop/SharedClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Exercises the semantics every clipboard must share.
void CheckFormats(Desktop::Clipboard& cb) {
    cb.Clear();
    EXPECT_FALSE(cb.Has("DioramixData"));
    EXPECT_FALSE(cb.Get("DioramixData"));

    ASSERT_TRUE(cb.Put("DioramixData", "<Dioramix/>", true));
    ASSERT_TRUE(cb.Put(Desktop::PlainTextFormat, "caf\xC3\xA9", false));
    EXPECT_EQ("<Dioramix/>", cb.Get("DioramixData").value_or("?"));
    EXPECT_EQ("caf\xC3\xA9", cb.Get(Desktop::PlainTextFormat).value_or("?"));
    EXPECT_TRUE(cb.Has(Desktop::PlainTextFormat));

    ASSERT_TRUE(cb.Put(Desktop::RichTextFormat, "{\\rtf1 x}", true)); // replaces everything
    EXPECT_EQ("{\\rtf1 x}", cb.Get(Desktop::RichTextFormat).value_or("?"));
    EXPECT_FALSE(cb.Has("DioramixData"));
    EXPECT_FALSE(cb.Has(Desktop::PlainTextFormat));

    ASSERT_TRUE(cb.Put("DioramixData", "", false)); // empty data is still data
    EXPECT_TRUE(cb.Has("DioramixData"));
    EXPECT_EQ("", cb.Get("DioramixData").value_or("?"));

    cb.Clear();
    EXPECT_FALSE(cb.Has(Desktop::RichTextFormat));
}

// A QGuiApplication for the length of one test, headless.
class GuiApp {
public:
    GuiApp() {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[16] = "desktop_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace

TEST(Clipboard, MemoryClipboard) {
    Desktop::MemoryClipboard cb;
    CheckFormats(cb);
}

// A private folder for one test.
class Folder {
public:
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/clip.XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(Clipboard, SharedClipboard) {
    Folder folder;
    Desktop::SharedClipboard cb(folder.Path() / "clipboard");
    CheckFormats(cb);
    // Any format name makes a plain file inside the folder.
    ASSERT_TRUE(cb.Put("../a/b", "z", true));
    EXPECT_EQ("z", cb.Get("../a/b").value_or("?"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a"));
}

TEST(Clipboard, AnotherProcessPastesWhatOneCopied) {
    Folder folder;
    const std::filesystem::path place = folder.Path() / "clipboard";
    const pid_t child = ::fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        Desktop::SharedClipboard theirs(place);
        const bool put = theirs.Put("DioramixData", "<Dioramix/>", true) &&
                         theirs.Put(Desktop::PlainTextFormat, "hello\r\n", false);
        ::_exit(put ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Desktop::SharedClipboard ours(place);
    EXPECT_EQ("<Dioramix/>", ours.Get("DioramixData").value_or("?"));
    EXPECT_EQ("hello\r\n", ours.Get(Desktop::PlainTextFormat).value_or("?"));
}

TEST(Clipboard, AFolderOthersMayWriteIntoIsNotUsed) {
    Folder folder;
    const std::filesystem::path place = folder.Path() / "clipboard";
    ASSERT_EQ(0, ::mkdir(place.c_str(), 0700));
    ASSERT_EQ(0, ::chmod(place.c_str(), 0777));
    Desktop::SharedClipboard cb(place);
    EXPECT_FALSE(cb.Put("DioramixData", "planted?", true));
    EXPECT_FALSE(cb.Get("DioramixData"));
}

TEST(Clipboard, WithoutDesktopTheUsersProcessesShareOne) {
    ASSERT_EQ(nullptr, QCoreApplication::instance());
    Desktop::Clipboard& cb = Desktop::SystemClipboard();
    auto* shared = dynamic_cast<Desktop::SharedClipboard*>(&cb);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(Desktop::SharedClipboard::DefaultFolder(), shared->GetFolder());

    Desktop::MemoryClipboard replacement;
    Desktop::SetSystemClipboard(&replacement);
    EXPECT_EQ(&replacement, &Desktop::SystemClipboard());
    Desktop::SetSystemClipboard(nullptr);
    EXPECT_EQ(&cb, &Desktop::SystemClipboard());
}

TEST(Clipboard, FormatsTravelAsMimeTypes) {
    EXPECT_EQ("text/plain", Desktop::MimeTypeOfFormat(Desktop::PlainTextFormat));
    EXPECT_EQ("text/rtf", Desktop::MimeTypeOfFormat(Desktop::RichTextFormat));
    EXPECT_EQ("application/x-dioramixdata", Desktop::MimeTypeOfFormat("DioramixData"));
    EXPECT_EQ("application/x-my-format-", Desktop::MimeTypeOfFormat("My Format/"));
}

TEST(Clipboard, DesktopClipboardThroughQt) {
    GuiApp app;
    // The offscreen platform's clipboard stays in the process, so the
    // program keeps to the shared one there.
    if (QGuiApplication::platformName() == "offscreen") {
        EXPECT_FALSE(Desktop::HasDesktopClipboard());
    }
    Desktop::Clipboard& cb = Desktop::DesktopClipboard();
    CheckFormats(cb);

    // Other programs see our formats under their MIME types.
    ASSERT_TRUE(cb.Put(Desktop::RichTextFormat, "{\\rtf1 y}", true));
    ASSERT_TRUE(cb.Put(Desktop::PlainTextFormat, "y", false));
    const QMimeData* md = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, md);
    EXPECT_EQ("{\\rtf1 y}", md->data("text/rtf").toStdString());
    EXPECT_EQ("y", md->text().toStdString());

    // And we read what they put there.
    auto* theirs = new QMimeData;
    theirs->setData("text/rtf", "{\\rtf1 theirs}");
    QGuiApplication::clipboard()->setMimeData(theirs);
    EXPECT_EQ("{\\rtf1 theirs}", cb.Get(Desktop::RichTextFormat).value_or("?"));
    EXPECT_FALSE(cb.Has(Desktop::PlainTextFormat));
}

TEST(Screens, NearestWorkArea) {
    using Desktop::Rect;
    const std::vector<Rect> areas{{0, 0, 1000, 800}, {1000, 0, 2000, 800}, {0, 800, 1000, 1600}};
    struct Case {
        Rect r;
        size_t expected;
    } cases[] = {
        {{10, 10, 100, 100}, 0},       {{900, 10, 1200, 100}, 1}, // overlaps the second more
        {{950, 10, 1050, 100}, 0},                                // equal overlap: the first listed
        {{100, 700, 200, 1000}, 2},                               // mostly below
        {{2500, 100, 2600, 200}, 1},                              // off screen to the right
        {{-500, 1500, -400, 1550}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(areas[c.expected], Desktop::NearestWorkArea(areas, c.r)) << c.r.left << "," << c.r.top;
    EXPECT_EQ(Rect{}, Desktop::NearestWorkArea({}, {0, 0, 10, 10}));
}

TEST(Screens, FallbackIsOnePrimaryScreen) {
    ASSERT_EQ(nullptr, QCoreApplication::instance());
    Desktop::SetFallbackScreenSize({1280, 720});
    EXPECT_EQ((std::vector<Desktop::Rect>{{0, 0, 1280, 720}}), Desktop::SystemScreens().WorkAreas());
    Desktop::SetFallbackScreenSize({1920, 1080});
    EXPECT_FALSE(Desktop::SystemCursor().GetPos());
}

TEST(Screens, QtScreensWhileAGuiApplicationRuns) {
    GuiApp app;
    const std::vector<Desktop::Rect> areas = Desktop::SystemScreens().WorkAreas();
    ASSERT_FALSE(areas.empty());
    EXPECT_GT(areas[0].Width(), 0);
    EXPECT_GT(areas[0].Height(), 0);
    EXPECT_TRUE(Desktop::SystemCursor().GetPos());
}
