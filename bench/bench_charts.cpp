// The chart task's figures: the chart galleries shown with their thumbnails,
// a 1,000 x 50 cell range read from the spreadsheet stand-in.
#include "Panel/app/ChartGallery.h"
#include "Panel/core/ExcelRangeSource.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/automation/SocketTransport.h"
#include "bench/BenchTiming.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    fs::permissions(work / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
    {
        std::ofstream csv(work / "values.csv");
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (c)
                    csv << ',';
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
    for (int i = 0; i < 2000 && app.IsEmpty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app = Automation::RunningObjectTable::GetActiveObject("Excel.Application");
    }
    if (app.IsEmpty()) {
        std::printf("range read: the spreadsheet stand-in did not start\n");
        return 1;
    }
    const std::string last = std::string(1, static_cast<char>('A' + (columns - 1) / 26 - 1)) +
                             static_cast<char>('A' + (columns - 1) % 26) + std::to_string(rows);
    app.Wrap(app.Get("Range", {Automation::Variant::Text("A1:" + last)})).Call("Select");
    Bench::Spread ms;
    std::uint64_t calls = 0;
    bool valid = true;
    for (int run = 0; run < 3; ++run) {
        const auto before = Automation::SocketTransport::GetTraffic().calls;
        const auto start = Bench::Clock::now();
        ExcelRangeSource source;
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
    waitpid(pid, nullptr, 0);
    fs::remove_all(work);
    return valid ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    const std::string folder = std::string(DM_CHARTS_FOLDER) + "/";
    int buttons = 0;
    const Bench::Spread galleries = ShowGalleries(folder, buttons);
    // The first pane also loads the picture reader and the fonts.
    Bench::Spread warm;
    warm.values.assign(galleries.values.begin() + 1, galleries.values.end());
    std::printf(
        "chart galleries: %zu panes, %d thumbnails from %s; first pane %.1f ms, the others median %.1f ms, "
        "max %.1f ms\n",
        galleries.values.size(), buttons, folder.c_str(), galleries.values.front(), warm.Median(),
        warm.Max());
    return RangeRead(1000, 50);
}
