/*
 * Holds the in-memory and the folder-backed clipboard to the shared checks, then tests what is
 * particular to the folder: odd format names, use from two processes, and refusal of a folder that
 * others may write into. The remaining tests cover the clipboard served when no back end is
 * installed, the MIME names of formats, the choice of a work area and the fallback screen. Tests
 * that write files do so under a Folder, which is removed when the test ends. Tests that change
 * process-wide choices put them back themselves.
 */
#include "Platform/desktop/Clipboard.h"
#include "Platform/desktop/Cursor.h"
#include "Platform/desktop/DesktopBackend.h"
#include "Platform/desktop/Screens.h"
#include "Platform/desktop/SharedClipboard.h"
#include "Platform/desktop/tests/ClipboardChecks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

using DmTest::CheckClipboardFormats;

TEST(Clipboard, MemoryClipboard) {
    Desktop::MemoryClipboard cb;
    CheckClipboardFormats(cb);
}

// A private folder for one test.
class Folder {
public:
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        // A TMPDIR that is unset, empty or relative gives way to /tmp. mkdtemp writes the name it
        // chose over the X's in place, so it needs a string it may change; if it fails, path_
        // stays empty.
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
    CheckClipboardFormats(cb);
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
    // The child leaves through _exit, so no destructors or exit handlers run in it. Otherwise its
    // copy of folder would delete the files before the parent has read them. Whether both puts
    // worked travels back as the exit code.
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
    // The umask would trim a mode given to mkdir, so the wide mode is set by chmod.
    ASSERT_EQ(0, ::chmod(place.c_str(), 0777));
    Desktop::SharedClipboard cb(place);
    EXPECT_FALSE(cb.Put("DioramixData", "planted?", true));
    EXPECT_FALSE(cb.Get("DioramixData"));
}

TEST(Clipboard, WithoutDesktopTheUsersProcessesShareOne) {
    ASSERT_EQ(nullptr, Desktop::GetDesktopBackend());
    Desktop::Clipboard& cb = Desktop::SystemClipboard();
    auto* shared = dynamic_cast<Desktop::SharedClipboard*>(&cb);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(Desktop::SharedClipboard::DefaultFolder(), shared->GetFolder());

    Desktop::MemoryClipboard replacement;
    Desktop::SetSystemClipboard(&replacement);
    EXPECT_EQ(&replacement, &Desktop::SystemClipboard());
    // The replacement is a local and must be taken out before the test ends. Null brings back the
    // same shared object as before, not a new one.
    Desktop::SetSystemClipboard(nullptr);
    EXPECT_EQ(&cb, &Desktop::SystemClipboard());
}

TEST(Clipboard, FormatsTravelAsMimeTypes) {
    EXPECT_EQ("text/plain", Desktop::MimeTypeOfFormat(Desktop::PlainTextFormat));
    EXPECT_EQ("text/rtf", Desktop::MimeTypeOfFormat(Desktop::RichTextFormat));
    EXPECT_EQ("application/x-dioramixdata", Desktop::MimeTypeOfFormat("DioramixData"));
    // The name is put in lower case behind application/x-, and the space and the slash each become
    // a hyphen.
    EXPECT_EQ("application/x-my-format-", Desktop::MimeTypeOfFormat("My Format/"));
}

TEST(Screens, NearestWorkArea) {
    using Desktop::Rect;
    // The numbers are left, top, right and bottom: two areas of 1000 by 800 side by side, and a
    // third of that size below the first.
    const std::vector<Rect> areas{{0, 0, 1000, 800}, {1000, 0, 2000, 800}, {0, 800, 1000, 1600}};
    // The second case covers 100 by 90 pixels of area 0 and 200 by 90 of area 1, so area 1 wins.
    // The last two touch no area and go to the nearest one. The last lies 400 to the left of areas
    // 0 and 2, but only area 2 spans its height of 1500 to 1550.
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
    // With no areas to choose from the result is a default Rect.
    EXPECT_EQ(Rect{}, Desktop::NearestWorkArea({}, {0, 0, 10, 10}));
}

TEST(Screens, FallbackIsOnePrimaryScreen) {
    ASSERT_EQ(nullptr, Desktop::GetDesktopBackend());
    Desktop::SetFallbackScreenSize({1280, 720});
    EXPECT_EQ((std::vector<Desktop::Rect>{{0, 0, 1280, 720}}), Desktop::SystemScreens().WorkAreas());
    Desktop::SetFallbackScreenSize({1920, 1080});
    EXPECT_FALSE(Desktop::SystemCursor().GetPos());
}
