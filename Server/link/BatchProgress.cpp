/*
 * Reports a batch job's progress on a stream and turns Ctrl+C into a request to stop that the job
 * polls through StopRequested. The interrupt count is shared by the whole process; constructing a
 * BatchProgress clears it and installs the handler, and destroying it puts the previous handler
 * back, so only one should live at a time.
 */
#include "Server/link/BatchProgress.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <unistd.h>

namespace DmRenderer {

namespace {

std::atomic<int> interrupts{0};

// The first interrupt is only counted; the next finds a count of 1 or more, restores the default
// action and raises the signal again. RequestStop counts too, so one Ctrl+C after it is enough.
void OnBatchInterrupt(int) {
    if (interrupts.fetch_add(1) >= 1) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

} // namespace

std::string TimeLeftText(double seconds) {
    // Rounding comes before the split, so 59.6 gives "1 min 0 s", not "60 s".
    const long s = std::lround(std::max(0.0, seconds));
    if (s < 60)
        return "about " + std::to_string(s) + " s left";
    return "about " + std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s left";
}

BatchProgress::BatchProgress(std::FILE* out)
    : out_(out), terminal_(isatty(fileno(out)) != 0), start_(std::chrono::steady_clock::now()) {
    interrupts = 0;
    previousHandler_ = std::signal(SIGINT, &OnBatchInterrupt);
}

BatchProgress::~BatchProgress() {
    EndLine();
    std::signal(SIGINT, previousHandler_ == SIG_ERR ? SIG_DFL : previousHandler_);
}

void BatchProgress::RequestStop() {
    interrupts.fetch_add(1);
}

void BatchProgress::EndLine() {
    if (lineOpen_) {
        std::fputc('\n', out_);
        lineOpen_ = false;
    }
}

void BatchProgress::PictureStarting(int index, int total, const std::string& name, long slideIndex) {
    std::string text =
        "Picture " + std::to_string(index) + " of " + std::to_string(total) + " (\"" + name + "\"";
    if (slideIndex > 0)
        text += ", slide " + std::to_string(slideIndex);
    text += ")";
    if (index > 1) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The picture now starting counts as still to do: 60 s elapsed at picture 4 of 10 gives 60
        // / 3 * 7 = 140 s.
        text += ", " + TimeLeftText(elapsed / (index - 1) * (total - index + 1));
    }
    if (terminal_) {
        // Overwrites the terminal's current line and leaves it open; EndLine must close it before
        // other text.
        std::fprintf(out_, "\r\033[K%s", text.c_str());
        lineOpen_ = true;
    } else {
        std::fprintf(out_, "%s\n", text.c_str());
    }
    std::fflush(out_);
}

void BatchProgress::PictureSkipped(const std::string& name, long slideIndex, const std::string& reason) {
    EndLine();
    std::fprintf(out_, "Skipped \"%s\"", name.c_str());
    if (slideIndex > 0)
        std::fprintf(out_, " on slide %ld", slideIndex);
    std::fprintf(out_, ": %s\n", reason.c_str());
    std::fflush(out_);
}

bool BatchProgress::StopRequested() {
    if (interrupts.load() == 0)
        return false;
    if (!stopNoted_) {
        EndLine();
        std::fprintf(out_, "Stopped by the user; every picture is either renewed or as it was.\n");
        stopNoted_ = true;
    }
    return true;
}

} // namespace DmRenderer
