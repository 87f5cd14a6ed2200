// Opening decks that hold large zero-filled parts: a file that is no
// presentation, and a presentation whose extra parts nothing uses. Prints the
// time and the growth of the peak resident size of each step.
#include "BenchTiming.h"
#include "Platform/office/model/Presentation.h"
#include "Platform/office/package/OfficeError.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Peak resident size in MB since the last ResetPeak.
double PeakMb() {
    // The kernel gives this value in kB after a six-character label: "VmHWM: 204800 kB" yields
    // 200. stod skips the leading blanks and stops at the unit. Without such a line the result is
    // 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ResetPeak() {
    // On Linux, writing 5 here lowers the recorded peak to the current resident size. The
    // temporary stream closes at the end of the statement, so the reset is done before PeakMb
    // reads.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Adds to the archive if it exists and creates it otherwise, which serves both the bare file and
// the finished deck. libzip reads the buffer only in zip_close and does not own it, so zeros must
// live until then; all parts share it.
void AddZeros(const fs::path& file, int parts, size_t size) {
    const std::string zeros(size, '\0');
    zip_t* za = zip_open(file.c_str(), ZIP_CREATE, nullptr);
    for (int i = 1; i <= parts; ++i) {
        const std::string name = "ppt/media/zeros" + std::to_string(i) + ".bin";
        zip_file_add(za, name.c_str(), zip_source_buffer(za, zeros.data(), zeros.size(), 0), 0);
    }
    zip_close(za);
}

// Right after the reset the peak equals the memory already in use, so the difference is what f
// added at its highest point. Only Office::Error counts as a refusal; other exceptions end the
// run.
template <class F> void Measure(const char* what, F&& f) {
    ResetPeak();
    const double before = PeakMb();
    const auto start = Bench::Clock::now();
    std::string outcome = "done";
    try {
        f();
    } catch (const Office::Error& e) {
        outcome = "refused";
    }
    std::printf("%-58s %8.1f ms  peak +%7.1f MB  (%s)\n", what, Bench::SecondsSince(start) * 1e3,
                PeakMb() - before, outcome.c_str());
}

} // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("bench-package-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path bomb = dir / "bomb.pptx", deck = dir / "deck.pptx", saved = dir / "saved.pptx";
    constexpr size_t partSize = 250u << 20;
    AddZeros(bomb, 4, partSize);
    auto pres = Office::Presentation::CreateNew();
    pres->AddSlide(1, 12);
    pres->SaveAs(deck.string());
    pres.reset();
    AddZeros(deck, 4, partSize);
    std::printf("files: %.1f MB and %.1f MB, each holding 4 parts of %zu MB of zeros\n",
                static_cast<double>(fs::file_size(bomb)) / 1e6,
                static_cast<double>(fs::file_size(deck)) / 1e6, partSize >> 20);

    Measure("open a file that is no presentation", [&] { Office::Presentation::Open(bomb.string()); });
    // Declared outside the lambdas because the save step works on the presentation opened here.
    std::shared_ptr<Office::Presentation> opened;
    Measure("open a presentation with unused large parts",
            [&] { opened = Office::Presentation::Open(deck.string()); });
    Measure("save it after an edit", [&] {
        opened->SlideAt(1)->SetName("edited");
        opened->SaveAs(saved.string());
    });
    // Lets go of the presentation before its files are deleted.
    opened.reset();
    fs::remove_all(dir);
    return 0;
}
