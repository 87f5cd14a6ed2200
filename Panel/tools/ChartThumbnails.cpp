// Draws the thumbnail of every chart template with the editor's program on
// the sample table, at build time: panel_chart_thumbnails DIORAMIX1 FOLDER.
// Writes FOLDER/<thumbnail> (JPEG, 168 x 126) for each template and
// FOLDER/thumbnails.stamp when all were drawn; exits 1 on any failure.
#include "Panel/core/ChartDataSource.h"
#include "Panel/core/ChartTemplate.h"

#include <Magick++.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace DioramixPanel;
namespace fs = std::filesystem;

namespace {

// The cells of the charts' thumbnail strip; drawn at twice the size and
// scaled down for smooth edges.
constexpr int Width = 168, Height = 126;

pid_t Start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The program's note of each picture made stays out of the build's output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: panel_chart_thumbnails DIORAMIX1 FOLDER\n";
        return 2;
    }
    const std::string program = argv[1];
    const fs::path folder = argv[2];
    const fs::path work = folder / "descriptions";
    fs::create_directories(work);
    fs::remove(folder / "thumbnails.stamp");
    // The editor's program keeps its settings away from the user's.
    setenv("DIORAMIX_REGISTRY", (work / "registry.json").c_str(), 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);

    // Each picture once: families and styles show the picture of one of
    // their charts.
    SampleChartData sample;
    std::map<std::string, ChartTemplate> pictures;
    std::vector<ChartTemplate> families;
    BuildBarChartFamilies(families, sample);
    BuildPieChartFamily(families, sample);
    for (const ChartTemplate& family : families) {
        std::vector<ChartTemplate> styles;
        family.AppendStyles(styles);
        for (const ChartTemplate& style : styles) {
            std::vector<ChartTemplate> charts;
            style.AppendCharts(charts);
            for (const ChartTemplate& chart : charts)
                pictures.emplace(chart.GetThumbnail(), chart);
            pictures.emplace(style.GetThumbnail(), charts.front());
            pictures.emplace(family.GetThumbnail(), charts.front());
        }
    }

    Magick::InitializeMagick(argv[0]);
    // A few drawings at once; each is a program start of about a second.
    const size_t parallel = 4;
    std::vector<std::pair<pid_t, std::string>> running;
    bool failed = false;
    auto finish = [&](size_t i) {
        int status = 0;
        waitpid(running[i].first, &status, 0);
        const std::string name = running[i].second;
        running.erase(running.begin() + static_cast<long>(i));
        const fs::path bmp = work / (name + ".bmp");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::cerr << "panel_chart_thumbnails: the editor could not draw " << name << "\n";
            failed = true;
            return;
        }
        try {
            Magick::Image image(bmp.string());
            // The picture is opaque; its file's fourth channel carries nothing.
            image.matte(false);
            image.resize(Magick::Geometry(Width, Height));
            image.quality(90);
            image.magick("JPEG");
            const fs::path temp = folder / (name + ".part");
            image.write(temp.string());
            fs::rename(temp, folder / name);
        } catch (const std::exception& e) {
            std::cerr << "panel_chart_thumbnails: " << name << ": " << e.what() << "\n";
            failed = true;
        }
    };
    for (const auto& [name, chart] : pictures) {
        const fs::path xml = work / (name + ".xml");
        std::ofstream(xml) << "<Dioramix majorVersion='1' minorVersion='300'>" << chart.ToXml(sample)
                           << "</Dioramix>";
        while (running.size() >= parallel)
            finish(0);
        const pid_t pid = Start({program, "--render", xml.string(), (work / (name + ".bmp")).string(),
                                 "--size", std::to_string(Width * 2) + "x" + std::to_string(Height * 2)});
        if (pid < 0) {
            std::cerr << "panel_chart_thumbnails: cannot start " << program << "\n";
            return 1;
        }
        running.emplace_back(pid, name);
    }
    while (!running.empty())
        finish(0);
    if (failed)
        return 1;
    fs::remove_all(work);
    std::ofstream(folder / "thumbnails.stamp") << pictures.size() << " thumbnails\n";
    std::cout << "panel_chart_thumbnails: " << pictures.size() << " thumbnails in " << folder.string()
              << "\n";
    return 0;
}
