/*
 * Checks path splitting and joining, the choice of data and temp folders, the clearing of
 * leftovers and the replacing of files, on the real file system. The path tests are tables of
 * literals, while the others work in a ScratchFolder, and TempFolderTest points TMPDIR at it. Temp
 * names carry a process id and a start time, so several tests fork a child to have a running or an
 * ended process to name. The session folder follows the shared EditCounter, whose current value is
 * read instead of assuming a number.
 */
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/EditCounter.h"

#include "Server/model/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <signal.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace DmData;

TEST(FileHelpers, PathPieces) {
    // The name runs from the last slash and the extension from the last dot, each searched for on
    // its own. Of several dots the last one counts: "archive.tar.gz" has the extension "gz" and is
    // stripped to "archive.tar".
    struct {
        std::string path, name, extension, stripped;
    } cases[] = {
        {"/a.b/file", "file", "b/file", "/a"}, // the last dot anywhere in the path
        {"/x/y.txt", "y.txt", "txt", "/x/y"},
        {"file", "file", "", "file"},
        {"archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
        {"/folder/", "", "", "/folder/"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, GetFileName(c.path)) << c.path;
        EXPECT_EQ(c.extension, GetFileExtension(c.path)) << c.path;
        EXPECT_EQ(c.stripped, StripExtension(c.path)) << c.path;
    }
}

TEST(FileHelpers, RelativeAndAbsolutePaths) {
    // An absolute path ignores the base, and a base without a closing slash is still taken as a
    // folder. Dots are resolved: "/a/b/" with "../c/./d.png" gives "/a/c/d.png". Climbing above
    // the root stops there, so "/a/" with "../../x" gives "/x".
    struct {
        std::string base, path, absolute;
    } absolute[] = {
        {"/base/", "/abs/x.png", "/abs/x.png"},
        {"/base/", "pics/x.png", "/base/pics/x.png"},
        {"/base", "pics/x.png", "/base/pics/x.png"},
        {"/a/b/", "../c/./d.png", "/a/c/d.png"},
        {"/a/", "../../x", "/x"},
    };
    for (const auto& c : absolute)
        EXPECT_EQ(c.absolute, MakeAbsolutePath(c.base, c.path)) << c.base << " + " << c.path;
    EXPECT_TRUE(IsRelativePath("pics/x.png"));
    EXPECT_TRUE(IsRelativePath(""));
    EXPECT_FALSE(IsRelativePath("/pics"));

    // A target below the start folder gets "./" in front. Otherwise there is one "../" for each
    // folder left: from "/a/b/" to "/c/x.png" both b and a are left, giving "../../c/x.png".
    struct {
        std::string from, to, relative;
    } relative[] = {
        {"/a/b/", "/a/b/c/d.png", "./c/d.png"},
        {"/a/b", "/a/b/d.png", "./d.png"},
        {"/a/b/", "/a/x.png", "../x.png"},
        {"/a/b/", "/c/x.png", "../../c/x.png"},
        {"/a/b/", "/a/b/", "."},
        {"rel/", "/abs/x", ""},
        {"/abs/", "rel/x", ""},
    };
    for (const auto& c : relative) {
        std::string r = MakeRelativePath(c.from, c.to, false);
        EXPECT_EQ(c.relative, r) << c.from << " -> " << c.to;
        if (!r.empty()) {
            // Joining the answer to the start folder must lead back to the target. Both sides are
            // normalized, so differences in spelling do not count.
            EXPECT_EQ(fs::path(c.to).lexically_normal(),
                      fs::path(MakeAbsolutePath(c.from, r)).lexically_normal());
        }
    }
}

TEST(FileHelpers, Folders) {
    ScratchFolder scratch;
    // The running test program is a file sure to be in the module folder, as long as it is called
    // server_model_tests. The folder ends in a slash, so the name can simply be appended.
    EXPECT_TRUE(FileExists(GetModuleFolder() + "server_model_tests"));
    EXPECT_FALSE(FileExists(GetModuleFolder())); // a folder is no file
    EXPECT_FALSE(FileExists(scratch.Folder() + "missing"));

    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the other checks go on.
    std::string before = GetCurrentFolder();
    ASSERT_EQ(0, ::chdir("/"));
    EXPECT_EQ("/", GetCurrentFolder());
    ASSERT_EQ(0, ::chdir(scratch.Path().c_str()));
    // Compared with what the system reports, not with the scratch path, which may lead through a
    // symbolic link.
    EXPECT_EQ(fs::current_path().string() + "/", GetCurrentFolder());
    ASSERT_EQ(0, ::chdir(before.c_str()));

    scratch.SetEnv("HOME", "/home/someone");
    scratch.SetEnv("XDG_DATA_HOME", "/data/home");
    // An absolute XDG_DATA_HOME wins. A relative one is ignored like a missing one, and HOME is
    // used. Without HOME the module folder remains.
    EXPECT_EQ("/data/home/Dioramix/", GetDataFolder());
    scratch.SetEnv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ("/home/someone/.local/share/Dioramix/", GetDataFolder());
    scratch.SetEnv("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ("/home/someone/.local/share/Dioramix/", GetDataFolder());
    scratch.SetEnv("HOME", std::nullopt);
    EXPECT_EQ(GetModuleFolder(), GetDataFolder());
}

namespace {

class TempFolderTest : public ::testing::Test {
protected:
    // Runs before each test body, so the temp root is looked up in a fresh scratch folder, not in
    // the user's real temp folder.
    void SetUp() override { scratch_.SetEnv("TMPDIR", scratch_.Path().string()); }
    ScratchFolder scratch_;
};

} // namespace

TEST_F(TempFolderTest, EachProcessAndEditHasItsOwnFolder) {
    const std::string root = scratch_.Folder() + "dioramix/";
    EXPECT_EQ(root, GetTempRootFolder());
    // This process is running, so it has a start time and the result can be dereferenced.
    const std::string own = ProcessTempFolderName(::getpid(), *GetProcessStartTime(::getpid()));
    EXPECT_EQ(root + own + "/", GetTempFolder());
    EXPECT_TRUE(fs::is_directory(GetTempFolder()));
    // Owner rights and nothing for group or others, since the root may lie in a folder shared by
    // several users.
    EXPECT_EQ(fs::perms::owner_all, fs::status(root).permissions() & fs::perms::all);

    auto& counter = DmControl::EditCounter::Instance();
    // Earlier tests in the same process may have moved the counter on, so the numbers are taken
    // relative to this one.
    int edit = counter.Current();
    EXPECT_EQ(GetTempFolder() + std::to_string(edit) + "/", GetSessionTempFolder());
    EXPECT_EQ(edit + 1, counter.BeginEdit());
    EXPECT_EQ(GetTempFolder() + std::to_string(edit + 1) + "/", GetSessionTempFolder());
    EXPECT_TRUE(fs::is_directory(GetSessionTempFolder()));

    // The call creates the empty file at once and does not just return a name.
    std::string a = MakeTempFileName(), b = MakeTempFileName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(FileExists(a));
    EXPECT_TRUE(FileExists(b));
    EXPECT_EQ(0u, fs::file_size(a));
    EXPECT_EQ(GetSessionTempFolder(), a.substr(0, a.rfind('/') + 1));
    EXPECT_TRUE(std::regex_match(GetFileName(a), std::regex("DIO[0-9A-F]{1,4}\\.tmp"))) << a;

    // A forked child works in a folder of its own.
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The parent has already asked for its folder before the fork, so a name remembered from
        // then would show up here as the parent's. The child leaves through _exit so that it does
        // not run the test program's exit code a second time.
        std::string folder = GetTempFolder();
        ssize_t n = ::write(pipeFds[1], folder.data(), folder.size());
        ::_exit(n == static_cast<ssize_t>(folder.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char buf[4096];
    // A short path reaches the pipe in one piece, so one read is enough. If the child fails before
    // writing, the read returns 0 because the parent has closed its own write end.
    ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(n, 0);
    std::string childFolder(buf, static_cast<size_t>(n));
    EXPECT_NE(GetTempFolder(), childFolder);
    // Just the start of the name is compared: the child has been waited for, so its start time can
    // no longer be asked for.
    EXPECT_EQ(0u, childFolder.rfind(root + std::to_string(child) + "-", 0)) << childFolder;
}

TEST_F(TempFolderTest, RootThatIsNotTheUsersOwnFolderIsAvoided) {
    fs::create_directories(scratch_.Path() / "elsewhere");
    // The usual root name is taken by a link to another folder. The root must then move to a name
    // with the user id, and nothing may be written through the link.
    fs::create_directory_symlink(scratch_.Path() / "elsewhere", scratch_.Path() / "dioramix");
    const std::string root = scratch_.Folder() + "dioramix-" + std::to_string(::geteuid()) + "/";
    EXPECT_EQ(root, GetTempRootFolder());
    EXPECT_EQ(0u, GetTempFolder().rfind(root, 0));
    EXPECT_TRUE(fs::is_empty(scratch_.Path() / "elsewhere"));
}

TEST_F(TempFolderTest, ClearingKeepsFoldersOfRunningProcessesOnly) {
    const fs::path root = GetTempRootFolder();

    // A running process.
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    pid_t live = ::fork();
    ASSERT_GE(live, 0);
    // The child closes its copy of the write end first. If it kept it, its read would never see
    // the end of the pipe and the process would not finish.
    if (live == 0) {
        ::close(pipeFds[1]);
        char c;
        ssize_t r = ::read(pipeFds[0], &c, 1); // until the parent closes the pipe
        ::_exit(r < 0 ? 1 : 0);
    }
    ::close(pipeFds[0]);
    // Asked for while the child is held in its read, so it is sure to be running.
    auto liveStart = GetProcessStartTime(live);
    ASSERT_TRUE(liveStart);

    // A process that has ended.
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    auto deadStart = GetProcessStartTime(dead); // may already be gone
    ::waitpid(dead, nullptr, 0);
    EXPECT_FALSE(GetProcessStartTime(dead));

    // The folder of a running process is recognized by id and start time together. The second name
    // has the live id with another start time, as left by an earlier process with the same number,
    // and must go. "notes" does not fit the naming pattern and must stay.
    const fs::path liveFolder = root / ProcessTempFolderName(live, *liveStart);
    const fs::path reusedPid = root / ProcessTempFolderName(live, *liveStart + 12345);
    const fs::path deadFolder = root / ProcessTempFolderName(dead, deadStart.value_or(1));
    const fs::path notOurs = root / "notes";
    for (const auto& f : {liveFolder, reusedPid, deadFolder, notOurs})
        scratch_.WriteFile(fs::relative(f / "1" / "DIO1.tmp", scratch_.Path()).string(), "x");
    const fs::path own = GetTempFolder();
    scratch_.WriteFile(fs::relative(own / "DIOA.tmp", scratch_.Path()).string(), "x");
    scratch_.WriteFile(fs::relative(own / "2" / "~slide1.bmp", scratch_.Path()).string(), "x");

    ClearTempFolder();

    EXPECT_TRUE(fs::exists(liveFolder / "1" / "DIO1.tmp"));
    EXPECT_FALSE(fs::exists(reusedPid));
    EXPECT_FALSE(fs::exists(deadFolder));
    EXPECT_TRUE(fs::exists(notOurs / "1" / "DIO1.tmp"));
    // The caller's own folder is emptied but not removed, subfolders included.
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_TRUE(fs::is_empty(own));

    ::close(pipeFds[1]);
    ::waitpid(live, nullptr, 0);
}

// A replacement is written under a hidden name that names its process; what
// a killed writer left beside the picture goes at the next write, what a
// running one is writing stays, and so does anything that is not ours.
TEST_F(TempFolderTest, ReplacingRemovesTheTemporariesOfEndedWriters) {
    pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const int self = static_cast<int>(::getpid());
    const std::string running = ProcessTempFolderName(self, *GetProcessStartTime(self));
    const std::string ended = ProcessTempFolderName(dead, 1);
    // The last two do not fit the pattern: one has no leading dot, the other has "notes" where the
    // process should be named.
    const std::vector<std::string> kept = {".picture.bmp.dioramix-" + running + ".Ab12Cd", // being written
                                           ".other.bmp.dioramix-" + ended + ".Ab12Cd", // another picture's
                                           "picture.bmp.Ab12Cd", ".picture.bmp.dioramix-notes.Ab12Cd"};
    const std::string stale = ".picture.bmp.dioramix-" + ended + ".Xy34Zw";
    for (const std::string& name : kept)
        scratch_.WriteFile(name, "x");
    scratch_.WriteFile(stale, "half a picture");

    const std::string picture = (scratch_.Path() / "picture.bmp").string();
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(picture, "new", 3, &error)) << error;

    EXPECT_FALSE(fs::exists(scratch_.Path() / stale));
    std::vector<std::string> names;
    // The whole folder is listed, so an unexpected extra file fails too. The listing has no fixed
    // order, hence the sorting of both sides.
    for (const auto& entry : fs::directory_iterator(scratch_.Path()))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected = kept;
    expected.push_back("picture.bmp");
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, names); // no temporary of this write is left either
}

TEST_F(TempFolderTest, FileOfManyPartsHoldsThemInOrder) {
    // More parts than one system call takes, empty ones among them.
    std::vector<std::string> pieces;
    // Lengths run from 0 to 6, so every seventh piece is empty and the whole comes to 8994 bytes.
    // The changing letters make a lost or swapped piece visible.
    for (int i = 0; i < 3000; ++i)
        pieces.push_back(std::string(static_cast<std::size_t>(i % 7), static_cast<char>('a' + i % 26)));
    std::vector<FilePart> parts;
    std::string whole;
    for (const std::string& piece : pieces) {
        // Parts are given as address and length, so pieces is complete before this loop and stays
        // unchanged until the file is written.
        parts.push_back({piece.data(), piece.size()});
        whole += piece;
    }
    const std::string picture = (scratch_.Path() / "parts.bmp").string();
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(picture, parts, &error)) << error;
    std::ifstream in(picture, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, whole);

    // A missing folder is not created; the call fails and its message names the path.
    EXPECT_FALSE(WriteFileReplacing((scratch_.Path() / "missing" / "parts.bmp").string(), parts, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}
