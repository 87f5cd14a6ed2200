// Prints what pictures of whole scenes cost as a user meets them, beside the
// same scenes in LibreOffice Impress when it is installed (soffice):
//
//   - one 1600x1200 best-quality (16-pass) picture of 20 extruded shapes with
//     outlines, the whole `Dioramix1 --render` process, the driver's shader
//     cache warm; LibreOffice exports a slide of 20 extruded shapes to PNG;
//   - 20 pictures (800x600, 4 passes) one after another in one process;
//     LibreOffice exports a deck of 20 such slides to PDF;
//   - 500 shapes with outlines at 800x600, the whole process;
//   - a 36-frame 1600x1200 see-through animation (GIF), the whole process,
//     with its peak memory.
//
//   bench_scenes [text [runs]]
//
// runs only the cases whose title holds the text, each `runs` times (default
// 3), printing the median, the spread, the median processor time (user and
// system, all threads: steadier than the time on a loaded machine) and the
// machine's load (one-minute average) when the case ended. DIORAMIX_BENCH_NO_OFFICE=1 skips LibreOffice.
#include "Platform/gl/LargePageHeap.h"
#include "Platform/gl/ShaderCache.h"
#include "Server/app/ProductServices.h"
#include "Server/model/Context.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "bench/BenchTiming.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kKinds[] = {"RoundedRectangle", "Cube",  "Oval",    "5PointStar", "Rectangle",
                              "Hexagon",          "Heart", "Diamond", "Pentagon",   "Octagon"};

// shapes extruded shapes with outlines in a grid of columns, turned a little
// each; animated: a spin of 3.6 s (36 frames).
std::string Description(int shapes, int columns, bool animated) {
    std::string text =
        "<?xml version='1.0' encoding='utf-8'?>\n<Dioramix majorVersion='1' minorVersion='500'>"
        "<Scene backgroundColor='#ffffff' hasTransparentBackground='0' ambientLightStrength='0.6' "
        "light1Strength='0.45' light1Direction='0.2,-0.5,1'><Camera tilt='-15' roll='5'/>";
    if (animated)
        text += "<AnimationEffect type='spinRight' amount='360' duration='3.6'/>";
    const int rows = (shapes + columns - 1) / columns;
    const double w = 600.0 / columns, h = 450.0 / rows;
    char buf[512];
    for (int i = 0; i < shapes; ++i) {
        std::snprintf(buf, sizeof buf,
                      "<Shape id='%d' type='%s'><Position position='%.1f,%.1f,0' size='%.1f,%.1f,30' "
                      "rotation='%d,%d,0'/><DisplayProperties><Fill color='#%02x6ea5'/><Line width='1.5' "
                      "color='#1f3b5c'/></DisplayProperties></Shape>",
                      i, kKinds[i % 10], -300 + w * (i % columns + 0.5), 225 - h * (i / columns + 0.5),
                      w * 0.8, h * 0.7, i * 17 % 40 - 20, i * 29 % 50 - 25, (40 + i * 9) % 256);
        text += buf;
    }
    return text + "</Scene></Dioramix>\n";
}

// A flat OpenDocument presentation of slides, each with shapes extruded
// custom shapes with outlines, turned as the scene's are.
std::string OfficeDeck(int slides, int shapes, int columns) {
    std::string text =
        "<?xml version='1.0' encoding='UTF-8'?>\n<office:document "
        "xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0' "
        "xmlns:style='urn:oasis:names:tc:opendocument:xmlns:style:1.0' "
        "xmlns:draw='urn:oasis:names:tc:opendocument:xmlns:drawing:1.0' "
        "xmlns:svg='urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0' "
        "xmlns:fo='urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0' "
        "xmlns:presentation='urn:oasis:names:tc:opendocument:xmlns:presentation:1.0' "
        "office:version='1.3' office:mimetype='application/vnd.oasis.opendocument.presentation'>"
        "<office:automatic-styles><style:style style:name='gr1' style:family='graphic'>"
        "<style:graphic-properties draw:fill='solid' draw:fill-color='#3a6ea5' draw:stroke='solid' "
        "svg:stroke-color='#1f3b5c' svg:stroke-width='0.05cm'/></style:style></office:automatic-styles>"
        "<office:body><office:presentation>";
    const int rows = (shapes + columns - 1) / columns;
    const double w = 24.0 / columns, h = 18.0 / rows;
    char buf[768];
    for (int s = 0; s < slides; ++s) {
        std::snprintf(buf, sizeof buf, "<draw:page draw:name='page%d'>", s + 1);
        text += buf;
        for (int i = 0; i < shapes; ++i) {
            std::snprintf(
                buf, sizeof buf,
                "<draw:custom-shape draw:style-name='gr1' svg:x='%.2fcm' svg:y='%.2fcm' "
                "svg:width='%.2fcm' svg:height='%.2fcm'><draw:enhanced-geometry "
                "svg:viewBox='0 0 21600 21600' draw:type='%s' draw:extrusion='true' "
                "draw:extrusion-depth='1.2cm 0' draw:extrusion-rotation-angle='%d %d' "
                "draw:enhanced-path='M 0 0 L 21600 0 21600 21600 0 21600 Z N'/></draw:custom-shape>",
                0.5 + w * (i % columns) + w * 0.1, 0.5 + h * (i / columns) + h * 0.15, w * 0.8, h * 0.7,
                i % 2 ? "ellipse" : "round-rectangle", i * 17 % 40 - 20, i * 29 % 50 - 25);
            text += buf;
        }
        text += "</draw:page>";
    }
    return text + "</office:presentation></office:body></office:document>\n";
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The machine's one-minute load average.
double Load() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

// The processor time of a rusage, user and system.
double CpuSeconds(const struct rusage& usage) {
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ProcessResult {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
    bool ok = false;
};

// Runs a program to its end, its output dropped; the time and its peak
// resident memory.
ProcessResult RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const Bench::Clock::time_point start = Bench::Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ProcessResult r;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = Bench::SecondsSince(start);
        r.cpuSeconds = CpuSeconds(usage);
        r.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return r;
}

struct Runner {
    std::string only;
    int runs = 3;
    fs::path folder;
    std::string program;
    bool office = false;

    bool Wanted(const std::string& what) const {
        return only.empty() || what.find(only) != std::string::npos;
    }

    // The median time of runs of the process; the peak memory of the last.
    double Process(const std::string& what, const std::vector<std::string>& args, double target,
                   double memoryTarget = 0.0) {
        if (!Wanted(what))
            return 0.0;
        Bench::Spread times, cpu;
        ProcessResult last;
        for (int i = 0; i < runs; ++i) {
            last = RunProcess(args);
            times.values.push_back(last.seconds);
            cpu.values.push_back(last.cpuSeconds);
        }
        std::printf("%-58s %6.2f s (%.2f-%.2f), cpu %5.2f s, peak %4.0f MB, load %4.1f", what.c_str(),
                    times.Median(), times.Min(), times.Max(), cpu.Median(), last.peakMegabytes, Load());
        if (target > 0.0)
            std::printf("  [target %.1f s]", target);
        if (memoryTarget > 0.0)
            std::printf(" [target %.0f MB]", memoryTarget);
        std::printf("%s\n", last.ok ? "" : "  FAILED");
        return times.Median();
    }

    double Office(const std::string& what, const fs::path& deck, const char* format) {
        if (!office || !Wanted(what))
            return 0.0;
        const fs::path profile = folder / "office-profile";
        return Process(what,
                       {"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless",
                        "--convert-to", format, "--outdir", (folder / "office").string(), deck.string()},
                       0.0);
    }

    // pictures of one description, one after another in this process.
    double InProcess(const std::string& what, const std::string& description, int pictures, double target) {
        if (!Wanted(what))
            return 0.0;
        Bench::Spread times, cpu;
        bool ok = true;
        // As the batch jobs do.
        DmRenderer::Renderer* renderer = DmControl::Context::Instance().GetRenderer();
        if (renderer)
            renderer->SetKeepFonts(true);
        for (int r = 0; r < runs; ++r) {
            struct rusage before {};
            getrusage(RUSAGE_SELF, &before);
            const Bench::Clock::time_point start = Bench::Clock::now();
            for (int i = 0; i < pictures; ++i) {
                DmRenderer::DescriptionPictureJob job;
                job.description = description;
                job.outputFile = (folder / ("batch-" + std::to_string(i) + ".bmp")).string();
                std::string error;
                ok = DmRenderer::RenderDescriptionPicture(job, error) && ok;
            }
            times.values.push_back(Bench::SecondsSince(start));
            struct rusage after {};
            getrusage(RUSAGE_SELF, &after);
            cpu.values.push_back(CpuSeconds(after) - CpuSeconds(before));
        }
        if (renderer)
            renderer->SetKeepFonts(false);
        std::printf("%-58s %6.2f s (%.2f-%.2f), cpu %5.2f s,                load %4.1f  [target %.1f s]%s\n",
                    what.c_str(), times.Median(), times.Min(), times.Max(), cpu.Median(), Load(), target,
                    ok ? "" : "  FAILED");
        return times.Median();
    }
};

void Ratio(const char* what, double ours, double office, double target = 0.0) {
    if (ours <= 0.0 || office <= 0.0)
        return;
    std::printf("  %s: %.1fx faster than LibreOffice", what, office / ours);
    if (target > 0.0)
        std::printf("  [target %.0fx]", target);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    Gl::UseLargePageHeap();              // as the batch jobs do
    DmControl::InstallProductServices(); // the pictures made in this process are the product's
    Runner bench;
    bench.only = argc > 1 ? argv[1] : "";
    bench.runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    bench.folder = DmData::GetSessionTempFolder();
    bench.program =
        (fs::canonical("/proc/self/exe").parent_path().parent_path() / "Server/app/Dioramix1").string();
    bench.office =
        !std::getenv("DIORAMIX_BENCH_NO_OFFICE") && std::system("command -v soffice >/dev/null") == 0;
    // The same cache the program uses, warmed by a first run.
    Gl::UseProgramShaderCache("Dioramix");

    const fs::path twenty = bench.folder / "twenty.xml", many = bench.folder / "many.xml",
                   spin = bench.folder / "spin.xml";
    const std::string twentyText = Description(20, 5, false);
    WriteText(twenty, twentyText);
    WriteText(many, Description(500, 25, false));
    WriteText(spin, Description(20, 5, true));
    WriteText(bench.folder / "slide.fodp", OfficeDeck(1, 20, 5));
    WriteText(bench.folder / "deck.fodp", OfficeDeck(20, 20, 5));
    const std::string out = bench.folder.string();
    RunProcess({bench.program, "--render", twenty.string(), out + "warm.bmp", "--size", "1600x1200",
                "--quality", "3"});

    const double still = bench.Process("one picture 1600x1200, 16 passes, whole process",
                                       {bench.program, "--render", twenty.string(), out + "still.bmp",
                                        "--size", "1600x1200", "--quality", "3"},
                                       0.3);
    const double slide = bench.Office("  LibreOffice: one slide of 20 extruded shapes to PNG",
                                      bench.folder / "slide.fodp", "png");
    Ratio("one picture", still, slide);
    const double batch = bench.InProcess("20 pictures 800x600, 4 passes, one process", twentyText, 20, 2.0);
    const double deck = bench.Office("  LibreOffice: 20 slides of 20 extruded shapes to PDF",
                                     bench.folder / "deck.fodp", "pdf");
    Ratio("20 pictures", batch, deck, 2.0);
    bench.Process("500 shapes with outlines 800x600, 4 passes, whole process",
                  {bench.program, "--render", many.string(), out + "many.bmp"}, 1.5);
    bench.Process(
        "GIF 36 frames 1600x1200, see-through, whole process",
        {bench.program, "--render", spin.string(), out + "spin.gif", "--size", "1600x1200", "--transparent"},
        2.5, 250.0);
    if (!std::getenv("DIORAMIX_BENCH_KEEP"))
        DmData::ClearTempFolder();
    else
        std::printf("pictures kept in %s\n", out.c_str());
    return 0;
}
