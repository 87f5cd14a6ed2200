// The batch update of a deck through the presentation host, beside
// LibreOffice in the same run. For each picture count a deck of that many
// slides with one Dioramix picture each (the still sample descriptions in
// turn, 300 x 200 points, drafts) is made and saved. Then, alternating, run
// by run:
//   Dioramix: the whole job as a user runs it: the host started with the
//     deck, `Dioramix1 /UpdateAndImproveAll` (every picture again at best
//     quality, 750 x 500 pixels, 16 passes), the deck saved, the host ended;
//   LibreOffice: the renewed deck converted to PDF (the PDF is checked to
//     exist and not be empty, so a file LibreOffice could not load counts
//     as a failure, not as a time).
// Printed: medians of wall and processor time (user and system of every
// process of the side, their children included), the calls Dioramix1 made
// to the host (calls, round trips, reference counts, connections), the
// processors and the load. Targets: 50 pictures under 2 s, at least 3 times
// faster than LibreOffice in wall time and no more processor time; 100
// pictures under 2.2 times the 50-picture time.
// Usage: bench_update [PICTURES...]   (default 1 20 50 100)
// DIORAMIX_BENCH_RUNS: runs of each side (default 3). DIORAMIX_BENCH_NO_OFFICE=1
// skips LibreOffice. DIORAMIX_BENCH_WRAP, words put before Dioramix1's
// command (e.g. "perf record -g"), runs it under a profiler.
#include "BenchTiming.h"
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperTags.h"
#include "Server/powerpoint/PptWrappers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Processor time (user and system) of the children waited for so far.
double ChildrenCpu() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string Load() {
    std::string text = ReadText("/proc/loadavg");
    return text.substr(0, text.find(' ', text.find(' ') + 1));
}

bool Enabled(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string(value) != "0";
}

// A deck of `pictures` slides with one draft Dioramix picture each.
bool MakeDeck(int pictures, const fs::path& deck) {
    const char* samples[] = {"solids.xml", "process-shapes.xml", "connectors.xml", "text-textures.xml"};
    HostTest::HostProcess host;
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        return false;
    const PptPresentation presentation = app.GetPresentations().Add(-1);
    for (int i = 1; i <= pictures; ++i) {
        const PptShape shape =
            presentation.GetSlides().Add(i, 12).GetShapes().AddShape(1, 210, 170, 300, 200);
        shape.GetLine().SetVisible(0);
        PPHelper::SetLongTag(
            shape, PPHelper::TagData,
            ReadText(fs::path(DM_SOURCE_DIR) / "samples" / samples[(i - 1) % std::size(samples)]));
        shape.GetTags().Add(PPHelper::TagQualityLevel, "2");
    }
    app.GetActiveWindow().GetView().GotoSlide(1);
    presentation.SaveAs(deck.string());
    return true;
}

struct Traffic {
    unsigned long long calls = 0, waits = 0, references = 0, connections = 0;
    int processes = 0;
};

struct Side {
    Bench::Spread wall, cpu;
    bool failed = false;
    std::string why;
};

// One whole job; false (with the reason) when it did not do its work.
bool RunDioramix(const fs::path& deck, const fs::path& work, Side& side, Traffic& traffic) {
    const fs::path copy = work / "job.pptx", counts = work / "traffic.txt";
    fs::copy_file(deck, copy, fs::copy_options::overwrite_existing);
    fs::remove(counts);
    std::vector<std::string> command;
    if (const char* wrap = std::getenv("DIORAMIX_BENCH_WRAP")) {
        std::istringstream words(wrap);
        for (std::string word; words >> word;)
            command.push_back(word);
    }
    command.insert(command.end(), {DM_DIORAMIX1, "/UpdateAndImproveAll"});
    setenv("DIORAMIX_HOST_TRAFFIC", counts.c_str(), 1);
    const double cpu0 = ChildrenCpu();
    const Bench::Clock::time_point start = Bench::Clock::now();
    std::string output;
    int code = 0;
    {
        HostTest::HostProcess host({copy.string()});
        code = HostTest::Run(command, &output);
        if (code == 0)
            code = HostTest::HostProcess::Control({"saveas", (work / "renewed.pptx").string()}, &output) == 0
                       ? 0
                       : 100;
        host.Stop();
    }
    const double wall = Bench::SecondsSince(start);
    const double cpu = ChildrenCpu() - cpu0;
    unsetenv("DIORAMIX_HOST_TRAFFIC");
    if (code != 0) {
        side.failed = true;
        side.why = "Dioramix1 failed (" + std::to_string(code) + "): " + output.substr(0, 2000);
        return false;
    }
    side.wall.values.push_back(wall);
    side.cpu.values.push_back(cpu);
    // A line from Dioramix1 and one from each of its picture processes.
    traffic = Traffic();
    std::istringstream lines(ReadText(counts));
    for (std::string line; std::getline(lines, line);) {
        Traffic t;
        if (std::sscanf(line.c_str(), "calls %llu waits %llu references %llu connections %llu", &t.calls,
                        &t.waits, &t.references, &t.connections) == 4) {
            traffic.calls += t.calls;
            traffic.waits += t.waits;
            traffic.references += t.references;
            traffic.connections += t.connections;
            ++traffic.processes;
        }
    }
    return true;
}

bool RunOffice(const fs::path& work, Side& side) {
    const fs::path pdf = work / "renewed.pdf";
    fs::remove(pdf);
    const std::string profile = "-env:UserInstallation=file://" + (work / "lo-profile").string();
    const double cpu0 = ChildrenCpu();
    const Bench::Clock::time_point start = Bench::Clock::now();
    std::string output;
    const int code = HostTest::Run({"/usr/bin/soffice", profile, "--headless", "--convert-to", "pdf",
                                    "--outdir", work.string(), (work / "renewed.pptx").string()},
                                   &output);
    const double wall = Bench::SecondsSince(start);
    const double cpu = ChildrenCpu() - cpu0;
    std::error_code error;
    // LibreOffice exits with 0 even when it could not load the file: only
    // the PDF tells.
    if (code != 0 || !fs::exists(pdf) || fs::file_size(pdf, error) == 0) {
        side.failed = true;
        side.why = "LibreOffice made no PDF (" + std::to_string(code) + "): " + output;
        return false;
    }
    side.wall.values.push_back(wall);
    side.cpu.values.push_back(cpu);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1, 20, 50, 100};
    const int runs =
        std::getenv("DIORAMIX_BENCH_RUNS") ? std::max(1, std::atoi(std::getenv("DIORAMIX_BENCH_RUNS"))) : 3;
    const bool office = !Enabled("DIORAMIX_BENCH_NO_OFFICE");
    const fs::path work = fs::temp_directory_path() / "bench-update";
    fs::remove_all(work);
    fs::create_directories(work);

    std::printf("batch update through the host: N slides with one picture each, 300x200 pt, renewed at best\n"
                "quality (750x500 px, 16 passes) by Dioramix1 /UpdateAndImproveAll; whole job (host start,\n"
                "update, save, host end) beside LibreOffice's PDF export of the renewed deck; %d runs each,\n"
                "alternating, medians (range); %d of the machine's %u processors; load at start %s\n",
                runs, Bench::Processors(), std::thread::hardware_concurrency(), Load().c_str());
    double wall50 = 0, wall100 = 0;
    for (const int pictures : counts) {
        const fs::path deck = work / ("deck-" + std::to_string(pictures) + ".pptx");
        if (!MakeDeck(pictures, deck)) {
            std::fprintf(stderr, "bench_update: the presentation host did not start\n");
            return 1;
        }
        Side ours, theirs;
        Traffic traffic;
        for (int run = 0; run < runs; ++run) {
            if (!RunDioramix(deck, work, ours, traffic))
                break;
            if (office && !RunOffice(work, theirs))
                break;
        }
        if (ours.failed) {
            std::fprintf(stderr, "bench_update: %s\n", ours.why.c_str());
            return 1;
        }
        std::printf(
            "%3d pictures: calls to the host %llu (%.1f a picture), round trips %llu, reference counts "
            "%llu, connections %llu, from %d processes\n",
            pictures, traffic.calls, static_cast<double>(traffic.calls) / pictures, traffic.waits,
            traffic.references, traffic.connections, traffic.processes);
        std::printf("     Dioramix     %6.2f s (%.2f-%.2f)  processor %6.2f s (%.2f-%.2f)\n",
                    ours.wall.Median(), ours.wall.Min(), ours.wall.Max(), ours.cpu.Median(), ours.cpu.Min(),
                    ours.cpu.Max());
        if (office && theirs.failed) {
            std::printf("     LibreOffice  failed: %s\n", theirs.why.c_str());
        } else if (office) {
            std::printf("     LibreOffice  %6.2f s (%.2f-%.2f)  processor %6.2f s (%.2f-%.2f)\n",
                        theirs.wall.Median(), theirs.wall.Min(), theirs.wall.Max(), theirs.cpu.Median(),
                        theirs.cpu.Min(), theirs.cpu.Max());
            std::printf(
                "     LibreOffice / Dioramix: wall %.2fx (target >= 3), processor %.2fx (target >= 1)\n",
                theirs.wall.Median() / ours.wall.Median(), theirs.cpu.Median() / ours.cpu.Median());
        }
        if (pictures == 50)
            wall50 = ours.wall.Median();
        if (pictures == 100)
            wall100 = ours.wall.Median();
    }
    if (wall50 > 0)
        std::printf("50 pictures: %.2f s (target < 2 s)\n", wall50);
    if (wall50 > 0 && wall100 > 0)
        std::printf("100 pictures / 50 pictures: %.2fx (target < 2.2)\n", wall100 / wall50);
    std::printf("load at end %s\n", Load().c_str());
    fs::remove_all(work);
    return 0;
}
