#pragma once
#include "Server/link/LinkRenderer.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace DmRenderer {

// A batch job's progress on a terminal: "Picture k of n" with the picture's
// name and slide and the time left, on one line of stderr rewritten in
// place (plain lines when stderr is not a terminal). While it lives, the
// first Ctrl-C asks the job to stop after the picture being made; a second
// one ends the program at once.
class BatchProgress : public BatchObserver {
public:
    explicit BatchProgress(std::FILE* out = stderr);
    ~BatchProgress() override;
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;

    void PictureStarting(int index, int total, const std::string& name, long slideIndex) override;
    void PictureSkipped(const std::string& name, long slideIndex, const std::string& reason) override;
    bool StopRequested() override;

    // As a Ctrl-C does.
    static void RequestStop();

private:
    void EndLine();

    std::FILE* out_;
    bool terminal_;
    bool lineOpen_ = false;
    bool stopNoted_ = false;
    std::chrono::steady_clock::time_point start_;
    void (*previousHandler_)(int) = nullptr;
};

// "about 1 min 5 s left" style text for a number of seconds.
std::string TimeLeftText(double seconds);

} // namespace DmRenderer
