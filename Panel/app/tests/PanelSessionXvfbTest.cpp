// The panel in a real session on an X display (Xvfb), driven by synthetic
// mouse and keys: the host with its window, a deck and the add-in; the
// add-in's Panel button starts the panel docked beside the host's frame;
// the panel follows the frame; its tasks start the editor, whose edits
// end back in the panel; the presentation tasks renew and clean the deck;
// quitting the host ends the panel. (The chart task from the add-in, whose
// end gives the host its place back, is the chart session's.)
#include "Addin/signals/ProgramSignals.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/office/host/tests/AddInDesktop.h"
#include "Platform/windows/WindowFunctions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include <X11/keysym.h>

using Automation::Dispatch;
using Automation::Variant;
using HostTest::HostProcess;
using Testing::WaitFor;
namespace fs = std::filesystem;
namespace S = ProgramSignals;

namespace {

// The colour of a task link's text (the palette's link colour).
constexpr std::uint32_t LinkColour = 0x0000ff;

Windows::Handle Visible(const std::optional<std::string>& cls, const std::optional<std::string>& title) {
    const Windows::Handle h = Windows::FindWindow(cls, title);
    return h && Windows::IsWindowVisible(h) ? h : 0;
}

Windows::Handle HostFrame() {
    return Windows::FindWindow(std::string("PP12FrameClass"), std::nullopt);
}

Windows::Handle PanelWindow() {
    return Windows::FindWindow(std::nullopt, std::string(S::PanelTitle));
}

bool PanelShown() {
    return Visible(std::nullopt, std::string(S::PanelTitle)) != 0;
}

bool EditorShown() {
    return Visible(std::nullopt, std::string(S::EditorTitle)) != 0;
}

Desktop::Rect RectOf(Windows::Handle window) {
    Desktop::Rect r;
    Windows::GetWindowRect(window, r);
    return r;
}

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

long ProcessOf(Windows::Handle window) {
    const auto info = Windows::GetWindowInfo(window);
    return info ? info->processId : 0;
}

// The command line of a process, its arguments apart.
std::vector<std::string> CommandLine(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0'))
        args.push_back(arg);
    return args;
}

// A host with its window and the add-in registered, on a display of the
// test's own, with a copy of the sample deck.
struct PanelSession : HostTest::AddInDesktop {
    PanelSession() : AddInDesktop(fs::path(DM_SOURCE_DIR) / "samples" / "sample-deck.pptx") {}

    // The screen as a picture, when DM_SCREENSHOT_DIR names a folder.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("DM_SCREENSHOT_DIR");
        if (!folder)
            return;
        x->SaveScreen(std::string(folder) + "/" + name + ".ppm");
    }

    // The add-in's Panel button: the panel shows docked at the screen's
    // right edge, the host's frame beside it.
    void StartPanel() {
        std::string out;
        ASSERT_EQ(0, HostProcess::Control({"click", "DioramixPanel"}, &out)) << out;
        ASSERT_TRUE(WaitFor(PanelShown)) << "the panel did not show";
        ExpectDocked();
        // Its Home pane drawn.
        ASSERT_TRUE(WaitFor([&] { return Links().size() >= 7; })) << Links().size() << " link lines";
    }
    void ExpectDocked() {
        Desktop::Rect panel, frame;
        EXPECT_TRUE(WaitFor([&] {
            panel = RectOf(PanelWindow());
            frame = RectOf(HostFrame());
            return panel.right >= 1280 - 10 && frame.right <= panel.left + 1 &&
                   frame.right >= panel.left - 10;
        })) << "panel "
            << panel.left << ".." << panel.right << ", frame " << frame.left << ".." << frame.right;
    }

    // The text lines of the panel's task links, top to bottom, by their
    // underlines (rows with a run of 25 or more link-coloured pixels): a
    // point on each line's text.
    std::vector<std::pair<int, int>> Links() {
        const Desktop::Rect r = RectOf(PanelWindow());
        const std::vector<std::uint32_t> pixels = x->Grab(r.left, r.top, r.Width(), r.Height());
        std::vector<std::pair<int, int>> lines;
        if (pixels.size() != static_cast<size_t>(r.Width()) * static_cast<size_t>(r.Height()))
            return lines;
        int lastUnderline = -10;
        for (int y = 0; y < r.Height(); ++y) {
            int run = 0, runStart = -1;
            for (int px = 0; px < r.Width() && run < 25; ++px) {
                if (pixels[static_cast<size_t>(y) * static_cast<size_t>(r.Width()) +
                           static_cast<size_t>(px)] == LinkColour) {
                    if (run++ == 0)
                        runStart = px;
                } else {
                    run = 0;
                }
            }
            if (run >= 25) {
                if (y > lastUnderline + 1)
                    lines.emplace_back(r.left + runStart + 10, r.top + y - 5);
                lastUnderline = y;
            }
        }
        return lines;
    }
    // The link lines once the pane has at least `atLeast` of them and has
    // stopped changing.
    std::vector<std::pair<int, int>> SettledLinks(size_t atLeast) {
        std::vector<std::pair<int, int>> lines, again;
        EXPECT_TRUE(WaitFor([&] {
            lines = Links();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            again = Links();
            return lines == again && lines.size() >= atLeast;
        })) << lines.size()
            << " link lines";
        return again;
    }
    // Clicks the link on that line (from the end when negative).
    void ClickLink(int line, size_t atLeast) {
        const std::vector<std::pair<int, int>> lines = SettledLinks(atLeast);
        const int at = line < 0 ? static_cast<int>(lines.size()) + line : line;
        ASSERT_TRUE(at >= 0 && at < static_cast<int>(lines.size())) << at << " of " << lines.size();
        x->Click(lines[static_cast<size_t>(at)].first + 10, lines[static_cast<size_t>(at)].second);
    }

    // Image > Apply Changes in the editor, from the keys.
    void ApplyTheEdit() {
        const Testing::XWindowId editor = x->Named(S::EditorTitle);
        ASSERT_NE(0u, editor);
        x->Focus(editor);
        x->Press(XK_i, XK_Alt_L, 1200);
        x->Press(XK_Return, 0, 1200);
        ASSERT_TRUE(WaitFor([] { return !EditorShown(); }, 60000)) << "the edit did not end";
    }

    // The shapes of a slide that carry a picture description.
    static std::vector<Dispatch> TaggedShapes(const Dispatch& slide) {
        std::vector<Dispatch> found;
        Dispatch shapes = Obj(slide, "Shapes");
        for (int i = 1; i <= shapes.Get("Count").ToLong(); ++i) {
            Dispatch shape = Obj(shapes, "Item", {Variant::Long(i)});
            if (!Tag(shape, "Dioramix-Data").empty())
                found.push_back(shape);
        }
        return found;
    }
    static std::string Tag(const Dispatch& shape, const char* name) {
        return Obj(shape, "Tags").Call("Item", {Variant::Text(name)}).ToText();
    }
    Dispatch Slides() const { return Obj(Obj(app, "ActivePresentation"), "Slides"); }
    Dispatch CurrentSlide() const { return Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide"); }

    // Quits the host: the add-in's disconnection ends the panel.
    void QuitAndExpectThePanelToEnd() {
        const long panel = ProcessOf(PanelWindow());
        ASSERT_GT(panel, 0);
        app = Dispatch();
        ASSERT_EQ(0, HostProcess::Control({"quit"}));
        EXPECT_EQ(0, host->Exited(20000));
        EXPECT_TRUE(WaitFor([&] { return kill(static_cast<pid_t>(panel), 0) != 0; })) << "the panel runs";
    }
};

} // namespace

TEST_F(PanelSession, ThePanelDocksFollowsTheFrameAndHearsTheEditsItStarts) {
    StartPanel();
    Shot("panel-docked");

    // "Create new 3D image" (the Home pane's lines at the panel's width:
    // "See help and tutorials"; two each for "Insert image from the Dioramix
    // Library" and "Insert list from the Dioramix Library"; then "Create new
    // 3D image") starts the editor from the panel's folder, with no switch.
    const std::vector<std::pair<int, int>> home = SettledLinks(12);
    ClickLink(5, 12);
    Windows::Handle editor = 0;
    ASSERT_TRUE(
        WaitFor([&] { return (editor = Visible(std::nullopt, std::string(S::EditorTitle))) != 0; }, 60000))
        << "the editor did not open";
    const std::vector<std::string> args = CommandLine(ProcessOf(editor));
    ASSERT_FALSE(args.empty());
    EXPECT_EQ(fs::path(args[0]).filename(), "Dioramix1");
    EXPECT_EQ(args.size(), 1u) << "a switch was given";
    // While the editor runs the panel shows the editing steps instead.
    EXPECT_TRUE(WaitFor([&] { return Links() != home; })) << "the panel did not hear the edit start";
    Shot("panel-editing");
    ApplyTheEdit();
    EXPECT_TRUE(WaitFor([&] { return Links() == home; })) << "the panel did not hear the edit end";

    // A program moves the host's frame to the right: the panel's left edge
    // follows its right edge; moved on until less than 150 pixels of panel
    // would be left, the frame is narrowed to leave them.
    // (First a program puts the frame back beside the panel: the end of the
    // edit gave it the width of the screen.)
    const Desktop::Rect panel = RectOf(PanelWindow());
    Desktop::Rect frame = RectOf(HostFrame());
    frame.right = panel.left;
    ASSERT_EQ(0, HostProcess::Control({"move", std::to_string(frame.left), std::to_string(frame.top),
                                       std::to_string(frame.Width()), std::to_string(frame.Height())}));
    ASSERT_TRUE(WaitFor([&] { return RectOf(HostFrame()).right == panel.left; }));
    ASSERT_EQ(0, HostProcess::Control({"move", std::to_string(frame.left + 40), std::to_string(frame.top)}));
    EXPECT_TRUE(WaitFor([&] { return RectOf(PanelWindow()).left == RectOf(HostFrame()).right; }))
        << RectOf(PanelWindow()).left << " beside " << RectOf(HostFrame()).right;
    EXPECT_EQ(RectOf(PanelWindow()).left, frame.right + 40);
    EXPECT_EQ(RectOf(PanelWindow()).right, panel.right);
    ASSERT_EQ(0, HostProcess::Control({"move", std::to_string(frame.left + 100), std::to_string(frame.top)}));
    EXPECT_TRUE(WaitFor([&] { return RectOf(PanelWindow()).left == panel.right - 150; }))
        << RectOf(PanelWindow()).left;
    EXPECT_EQ(RectOf(HostFrame()).right, panel.right - 150);

    QuitAndExpectThePanelToEnd();
}

TEST_F(PanelSession, ANewSlideTaskAddsASlideAfterTheCurrentOneAndStartsTheEditorThere) {
    StartPanel();
    const long slides = Slides().Get("Count").ToLong();
    // "Create image on a new PowerPoint slide": the two lines after "Create
    // new 3D image".
    ClickLink(6, 12);
    ASSERT_TRUE(WaitFor([&] { return Slides().Get("Count").ToLong() == slides + 1; }))
        << "no slide was added";
    EXPECT_EQ(Obj(Obj(Obj(app, "ActiveWindow"), "View"), "Slide").Get("SlideIndex").ToLong(), 2);
    ASSERT_TRUE(WaitFor(EditorShown, 60000)) << "the editor did not open";
    EXPECT_EQ(CommandLine(ProcessOf(Windows::FindWindow(std::nullopt, std::string(S::EditorTitle)))).size(),
              1u)
        << "a switch was given";
    QuitAndExpectThePanelToEnd();
}

TEST_F(PanelSession, ThePresentationTasksImproveTheDraftPicturesAndRemoveTheUnusedOnesInTheSavedDeck) {
    // A draft picture, and a data slide with a picture no description uses.
    std::string draft;
    for (long i = 1; i <= Slides().Get("Count").ToLong() && draft.empty(); ++i) {
        const std::vector<Dispatch> tagged = TaggedShapes(Obj(Slides(), "Item", {Variant::Long(i)}));
        if (tagged.empty())
            continue;
        Obj(tagged.front(), "Tags").Call("Add", {Variant::Text("Dioramix-QualityLevel"), Variant::Text("2")});
        draft = "Draft picture";
        tagged.front().Put("Name", Variant::Text(draft));
    }
    ASSERT_FALSE(draft.empty());
    const Dispatch data =
        Obj(Slides(), "Add", {Variant::Long(Slides().Get("Count").ToLong() + 1), Variant::Long(12)});
    data.Put("Name", Variant::Text("DioramixDataSlide"));
    const Dispatch unused =
        Obj(Obj(data, "Shapes"), "AddPicture",
            {Variant::Text(std::string(DM_SOURCE_DIR) + "/Platform/office/tests/testdata/red-120x60.png"),
             Variant::Long(0), Variant::Long(-1), Variant::Double(0), Variant::Double(0), Variant::Double(60),
             Variant::Double(30)});
    Obj(unused, "Tags").Call("Add", {Variant::Text("Dioramix-Picture"), Variant::Text("Unused")});
    ASSERT_EQ(0, HostProcess::Control({"goto", "1"}));

    StartPanel();
    // "Prepare presentation for display, or before distributing it" opens
    // the presentation tasks: two lines with an underline long enough to
    // be found (its last word is too short), then "View Dioramix website
    // for the latest information" (two) and "Get support online".
    Shot("panel-home");
    ClickLink(-5, 12);
    ASSERT_TRUE(WaitFor([&] { return Links().size() < 12; })) << "still the Home pane";
    const std::vector<std::pair<int, int>> tasks = SettledLinks(5);
    Shot("panel-presentation-tasks");
    // The lines of "Improve image quality of all the draft 3D images in
    // this presentation" come first; the last three are "Remove unused
    // pictures", "Delete the Data Slide" and "Return to Home panel".
    ASSERT_GE(tasks.size(), 5u);
    // The named picture's quality levels, and whether the data slide
    // still holds the unused picture, in the deck the host has open.
    const auto qualities = [&] {
        std::vector<std::string> levels;
        for (long i = 1; i <= Slides().Get("Count").ToLong(); ++i)
            for (const Dispatch& shape : TaggedShapes(Obj(Slides(), "Item", {Variant::Long(i)})))
                if (shape.Get("Name").ToText() == draft)
                    levels.push_back(Tag(shape, "Dioramix-QualityLevel"));
        return levels;
    };
    const auto unusedKept = [&] {
        bool kept = false;
        for (long i = 1; i <= Slides().Get("Count").ToLong(); ++i) {
            const Dispatch slide = Obj(Slides(), "Item", {Variant::Long(i)});
            if (slide.Get("Name").ToText() != "DioramixDataSlide")
                continue;
            const Dispatch shapes = Obj(slide, "Shapes");
            for (long j = 1; j <= shapes.Get("Count").ToLong(); ++j)
                kept = kept || Tag(Obj(shapes, "Item", {Variant::Long(j)}), "Dioramix-Picture") == "Unused";
        }
        return kept;
    };
    // Clicks the task; Yes when the editor asks first; waits for its work
    // on the deck, then OK on the editor's result (its progress window, of
    // the same title, goes with it: touched earlier, its Cancel would end
    // the job).
    const auto runAndConfirm = [&](size_t line, const char* what, bool asks,
                                   const std::function<bool()>& done) {
        x->Click(tasks[line].first + 10, tasks[line].second);
        Testing::XWindowId box = 0;
        if (asks) {
            ASSERT_TRUE(WaitFor([&] { return (box = x->Named("Dioramix")) != 0; }, 30000))
                << what << ": no question";
            Shot(std::string("panel-question-") + what);
            // Yes (the default button) until the question has gone.
            const Testing::XWindowId question = box;
            ASSERT_TRUE(WaitFor(
                [&] {
                    if (x->Named("Dioramix") != question)
                        return true;
                    x->Focus(question);
                    x->Press(XK_Return, 0, 600);
                    return false;
                },
                30000))
                << what << ": the question stayed";
        }
        ASSERT_TRUE(WaitFor(done, 60000)) << what << " did nothing";
        ASSERT_TRUE(WaitFor([&] { return (box = x->Named("Dioramix")) != 0; }, 30000))
            << what << ": no result";
        Shot(std::string("panel-result-") + what);
        EXPECT_TRUE(WaitFor(
            [&] {
                if ((box = x->Named("Dioramix")) == 0)
                    return true;
                x->Focus(box);
                x->Press(XK_Return, 0, 600);
                return false;
            },
            30000))
            << what << ": the box stayed";
    };
    // While the editor works on the deck it replaces and deletes the shapes
    // these checks walk: a shape gone between two calls means "look again".
    const auto polled = [](const std::function<bool()>& check) {
        return [check] {
            try {
                return check();
            } catch (const Automation::DispatchException&) {
                return false;
            }
        };
    };
    ASSERT_EQ(qualities(), std::vector<std::string>{"2"});
    ASSERT_TRUE(unusedKept());
    runAndConfirm(0, "improve", true, polled([&] { return qualities() == std::vector<std::string>{"3"}; }));
    if (HasFatalFailure())
        return;
    runAndConfirm(tasks.size() - 3, "remove", false, polled([&] { return !unusedKept(); }));
    if (HasFatalFailure())
        return;

    ASSERT_EQ(0, HostProcess::Control({"save"}));
    QuitAndExpectThePanelToEnd();

    // The saved deck: the picture at its best, the unused picture gone.
    host.reset();
    HostProcess reader({"--offscreen", deck.string()});
    app = HostProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_EQ(qualities(), std::vector<std::string>{"3"});
    EXPECT_FALSE(unusedKept());
    bool dataSlide = false; // the slide itself stays
    for (long i = 1; i <= Slides().Get("Count").ToLong(); ++i)
        dataSlide = dataSlide ||
                    Obj(Slides(), "Item", {Variant::Long(i)}).Get("Name").ToText() == "DioramixDataSlide";
    EXPECT_TRUE(dataSlide);
    app = Dispatch();
}
