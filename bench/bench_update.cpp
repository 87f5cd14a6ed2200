// The batch update on a 50-picture deck: a presentation host is started, a
// deck of 50 slides with one Dioramix picture each (the still sample
// descriptions in turn, 300 x 200 points) is made and saved, then
// `Dioramix1 /UpdateAndImproveAll` renders every picture again at best
// quality, as a separate process, timed whole; beside it, in the same run,
// LibreOffice converts the updated deck to PDF. Bars: under 10 s, and at
// least 3 times faster than LibreOffice.
// Usage: bench_update [PICTURES]   (default 50)
// DIORAMIX_BENCH_NO_OFFICE=1 skips LibreOffice; DIORAMIX_BENCH_WRAP, words
// put before Dioramix1's command (e.g. "perf record -g"), runs it under a
// profiler.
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
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double TimeRun(const std::vector<std::string>& args, int& code, std::string& output) {
    const Bench::Clock::time_point start = Bench::Clock::now();
    code = HostTest::Run(args, &output);
    return Bench::SecondsSince(start);
}

} // namespace

int main(int argc, char** argv) {
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 50;
    const fs::path work = fs::temp_directory_path() / "bench-update";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path deck = work / "deck.pptx", updated = work / "updated.pptx";
    const char* samples[] = {"solids.xml", "process-shapes.xml", "connectors.xml", "text-textures.xml"};

    HostTest::HostProcess host;
    const PptApplication app = PPHelper::GetApplication();
    if (!app) {
        std::fprintf(stderr, "bench_update: the presentation host did not start\n");
        return 1;
    }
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
    presentation.SaveAs(deck.string());
    app.GetActiveWindow().GetView().GotoSlide(1);

    std::vector<std::string> command;
    if (const char* wrap = std::getenv("DIORAMIX_BENCH_WRAP")) {
        std::istringstream words(wrap);
        for (std::string word; words >> word;)
            command.push_back(word);
    }
    command.insert(command.end(), {DM_DIORAMIX1, "/UpdateAndImproveAll"});
    int code = 0;
    std::string output;
    const double ours = TimeRun(command, code, output);
    if (code != 0) {
        std::fprintf(stderr, "bench_update: Dioramix1 failed (%d):\n%s", code, output.c_str());
        return 1;
    }
    presentation.SaveAs(updated.string());
    host.Stop();

    const char* noOffice = std::getenv("DIORAMIX_BENCH_NO_OFFICE");
    if (noOffice && *noOffice && std::string(noOffice) != "0") {
        std::printf("batch update, %d pictures at best quality: Dioramix1 /UpdateAndImproveAll %.2f s "
                    "(%.3f s a picture)\n",
                    pictures, ours, ours / pictures);
        fs::remove_all(work);
        return 0;
    }
    const std::string profile = "-env:UserInstallation=file://" + (work / "lo-profile").string();
    const double office = TimeRun({"/usr/bin/soffice", profile, "--headless", "--convert-to", "pdf",
                                   "--outdir", work.string(), updated.string()},
                                  code, output);
    const bool officeOk = code == 0 && fs::exists(work / "updated.pdf");

    std::printf(
        "batch update, %d pictures 300x200 pt at best quality (750x500 px, 16 passes), whole process\n",
        pictures);
    std::printf("  Dioramix1 /UpdateAndImproveAll   %8.2f s   (%.3f s a picture; bar 10 s)\n", ours,
                ours / pictures);
    if (officeOk) {
        std::printf("  LibreOffice, deck to PDF         %8.2f s\n", office);
        std::printf("  ratio LibreOffice / Dioramix1    %8.2f    (bar 3)\n", office / ours);
    } else {
        std::printf("  LibreOffice could not convert the deck (%d): %s\n", code, output.c_str());
    }
    fs::remove_all(work);
    return 0;
}
