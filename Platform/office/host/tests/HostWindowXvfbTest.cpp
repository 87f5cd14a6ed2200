// The host's frame window on an X display (Xvfb), driven by synthetic mouse
// input through the X test extension, with the recording add-in loaded: its
// toolbar button, clicks and double-clicks on shapes, a picture added by a
// program, moves of the frame by a program and by the user, and a close the
// add-in holds back.
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/registry/RegistryStore.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/WindowFunctions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
namespace fs = std::filesystem;

namespace {

using Testing::WaitFor;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool Logged(const fs::path& file, const std::string& line) {
    return WaitFor(
        [&] {
            const auto lines = Lines(file);
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        },
        10000);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    return s;
}

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

// The screen point of a point of the slide, as the window maps it.
std::pair<int, int> OnScreen(const Dispatch& window, double x, double y) {
    return {window.Call("PointsToScreenPixelsX", {Variant::Double(x)}).ToLong(),
            window.Call("PointsToScreenPixelsY", {Variant::Double(y)}).ToLong()};
}

std::pair<int, int> CentreOf(const Dispatch& app, const Dispatch& window, const char* shape) {
    Dispatch s = Obj(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"), "Shapes", {});
    Dispatch item = Obj(s, "Item", {Variant::Text(shape)});
    return OnScreen(window, item.Get("Left").ToDouble() + item.Get("Width").ToDouble() / 2,
                    item.Get("Top").ToDouble() + item.Get("Height").ToDouble() / 2);
}

} // namespace

TEST(HostWindowXvfb, TheFrameWindowDrivenByMouseReachesTheAddIn) {
    Testing::VirtualDisplay x;
    ASSERT_NE(nullptr, x.Connection()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / "pphost-window-xvfb";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx", log = work / "events.txt", face = work / "face.png";
    fs::copy_file(fs::path(DM_TESTDATA) / "generated-deck.pptx", deck);
    // A face of a colour found nowhere else on the screen.
    constexpr std::uint32_t FaceColour = 0x0cc878;
    QImage faceImage(16, 16, QImage::Format_RGB32);
    faceImage.fill(QColor::fromRgb(FaceColour));
    ASSERT_TRUE(faceImage.save(QString::fromStdString(face.string()), "PNG"));

    // A registry of its own: tests running beside it register add-ins too.
    const char* registry = std::getenv("DIORAMIX_REGISTRY");
    const std::string savedRegistry = registry ? registry : "";
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    const std::string key = "Software\\Microsoft\\Office\\PowerPoint\\Addins\\Test.Recorder";
    {
        Registry::Store store(Registry::Store::DefaultFile());
        store.SetValue(key, "Path", Registry::Value::Sz(DM_TEST_ADDIN));
        store.SetValue(key, "LoadBehavior", Registry::Value::Dword(3));
    }
    setenv("DM_TEST_ADDIN_LOG", log.c_str(), 1);
    setenv("DM_TEST_ADDIN_FACE", face.c_str(), 1);
    setenv("DM_TEST_ADDIN_CANCEL", "1", 1);
    setenv("DM_TEST_ADDIN_VETO", "Close,StartSizing", 1);
    setenv("DISPLAY", x.Name().c_str(), 1);
    HostProcess host({}, false);
    {
        const Testing::ScopedEnv onScreen("QT_QPA_PLATFORM", std::nullopt);
        host.Start({deck.string()});
    }
    Dispatch app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    ASSERT_EQ(0, HostProcess::Control({"goto", "2"}));
    Dispatch window = Obj(app, "ActiveWindow");

    // The add-in's toolbar shows the button with its face; a click on it
    // reaches the add-in for the button and for the menu entry of its tag.
    std::optional<std::pair<int, int>> button;
    ASSERT_TRUE(WaitFor([&] { return (button = x.Find(FaceColour)).has_value(); }))
        << "no face on the screen";
    x.Click(button->first, button->second);
    EXPECT_TRUE(Logged(log, "click RecA Record RecA")) << Joined(Lines(log));
    EXPECT_TRUE(Logged(log, "click RecA Record &A")) << Joined(Lines(log));

    // Clicks on the slide select, Shift adds, a click on nothing clears.
    const auto box = CentreOf(app, window, "Box");
    x.Click(box.first, box.second);
    EXPECT_TRUE(Logged(log, "selection 2 Box")) << Joined(Lines(log));
    const auto oval = CentreOf(app, window, "Oval");
    x.Click(oval.first, oval.second, 1, 1, true);
    EXPECT_TRUE(Logged(log, "selection 2 Box Oval")) << Joined(Lines(log));
    const auto nothing = OnScreen(window, 700, 20);
    x.Click(nothing.first, nothing.second);
    EXPECT_TRUE(Logged(log, "selection 0")) << Joined(Lines(log));

    // A double-click selects and asks the add-in, which cancels.
    const auto diamond = CentreOf(app, window, "Diamond");
    x.DoubleClick(diamond.first, diamond.second);
    EXPECT_TRUE(Logged(log, "dblclick 1 cancel")) << Joined(Lines(log));
    EXPECT_EQ(
        "Diamond",
        Obj(Obj(Obj(window, "Selection"), "ShapeRange"), "Item", {Variant::Long(1)}).Get("Name").ToText());

    // A shape a program adds is drawn at once.
    Dispatch shapes = Obj(Obj(Obj(window, "View"), "Slide"), "Shapes");
    Dispatch added =
        shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Double(620), Variant::Double(300),
                                             Variant::Double(80), Variant::Double(60)}));
    Obj(Obj(added, "Fill"), "ForeColor").Put("RGB", Variant::Long(0x0000ff)); // red, as 0xBBGGRR
    const auto inside = OnScreen(window, 660, 330);
    EXPECT_TRUE(WaitFor([&] { return x.Pixel(inside.first, inside.second) == 0xff0000u; }))
        << std::hex << x.Pixel(inside.first, inside.second).value_or(0);

    // A program moves the frame: the filter and the broker hear of it, and the
    // slide's screen mapping follows the real window.
    const Windows::Handle frame = Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
    ASSERT_NE(0u, frame);
    const auto before = OnScreen(window, 0, 0);
    Desktop::Rect moved, rect;
    ASSERT_TRUE(Windows::GetWindowRect(frame, moved));
    ASSERT_EQ(0, HostProcess::Control({"move", "150", "120"}));
    EXPECT_TRUE(Logged(log, "frame Move 150 120")) << Joined(Lines(log));
    ASSERT_TRUE(Windows::GetWindowRect(frame, rect));
    EXPECT_EQ(150, rect.left);
    EXPECT_EQ(120, rect.top);
    const auto after = OnScreen(window, 0, 0);
    EXPECT_EQ(before.first + 150 - moved.left, after.first);
    EXPECT_EQ(before.second + 120 - moved.top, after.second);

    // The user drags it (as a window manager moves it): held back by the filter.
    const Testing::XWindowId frameWindow = x.Named("deck.pptx - Presentation Host");
    ASSERT_NE(0u, frameWindow);
    x.MoveWindow(frameWindow, 400, 300);
    EXPECT_TRUE(Logged(log, "frame StartSizing")) << Joined(Lines(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Windows::GetWindowRect(frame, rect));
    EXPECT_EQ(150, rect.left);
    EXPECT_EQ(after, OnScreen(window, 0, 0));

    // The close button: held back, the window stays.
    x.AskToClose(frameWindow);
    EXPECT_TRUE(Logged(log, "frame Close")) << Joined(Lines(log));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NE(0u, x.Named("deck.pptx - Presentation Host"));
    EXPECT_EQ(1, Obj(app, "Presentations").Get("Count").ToLong());

    // Quit needs no filter's consent.
    window = Dispatch();
    app = Dispatch();
    ASSERT_EQ(0, HostProcess::Control({"quit"}));
    EXPECT_EQ(0, host.Exited(10000));
    EXPECT_TRUE(Logged(log, "disconnect 0")) << Joined(Lines(log));

    for (const char* name :
         {"DM_TEST_ADDIN_LOG", "DM_TEST_ADDIN_FACE", "DM_TEST_ADDIN_CANCEL", "DM_TEST_ADDIN_VETO"})
        unsetenv(name);
    if (!savedRegistry.empty())
        setenv("DIORAMIX_REGISTRY", savedRegistry.c_str(), 1);
    fs::remove_all(work);
}
