/*
 * Shows a job's progress on one rewritten terminal line and turns Ctrl-C into a cancel request.
 * The signal handler only sets a flag; PumpMessages has to be called regularly to notice it and
 * cancel the job. Flag and saved signal action are file-wide, so only one cancellable instance may
 * live at a time.
 */
#include "Server/render/picture/ConsoleProgress.h"

#include "Server/render/picture/OpenGLRendererGenerateImage.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace DmRenderer {

namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previousAction {};

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

} // namespace

ConsoleProgress::ConsoleProgress(OpenGLRendererGenerateImage& job, Writer writer, bool terminal)
    : job_(job), writer_(std::move(writer)), terminal_(terminal) {
    if (!job_.CanCancel())
        return;
    // Cleared before the handler is installed, so an old interrupt cannot cancel this job.
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // The second Ctrl-C gets the default action and ends the process.
    action.sa_flags = SA_RESETHAND;
    catchesInterrupt_ = sigaction(SIGINT, &action, &previousAction) == 0;
}

ConsoleProgress::~ConsoleProgress() {
    EndLine();
    // previousAction is valid only if the constructor's sigaction succeeded.
    if (catchesInterrupt_)
        sigaction(SIGINT, &previousAction, nullptr);
}

std::unique_ptr<GenerateImageSink> ConsoleProgress::ForStderr(OpenGLRendererGenerateImage& job) {
    return std::make_unique<ConsoleProgress>(
        job, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
        isatty(STDERR_FILENO) == 1);
}

void ConsoleProgress::WriteLine(std::string line) {
    if (!terminal_ || !writer_)
        return;
    // Spaces wipe what is left of a longer line before.
    const std::size_t length = line.size();
    if (length < lineLength_)
        line.append(lineLength_ - length, ' ');
    writer_("\r" + line);
    // Holds the length without padding, since the padded part is already blank.
    lineLength_ = length;
}

void ConsoleProgress::EndLine() {
    // A nonzero length also proves that writer_ is set, because WriteLine checked it.
    if (lineLength_ == 0)
        return;
    writer_("\n");
    lineLength_ = 0;
}

void ConsoleProgress::ProgressStarted(int) {
    WriteLine(job_.Title() + ": 0%");
}

void ConsoleProgress::ProgressStepped(int position, int range, const std::string& timeText) {
    if (job_.IsCancelled())
        return; // the share of a cancelled animation means nothing
    // The long long factor prevents overflow. Rounding down shows 199 of 200 as 99%.
    const int percent = range > 0 ? static_cast<int>(100LL * position / range) : 0;
    std::string line = job_.Title() + ": " + std::to_string(percent) + "%";
    if (job_.ShowsTimeRemaining() && !timeText.empty() && position < range)
        line += "  Time Remaining: " + timeText;
    WriteLine(line);
    if (position >= range)
        EndLine();
}

bool ConsoleProgress::PumpMessages() {
    // The IsCancelled test makes this run once, as the flag stays set.
    if (catchesInterrupt_ && interrupted && !job_.IsCancelled()) {
        EndLine();
        if (terminal_ && writer_)
            writer_("Cancelled: the first frame is kept as a still picture.\n");
        job_.Cancel();
    }
    return job_.IsCancelled();
}

} // namespace DmRenderer
