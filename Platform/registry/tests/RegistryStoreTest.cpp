/*
 * Exercises the registry store against real files in a temporary folder made anew for each fixture
 * test. Values are typically written through one Store and looked up through another on the same
 * path, so that the result does not hang on the writer's own state. Further tests feed in damaged,
 * unreadable, linked and read-only files, and let threads and processes write at once. The fsync
 * defined here stands before the C library's and records the folders synced, which the link test
 * then looks up.
 */
#include "Platform/registry/RegistryStore.h"
#include "Platform/registry/StoreFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Registry::Status;
using Registry::Store;
using Registry::Value;
using Registry::ValueType;

namespace {

// Guards syncedFolders, as the threads of the concurrency test may enter fsync at the same time.
std::mutex syncedMutex;
// Inode numbers of the folders synced so far. The set is not cleared between tests, so a test
// should look for its own folder, not count entries.
std::set<ino_t> syncedFolders;

} // namespace

// Notes the folders synced, then syncs as the C library does.
extern "C" int fsync(int fd) {
    // RTLD_NEXT finds the definition that follows this one in the search order. Calling fsync by
    // name here would recurse without end.
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    // Regular files are not noted. If fstat fails the note is skipped, but the real call still
    // runs and gives its own result.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::lock_guard lock(syncedMutex);
        syncedFolders.insert(st.st_ino);
    }
    return real(fd);
}

namespace {

// SetUp makes only the outer folder. The "config" folder below it is left out, so a test that
// starts with a write also checks that the store creates missing folders.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/regtest.XXXXXX";
        // mkdtemp replaces the six X in the buffer itself, so dir_ can be set from pattern only
        // after this call.
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        dir_ = pattern;
        file_ = dir_ / "config" / "registry.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream is closed at the end of its statement, so the text is in the file
    // before a Store opens it. Binary mode keeps line ends and zero bytes as given.
    void WriteFile(const std::string& text) {
        fs::create_directories(file_.parent_path());
        std::ofstream(file_, std::ios::binary) << text;
    }
    std::string ReadFile() {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The folder of the store file must exist, as directory_iterator throws otherwise.
    std::vector<fs::path> DamagedFiles() {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(file_.parent_path()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(e.path());
        return found;
    }

    fs::path dir_;
    fs::path file_;
};

const char* kOptions = "Software\\Dioramix\\ControlOptions";

} // namespace

TEST_F(RegistryStoreTest, KeysValuesAndEnumerationSurviveAReload) {
    {
        // The inner scope ends this store before the second one opens the file.
        Store store(file_);
        EXPECT_FALSE(store.KeyExists("Software"));
        EXPECT_EQ(Status::Ok, store.SetDword(kOptions, "CullBackFaces", 1));
        EXPECT_EQ(Status::Ok, store.SetString(kOptions, "BuildNumber", "1, 5, 0, 0"));
        EXPECT_EQ(Status::Ok, store.SetValue(kOptions, "Blob", Value::Binary({0x00, 0xff, 0x10})));
        // The highest number a dword can hold, which a reader using a signed 32-bit type would get
        // wrong.
        EXPECT_EQ(Status::Ok, store.SetDword(kOptions, "Alpha", 0xffffffffu));
        EXPECT_EQ(Status::Ok, store.CreateKey("Software\\Dioramix\\PanelOptions"));
        EXPECT_EQ(Status::Ok, store.CreateKey("Software\\Dioramix\\ControlOptions\\Sub"));
    }
    Store store(file_);
    // Parents were made; names match without case and keep their spelling.
    EXPECT_TRUE(store.KeyExists("software\\DIORAMIX"));
    // Only direct children are listed: "Sub" lies one level deeper and does not appear.
    EXPECT_EQ(std::vector<std::string>({"ControlOptions", "PanelOptions"}),
              *store.EnumKeys("Software\\Dioramix"));
    auto values = store.EnumValues("SOFTWARE\\dioramix\\controloptions");
    ASSERT_TRUE(values);
    std::vector<std::string> names;
    for (const auto& v : *values)
        names.push_back(v.name);
    // The order of first storing, not the alphabet, counts: "Alpha" was set last and comes last.
    EXPECT_EQ(std::vector<std::string>({"CullBackFaces", "BuildNumber", "Blob", "Alpha"}), names);

    EXPECT_EQ(Value::Dword(0xffffffffu), store.GetValue(kOptions, "alpha"));
    EXPECT_EQ(Value::Sz("1, 5, 0, 0"), store.GetValue(kOptions, "BUILDNUMBER"));
    EXPECT_EQ(Value::Binary({0x00, 0xff, 0x10}), store.GetValue(kOptions, "Blob"));

    // The text "1, 5, 0, 0" has ten characters, and its terminating zero makes the size 11.
    struct {
        const char* name;
        ValueType type;
        std::uint32_t size;
    } infos[] = {{"CullBackFaces", ValueType::Dword, 4},
                 {"BuildNumber", ValueType::Sz, 11},
                 {"Blob", ValueType::Binary, 3}};
    for (const auto& i : infos) {
        auto info = store.QueryValue(kOptions, i.name);
        ASSERT_TRUE(info) << i.name;
        EXPECT_EQ(i.type, info->type) << i.name;
        EXPECT_EQ(i.size, info->size) << i.name;
    }
    EXPECT_FALSE(store.QueryValue(kOptions, "Missing"));
    EXPECT_FALSE(store.QueryValue("Software\\Nowhere", "CullBackFaces"));
    EXPECT_FALSE(store.EnumValues("Software\\Nowhere"));

    // Overwriting keeps the value's place and first spelling.
    EXPECT_EQ(Status::Ok, store.SetString(kOptions, "CULLBACKFACES", "now a text"));
    EXPECT_EQ("CullBackFaces", store.EnumValues(kOptions)->front().name);
    EXPECT_EQ(ValueType::Sz, store.QueryValue(kOptions, "CullBackFaces")->type);

    EXPECT_EQ(Status::Ok, store.DeleteValue(kOptions, "blob"));
    EXPECT_EQ(Status::NotFound, store.DeleteValue(kOptions, "blob"));
    EXPECT_EQ(Status::NotFound, store.DeleteValue("Software\\Nowhere", "blob"));
    // Deleting a key takes its subkeys along, so kOptions is gone while the parent "Software"
    // stays.
    EXPECT_EQ(Status::Ok, store.DeleteKey("Software\\Dioramix"));
    EXPECT_FALSE(store.KeyExists(kOptions));
    EXPECT_TRUE(store.KeyExists("Software"));
    EXPECT_EQ(Status::NotFound, store.DeleteKey("Software\\Dioramix"));
    // The empty path is refused with Failed, not NotFound, and so is a value of type None, which
    // must leave no trace under its name.
    EXPECT_EQ(Status::Failed, store.DeleteKey(""));
    EXPECT_EQ(Status::Failed, store.SetValue("Software", "untyped", Value{}));
    EXPECT_FALSE(store.QueryValue("Software", "untyped"));
    // Refusals caused by the arguments are told by the status alone and add nothing to the error
    // list.
    EXPECT_TRUE(store.TakeErrors().empty());
}

TEST_F(RegistryStoreTest, TextsOfEveryKindRoundTrip) {
    // The text with a zero byte passes its length, 9, because a string built from the bare literal
    // would end at the zero. The last text holds UTF-8 sequences of two, three and four bytes.
    const std::string texts[] = {
        "",
        "quote \" backslash \\ slash /",
        "two\nlines\r\nand\ttab",
        std::string("zero\0byte", 9),
        "\x01\x1f control",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
    };
    {
        // The backslash in the path separates keys, so this is the key K with a subkey whose name
        // contains quotes. Key names thus pass through the escaping as well as the data.
        Store store(file_);
        for (size_t i = 0; i < std::size(texts); ++i)
            ASSERT_EQ(Status::Ok, store.SetString("K\\\"quoted\" key", "v" + std::to_string(i), texts[i]));
    }
    Store store(file_);
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Value::Sz(texts[i]), store.GetValue("K\\\"quoted\" key", "v" + std::to_string(i))) << i;
}

TEST_F(RegistryStoreTest, ParsesEscapesWrittenByOtherTools) {
    Registry::KeyNode root;
    std::string error;
    ASSERT_TRUE(Registry::ParseStoreText(
        R"({"format":"Dioramix registry","version":1,"root":{"values":[
            {"name":"a","type":"sz","data":"\u00e9\ud83d\ude00\/"},
            {"name":"b","type":"binary","data":"0A0b"}],"keys":[]}})",
        root, error))
        << error;
    // The surrogate pair d83d, de00 must join into one code point: 0x10000 + 0x3d * 0x400 + 0x200
    // = 0x1f600, which is four bytes in UTF-8. Encoding each half by itself would give six bytes.
    EXPECT_EQ(Value::Sz("\xC3\xA9\xF0\x9F\x98\x80/"), *root.FindValue("a"));
    // Upper-case digits are accepted on reading, though the writer uses lower-case ones.
    EXPECT_EQ(Value::Binary({0x0a, 0x0b}), *root.FindValue("b"));
}

TEST_F(RegistryStoreTest, DamagedFileIsSetAsideAndReported) {
    // A valid beginning up to the list of keys, so that each text built on it is refused for what
    // follows, not for its header.
    const std::string good = R"({"format":"Dioramix registry","version":1,"root":{"values":[],"keys":[)";
    // Among the cases are dwords just outside 0..4294967295 at both ends, an odd number of
    // hexadecimal digits, names that differ only in case and so count as duplicates, and text
    // after the closing brace. The 100000 open brackets check that deep nesting is refused instead
    // of using up the stack.
    const std::string damaged[] = {
        "",
        "{",
        "\x00\x00\x00garbage",
        R"({"format":"something else","version":1,"root":{"values":[],"keys":[]}})",
        R"({"format":"Dioramix registry","version":7,"root":{"values":[],"keys":[]}})",
        good + R"({"name":"K","values":[{"name":"v","type":"dword","data":-1}],"keys":[]}]}})",
        good + R"({"name":"K","values":[{"name":"v","type":"dword","data":4294967296}],"keys":[]}]}})",
        good + R"({"name":"K","values":[{"name":"v","type":"dword","data":"1"}],"keys":[]}]}})",
        good + R"({"name":"K","values":[{"name":"v","type":"binary","data":"abc"}],"keys":[]}]}})",
        good + R"({"name":"K","values":[{"name":"v","type":"qword","data":1}],"keys":[]}]}})",
        good +
            R"({"name":"K","values":[{"name":"v","type":"sz","data":"a"},{"name":"V","type":"sz","data":"b"}],"keys":[]}]}})",
        good + R"({"name":"K","values":[],"keys":[]},{"name":"k","values":[],"keys":[]}]}})",
        good + R"({"name":"K","values":[],"keys":[]}]}} trailing)",
        std::string(100000, '['),
    };
    for (const auto& text : damaged) {
        // Shortened, as the text of brackets would flood the failure message.
        SCOPED_TRACE(text.substr(0, 80));
        // Clears the set-aside file of the previous round, so that the count of one below is this
        // round's own.
        fs::remove_all(file_.parent_path());
        WriteFile(text);
        Store store(file_);
        EXPECT_FALSE(store.GetValue("K", "v"));
        auto errors = store.TakeErrors();
        ASSERT_EQ(1u, errors.size());
        EXPECT_NE(std::string::npos, errors[0].find("damaged"));
        auto aside = DamagedFiles();
        ASSERT_EQ(1u, aside.size());
        std::ifstream in(aside[0], std::ios::binary);
        std::stringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(text, kept.str()); // kept as it was
        // The damaged file is moved, not copied, which leaves the path free for a new store.
        EXPECT_FALSE(fs::exists(file_));
        // The store works on afresh.
        EXPECT_EQ(Status::Ok, store.SetDword("K", "v", 3));
        EXPECT_EQ(Value::Dword(3), Store(file_).GetValue("K", "v"));
    }
}

TEST_F(RegistryStoreTest, DamagedFileMetByAWriteIsSetAsideToo) {
    WriteFile("{ not json");
    Store store(file_);
    // No read comes first, so the write itself meets the broken text. It still succeeds, because
    // the old content has been set aside.
    EXPECT_EQ(Status::Ok, store.SetDword("K", "v", 1));
    EXPECT_EQ(1u, DamagedFiles().size());
    EXPECT_EQ(1u, store.TakeErrors().size());
    EXPECT_EQ(Value::Dword(1), Store(file_).GetValue("K", "v"));
}

TEST_F(RegistryStoreTest, UnreadableFileIsNeverOverwritten) {
    // A folder in the file's place cannot be read, whoever runs the test.
    fs::create_directories(file_ / "inner");
    {
        Store store(file_);
        EXPECT_FALSE(store.GetValue("K", "v"));
        // Unlike damaged text, content that cannot be read does not make the store start afresh:
        // the write fails and what is there stays.
        EXPECT_EQ(Status::Failed, store.SetDword("K", "v", 1));
        EXPECT_FALSE(store.TakeErrors().empty());
        EXPECT_TRUE(fs::is_directory(file_ / "inner"));
    }
    if (::geteuid() == 0)
        return; // root reads files without read permission
    fs::remove_all(file_);
    ASSERT_EQ(Status::Ok, Store(file_).SetDword("K", "v", 1));
    std::string before = ReadFile();
    fs::permissions(file_, fs::perms::none);
    Store store(file_);
    EXPECT_FALSE(store.GetValue("K", "v"));
    EXPECT_EQ(Status::Failed, store.SetDword("K", "w", 2));
    EXPECT_FALSE(store.TakeErrors().empty());
    // Read permission has to come back before ReadFile can compare the content.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(before, ReadFile());
    EXPECT_TRUE(DamagedFiles().empty());
}

TEST_F(RegistryStoreTest, WritesGoThroughALinkAndReachTheDisk) {
    const fs::path target = dir_ / "dotfiles" / "registry.json";
    fs::create_directories(target.parent_path());
    fs::create_directories(file_.parent_path());
    // A relative link is resolved from the folder that holds it, here "config", so it leads to the
    // target in "dotfiles". In the first round the link points at nothing.
    fs::create_symlink("../dotfiles/registry.json", file_);
    for (std::uint32_t v : {1u, 2u}) { // first a new target, then one that exists
        ASSERT_EQ(Status::Ok, Store(file_).SetDword("K", "v", v));
        // Renaming a new file onto the link's own path would replace the link by a regular file,
        // so the store has to find the target first.
        EXPECT_TRUE(fs::is_symlink(file_));
        EXPECT_EQ(Value::Dword(v), Store(target).GetValue("K", "v"));
    }
    struct stat folder {};
    ASSERT_EQ(0, ::stat(target.parent_path().c_str(), &folder));
    std::lock_guard lock(syncedMutex);
    // A rename is a change to the folder, so syncing the file alone does not secure it. The folder
    // that counts is the target's, not the link's.
    EXPECT_TRUE(syncedFolders.count(folder.st_ino)) << "the rename was not made durable";
}

TEST_F(RegistryStoreTest, ReadOnlyFileIsNeverReplaced) {
    ASSERT_EQ(Status::Ok, Store(file_).SetDword("K", "v", 1));
    const std::string before = ReadFile();
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file_, readOnly);
    Store store(file_);
    // Renaming over a file needs write permission on its folder, not on the file, so the system
    // would not stop this by itself. No exception is made for root here.
    EXPECT_EQ(Status::Failed, store.SetDword("K", "w", 2));
    EXPECT_EQ(Status::Failed, store.DeleteValue("K", "v"));
    const auto errors = store.TakeErrors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(std::string::npos, errors[0].find("read-only")) << errors[0];
    EXPECT_EQ(before, ReadFile());
    EXPECT_EQ(readOnly, fs::status(file_).permissions());
    // Reading still works after the refused writes, and the refused deletion has not removed the
    // value from what the store returns.
    EXPECT_EQ(Value::Dword(1), store.GetValue("K", "v"));
}

TEST_F(RegistryStoreTest, ReaderSeesEveryChangeOfAnotherStore) {
    // Same-sized files written in quick succession: the cache must notice each.
    Store reader(file_), writer(file_);
    // With i below 300 the numbers run from 100 to 399, all three digits long, so the file size
    // never gives a change away. Reading after each write leaves no room for a stale answer.
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(Status::Ok, writer.SetString("K", "v", std::to_string(100 + i % 900)));
        ASSERT_EQ(Value::Sz(std::to_string(100 + i % 900)), reader.GetValue("K", "v")) << i;
    }
}

// Both threads add to the same key through stores of their own. If each loaded the file and saved
// its copy without regard to the other, values would vanish and the total would fall short of 600.
TEST_F(RegistryStoreTest, ConcurrentThreadsLoseNoValue) {
    constexpr int kWrites = 300;
    auto writer = [&](const std::string& prefix) {
        Store store(file_);
        for (int i = 0; i < kWrites; ++i)
            ASSERT_EQ(Status::Ok, store.SetDword("Software\\Test", prefix + std::to_string(i), i));
    };
    // A failed ASSERT in the lambda ends only that thread's loop; the test goes on to the joins
    // and the count.
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    Store store(file_);
    auto values = store.EnumValues("Software\\Test");
    ASSERT_TRUE(values);
    EXPECT_EQ(2u * kWrites, values->size());
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(Value::Dword(i), store.GetValue("Software\\Test", "a" + std::to_string(i)));
        EXPECT_EQ(Value::Dword(i), store.GetValue("Software\\Test", "b" + std::to_string(i)));
    }
}

TEST_F(RegistryStoreTest, ConcurrentProcessesLoseNoValue) {
    constexpr int kWrites = 300;
    // From here both processes run the same block and differ only in the prefix of their value
    // names.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* prefix = child == 0 ? "child" : "parent";
    // Results are gathered in a flag because a failed ASSERT in the child would return into the
    // test runner and carry on there as a second process.
    bool ok = true;
    {
        Store store(file_);
        for (int i = 0; i < kWrites && ok; ++i)
            ok = store.SetDword("Software\\Test", prefix + std::to_string(i), i) == Status::Ok;
    }
    // _exit leaves without running TearDown, which would delete the folder while the parent is
    // still using it.
    if (child == 0)
        ::_exit(ok ? 0 : 1);
    int status = 0;
    // The child must be finished before the values are counted.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(ok);
    Store store(file_);
    EXPECT_EQ(2u * kWrites, store.EnumValues("Software\\Test")->size());
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(Value::Dword(i), store.GetValue("Software\\Test", "child" + std::to_string(i)));
        EXPECT_EQ(Value::Dword(i), store.GetValue("Software\\Test", "parent" + std::to_string(i)));
    }
}

TEST(RegistryDefaultFile, FollowsTheEnvironment) {
    // The value is copied into a string, as setenv may invalidate the pointer that getenv
    // returned.
    std::string saved = std::getenv("DIORAMIX_REGISTRY") ? std::getenv("DIORAMIX_REGISTRY") : "";
    ::setenv("DIORAMIX_REGISTRY", "/some/where/registry.json", 1);
    EXPECT_EQ(fs::path("/some/where/registry.json"), Store::DefaultFile());
    EXPECT_EQ(fs::path("/some/where/registry.json"), Registry::CurrentUser().File());
    ::unsetenv("DIORAMIX_REGISTRY");
    std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    EXPECT_EQ(fs::path("/xdg/config/Dioramix/registry.json"), Store::DefaultFile());
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // ignored, as the XDG rules say
    EXPECT_EQ(fs::path(std::getenv("HOME")) / ".config/Dioramix/registry.json", Store::DefaultFile());
    // Unset and empty variables are both saved as an empty string, and both end up unset.
    if (savedXdg.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (!saved.empty())
        ::setenv("DIORAMIX_REGISTRY", saved.c_str(), 1);
}
