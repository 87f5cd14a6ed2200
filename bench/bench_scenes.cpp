// Prints what pictures of whole scenes cost as a user meets them, beside the
// same scenes in LibreOffice Impress when it is installed (soffice):
//
//   - one 1600x1200 best-quality (16-pass) picture of 20 extruded shapes with
//     outlines, the whole `Dioramix1 --render` process, with the driver's
//     shader cache warm (filled by an earlier run) and cold (an empty cache
//     folder, as a new user's first picture); LibreOffice exports a slide of
//     20 extruded shapes to PNG;
//   - 20 pictures (800x600, 4 passes) one after another in one process;
//     LibreOffice exports a deck of 20 such slides to PDF;
//   - 500 and 2000 shapes with outlines at 800x600, the whole process;
//   - a 36-frame 1600x1200 see-through animation (GIF), the whole process,
//     with its peak memory.
//
//   bench_scenes [text [runs]]
//
// runs only the cases whose title holds the text (or one of several texts
// separated by "|"), each `runs` times (default
// 3), the cases taking turns run by run, and prints for each the median, the
// spread, the median processor time (user and system, all threads: steadier
// than the time on a loaded machine), the machine's load (one-minute
// average) over its runs and the share of the picture that shows something
// other than the background. Below a case of the picture program it prints
// the program's phases (DIORAMIX_PHASES): the start (loading the program and
// its libraries, up to main), the renderer, the scene, the OpenGL context
// and target, the passes, the picture work, the writing and the exit, each
// with its time, processor time and fresh pages (minor faults), medians over
// the runs. A LibreOffice case that takes more than 20 s is run once. Before the runs it checks that every
// scene lies in its picture: the shapes wholly in view. DIORAMIX_BENCH_NO_OFFICE=1 skips LibreOffice.
#include "Platform/gl/LargePageHeap.h"
#include "Platform/gl/ShaderCache.h"
#include "Server/app/ProductServices.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/render/picture/DescriptionPicture.h"
#include "bench/BenchTiming.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kKinds[] = {"RoundedRectangle", "Cube",  "Oval",    "5PointStar", "Rectangle",
                              "Hexagon",          "Heart", "Diamond", "Pentagon",   "Octagon"};

// The file the picture program notes its phases in (DIORAMIX_PHASES).
fs::path g_phasesFile;

// A LibreOffice case slower than this runs once.
constexpr double kLongOfficeRun = 20.0;

// shapes extruded shapes with outlines in a grid of columns, turned a little
// each, on a frame that is the whole slide (720 x 540 points) with the grid
// inside it; animated: a spin of 3.6 s (36 frames).
std::string Description(int shapes, int columns, bool animated) {
    std::string text =
        "<?xml version='1.0' encoding='utf-8'?>\n<Dioramix majorVersion='1' minorVersion='500'>"
        "<Scene backgroundColor='#ffffff' hasTransparentBackground='0' frameLeft='0' frameTop='0' "
        "frameWidth='720' frameHeight='540' ambientLightStrength='0.6' light1Strength='0.45' "
        "light1Direction='0.2,-0.5,1'><Camera tilt='-15' roll='5'/>";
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
// custom shapes with outlines, turned as the scene's are. LibreOffice finds
// the document's type only in a double-quoted office:mimetype.
std::string OfficeDeck(int slides, int shapes, int columns) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
        "office:version=\"1.3\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
        "<office:automatic-styles><style:style style:name=\"gr1\" style:family=\"graphic\">"
        "<style:graphic-properties draw:fill=\"solid\" draw:fill-color=\"#3a6ea5\" draw:stroke=\"solid\" "
        "svg:stroke-color=\"#1f3b5c\" svg:stroke-width=\"0.05cm\"/></style:style></office:automatic-styles>"
        "<office:body><office:presentation>";
    const int rows = (shapes + columns - 1) / columns;
    const double w = 24.0 / columns, h = 18.0 / rows;
    char buf[768];
    for (int s = 0; s < slides; ++s) {
        std::snprintf(buf, sizeof buf, "<draw:page draw:name=\"page%d\">", s + 1);
        text += buf;
        for (int i = 0; i < shapes; ++i) {
            std::snprintf(
                buf, sizeof buf,
                "<draw:custom-shape draw:style-name=\"gr1\" svg:x=\"%.2fcm\" svg:y=\"%.2fcm\" "
                "svg:width=\"%.2fcm\" svg:height=\"%.2fcm\"><draw:enhanced-geometry "
                "svg:viewBox=\"0 0 21600 21600\" draw:type=\"%s\" draw:extrusion=\"true\" "
                "draw:extrusion-depth=\"1.2cm 0\" draw:extrusion-rotation-angle=\"%d %d\" "
                "draw:enhanced-path=\"M 0 0 L 21600 0 21600 21600 0 21600 Z N\"/></draw:custom-shape>",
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

// The share of a 24-bit BMP's pixels that are not white (the scenes'
// background); -1 when it cannot be read.
double DrawnShare(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                          static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || (bytes[28] | bytes[29] << 8) != 24)
        return -1.0;
    const std::size_t offset = u32(10), width = u32(18), height = u32(22) & 0x7FFFFFFF;
    const std::size_t stride = (3 * width + 3) / 4 * 4;
    if (width == 0 || height == 0 || offset + stride * height > bytes.size())
        return -1.0;
    std::size_t drawn = 0;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[offset + y * stride + 3 * x];
            drawn += p[0] != 255 || p[1] != 255 || p[2] != 255;
        }
    return static_cast<double>(drawn) / static_cast<double>(width * height);
}

struct Sample {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    double peakMegabytes = 0.0;
    bool ok = false;
};

// Runs a program to its end with extra environment settings, its output
// dropped; the time and its peak resident memory.
Sample RunProcess(const std::vector<std::string>& args,
                  const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const Bench::Clock::time_point start = Bench::Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Our programs note their phases from here on.
        setenv("DIORAMIX_PHASES", g_phasesFile.c_str(), 1);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        setenv("DIORAMIX_PHASES_START",
               std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec).c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    Sample r;
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        r.seconds = Bench::SecondsSince(start);
        r.cpuSeconds = CpuSeconds(usage);
        r.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return r;
}

// One phase of a picture process, as the program notes it.
struct Phase {
    std::string name;
    double wallMs = 0.0, cpuMs = 0.0, faults = 0.0;
};

// The phases of the last run, from the file the program appended them to.
std::vector<Phase> ReadPhases() {
    std::ifstream in(g_phasesFile);
    std::string line;
    std::getline(in, line);
    std::vector<Phase> phases;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find('|', at);
        if (end == std::string::npos)
            end = line.size();
        char name[64] = {};
        Phase p;
        if (std::sscanf(line.substr(at, end - at).c_str(), "%63s %lf %lf %lf", name, &p.wallMs, &p.cpuMs,
                        &p.faults) == 4) {
            p.name = name;
            phases.push_back(p);
        }
        at = end + 1;
    }
    return phases;
}

// One case: how to run it once, and what it is measured against.
struct Case {
    Case(std::string title_, std::function<Sample()> run_, double target_ = 0.0, fs::path picture_ = {},
         double memoryTarget_ = 0.0)
        : title(std::move(title_)), run(std::move(run_)), target(target_), memoryTarget(memoryTarget_),
          picture(std::move(picture_)) {}

    std::string title;
    std::function<Sample()> run;
    double target = 0.0;       // seconds, 0 for none
    double memoryTarget = 0.0; // MB, 0 for none
    fs::path picture;          // a BMP made by the last run, for its drawn share
    bool office = false;
    bool inProcess = false;

    Bench::Spread times, cpu;
    std::vector<std::vector<Phase>> phases; // of each run, when the program noted them
    double peak = 0.0;
    double minLoad = 1e9, maxLoad = 0.0;
    bool ok = true;
    bool stopped = false; // a LibreOffice case too slow to repeat

    void RunOnce() {
        if (stopped)
            return;
        std::error_code ignored;
        fs::remove(g_phasesFile, ignored);
        const Sample s = run();
        const std::vector<Phase> got = ReadPhases();
        if (!got.empty())
            phases.push_back(got);
        times.values.push_back(s.seconds);
        cpu.values.push_back(s.cpuSeconds);
        peak = std::max(peak, s.peakMegabytes);
        ok = ok && s.ok;
        const double load = Load();
        minLoad = std::min(minLoad, load);
        maxLoad = std::max(maxLoad, load);
        stopped = office && s.seconds > kLongOfficeRun;
    }

    void Print() const {
        if (times.values.empty())
            return;
        std::printf("%-62s %6.2f s (%.2f-%.2f, %zu run%s), cpu %5.2f s", title.c_str(), times.Median(),
                    times.Min(), times.Max(), times.values.size(), times.values.size() == 1 ? "" : "s",
                    cpu.Median());
        if (!inProcess)
            std::printf(", peak %4.0f MB", peak);
        std::printf(", load %.1f-%.1f", minLoad, maxLoad);
        if (!picture.empty()) {
            const double share = DrawnShare(picture);
            if (share >= 0.0)
                std::printf(", drawn %.0f%%", share * 100.0);
        }
        if (target > 0.0)
            std::printf("  [target %.2f s]", target);
        if (memoryTarget > 0.0)
            std::printf(" [target %.0f MB]", memoryTarget);
        std::printf("%s\n", ok ? "" : "  FAILED");
        PrintPhases();
    }

    // The median of each phase over the runs: time, processor time and
    // fresh pages faulted in (the first phase is the start: loading the
    // program and its libraries, up to its main).
    void PrintPhases() const {
        if (phases.empty())
            return;
        std::printf("    phases (ms, cpu ms, faults):");
        for (std::size_t i = 0; i < phases.front().size(); ++i) {
            Bench::Spread wall, processor, faults;
            for (const std::vector<Phase>& run : phases)
                if (i < run.size() && run[i].name == phases.front()[i].name) {
                    wall.values.push_back(run[i].wallMs);
                    processor.values.push_back(run[i].cpuMs);
                    faults.values.push_back(run[i].faults);
                }
            std::printf("%s %s %.0f/%.0f/%.0f", i ? "," : "", phases.front()[i].name.c_str(), wall.Median(),
                        processor.Median(), faults.Median());
        }
        std::printf("\n");
    }
};

// pictures of one description made one after another in this process.
Sample InProcess(const std::string& description, int pictures, const fs::path& folder) {
    // As the batch jobs do.
    DmRenderer::Renderer* renderer = DmControl::Context::Instance().GetRenderer();
    if (renderer)
        renderer->SetKeepFonts(true);
    Sample s;
    s.ok = true;
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const Bench::Clock::time_point start = Bench::Clock::now();
    for (int i = 0; i < pictures; ++i) {
        DmRenderer::DescriptionPictureJob job;
        job.description = description;
        job.outputFile = (folder / ("batch-" + std::to_string(i) + ".bmp")).string();
        std::string error;
        s.ok = DmRenderer::RenderDescriptionPicture(job, error) && s.ok;
    }
    s.seconds = Bench::SecondsSince(start);
    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    s.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
    if (renderer)
        renderer->SetKeepFonts(false);
    return s;
}

// Makes a draft picture of the description in this process and counts the
// top-level items whose boxes project wholly into it.
void PrintFraming(const std::string& what, const std::string& description, const fs::path& folder) {
    DmRenderer::DescriptionPictureJob job;
    job.description = description;
    job.outputFile = (folder / "framing.bmp").string();
    job.width = 400;
    job.height = 300;
    job.antialiasLevel = 0;
    job.best = false;
    std::string error;
    if (!DmRenderer::RenderDescriptionPicture(job, error)) {
        std::printf("framing of %s: no picture (%s)\n", what.c_str(), error.c_str());
        return;
    }
    DmControl::Context& context = DmControl::Context::Instance();
    const DmRenderer::Renderer* renderer = context.GetRenderer();
    int inView = 0, items = 0;
    for (const auto& entry : context.GetScene()->GetTopLevelItems()) {
        DmData::DisplayItem* item = entry.second;
        const DmData::Vertex c = item->GetCenter(), r = item->GetRightAxis(), u = item->GetUpAxis(),
                             d = item->GetDepthAxis();
        bool inside = true;
        for (int corner = 0; corner < 8; ++corner) {
            const DmData::Vertex v = c + r * (corner & 1 ? 1.0 : -1.0) + u * (corner & 2 ? 1.0 : -1.0) +
                                     d * (corner & 4 ? 1.0 : -1.0);
            const Desktop::Point p = renderer->Project(v);
            inside = inside && p.x >= 0 && p.x < job.width && p.y >= 0 && p.y < job.height;
        }
        inView += inside;
        ++items;
    }
    std::printf("framing of %s: %d of %d shapes wholly in the picture, %.0f%% of it drawn\n", what.c_str(),
                inView, items, DrawnShare(job.outputFile) * 100.0);
}

void Ratio(const char* what, const Case& ours, const Case& office, double target = 0.0) {
    const double a = ours.times.Median(), b = office.times.Median();
    if (a <= 0.0 || b <= 0.0)
        return;
    std::printf("  %s: %.1fx faster than LibreOffice (processor time %.1fx less)", what, b / a,
                ours.cpu.Median() > 0.0 ? office.cpu.Median() / ours.cpu.Median() : 0.0);
    if (target > 0.0)
        std::printf("  [target %.0fx]", target);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    Gl::UseLargePageHeap();              // as the batch jobs do
    DmControl::InstallProductServices(); // the pictures made in this process are the product's
    const std::string only = argc > 1 ? argv[1] : "";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const fs::path folder = DmData::GetSessionTempFolder();
    g_phasesFile = folder / "phases.txt";
    const std::string program =
        (fs::canonical("/proc/self/exe").parent_path().parent_path() / "Server/app/Dioramix1").string();
    const bool office =
        !std::getenv("DIORAMIX_BENCH_NO_OFFICE") && std::system("command -v soffice >/dev/null") == 0;
    // The same cache the program uses, warmed by a first run.
    Gl::UseProgramShaderCache("Dioramix");

    const fs::path twenty = folder / "twenty.xml", many = folder / "many.xml", most = folder / "most.xml",
                   spin = folder / "spin.xml";
    const std::string twentyText = Description(20, 5, false), manyText = Description(500, 25, false),
                      mostText = Description(2000, 50, false);
    WriteText(twenty, twentyText);
    WriteText(many, manyText);
    WriteText(most, mostText);
    WriteText(spin, Description(20, 5, true));
    WriteText(folder / "slide.fodp", OfficeDeck(1, 20, 5));
    WriteText(folder / "deck.fodp", OfficeDeck(20, 20, 5));
    auto wanted = [&](const std::string& what) {
        if (only.empty())
            return true;
        for (std::size_t from = 0;;) {
            const std::size_t bar = only.find('|', from);
            const std::string text = only.substr(from, bar == std::string::npos ? bar : bar - from);
            if (!text.empty() && what.find(text) != std::string::npos)
                return true;
            if (bar == std::string::npos)
                return false;
            from = bar + 1;
        }
    };

    std::printf("on %d of the machine's %u processors, load %.1f\n", Bench::Processors(),
                std::thread::hardware_concurrency(), Load());
    // Framing and a warm shader cache before anything is timed.
    PrintFraming("20 shapes", twentyText, folder);
    PrintFraming("500 shapes", manyText, folder);
    PrintFraming("2000 shapes", mostText, folder);
    RunProcess({program, "--render", twenty.string(), (folder / "warm.bmp").string(), "--size", "1600x1200",
                "--quality", "3"});

    auto render = [&](std::vector<std::string> args,
                      std::vector<std::pair<std::string, std::string>> environment = {}) {
        args.insert(args.begin(), {program, "--render"});
        return [args, environment] { return RunProcess(args, environment); };
    };
    // LibreOffice converts into a folder of its own; a run counts only when
    // the file it should write is there and not empty.
    auto convert = [&](const fs::path& deck, const std::string& format) {
        const fs::path outFolder = folder / "office", profile = folder / "office-profile";
        const fs::path output = outFolder / (deck.stem().string() + "." + format);
        return [=] {
            std::error_code ignored;
            fs::remove(output, ignored);
            Sample s =
                RunProcess({"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless",
                            "--convert-to", format, "--outdir", outFolder.string(), deck.string()});
            s.ok = s.ok && fs::exists(output) && fs::file_size(output, ignored) > 0;
            return s;
        };
    };
    int coldRun = 0;
    auto coldCache = [&] {
        // A new empty cache folder for every run, as a new user's.
        const fs::path cache = folder / ("cold-cache-" + std::to_string(coldRun++));
        fs::create_directories(cache);
        return cache.string();
    };

    std::vector<Case> cases;
    cases.push_back(
        {"one picture 1600x1200, 16 passes, whole process, warm cache",
         render({twenty.string(), (folder / "still.bmp").string(), "--size", "1600x1200", "--quality", "3"}),
         0.25, folder / "still.bmp"});
    cases.push_back({"one picture 1600x1200, 16 passes, whole process, cold cache",
                     [&] {
                         return RunProcess({program, "--render", twenty.string(),
                                            (folder / "still-cold.bmp").string(), "--size", "1600x1200",
                                            "--quality", "3"},
                                           {{"MESA_SHADER_CACHE_DIR", coldCache()}});
                     },
                     0.45, folder / "still-cold.bmp"});
    const std::size_t slideCase = cases.size();
    cases.push_back(
        {"  LibreOffice: one slide of 20 extruded shapes to PNG", convert(folder / "slide.fodp", "png")});
    cases.back().office = true;
    const std::size_t batchCase = cases.size();
    cases.push_back({"20 pictures 800x600, 4 passes, one process",
                     [&] { return InProcess(twentyText, 20, folder); }, 2.0, folder / "batch-0.bmp"});
    cases.back().inProcess = true;
    const std::size_t deckCase = cases.size();
    cases.push_back(
        {"  LibreOffice: 20 slides of 20 extruded shapes to PDF", convert(folder / "deck.fodp", "pdf")});
    cases.back().office = true;
    cases.push_back({"500 shapes with outlines 800x600, 4 passes, whole process",
                     render({many.string(), (folder / "many.bmp").string()}), 0.7, folder / "many.bmp"});
    cases.push_back({"2000 shapes with outlines 800x600, 4 passes, whole process",
                     render({most.string(), (folder / "most.bmp").string()}), 2.0, folder / "most.bmp"});
    cases.push_back(
        {"GIF 36 frames 1600x1200, see-through, whole process",
         render({spin.string(), (folder / "spin.gif").string(), "--size", "1600x1200", "--transparent"}),
         2.5,
         {},
         250.0});

    std::vector<Case*> chosen;
    for (Case& c : cases)
        if (wanted(c.title) && (!c.office || office))
            chosen.push_back(&c);
    // The cases take turns, so that a change in the machine's load falls
    // on all of them.
    for (int r = 0; r < runs; ++r)
        for (Case* c : chosen)
            c->RunOnce();
    for (Case* c : chosen)
        c->Print();
    Ratio("one picture, warm cache", cases[0], cases[slideCase]);
    Ratio("20 pictures", cases[batchCase], cases[deckCase], 2.0);

    if (!std::getenv("DIORAMIX_BENCH_KEEP"))
        DmData::ClearTempFolder();
    else
        std::printf("pictures kept in %s\n", folder.string().c_str());
    return 0;
}
