// A whole edit as a user makes it: a presentation host with a deck, the
// editor started with /Edit on an X display (Xvfb), driven by synthetic
// keys through the X test extension, the picture applied and the saved deck
// read back by a new host process.
#include "Platform/registry/RegistryStore.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/app/CDmApp.h"
#include "Server/link/tests/LinkHostSupport.h"
#include "Server/model/UserOptions.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <optional>

using HostTest::HostProcess;
using LinkTest::HostDeckFixture;

namespace {

// An Xvfb server for one test, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The read end is closed first: it may be descriptor 3 itself.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                      "1280x1024x24",  "-nolisten",  "tcp"};
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        close(fds[0]);
        if (!number.empty())
            name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (display_)
            XCloseDisplay(display_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            HostTest::WaitExit(pid_, 10000);
        }
    }
    const std::string& Name() const { return name_; }
    Display* Connection() {
        if (!display_ && !name_.empty())
            display_ = XOpenDisplay(name_.c_str());
        return display_;
    }
    void Key(KeySym sym, bool down) {
        XTestFakeKeyEvent(Connection(), XKeysymToKeycode(Connection(), sym), down ? True : False,
                          CurrentTime);
        XFlush(Connection());
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    // Types a key, with a modifier held when given.
    void Press(KeySym sym, KeySym modifier = NoSymbol) {
        if (modifier != NoSymbol)
            Key(modifier, true);
        Key(sym, true);
        Key(sym, false);
        if (modifier != NoSymbol)
            Key(modifier, false);
        // Menus open and commands run in the editor's own time; on a loaded
        // machine that can take most of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    }
    void Click(int x, int y) {
        XTestFakeMotionEvent(Connection(), -1, x, y, CurrentTime);
        XTestFakeButtonEvent(Connection(), 1, True, CurrentTime);
        XTestFakeButtonEvent(Connection(), 1, False, CurrentTime);
        XFlush(Connection());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
};

// The editor program started in the background on the display.
class EditorProcess {
public:
    EditorProcess(const std::string& display, const std::vector<std::string>& switches) {
        std::vector<std::string> argv{DM_DIORAMIX1};
        argv.insert(argv.end(), switches.begin(), switches.end());
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        setenv("DISPLAY", display.c_str(), 1);
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const std::string saved = platform ? platform : "";
        unsetenv("QT_QPA_PLATFORM");
        posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ);
        if (platform)
            setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
    }
    ~EditorProcess() {
        if (pid_ > 0 && HostTest::WaitExit(pid_, 0) < 0) {
            kill(pid_, SIGTERM);
            if (HostTest::WaitExit(pid_, 10000) < 0)
                kill(pid_, SIGKILL), HostTest::WaitExit(pid_, 5000);
        }
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

template <class F> bool WaitFor(F condition, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return condition();
}

bool EditorShown() {
    const Windows::Handle frame = Windows::FindWindow(std::string(DmControl::FrameWindowClass), std::nullopt);
    return frame && Windows::IsWindowVisible(frame);
}

struct EditorSession : HostDeckFixture {
    std::optional<VirtualDisplay> display;
    std::optional<HostProcess> host;

    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            GTEST_SKIP() << "Xvfb is not installed";
        HostDeckFixture::SetUp();
        display.emplace();
        ASSERT_FALSE(display->Name().empty());
        ASSERT_NE(display->Connection(), nullptr);
        setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
        setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
        {
            // The user answered the newsletter prompt before.
            Registry::Store store(work / "registry.json");
            DmControl::UserOptionsSetup setup;
            setup.root = &store;
            setup.deploymentDefaults = DmData::DeploymentDefaults{};
            DmControl::UserOptions(setup).SetSignUpShow(false);
        }
        host.emplace(std::vector<std::string>{deck.string()});
        ASSERT_FALSE(App().IsEmpty());
        App().GetActiveWindow().GetView().GotoSlide(2);
    }
    void TearDown() override {
        host.reset();
        display.reset();
        HostDeckFixture::TearDown();
    }
};

} // namespace

TEST_F(EditorSession, EditRotateAndApplyPlacesTheNewPictureWithItsTags) {
    const std::string original =
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml");
    Tag(2, "Turned", original, "1");
    EditorProcess editor(display->Name(), {"/Edit"});
    ASSERT_TRUE(WaitFor(EditorShown)) << "the editor's frame did not appear";
    std::this_thread::sleep_for(std::chrono::seconds(4)); // the first picture

    // The one box is selected at the start. Keys go to the window under the
    // pointer: Format, its first enabled entry (Rotate or Flip), Rotate Left
    // 90 Degrees; then Image, Apply Changes (Best Image Quality).
    display->Click(400, 300);
    display->Press(XK_f, XK_Alt_L);
    display->Press(XK_Right);
    display->Press(XK_Return);
    display->Press(XK_i, XK_Alt_L);
    display->Press(XK_Return);
    ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";
    Deck().Save();

    // A new host reads the saved deck.
    host.reset();
    HostProcess reader({deck.string()});
    const PptShapes shapes = Deck().GetSlides().GetItem(2).GetShapes();
    PptShape placed;
    for (long i = 1; i <= shapes.GetCount(); ++i)
        if (!PPHelper::GetLongTag(shapes.GetItem(i), PPHelper::TagData).empty())
            placed = shapes.GetItem(i);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed.GetType(), 13); // a picture
    EXPECT_EQ(placed.GetTags().GetItem(PPHelper::TagQualityLevel), "3");
    const std::string description = PPHelper::GetLongTag(placed, PPHelper::TagData);
    EXPECT_NE(description, original);
    EXPECT_NE(description.find("type=\"Box\""), std::string::npos) << description;
    // Rotate Left 90 Degrees turned the box a quarter about the view axis.
    EXPECT_NE(description.find("rotation=\"0.000000,-0.000000,-90.0"), std::string::npos) << description;
}

TEST_F(EditorSession, ADamagedDescriptionDoesNotStartTheEditAndLeavesTheDeck) {
    const std::string damaged = "<Dioramix majorVersion='1'><Scene><Shape id='0' type=";
    Tag(2, "Damaged", damaged);
    const std::string before = PPHelper::GetLongTag(Shape(2, "Damaged"), PPHelper::TagData);
    EditorProcess editor(display->Name(), {"/Edit"});
    std::this_thread::sleep_for(std::chrono::seconds(6));
    // The reader's message waits for its OK.
    display->Click(640, 512);
    display->Press(XK_Return);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(PPHelper::GetLongTag(Shape(2, "Damaged"), PPHelper::TagData), before);
    EXPECT_EQ(Shape(2, "Damaged").GetVisible(), -1);
}

TEST_F(EditorSession, TheEditEndsWhenTheHostGoes) {
    Tag(2, "Turned",
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml"));
    EditorProcess editor(display->Name(), {"/Edit"});
    ASSERT_TRUE(WaitFor(EditorShown));
    host.reset();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // The message that the host went waits for its OK; then the editor ends.
    display->Click(640, 512);
    display->Press(XK_Return);
    EXPECT_GE(HostTest::WaitExit(editor.Pid(), 20000), 0);
}
