#pragma once
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace DmControl {

// For the benchmarks: with DIORAMIX_EDIT_TIMES naming a file, each note
// appends a line "name monotonic-ms pid processor-ms" to it (one write, so
// that the lines of several processes do not mix; the processor time is
// the process's, all its threads, since it started). The editor notes the steps of its
// start and of each edit, up to the edit's first refined picture on the
// screen; the monotonic clock is the machine's, so a benchmark can measure
// from its own input to any of them. Without the variable nothing is done.
inline void NoteEditTime(const char* name) {
    const char* file = std::getenv("DIORAMIX_EDIT_TIMES");
    if (!file || !*file)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& v) { return static_cast<double>(v.tv_sec) * 1e3 + v.tv_usec / 1e3; };
    char line[192];
    const int n =
        std::snprintf(line, sizeof line, "%s %.3f %d %.1f\n", name,
                      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6,
                      static_cast<int>(getpid()), ms(usage.ru_utime) + ms(usage.ru_stime));
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
        // A note that cannot be written is lost; the editor goes on.
    }
    close(fd);
}

} // namespace DmControl
