// A whole edit as a user makes it: a presentation host with a deck, the
// editor started with /Edit on an X display (Xvfb), driven by synthetic
// keys through the X test extension, the picture applied and the saved deck
// read back by a new host process.
#include "Platform/registry/RegistryStore.h"
#include "Platform/ui/XMessageBox.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/app/CDmApp.h"
#include "Server/link/tests/LinkHostSupport.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <sys/file.h>

#include <optional>
#include <regex>

using HostTest::HostProcess;
using LinkTest::HostDeckFixture;
namespace fs = std::filesystem;

namespace {

// An Xvfb server for one test, on the first free display.
class VirtualDisplay {
public:
    VirtualDisplay() {
        // One server starts at a time: two starting together can both take
        // the same display's socket.
        const int lock = open("/tmp/dioramix-xvfb-start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (lock >= 0)
            flock(lock, LOCK_EX);
        Start();
        if (lock >= 0)
            close(lock);
    }
    void Start() {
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
    void Click(int x, int y, unsigned button = 1) {
        XTestFakeMotionEvent(Connection(), -1, x, y, CurrentTime);
        XTestFakeButtonEvent(Connection(), button, True, CurrentTime);
        XTestFakeButtonEvent(Connection(), button, False, CurrentTime);
        XFlush(Connection());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }

    // Presses the left button at the start, holds it past the editor's
    // drag delay and moves to the end in small steps before letting go;
    // slowly enough for an editor built with the sanitizers.
    void Drag(int x0, int y0, int x1, int y1) {
        XTestFakeMotionEvent(Connection(), -1, x0, y0, CurrentTime);
        XTestFakeButtonEvent(Connection(), 1, True, CurrentTime);
        XFlush(Connection());
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            XTestFakeMotionEvent(Connection(), -1, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps,
                                 CurrentTime);
            XFlush(Connection());
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        XTestFakeButtonEvent(Connection(), 1, False, CurrentTime);
        XFlush(Connection());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    // The centre of the screen's pixels of the colour: rows that hold at
    // least a few of them count (a lone matching pixel in a toolbar does
    // not); none when no row does.
    template <class Colour> std::optional<std::pair<int, int>> FindColour(Colour matches) {
        Display* d = Connection();
        const Window root = DefaultRootWindow(d);
        XWindowAttributes attributes;
        XGetWindowAttributes(d, root, &attributes);
        XImage* image = XGetImage(d, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return std::nullopt;
        long sumX = 0, sumY = 0, count = 0;
        for (int y = 0; y < attributes.height; ++y) {
            std::vector<int> row;
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                if (matches((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff))
                    row.push_back(x);
            }
            if (row.size() < 20)
                continue;
            for (int x : row)
                sumX += x, sumY += y, ++count;
        }
        XDestroyImage(image);
        if (count == 0)
            return std::nullopt;
        return std::pair<int, int>(static_cast<int>(sumX / count), static_cast<int>(sumY / count));
    }

private:
    pid_t pid_ = 0;
    std::string name_;
    Display* display_ = nullptr;
};

// The first number of the position attribute of the description's box.
std::optional<double> BoxPositionX(const std::string& description) {
    std::smatch m;
    static const std::regex position("<Position[^>]*position=[\"']([-0-9.eE+]+),");
    if (!std::regex_search(description, m, position))
        return std::nullopt;
    return std::stod(m[1].str());
}

// The editor program started in the background on the display.
class EditorProcess {
public:
    // With tmp, the editor's temporary folders go there.
    EditorProcess(const std::string& display, const std::vector<std::string>& switches,
                  const fs::path& tmp = {}) {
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
        const char* tmpdir = std::getenv("TMPDIR");
        const std::string savedTmp = tmpdir ? tmpdir : "";
        if (!tmp.empty()) {
            fs::create_directories(tmp);
            setenv("TMPDIR", tmp.c_str(), 1);
        }
        posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ);
        if (platform)
            setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
        if (!tmp.empty()) {
            if (tmpdir)
                setenv("TMPDIR", savedTmp.c_str(), 1);
            else
                unsetenv("TMPDIR");
        }
    }
    // Ends an editor still running; one already reaped is left alone.
    ~EditorProcess() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGTERM);
            if (HostTest::WaitExit(pid_, 10000) < 0)
                kill(pid_, SIGKILL), HostTest::WaitExit(pid_, 5000);
        }
    }
    void Signal(int signal) {
        if (pid_ > 0)
            kill(pid_, signal);
    }
    // Waits for the editor to end by itself; its exit status, or -1 while
    // it still runs.
    int Exited(int timeoutMs) {
        const int status = pid_ > 0 ? HostTest::WaitExit(pid_, timeoutMs) : -1;
        if (status >= 0)
            pid_ = 0;
        return status;
    }

private:
    pid_t pid_ = 0;
};

template <class F> bool WaitFor(F condition, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return condition();
}

Windows::Handle EditorFrame() {
    return Windows::FindWindow(std::string(DmControl::FrameWindowClass), std::nullopt);
}

bool EditorShown() {
    const Windows::Handle frame = EditorFrame();
    return frame && Windows::IsWindowVisible(frame);
}

// The editor's picture area as other programs see it.
std::optional<Desktop::Rect> EditorArea() {
    Desktop::Rect area;
    if (!Windows::GetWindowRect(EditorFrame(), area))
        return std::nullopt;
    return area;
}

bool Inside(const std::pair<int, int>& point, const Desktop::Rect& rect) {
    return point.first > rect.left && point.first < rect.right && point.second > rect.top &&
           point.second < rect.bottom;
}

// The box of the fixture's description on the screen.
bool BoxBlue(unsigned r, unsigned g, unsigned b) {
    return b > r + 50 && b > g + 20;
}

struct EditorSession : HostDeckFixture {
    std::optional<VirtualDisplay> display;
    std::optional<HostProcess> host;

    // The centre of the box once the editor has drawn it and the picture
    // has settled.
    std::pair<int, int> WaitForTheBox() {
        std::optional<std::pair<int, int>> box;
        EXPECT_TRUE(WaitFor([&] { return (box = display->FindColour(BoxBlue)).has_value(); }))
            << "the box was not drawn";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        box = display->FindColour(BoxBlue);
        return box.value_or(std::pair<int, int>(640, 512));
    }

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
            // ... and chose to keep the bars docked above a picture near the screen's top.
            store.SetDword("Software\\Dioramix\\Dioramix1\\XMessageBox",
                           Ui::XMessageBox::ValueName(DmControl::LoadResourceString(2051)), DmControl::IdNo);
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
    // The temporary folder of the editors started with it, and their own
    // folders in it, one per process.
    fs::path EditorTmp() const { return work / "tmp"; }
    std::vector<fs::path> EditorTempFolders() const {
        std::vector<fs::path> folders;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(EditorTmp() / "dioramix", ec))
            folders.push_back(entry.path());
        return folders;
    }
    // Where the active window shows the slide: its top-left corner in points
    // and the zoom in percent.
    static void PlaceSlide(double left, double top, long zoom) {
        const Automation::Dispatch app = PPHelper::GetRunningApplicationDispatch();
        const Automation::Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        window.Put("Left", Automation::Variant::Double(left));
        window.Put("Top", Automation::Variant::Double(top));
        window.Wrap(window.Get("View")).Put("Zoom", Automation::Variant::Long(zoom));
    }
};

} // namespace

TEST_F(EditorSession, EditRotateAndApplyPlacesTheNewPictureWithItsTags) {
    const std::string original =
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml");
    Tag(2, "Turned", original, "1");
    EditorProcess editor(display->Name(), {"/Edit"});
    ASSERT_TRUE(WaitFor(EditorShown)) << "the editor's frame did not appear";
    const std::pair<int, int> box = WaitForTheBox();

    // The box's context menu: Rotate or Flip, its first entry Rotate Left
    // 90 Degrees; then Image, Apply Changes (Best Image Quality).
    display->Click(box.first, box.second, 3);
    display->Press(XK_r);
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
    EXPECT_NE(description.find("rotation=\"0.000000,0.000000,-90.0"), std::string::npos) << description;
}

TEST_F(EditorSession, DraggingTheBoxWithTheMouseMovesItInTheAppliedPicture) {
    const std::string original =
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml");
    Tag(2, "Turned", original, "1");
    EditorProcess editor(display->Name(), {"/Edit"});
    ASSERT_TRUE(WaitFor(EditorShown)) << "the editor's frame did not appear";
    const std::pair<int, int> box = WaitForTheBox();

    // The box is selected at the start; a drag to the right moves it. The
    // drag takes the box by its face, away from the handle at its centre.
    display->Drag(box.first - 25, box.second + 12, box.first + 95, box.second + 12);
    std::optional<std::pair<int, int>> moved;
    EXPECT_TRUE(WaitFor(
        [&] {
            moved = display->FindColour(BoxBlue);
            return moved && moved->first > box.first + 60;
        },
        10000))
        << "the box did not follow the pointer";
    display->Press(XK_i, XK_Alt_L);
    display->Press(XK_Return);
    ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";
    Deck().Save();

    host.reset();
    HostProcess reader({deck.string()});
    const PptShapes shapes = Deck().GetSlides().GetItem(2).GetShapes();
    std::string description;
    for (long i = 1; i <= shapes.GetCount(); ++i)
        if (const std::string data = PPHelper::GetLongTag(shapes.GetItem(i), PPHelper::TagData);
            !data.empty())
            description = data;
    const std::optional<double> x = BoxPositionX(description);
    ASSERT_TRUE(x) << description;
    // The box started at x 0 and went right on the screen.
    EXPECT_GT(*x, 0.5) << description;
}

TEST_F(EditorSession, TheViewStandsOverThePictureAndFollowsTheHost) {
    Tag(2, "Turned",
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml"));
    // At 75% a point is a pixel; the slide's corner at (80, 200) pixels.
    PlaceSlide(60, 150, 75);
    EditorProcess editor(display->Name(), {"/Edit"});
    ASSERT_TRUE(WaitFor(EditorShown)) << "the editor's frame did not appear";
    // A picture with a scene is edited over the whole slide.
    const Desktop::Rect slide{80, 200, 800, 740};
    EXPECT_TRUE(WaitFor([&] { return EditorArea() == slide; }, 10000));
    EXPECT_TRUE(Inside(WaitForTheBox(), slide));

    // The host minimised and restored: the editor hides and comes back.
    const Windows::Handle hostFrame = Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
    ASSERT_NE(hostFrame, 0u);
    Windows::ShowWindow(hostFrame, false);
    Windows::PostMessage(EditorFrame(), Windows::WM_APP);
    EXPECT_TRUE(WaitFor([] { return !EditorShown(); }, 10000)) << "the editor stayed over a minimised host";
    Windows::ShowWindow(hostFrame, true);
    Windows::PostMessage(EditorFrame(), Windows::WM_APP);
    EXPECT_TRUE(WaitFor(EditorShown, 10000)) << "the editor did not come back";

    // Applied, then edited again at another zoom: the next start hands over
    // to the resident editor and moves it over the slide's new place.
    display->Press(XK_i, XK_Alt_L);
    display->Press(XK_Return);
    ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";
    PlaceSlide(0, 0, 100);
    EditorProcess second(display->Name(), {"/Edit"});
    EXPECT_EQ(second.Exited(30000), 0);
    ASSERT_TRUE(WaitFor(EditorShown)) << "the resident editor was not shown";
    const Desktop::Rect wholeSlide{0, 0, 960, 720};
    EXPECT_TRUE(WaitFor([&] { return EditorArea() == wholeSlide; }, 10000));
    EXPECT_TRUE(Inside(WaitForTheBox(), wholeSlide));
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
    EditorProcess editor(display->Name(), {"/Edit"}, EditorTmp());
    ASSERT_TRUE(WaitFor(EditorShown));
    EXPECT_EQ(EditorTempFolders().size(), 1u);
    host.reset();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // The message that the host went waits for its OK; then the editor ends.
    // On a loaded machine the message may come late: answered until then.
    int status = -1;
    for (int attempt = 0; attempt < 10 && status < 0; ++attempt) {
        display->Click(640, 512);
        display->Press(XK_Return);
        status = editor.Exited(2000);
    }
    EXPECT_GE(status, 0);
    EXPECT_TRUE(EditorTempFolders().empty()) << "the editor left its temporary folder";
}

TEST_F(EditorSession, TheEditorsTemporaryFolderGoesWithItsProcess) {
    Tag(2, "Turned",
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml"));
    for (const bool displayGone : {false, true}) {
        SCOPED_TRACE(displayGone ? "its display gone" : "closed by the add-in");
        EditorProcess editor(display->Name(), {"/Edit"}, EditorTmp());
        ASSERT_TRUE(WaitFor(EditorShown));
        WaitForTheBox(); // a picture of the slide is in the folder by now
        ASSERT_EQ(EditorTempFolders().size(), 1u);
        if (displayGone)
            display.reset();
        else
            Windows::PostMessage(EditorFrame(), Windows::WM_CLOSE);
        EXPECT_GE(editor.Exited(20000), 0) << "the editor did not end";
        EXPECT_TRUE(EditorTempFolders().empty()) << "the editor left its temporary folder";
    }
}

// Ended by a logout or a kill mid-edit, the editor leaves the deck as
// Discard does: the picture shown again, no frame marker, no temporary
// folder.
TEST_F(EditorSession, ASignalEndsTheEditAsDiscardDoes) {
    Tag(2, "Turned",
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml"));
    const long shapes = Deck().GetSlides().GetItem(2).GetShapes().GetCount();
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EditorProcess editor(display->Name(), {"/Edit"}, EditorTmp());
        ASSERT_TRUE(WaitFor(EditorShown));
        WaitForTheBox();
        ASSERT_EQ(Shape(2, "Turned").GetVisible(), 0) << "the picture is hidden while it is edited";
        ASSERT_EQ(Deck().GetSlides().GetItem(2).GetShapes().GetCount(), shapes + 1) << "no frame marker";
        editor.Signal(signal);
        EXPECT_GE(editor.Exited(20000), 0) << "the editor did not end";
        EXPECT_EQ(Shape(2, "Turned").GetVisible(), -1);
        EXPECT_EQ(Deck().GetSlides().GetItem(2).GetShapes().GetCount(), shapes);
        EXPECT_TRUE(EditorTempFolders().empty()) << "the editor left its temporary folder";
    }
}
