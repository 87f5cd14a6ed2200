// The chart task's figures: the chart galleries shown with their thumbnails,
// a 1,000 x 50 cell range read from the spreadsheet stand-in, and, in a
// session on Xvfb with the host, the add-in, the panel and the editor, the
// click on a chart to its placeholder on the slide and to the editor's first
// picture of it.
#include "Panel/app/ChartGallery.h"
#include "Panel/app/tests/ChartScreen.h"
#include "Panel/core/ExcelRangeSource.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/automation/SocketTransport.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "bench/BenchTiming.h"

#include <QApplication>

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs three measurements in turn and prints their figures: drawing the gallery panes in this
// process, reading a cell range from a spawned spreadsheet process, and clicking through chart
// tasks on a virtual display. The last two build a temporary folder, point environment variables
// into it and start other programs, which take over those settings, so the variables must be set
// before the programs start. Both return 0 or 1, and main combines the two into the exit status.
// The gallery part has no failure result.
extern char** environ;

using namespace DioramixPanel;
namespace fs = std::filesystem;

namespace {

// Every level of the template tree shown once: the families, each family's
// styles and each style's charts (67 thumbnails, 48 of them charts).
Bench::Spread ShowGalleries(const std::string& folder, int& buttons) {
    Bench::Spread ms;
    ChartGallery gallery;
    gallery.resize(320, 600);
    gallery.show();
    SampleChartData sample;
    buttons = 0;
    // Times one pane from filling its list to the finished drawing. The grab forces the painting
    // to happen inside the timed span, and the event loop then handles what is still queued.
    auto show = [&](auto fill) {
        const auto start = Bench::Clock::now();
        fill();
        gallery.Populate(folder);
        gallery.grab(); // drawn, pictures and captions
        QApplication::processEvents();
        ms.values.push_back(Bench::SecondsSince(start) * 1e3);
        buttons += static_cast<int>(gallery.Items().Items().size());
    };
    show([&] { gallery.Items().ShowFamilies(sample); });
    // Taken as a copy because ShowStyles and ShowCharts refill the same list while the loops are
    // still walking it.
    const std::vector<ChartTemplate> families = gallery.Items().Items();
    for (const ChartTemplate& family : families) {
        show([&] { gallery.Items().ShowStyles(family); });
        const std::vector<ChartTemplate> styles = gallery.Items().Items();
        for (const ChartTemplate& style : styles)
            show([&] { gallery.Items().ShowCharts(style); });
    }
    return ms;
}

int RangeRead(int rows, int columns) {
    const fs::path work = fs::temp_directory_path() / ("bench-charts-" + std::to_string(getpid()));
    fs::create_directories(work / "run");
    // The XDG convention asks for a runtime folder that its owner alone can enter.
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    {
        // The enclosing block closes the file, so all rows are written out before the spreadsheet
        // program opens it.
        std::ofstream csv(work / "values.csv");
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    csv << ',';
                // Row 0 holds the series names and column 0 the item names, with the corner left
                // empty. Other cells get a computed number: row 1, column 1 is (7 + 13) % 1000 +
                // 0.25 = 20.25.
                if (r == 0 && c > 0)
                    csv << "Series " << c;
                else if (c == 0 && r > 0)
                    csv << "Item " << r;
                else if (r > 0)
                    csv << (r * 7 + c * 13) % 1000 + 0.25;
            }
            csv << '\n';
        }
    }
    std::string program = DM_SHEETHOST;
    std::string file = (work / "values.csv").string();
    char* args[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, args[0], nullptr, nullptr, args, environ);
    Automation::Dispatch app;
    // The program registers itself some time after it starts, so this asks again every 10 ms, for
    // at least 20 s before giving up.
    for (int i = 0; i < 2000 && app.IsEmpty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app = Automation::RunningObjectTable::GetActiveObject("Excel.Application");
    }
    if (app.IsEmpty()) {
        std::printf("range read: the spreadsheet stand-in did not start\n");
        return 1;
    }
    // Builds the two-letter name of the last column: for 50 columns, 49 / 26 = 1 gives A and 49 %
    // 26 = 23 gives X, so the range ends at AX1000. The formula holds for 27 to 702 columns.
    const std::string last = std::string(1, static_cast<char>('A' + (columns - 1) / 26 - 1)) +
                             static_cast<char>('A' + (columns - 1) % 26) + std::to_string(rows);
    // Read is handed the application and no range, so the cells are selected beforehand.
    app.Wrap(app.Get("Range", {Automation::Variant::Text("A1:" + last)})).Call("Select");
    Bench::Spread ms;
    std::uint64_t calls = 0;
    bool valid = true;
    for (int run = 0; run < 3; ++run) {
        // The traffic counter keeps running, so the calls of one read are a difference; the figure
        // printed is that of the last run.
        const auto before = Automation::SocketTransport::GetTraffic().calls;
        const auto start = Bench::Clock::now();
        ExcelRangeSource source;
        // The header row and the label column are not data, so 1000 x 50 cells must give 999 rows
        // and 49 columns. Once a run fails, the later ones skip the read, and their times mean
        // nothing.
        valid =
            valid && source.Read(app) && source.GetRows() == rows - 1 && source.GetColumns() == columns - 1;
        ms.values.push_back(Bench::SecondsSince(start) * 1e3);
        calls = Automation::SocketTransport::GetTraffic().calls - before;
    }
    std::printf(
        "range read %d x %d (A1:%s) from the spreadsheet stand-in: median %.0f ms (min %.0f, max %.0f), "
        "%llu calls, %s\n",
        rows, columns, last.c_str(), ms.Median(), ms.Min(), ms.Max(), static_cast<unsigned long long>(calls),
        valid ? "table read" : "NOT READ");
    app.Release();
    kill(pid, SIGTERM);
    // Waits for the program to end before its folder is removed, and leaves no zombie process.
    waitpid(pid, nullptr, 0);
    fs::remove_all(work);
    return valid ? 0 : 1;
}

// The first three fields are the averages over 1, 5 and 15 minutes.
std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Seconds from the click on a chart in the chart pane to its placeholder
// on the slide and to the editor's first picture of it.
struct ClickTimes {
    // A negative value means not seen yet; it keeps the polling going and tells the caller that
    // the time ran out.
    double placeholder = -1, picture = -1;
};

// One chart task as a user does it: the add-in's chart button, "Use sample
// values", the first type, style and chart; then Apply, which ends it.
std::optional<ClickTimes> ChartTask(Testing::VirtualDisplay& x, const Automation::Dispatch& app) {
    using Testing::WaitFor;
    if (HostTest::HostProcess::Control({"click", "DioramixCharts"}) != 0)
        return std::nullopt;
    std::vector<std::pair<int, int>> links;
    // The long limit leaves room for the first task, which also has to start the panel.
    if (!WaitFor([&] { return (links = ChartScreen::TaskLinks(x)).size() >= 6; }, 60000))
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read again after the pause, so the click goes to where the links are now and not to where
    // they first appeared.
    links = ChartScreen::TaskLinks(x);
    x.Click(links[3].first, links[3].second); // "Use sample values"
    std::optional<std::pair<int, int>> at;
    for (int step = 0; step < 2; ++step) { // a type, a style
        if (!WaitFor([&] { return (at = ChartScreen::TopThumbnail(x)).has_value(); }))
            return std::nullopt;
        // The pixels from before the click show when the next pane has replaced this one. Without
        // that wait, the old pane's thumbnail could be found and clicked a second time.
        const std::vector<std::uint32_t> before = ChartScreen::PanelPixels(x);
        x.Click(at->first, at->second);
        WaitFor([&] { return ChartScreen::PanelPixels(x) != before; });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    if (!WaitFor([&] { return (at = ChartScreen::TopThumbnail(x)).has_value(); }))
        return std::nullopt;
    ClickTimes t;
    // The thumbnail has been found by now and the clock starts before the click, so the search is
    // left out and the sending of the click is counted.
    const auto t0 = Bench::Clock::now();
    x.Click(at->first, at->second);
    // Both results are polled in one loop because they may come in either order. The 2 ms sleep
    // and the checks themselves limit how finely the times can be told apart.
    while (Bench::SecondsSince(t0) < 30 && (t.placeholder < 0 || t.picture < 0)) {
        if (t.placeholder < 0 && !ChartScreen::SelectedPlaceholder(app).IsEmpty())
            t.placeholder = Bench::SecondsSince(t0);
        if (t.picture < 0 && ChartScreen::EditorShowsAChart(x))
            t.picture = Bench::SecondsSince(t0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Apply ends the edit; the panel goes with the task.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    // The keys that follow go to the window with the focus, so the editor has to have it.
    if (const Testing::XWindowId editor = x.Named(ProgramSignals::EditorTitle))
        x.Focus(editor);
    x.Press(XK_i, XK_Alt_L, 1200);
    x.Press(XK_Return, 0, 1200);
    // Both windows must be gone before the next task, whose waits would otherwise find the old
    // ones.
    WaitFor([] { return !ChartScreen::Shown(ProgramSignals::EditorTitle); }, 60000);
    WaitFor([] { return !ChartScreen::Shown(ProgramSignals::PanelTitle); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return t;
}

int ClickToPicture() {
    const fs::path work = fs::temp_directory_path() / ("bench-chart-click-" + std::to_string(getpid()));
    fs::create_directories(work);
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
    // The tasks put charts on a slide, so the host gets a copy and the deck in the source tree
    // stays as it is.
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "Platform/office/host/tests/testdata/generated-deck.pptx",
                  work / "deck.pptx");
    if (HostTest::Run({DM_ADDIN_REGISTER}) != 0) {
        std::printf("chart click: the add-in could not be registered\n");
        return 1;
    }
    Testing::VirtualDisplay x;
    if (!x.Connection()) {
        std::printf("chart click: Xvfb did not start\n");
        return 1;
    }
    // These hold seconds, unlike the millisecond values of the other two measurements, hence the
    // factor 1e3 when printing.
    Bench::Spread first, placeholder, picture;
    {
        const Testing::ScopedEnv display("DISPLAY", x.Name());
        // main may have set this to offscreen; the programs started here must draw on the virtual
        // display, so it is lifted for the block.
        const Testing::ScopedEnv onScreen("QT_QPA_PLATFORM", std::nullopt);
        HostTest::HostProcess host({(work / "deck.pptx").string()});
        Automation::Dispatch app = HostTest::HostProcess::Attach();
        Testing::WaitFor([&] { return x.Named("deck.pptx - Presentation Host") != 0; });
        // The first task starts the panel's and the editor's processes; the
        // later ones find both running.
        for (int run = 0; run < 4; ++run) {
            const std::optional<ClickTimes> t = ChartTask(x, app);
            if (!t || t->placeholder < 0 || t->picture < 0) {
                std::printf("chart click: run %d did not reach the editor's picture\n", run + 1);
                return 1;
            }
            // The first run is kept apart as a pair, placeholder then picture, and the other three
            // give the medians.
            if (run == 0)
                first.values = {t->placeholder, t->picture};
            else {
                placeholder.values.push_back(t->placeholder);
                picture.values.push_back(t->picture);
            }
        }
        app = Automation::Dispatch();
    }
    std::printf(
        "chart click to its placeholder on the slide: first %.0f ms; panel and editor running: median "
        "%.0f ms (min %.0f, max %.0f) of %zu (goal < 1500 ms with the picture)\n",
        first.values[0] * 1e3, placeholder.Median() * 1e3, placeholder.Min() * 1e3, placeholder.Max() * 1e3,
        placeholder.values.size());
    std::printf("chart click to the editor's first picture of it: first (editor started) %.0f ms; editor "
                "resident: median %.0f ms (min %.0f, max %.0f) of %zu (goal < 1500 ms)\n",
                first.values[1] * 1e3, picture.Median() * 1e3, picture.Min() * 1e3, picture.Max() * 1e3,
                picture.values.size());
    fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the caller has chosen. It must come before QApplication, which
    // reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::printf("bench_charts: load %s, %u cores\n", Load().c_str(), std::thread::hardware_concurrency());
    QApplication qt(argc, argv);
    const std::string folder = std::string(DM_CHARTS_FOLDER) + "/";
    int buttons = 0;
    const Bench::Spread galleries = ShowGalleries(folder, buttons);
    // The first pane also loads the picture reader and the fonts.
    Bench::Spread warm;
    warm.values.assign(galleries.values.begin() + 1, galleries.values.end());
    std::printf(
        "chart galleries: %zu panes, %d thumbnails from %s; first pane %.1f ms, the others median %.1f ms, "
        "max %.1f ms (goal < 100 ms a pane)\n",
        galleries.values.size(), buttons, folder.c_str(), galleries.values.front(), warm.Median(),
        warm.Max());
    const int read = RangeRead(1000, 50);
    // Stored before the results are combined, so a failed range read does not skip this
    // measurement.
    const int click = ClickToPicture();
    std::printf("bench_charts: load at the end %s\n", Load().c_str());
    return read || click;
}
