// The host's window with the Dioramix add-in, on an X display of its own
// (Xvfb):
// - from starting pphost with a deck to its frame drawn with the slide
//   (bar 0.5 s);
// - from a double-click on a Dioramix picture in the host's window to the
//   editor's first refined picture on the screen (bar 1 s for the first edit
//   of the editor's process, 0.2 s with the editor resident), as the editor
//   notes it (DIORAMIX_EDIT_TIMES), with the steps on the way; to the edit
//   set up (the message the editor posts to the panel, received here by a
//   stand-in panel window); and to the picture settled on the screen, seen
//   from outside (the screen not changing for kSettledMs, not counted): an
//   upper bound, as the anti-aliasing passes follow the refined one;
// - a slide drawn again in the host's slide view at 1280 x 720 (bar 30 ms).
// The add-in's button refresh after a selection change is bench_addin's.
// The load of the machine is printed with the figures.
#include "Addin/signals/ProgramSignals.h"
#include "BenchTiming.h"
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/office/host/SlideView.h"
#include "Platform/office/model/Application.h"
#include "Platform/testing/VirtualDisplay.h"
#include "Platform/windows/TitledWindow.h"
#include "Platform/windows/WindowFunctions.h"

#include <QApplication>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>

extern char** environ;

namespace fs = std::filesystem;
using Automation::Dispatch;
using Automation::Variant;

namespace {

constexpr int kSettledMs = 400;

pid_t Spawn(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    return pid;
}

int Run(std::vector<std::string> argv) {
    const pid_t pid = Spawn(std::move(argv));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// The host's frame, mapped with its slide drawn: the slide's white shows in
// the middle of the window.
bool Drawn(Testing::VirtualDisplay& x, const std::string& title) {
    const auto g = x.Geometry(x.Named(title));
    if (!g)
        return false;
    const int cx = ((*g)[0] + (*g)[2]) / 2, cy = ((*g)[1] + (*g)[3]) / 2;
    return x.CountColour(cx - 40, cy, 80, 1, [](unsigned r, unsigned g, unsigned b) {
        return r == 255 && g == 255 && b == 255;
    }) > 0;
}

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

bool EditorShown() {
    const Windows::Handle h = Windows::FindWindow(std::nullopt, std::string(ProgramSignals::EditorTitle));
    return h && Windows::IsWindowVisible(h);
}

double MonotonicMs(Bench::Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// One step the editor noted: seconds from the double-click, and the
// processor time its process had used by then.
struct Step {
    double seconds = 0, processorSeconds = 0;
};

// The editor's notes since a moment: the first time of each step.
std::map<std::string, Step> EditorSteps(const fs::path& file, Bench::Clock::time_point since) {
    std::map<std::string, Step> steps;
    std::ifstream in(file);
    std::string line;
    const double from = MonotonicMs(since);
    while (std::getline(in, line)) {
        // "name with blanks" ms pid processor-ms
        size_t at = line.size();
        std::vector<size_t> blanks;
        while (blanks.size() < 3 && (at = line.rfind(' ', at - 1)) != std::string::npos && at > 0)
            blanks.push_back(at);
        if (blanks.size() < 3)
            continue;
        const double ms = std::strtod(line.c_str() + blanks[2] + 1, nullptr);
        const double processorMs = std::strtod(line.c_str() + blanks[0] + 1, nullptr);
        if (ms >= from)
            steps.emplace(line.substr(0, blanks[2]), Step{(ms - from) / 1e3, processorMs / 1e3});
    }
    return steps;
}

// Seconds from a double-click to the edit set up, to the refined picture and
// to the picture settled, and the editor's steps.
struct EditTimes {
    double setUp = -1, refined = -1, settled = -1;
    std::map<std::string, Step> steps;
};

constexpr const char* kRefined = "refined picture";

EditTimes TimeDoubleClick(Testing::VirtualDisplay& x, Windows::TitledWindow& panel, std::pair<int, int> at,
                          const fs::path& notes) {
    while (panel.PeekMessage()) {
    }
    EditTimes t;
    const auto t0 = Bench::Clock::now();
    x.DoubleClick(at.first, at.second);
    while (Bench::SecondsSince(t0) < 30 && t.setUp < 0)
        if (auto m = panel.WaitMessage(20); m && m->message == Windows::WM_APP + 4)
            t.setUp = Bench::SecondsSince(t0);
    Desktop::Rect area;
    const Windows::Handle editor =
        Windows::FindWindow(std::nullopt, std::string(ProgramSignals::EditorTitle));
    if (t.setUp < 0 || !Windows::GetWindowRect(editor, area))
        return t;
    // Until the editor has noted its refined picture and the screen has
    // not changed since for kSettledMs.
    std::vector<std::uint32_t> last = x.Grab(area.left, area.top, area.Width(), area.Height());
    double lastChange = t.setUp;
    while (Bench::SecondsSince(t0) < 30) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::uint32_t> now = x.Grab(area.left, area.top, area.Width(), area.Height());
        const double at = Bench::SecondsSince(t0);
        if (now != last) {
            last = std::move(now);
            lastChange = at;
        } else if (at - lastChange > kSettledMs / 1e3 && EditorSteps(notes, t0).count(kRefined)) {
            t.settled = lastChange;
            break;
        }
    }
    t.steps = EditorSteps(notes, t0);
    if (const auto it = t.steps.find(kRefined); it != t.steps.end())
        t.refined = it->second.seconds;
    return t;
}

void Print(const char* what, const Bench::Spread& s, const char* unit, const char* bar) {
    std::printf("%s: median %.3f %s (%.3f-%.3f) of %zu runs", what, s.Median(), unit, s.Min(), s.Max(),
                s.values.size());
    if (*bar)
        std::printf(" (bar %s)", bar);
    std::printf("\n");
}

// The editor's steps of the runs, in the order of their medians.
void PrintSteps(const char* what, const std::vector<EditTimes>& runs) {
    std::map<std::string, std::pair<Bench::Spread, Bench::Spread>> steps;
    for (const EditTimes& run : runs)
        for (const auto& [name, step] : run.steps) {
            steps[name].first.values.push_back(step.seconds);
            steps[name].second.values.push_back(step.processorSeconds);
        }
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, spreads] : steps)
        order.emplace_back(spreads.first.Median(), name);
    std::sort(order.begin(), order.end());
    std::printf("  the editor's steps, %s (medians of the runs: seconds from the double-click; processor "
                "seconds of the step's process by then):\n",
                what);
    for (const auto& [median, name] : order)
        std::printf("    %-16s %.3f  %.3f\n", name.c_str(), median, steps[name].second.Median());
}

} // namespace

int main(int argc, char** argv) {
    std::printf("%d processors, load at start: %s\n", Bench::Processors(), LoadAverage().c_str());
    const fs::path work = fs::temp_directory_path() / ("bench-hostwindow-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    setenv("TMPDIR", work.c_str(), 1);
    const fs::path deck = fs::path(DM_SOURCE_DIR) / "samples/sample-deck.pptx";
    if (Run({DM_ADDIN_REGISTER}) != 0) {
        std::fprintf(stderr, "bench_hostwindow: the add-in could not be registered\n");
        return 1;
    }

    Bench::Spread start;
    std::vector<EditTimes> firstRuns, residentRuns;
    const fs::path notes = work / "edit-times.txt";
    {
        Testing::VirtualDisplay x(1600, 1000);
        if (!x.Connection()) {
            std::fprintf(stderr, "bench_hostwindow: Xvfb did not start\n");
            return 1;
        }
        setenv("DISPLAY", x.Name().c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        const std::string title = "sample-deck.pptx - Presentation Host";

        // Start to drawn window.
        for (int run = 0; run < 5; ++run) {
            const auto t0 = Bench::Clock::now();
            const pid_t host = Spawn({DM_PPHOST, deck.string()});
            while (!Drawn(x, title) && Bench::SecondsSince(t0) < 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            start.values.push_back(Bench::SecondsSince(t0));
            End(host);
        }

        // Double-click to the editor's picture: each host ends the editor
        // it started, so that every first edit starts a new process.
        setenv("DIORAMIX_EDIT_TIMES", notes.c_str(), 1);
        for (int run = 0; run < 3; ++run) {
            const pid_t host = Spawn({DM_PPHOST, deck.string()});
            Dispatch app;
            Testing::WaitFor([&] {
                app = Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
                return !app.IsEmpty() && Drawn(x, title);
            });
            Windows::TitledWindow panel("DioramixBenchPanel", std::string(ProgramSignals::PanelTitle),
                                        {0, 0, 1, 1}, false);
            // The first slide with a Dioramix picture, shown; the picture's centre.
            std::optional<std::pair<int, int>> at;
            Dispatch slides = Obj(Obj(app, "ActivePresentation"), "Slides");
            for (int i = 1; i <= slides.Get("Count").ToLong() && !at; ++i) {
                Dispatch shapes = Obj(Obj(slides, "Item", {Variant::Long(i)}), "Shapes");
                for (int j = 1; j <= shapes.Get("Count").ToLong() && !at; ++j) {
                    Dispatch shape = Obj(shapes, "Item", {Variant::Long(j)});
                    if (Obj(shape, "Tags").Call("Item", {Variant::Text("Dioramix-Data")}).ToText().empty())
                        continue;
                    Run({DM_PPHOST, "--control", "goto", std::to_string(i)});
                    Dispatch window = Obj(app, "ActiveWindow");
                    const double cx = shape.Get("Left").ToDouble() + shape.Get("Width").ToDouble() / 2;
                    const double cy = shape.Get("Top").ToDouble() + shape.Get("Height").ToDouble() / 2;
                    at = {window.Call("PointsToScreenPixelsX", {Variant::Double(cx)}).ToLong(),
                          window.Call("PointsToScreenPixelsY", {Variant::Double(cy)}).ToLong()};
                }
            }
            app = Dispatch();
            if (!at) {
                std::fprintf(stderr, "bench_hostwindow: no Dioramix picture in the sample deck\n");
                End(host);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            firstRuns.push_back(TimeDoubleClick(x, panel, *at, notes));
            // The edit ends through the editor's close button (nothing
            // changed: no question); the editor stays resident.
            x.AskToClose(x.Named(std::string(ProgramSignals::EditorTitle)));
            Testing::WaitFor([] { return !EditorShown(); }, 20000);
            // The first edit's splash lets the clicks through and closes
            // at the first one.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            residentRuns.push_back(TimeDoubleClick(x, panel, *at, notes));
            x.AskToClose(x.Named(std::string(ProgramSignals::EditorTitle)));
            Testing::WaitFor([] { return !EditorShown(); }, 20000);
            End(host);
        }
        unsetenv("DIORAMIX_EDIT_TIMES");
    }

    // A redraw in the slide view, off screen, the slide at 1280 x 720.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    // A 16:9 deck, so that the slide is drawn at 1280 x 720.
    auto app = std::make_shared<Office::Application>();
    app->Open((fs::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata/generated-deck.pptx").string(),
              true);
    auto window = app->windows.front();
    Bench::Spread redraw;
    const int slides = app->presentations.front()->SlideCount();
    {
        Office::SlideView view(app, window);
        // 16 pixels of room on each side: the slide is drawn at 1280 x 720.
        view.resize(1280 + 32, 720 + 32);
        view.show();
        view.Refresh(true); // fonts load on the first picture
        for (int i = 1; i <= slides; ++i) {
            app->GotoSlide(window, i);
            for (int r = 0; r < 5; ++r) {
                const auto t0 = Bench::Clock::now();
                view.Refresh(true);
                view.repaint();
                redraw.values.push_back(Bench::SecondsSince(t0) * 1e3);
            }
        }
        std::printf("slide view at %dx%d\n", static_cast<int>(view.SlideRect().width()),
                    static_cast<int>(view.SlideRect().height()));
    }
    Print("host start with the add-in to a drawn window", start, "s", "0.5 s");
    const auto spread = [](const std::vector<EditTimes>& runs, double EditTimes::*field) {
        Bench::Spread s;
        for (const EditTimes& r : runs)
            s.values.push_back(r.*field);
        return s;
    };
    for (const auto& [runs, what, bar] : {std::tuple(&firstRuns, "first edit of the editor's process", "1 s"),
                                          std::tuple(&residentRuns, "editor resident", "0.2 s")}) {
        const std::string w = what;
        Print(("double-click to the first refined picture, " + w).c_str(), spread(*runs, &EditTimes::refined),
              "s", bar);
        Print(("double-click to the edit set up, " + w).c_str(), spread(*runs, &EditTimes::setUp), "s", "");
        Print(("double-click to the picture settled on the screen (upper bound), " + w).c_str(),
              spread(*runs, &EditTimes::settled), "s", "");
        PrintSteps(what, *runs);
    }
    Print("slide redraw in the host window at 1280x720", redraw, "ms", "30 ms");
    std::printf("load at end: %s\n", LoadAverage().c_str());
    fs::remove_all(work);
    return 0;
}
