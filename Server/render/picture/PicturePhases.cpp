/*
 * Measures the process at successive moments and keeps the differences as text in memory until
 * they are appended to a file. One object, built on first use, holds the file name, the latest
 * reading and the line so far. Marking takes a new reading, adds its difference from the stored
 * one and stores it; writing ends the line and starts an empty one. An empty file name turns both
 * into early returns.
 */
#include "Server/render/picture/PicturePhases.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace DmRenderer {

namespace {

struct Point {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    long faults = 0;
};

Point Now() {
    Point p;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    p.wallMs = static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& v) { return static_cast<double>(v.tv_sec) * 1e3 + v.tv_usec / 1e3; };
    p.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    p.faults = usage.ru_minflt;
    return p;
}

// The process's anonymous memory in memory (heap, stacks, the driver's
// buffers: every page of it was fresh once), in kilobytes; -1 when unknown.
long AnonymousKilobytes() {
    // Stays -1 when the file cannot be opened or no line of it matches.
    long kilobytes = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "RssAnon: %ld", &kilobytes) == 1)
                break;
        std::fclose(status);
    }
    return kilobytes;
}

class Phases {
public:
    Phases() {
        if (const char* file = std::getenv("DIORAMIX_PHASES"); file && *file)
            file_ = file;
        // Before the first mark: the launch, or else this moment with
        // nothing spent.
        last_ = Now();
        // getrusage counts from the process's start, so zeros here give the first mark everything
        // spent before this object existed.
        last_.cpuMs = 0.0;
        last_.faults = 0;
        // Nanoseconds to milliseconds: 5000000 becomes 5.0. It must come from the clock Now reads,
        // or the first difference means nothing.
        if (const char* start = std::getenv("DIORAMIX_PHASES_START"); start && *start)
            last_.wallMs = std::strtod(start, nullptr) / 1e6;
    }

    void Mark(const char* name) {
        if (file_.empty())
            return;
        // Taken before the reading, so marks from several threads are measured in the order they
        // are added.
        const std::lock_guard hold(lock_);
        const Point now = Now();
        char text[128];
        std::snprintf(text, sizeof text, "%s%s %.1f %.1f %ld", line_.empty() ? "" : "|", name,
                      now.wallMs - last_.wallMs, now.cpuMs - last_.cpuMs, now.faults - last_.faults);
        line_ += text;
        last_ = now;
    }

    void Write() {
        if (file_.empty())
            return;
        const std::lock_guard hold(lock_);
        if (std::FILE* out = std::fopen(file_.c_str(), "a")) {
            std::fprintf(out, "%s|anonymous %ld\n", line_.c_str(), AnonymousKilobytes());
            std::fclose(out);
        }
        // Cleared even when the file could not be opened, so those marks are dropped. last_ stays,
        // and the next mark also counts the time spent writing.
        line_.clear();
    }

private:
    std::string file_;
    std::mutex lock_;
    Point last_;
    std::string line_;
};

Phases& ThePhases() {
    static Phases phases;
    return phases;
}

} // namespace

void MarkPicturePhase(const char* name) {
    ThePhases().Mark(name);
}

void WritePicturePhases() {
    ThePhases().Write();
}

} // namespace DmRenderer
