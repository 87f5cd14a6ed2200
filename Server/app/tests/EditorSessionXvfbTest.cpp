// A whole edit as a user makes it: a presentation host with a deck, the
// editor started with /Edit on an X display (Xvfb), driven by synthetic
// keys through the X test extension, the picture applied and the saved deck
// read back by a new host process.
#include "Platform/registry/RegistryStore.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/ui/XMessageBox.h"
#include "Platform/windows/WindowFunctions.h"
#include "Server/app/CDmApp.h"
#include "Server/link/tests/LinkHostSupport.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/StringTable.h"

#include <X11/keysym.h>

#include <optional>
#include <regex>

using HostTest::HostProcess;
using LinkTest::HostDeckFixture;
namespace fs = std::filesystem;

namespace {

// Menus open and commands run in the editor's own time; on a loaded machine
// that can take most of a second.
constexpr int kSettleMs = 1200;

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

bool WaitFor(const std::function<bool()>& condition, int ms = 30000) {
    return Testing::WaitFor(condition, ms);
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
    std::optional<Testing::VirtualDisplay> display;

    // Types a key and gives the editor its time to act on it.
    void Press(Testing::KeySymbol key, Testing::KeySymbol modifier = 0) {
        display->Press(key, modifier, kSettleMs);
    }
    // Clicks and lets the editor take the click.
    void Click(int x, int y, unsigned button = 1) {
        display->Click(x, y, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::optional<HostProcess> host;

    // The centre of the box once the editor has drawn it and the picture
    // has settled.
    std::pair<int, int> WaitForTheBox() {
        std::optional<std::pair<int, int>> box;
        EXPECT_TRUE(WaitFor([&] { return (box = display->FindColour(BoxBlue, 20)).has_value(); }))
            << "the box was not drawn";
        std::this_thread::sleep_for(std::chrono::seconds(1));
        box = display->FindColour(BoxBlue, 20);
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
    Click(box.first, box.second, 3);
    Press(XK_r);
    Press(XK_Return);
    Press(XK_i, XK_Alt_L);
    Press(XK_Return);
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
    // Held past the editor's drag delay and moved in slow steps: slowly
    // enough for an editor built with the sanitizers.
    display->Drag(box.first - 25, box.second + 12, box.first + 95, box.second + 12, 3000, 12, 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::optional<std::pair<int, int>> moved;
    EXPECT_TRUE(WaitFor(
        [&] {
            moved = display->FindColour(BoxBlue, 20);
            return moved && moved->first > box.first + 60;
        },
        10000))
        << "the box did not follow the pointer";
    Press(XK_i, XK_Alt_L);
    Press(XK_Return);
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
    Press(XK_i, XK_Alt_L);
    Press(XK_Return);
    ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";
    PlaceSlide(0, 0, 100);
    EditorProcess second(display->Name(), {"/Edit"});
    EXPECT_EQ(second.Exited(30000), 0);
    ASSERT_TRUE(WaitFor(EditorShown)) << "the resident editor was not shown";
    const Desktop::Rect wholeSlide{0, 0, 960, 720};
    EXPECT_TRUE(WaitFor([&] { return EditorArea() == wholeSlide; }, 10000));
    EXPECT_TRUE(Inside(WaitForTheBox(), wholeSlide));
}

// With the slide at the top of the screen the frame stands lower than the
// picture: its menu bar lies on the screen and takes the mouse, whether the
// top bars stay docked or float (message 2051's remembered No and Yes), and
// the picture area still stands for the picture's place.
TEST_F(EditorSession, WithTheSlideAtTheScreensTopTheMenuBarTakesTheMouse) {
    Tag(2, "Turned",
        LinkTest::ReadText(LinkTest::fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml"));
    PlaceSlide(0, 0, 100);
    const Desktop::Rect wholeSlide{0, 0, 960, 720};
    for (const int answer : {DmControl::IdNo, DmControl::IdYes}) {
        SCOPED_TRACE(answer == DmControl::IdYes ? "bars floated" : "bars docked");
        Registry::Store(work / "registry.json")
            .SetDword("Software\\Dioramix\\Dioramix1\\XMessageBox",
                      Ui::XMessageBox::ValueName(DmControl::LoadResourceString(2051)), answer);
        EditorProcess editor(display->Name(), {"/Edit"});
        ASSERT_TRUE(WaitFor(EditorShown)) << "the editor's frame did not appear";
        EXPECT_TRUE(WaitFor([&] { return EditorArea() == wholeSlide; }, 10000));
        WaitForTheBox();
        // The first menu, Image, at the frame's top-left corner; its first
        // entry applies the edit.
        Click(24, 14);
        Press(XK_Down);
        Press(XK_Return);
        EXPECT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the menu bar took no click";
    }
}

TEST_F(EditorSession, ADamagedDescriptionDoesNotStartTheEditAndLeavesTheDeck) {
    const std::string damaged = "<Dioramix majorVersion='1'><Scene><Shape id='0' type=";
    Tag(2, "Damaged", damaged);
    const std::string before = PPHelper::GetLongTag(Shape(2, "Damaged"), PPHelper::TagData);
    EditorProcess editor(display->Name(), {"/Edit"});
    std::this_thread::sleep_for(std::chrono::seconds(6));
    // The reader's message waits for its OK.
    Click(640, 512);
    Press(XK_Return);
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
        Click(640, 512);
        Press(XK_Return);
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
