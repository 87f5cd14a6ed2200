// The add-ins a host loads: registration, connection, the program's events
// as the control commands raise them, and registrations that fail.
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <sstream>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;

namespace {

constexpr const char* AddInsKey = "Software\\Microsoft\\Office\\PowerPoint\\Addins\\";

// A file that does not exist gives no lines rather than an error, because the first getline fails
// on the unopened stream.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Where a shared library of the system lies.
std::string LibraryPath(const char* name, const char* symbol) {
    // The handle stays open, so the library is still mapped when dladdr looks up which file the
    // symbol's address came from. If any step fails the bare name is returned.
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    Dl_info info{};
    if (!library || !dladdr(dlsym(library, symbol), &info) || !info.dli_fname)
        return name;
    return fs::canonical(info.dli_fname).string();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

// Steers the host and its add-in through environment variables. A child gets a copy of the
// environment when it is spawned, so a test must set them before it starts the host; a later
// change here does not reach it.
struct AddInFixture : ::testing::Test {
    // Named after the test, so that tests running at the same time do not share a folder.
    fs::path work =
        fs::temp_directory_path() /
        ("pphost-addin-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path deck = work / "deck.pptx";
    fs::path log = work / "events.txt";
    fs::path errors = work / "stderr.txt";
    void SetUp() override {
        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy_file(fs::path(DM_TESTDATA) / "generated-deck.pptx", deck);
        setenv("DM_TEST_ADDIN_LOG", log.c_str(), 1);
        // A registry of its own: tests running beside it register add-ins too.
        const char* registry = std::getenv("DIORAMIX_REGISTRY");
        // Empty stands for "was not set", and TearDown then removes the variable instead of
        // restoring it.
        savedRegistry = registry ? registry : "";
        setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    }
    void TearDown() override {
        // Removed here as well as in the tests, since a failed ASSERT leaves a test before its own
        // clean-up.
        unsetenv("DM_TEST_ADDIN_LOG");
        unsetenv("DM_TEST_ADDIN_CANCEL");
        unsetenv("DM_TEST_ADDIN_SELF_DISCONNECT");
        if (savedRegistry.empty())
            unsetenv("DIORAMIX_REGISTRY");
        else
            setenv("DIORAMIX_REGISTRY", savedRegistry.c_str(), 1);
        fs::remove_all(work);
    }
    std::string savedRegistry;
    // Writes to the registry SetUp chose and has to run before the host starts, which is when
    // add-ins are loaded. With loadBehavior 3 the host connects the add-in at start; with 2 it
    // only lists it.
    static void Register(const std::string& progId, const std::string& path, unsigned loadBehavior = 3) {
        Registry::Store store(Registry::Store::DefaultFile());
        const std::string key = AddInsKey + progId;
        store.SetValue(key, "Path", Registry::Value::Sz(path));
        store.SetValue(key, "Description", Registry::Value::Sz("A test add-in"));
        store.SetValue(key, "LoadBehavior", Registry::Value::Dword(loadBehavior));
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
    // wrong exit status the test goes on with the output.
    static std::string Control(std::vector<std::string> args, int expected = 0) {
        std::string out;
        EXPECT_EQ(expected, HostProcess::Control(args, &out)) << out;
        return out;
    }
};

} // namespace

TEST_F(AddInFixture, LoadedAtStartConnectedAndGivenEveryEvent) {
    Register("Test.Recorder", DM_TEST_ADDIN);
    // Only makes the private runtime folder; the start is left to the next call, which can pass
    // options and an error file.
    HostProcess host({}, false);
    host.Start({"--offscreen", deck.string()}, errors.string());
    ASSERT_FALSE(HostProcess::Attach().IsEmpty());

    // Loaded before the deck opened, so it hears of the deck and its window.
    std::vector<std::string> lines = Lines(log);
    // Four lines are due by now: connect, open, activate and startup-complete. Fatal, because
    // lines[0] is read next.
    ASSERT_GE(lines.size(), 4u) << Joined(lines);
    // The 1 marks a connection made at start; one made later through the Connect property is
    // logged with 0.
    EXPECT_EQ("connect 1 Test.Recorder 16.0", lines[0]);
    EXPECT_TRUE(Has(lines, "open deck.pptx")) << Joined(lines);
    EXPECT_TRUE(Has(lines, "activate deck.pptx")) << Joined(lines);
    EXPECT_TRUE(Has(lines, "startup-complete")) << Joined(lines);
    EXPECT_EQ("Test.Recorder\tconnected\n", Control({"addins"}));

    // Starts a fresh log for the next part. This relies on the add-in opening the file anew when
    // it writes, as a handle kept open would go on writing to the removed file.
    fs::remove(log);
    Control({"goto", "2"});
    Control({"select", "Box", "Oval"});
    Control({"select", "Box"});
    // The same selection again is no change.
    Control({"select", "Box"});
    // No output means that no add-in cancelled the double-click; otherwise the command prints
    // "cancelled".
    EXPECT_EQ("", Control({"dblclick", "Oval"}));
    setenv("DM_TEST_ADDIN_CANCEL", "1", 1); // read by the add-in in the host: not seen there
    Control({"click", "RecA"});
    Control({"view", "master"});
    Control({"close"});
    lines = Lines(log);
    const std::vector<std::string> expected{
        "selection 0",            // the slide changed
        "selection 2 Box",        // select adds the shapes one by one
        "selection 2 Box Oval",   //
        "selection 2 Box",        //
        "selection 2 Oval",       // the double-click selects first
        "dblclick 1",             // and is not cancelled
        "click RecA Record &A",   // the control clicked (the Tools menu's comes first)
        "click RecA Record RecA", // and every other with its tag
        "selection 0",            // the master view
        "close deck.pptx 1",      // the closing deck still counts
    };
    // Compares the whole log, so an extra event fails too: the repeated select of Box must add no
    // line between "selection 2 Box" and "selection 2 Oval".
    EXPECT_EQ(expected, lines) << Joined(lines);

    fs::remove(log);
    Control({"quit"});
    // Also reaps the process and forgets its pid, so the destructor of HostProcess has nothing
    // left to stop.
    EXPECT_EQ(0, host.Exited(10000));
    EXPECT_EQ(std::vector<std::string>{"disconnect 0"}, Lines(log));
}

TEST_F(AddInFixture, DoubleClickCancelledByTheAddIn) {
    Register("Test.Recorder", DM_TEST_ADDIN);
    // Set before the start so that the host inherits it, and removed right after, when the host
    // already has its copy.
    setenv("DM_TEST_ADDIN_CANCEL", "1", 1);
    HostProcess host({}, false);
    host.Start({"--offscreen", deck.string()});
    unsetenv("DM_TEST_ADDIN_CANCEL");
    Control({"goto", "2"});
    EXPECT_EQ("cancelled\n", Control({"dblclick", "Box"}));
    EXPECT_TRUE(Has(Lines(log), "dblclick 1 cancel"));
}

TEST_F(AddInFixture, ConnectedAndDisconnectedThroughItsComAddInEntry) {
    Register("Test.Recorder", DM_TEST_ADDIN, 2); // registered, not loaded at start
    HostProcess host({}, false);
    host.Start({"--offscreen"});
    EXPECT_EQ("Test.Recorder\tnot connected\n", Control({"addins"}));
    // The log is created by the add-in's first line, so no file means that it was never connected.
    EXPECT_FALSE(fs::exists(log));

    Dispatch app = HostProcess::Attach();
    // Two steps, each wrapped into an object of its own: the collection, then its entry looked up
    // by program identifier.
    Dispatch entry = app.Wrap(app.Wrap(app.Get("COMAddIns")).Get("Item", {Variant::Text("Test.Recorder")}));
    entry.Put("Connect", Variant::Bool(true));
    EXPECT_TRUE(entry.Get("Connect").ToBool());
    entry.Put("Connect", Variant::Bool(false));
    EXPECT_FALSE(entry.Get("Connect").ToBool());
    // Connected after start, then unloaded by the user.
    EXPECT_EQ((std::vector<std::string>{"connect 0 Test.Recorder 16.0", "disconnect 1"}), Lines(log));
}

TEST_F(AddInFixture, AnAddInThatDisconnectsItselfInAnEventLivesUntilTheEventReturns) {
    Register("Test.Recorder", DM_TEST_ADDIN);
    setenv("DM_TEST_ADDIN_SELF_DISCONNECT", "1", 1);
    HostProcess host({}, false);
    host.Start({"--offscreen", deck.string()});
    // Drops the lines of the start, so that the four compared below are all from the click.
    fs::remove(log);
    Control({"click", "RecB"});
    // The order is the point: "returned" before "deleted" shows that the host keeps the add-in
    // alive while its own handler is still on the stack, although "disconnect" came in the middle
    // of it.
    EXPECT_EQ((std::vector<std::string>{"click RecB Record RecB", "disconnect 1",
                                        "returned from disconnecting RecB", "deleted"}),
              Lines(log))
        << Joined(Lines(log));
    // The host goes on without it.
    EXPECT_EQ("Test.Recorder\tnot connected\n", Control({"addins"}));
    Control({"click", "RecA"});
    // Still the four lines from before: the second click reached no add-in.
    EXPECT_EQ(4u, Lines(log).size()) << Joined(Lines(log));
}

TEST_F(AddInFixture, RegistrationsThatCannotLoadAreReportedAndSkipped) {
    const fs::path notLibrary = work / "notes.so";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // host reads it.
    std::ofstream(notLibrary) << "not a library";
    Register("Test.Missing", (work / "missing.so").string());
    Register("Test.NotALibrary", notLibrary.string());
    // A library, but no add-in: it has no factory.
    Register("Test.NoFactory", LibraryPath("libz.so.1", "zlibVersion"));
    Register("Test.Relative", "libz.so.1");
    Register("Test.NoPath", "");
    Register("Test.Recorder", DM_TEST_ADDIN);
    HostProcess host({}, false);
    host.Start({"--offscreen", "--host-version", "11.0"}, errors.string());
    ASSERT_FALSE(HostProcess::Attach().IsEmpty()) << "the host still starts";

    std::ifstream in(errors);
    // The first argument's own parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name :
         {"Test.Missing", "Test.NotALibrary", "Test.NoFactory", "Test.NoPath", "Test.Relative"})
        EXPECT_NE(std::string::npos, text.find(std::string("add-in ") + name + ": not loaded")) << text;
    EXPECT_NE(std::string::npos, text.find("does not exist")) << text;
    EXPECT_NE(std::string::npos, text.find("DmCreateAddIn")) << text;
    const std::string list = Control({"addins"});
    EXPECT_NE(std::string::npos, list.find("Test.Missing\tnot connected")) << list;
    EXPECT_NE(std::string::npos, list.find("Test.Recorder\tconnected")) << list;
    // The version given on the command line has to reach the add-in. With an empty log at()
    // throws, which fails the test instead of reading past the end.
    EXPECT_EQ("connect 1 Test.Recorder 11.0", Lines(log).at(0));
}
