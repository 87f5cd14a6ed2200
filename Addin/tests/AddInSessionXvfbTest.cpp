// The add-in in the host's window on an X display (Xvfb), driven by
// synthetic mouse and keys as a user drives it: the toolbar's Insert Image
// button starts the editor from the add-in's folder; a shape drawn in the
// editor and applied appears on the host's slide and is saved with its
// tags; a double-click opens the picture again; the editor follows the
// host's frame; the frame cannot be closed while the editor is shown;
// quitting the host ends the editor.
#include "Addin/signals/ProgramSignals.h"
#include "Platform/office/host/tests/AddInDesktop.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <X11/keysym.h>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
using Testing::WaitFor;
namespace fs = std::filesystem;
namespace S = ProgramSignals;

namespace {

// The plus on Insert Image's face has a colour of its own (Addin/faces).
constexpr std::uint32_t InsertFacePlus = 0x21a15b;

Windows::Handle Editor() {
    return Windows::FindWindow(std::nullopt, std::string(S::EditorTitle));
}

bool EditorShown() {
    const Windows::Handle h = Editor();
    return h && Windows::IsWindowVisible(h);
}

std::optional<Desktop::Rect> EditorArea() {
    Desktop::Rect r;
    if (!Windows::GetWindowRect(Editor(), r))
        return std::nullopt;
    return r;
}

Windows::Handle HostFrame() {
    return Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
}

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

// A shape's rectangle on the screen, as the host's window maps the slide.
Desktop::Rect OnScreen(const Dispatch& window, const Dispatch& shape) {
    const double left = shape.Get("Left").ToDouble(), top = shape.Get("Top").ToDouble();
    const double right = left + shape.Get("Width").ToDouble(), bottom = top + shape.Get("Height").ToDouble();
    auto x = [&](double p) {
        return static_cast<int>(window.Call("PointsToScreenPixelsX", {Variant::Double(p)}).ToLong());
    };
    auto y = [&](double p) {
        return static_cast<int>(window.Call("PointsToScreenPixelsY", {Variant::Double(p)}).ToLong());
    };
    return {x(left), y(top), x(right), y(bottom)};
}

// The shapes of a slide that carry a picture description, by name.
std::vector<std::string> TaggedShapes(const Dispatch& slide) {
    std::vector<std::string> names;
    Dispatch shapes = Obj(slide, "Shapes");
    for (int i = 1; i <= shapes.Get("Count").ToLong(); ++i) {
        Dispatch shape = Obj(shapes, "Item", {Variant::Long(i)});
        if (!Obj(shape, "Tags").Call("Item", {Variant::Text("Dioramix-Data")}).ToText().empty())
            names.push_back(shape.Get("Name").ToText());
    }
    return names;
}

int ProcessOf(Windows::Handle window) {
    const auto info = Windows::GetWindowInfo(window);
    return info ? static_cast<int>(info->processId) : 0;
}

// A host with its window and the add-in registered, on a display of the
// test's own, with a copy of the sample deck.
struct AddInSession : HostTest::AddInDesktop {
    AddInSession() : AddInDesktop(fs::path(DM_SOURCE_DIR) / "samples" / "sample-deck.pptx") {}

    Dispatch Window() const { return Obj(app, "ActiveWindow"); }
    Dispatch CurrentSlide() const { return Obj(Obj(Window(), "View"), "Slide"); }

    // Quits the host, which disconnects the add-in, which closes the editor.
    // It ends without a crash: a crash writes its report beside the program.
    void QuitAndExpectTheEditorToEnd(int editorPid) {
        const fs::path report = fs::path(DM_ADDIN_LIBRARY).parent_path() / "ERRORLOG.TXT";
        std::error_code ec;
        const auto reportBefore = fs::last_write_time(report, ec);
        app = Dispatch();
        ASSERT_EQ(0, HostProcess::Control({"quit"}));
        EXPECT_EQ(0, host->Exited(20000));
        EXPECT_TRUE(WaitFor([&] { return kill(editorPid, 0) != 0; })) << "the editor still runs";
        if (fs::exists(report) && fs::last_write_time(report, ec) != reportBefore) {
            std::ifstream in(report);
            std::string first;
            std::getline(in, first);
            EXPECT_NE(0u, first.rfind("Dioramix1 ", 0)) << "the editor crashed as it closed: " << first;
        }
    }
    // Asks the host's frame to close as its close button does: refused
    // while the editor is shown.
    void ExpectTheCloseRefused() {
        x->AskToClose(x->Named(FrameTitle));
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        EXPECT_NE(0u, x->Named(FrameTitle)) << "closed during the edit";
        EXPECT_EQ(1, Obj(app, "Presentations").Get("Count").ToLong());
        EXPECT_TRUE(EditorShown());
    }
};

// The editor's Block tool on its Drawing bar, docked left of the picture
// area: the only square of the bar's accent colour (the cube's front face;
// the other icons with that colour are slanted or shaded).
std::optional<std::pair<int, int>> BlockTool(Testing::VirtualDisplay& x, const Desktop::Rect& area);

} // namespace

TEST_F(AddInSession, InsertAShapeApplyEditAgainFollowTheFrameAndQuit) {
    // The toolbar's Insert Image button starts the editor from the add-in's
    // folder over the slide shown.
    const std::vector<std::string> before = TaggedShapes(CurrentSlide());
    std::optional<std::pair<int, int>> button;
    ASSERT_TRUE(WaitFor([&] { return (button = x->Find(InsertFacePlus)).has_value(); }))
        << "no face on the screen";
    EXPECT_FALSE(EditorShown());
    x->Click(button->first, button->second);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the editor did not open";
    const int editorPid = ProcessOf(Editor());
    char exe[4096] = {};
    ASSERT_GT(readlink(("/proc/" + std::to_string(editorPid) + "/exe").c_str(), exe, sizeof exe - 1), 0);
    EXPECT_EQ(fs::canonical(fs::path(DM_ADDIN_LIBRARY).parent_path() / "Dioramix1"), fs::path(exe))
        << "started from the add-in's folder";
    ExpectTheCloseRefused();

    // A block drawn with the mouse, then Image > Apply Changes from the keys.
    std::optional<Desktop::Rect> area;
    ASSERT_TRUE(WaitFor([&] { return (area = EditorArea()).has_value() && area->Width() > 100; }));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto tool = BlockTool(*x, *area);
    ASSERT_TRUE(tool) << "no Block tool on the screen";
    x->Click(tool->first, tool->second);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int cx = (area->left + area->right) / 2, cy = (area->top + area->bottom) / 2;
    x->Drag(cx - 60, cy - 50, cx + 60, cy + 50);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    x->Press(XK_i, XK_Alt_L, 1200);
    x->Press(XK_Return, 0, 1200);
    ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";

    // The new picture is on the slide, drawn in the host's window.
    std::vector<std::string> after;
    ASSERT_TRUE(WaitFor([&] { return (after = TaggedShapes(CurrentSlide())).size() == before.size() + 1; }))
        << "no new picture on the slide";
    std::string added;
    for (const auto& name : after)
        if (std::find(before.begin(), before.end(), name) == before.end())
            added = name;
    Dispatch picture = Obj(Obj(CurrentSlide(), "Shapes"), "Item", {Variant::Text(added)});
    EXPECT_EQ(13, picture.Get("Type").ToLong()) << "a picture";
    const Desktop::Rect placed = OnScreen(Window(), picture);
    // The block's blue faces show on the slide in the host's window.
    auto blue = [](unsigned r, unsigned g, unsigned b) { return b > r + 50 && b > g + 20; };
    EXPECT_TRUE(WaitFor([&] {
        return x->CountColour(placed.left, placed.top, placed.Width(), placed.Height(), blue) > 2000;
    })) << "the picture is not drawn in the host's window";
    ASSERT_EQ(0, HostProcess::Control({"save"}));

    // A double-click on it opens it in the editor (the resident one), over it.
    x->DoubleClick((placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the double-click did not open the editor";
    EXPECT_EQ(editorPid, ProcessOf(Editor())) << "the resident editor takes the edit";
    ASSERT_TRUE(WaitFor([&] { return (area = EditorArea()).has_value() && area->Width() > 0; }));
    const Desktop::Rect editing = *area;
    const int px = (placed.left + placed.right) / 2, py = (placed.top + placed.bottom) / 2;
    EXPECT_TRUE(px > editing.left && px < editing.right && py > editing.top && py < editing.bottom)
        << "the editor is not over the picture";

    // A program moves the host's frame: a move is never held back, and the
    // editor moves with the slide.
    Desktop::Rect frame;
    ASSERT_TRUE(Windows::GetWindowRect(HostFrame(), frame));
    const int dx = 40, dy = 30;
    ASSERT_EQ(
        0, HostProcess::Control({"move", std::to_string(frame.left + dx), std::to_string(frame.top + dy)}));
    EXPECT_TRUE(WaitFor([&] { return EditorArea() && EditorArea()->left == editing.left + dx; }, 10000))
        << "the editor stayed where it was";
    EXPECT_EQ(editing.top + dy, EditorArea().value_or(Desktop::Rect{}).top);
    EXPECT_EQ(editing.Width(), EditorArea().value_or(Desktop::Rect{}).Width());
    ExpectTheCloseRefused();

    QuitAndExpectTheEditorToEnd(editorPid);

    // The saved deck has the picture with its description.
    host.reset();
    HostProcess reader({"--offscreen", deck.string()});
    app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    bool found = false;
    Dispatch slides = Obj(Obj(app, "ActivePresentation"), "Slides");
    for (int i = 1; i <= slides.Get("Count").ToLong() && !found; ++i) {
        const auto names = TaggedShapes(Obj(slides, "Item", {Variant::Long(i)}));
        found = std::find(names.begin(), names.end(), added) != names.end();
    }
    EXPECT_TRUE(found) << added << " is not in the saved deck";
    app = Dispatch();
}

TEST_F(AddInSession, DoubleClickOnASamplePictureOpensItAndQuittingTheHostEndsTheEditor) {
    // A double-click on a Dioramix picture opens it in the editor: the
    // host's own action is cancelled.
    Dispatch slides = Obj(Obj(app, "ActivePresentation"), "Slides");
    std::optional<std::pair<int, int>> target;
    for (int i = 1; i <= slides.Get("Count").ToLong() && !target; ++i) {
        const auto names = TaggedShapes(Obj(slides, "Item", {Variant::Long(i)}));
        if (names.empty())
            continue;
        ASSERT_EQ(0, HostProcess::Control({"goto", std::to_string(i)}));
        const Desktop::Rect r =
            OnScreen(Window(), Obj(Obj(CurrentSlide(), "Shapes"), "Item", {Variant::Text(names.front())}));
        target = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    ASSERT_TRUE(target) << "the sample deck has Dioramix pictures";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    x->DoubleClick(target->first, target->second);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the double-click did not open the editor";
    ExpectTheCloseRefused();
    QuitAndExpectTheEditorToEnd(ProcessOf(Editor()));
}

namespace {

std::optional<std::pair<int, int>> BlockTool(Testing::VirtualDisplay& x, const Desktop::Rect& area) {
    constexpr int strip = 90;
    const int left = area.left - strip, top = area.top, height = area.Height();
    const std::vector<std::uint32_t> pixels = x.Grab(left, top, strip, height);
    if (pixels.size() != static_cast<size_t>(strip) * static_cast<size_t>(height))
        return std::nullopt;
    auto accent = [](std::uint32_t p) {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        return std::abs(r - 238) < 14 && std::abs(g - 99) < 16 && b < 50;
    };
    // Runs of rows holding the colour, each with its bounding box.
    struct Run {
        int top, bottom, left = strip, right = -1, count = 0;
    };
    std::vector<Run> runs;
    std::optional<Run> run;
    for (int y = 0; y <= height; ++y) {
        int n = 0, minX = strip, maxX = -1;
        for (int i = 0; y < height && i < strip; ++i)
            if (accent(pixels[static_cast<size_t>(y) * strip + i]))
                ++n, minX = std::min(minX, i), maxX = std::max(maxX, i);
        if (n > 0) {
            if (!run)
                run = Run{y, y};
            run->bottom = y;
            run->left = std::min(run->left, minX);
            run->right = std::max(run->right, maxX);
            run->count += n;
        } else if (run) {
            runs.push_back(*run);
            run.reset();
        }
    }
    for (const Run& r : runs) {
        const int w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        if (w >= 5 && w <= 12 && h >= 5 && h <= 12 && r.count >= 25 && r.count * 10 >= w * h * 9)
            return std::pair<int, int>(left + (r.left + r.right) / 2, top + (r.top + r.bottom) / 2);
    }
    return std::nullopt;
}

} // namespace
