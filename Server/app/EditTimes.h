#pragma once
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace DmControl {

// For the benchmarks: with DIORAMIX_EDIT_TIMES naming a file, each note
// appends a line "name monotonic-ms pid" to it (one write, so that the
// lines of several processes do not mix). The editor notes the steps of its
// start and of each edit, up to the edit's first refined picture on the
// screen; the monotonic clock is the machine's, so a benchmark can measure
// from its own input to any of them. Without the variable nothing is done.
inline void NoteEditTime(const char* name) {
    const char* file = std::getenv("DIORAMIX_EDIT_TIMES");
    if (!file || !*file)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[160];
    const int n =
        std::snprintf(line, sizeof line, "%s %.3f %d\n", name,
                      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6,
                      static_cast<int>(getpid()));
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (n > 0 && write(fd, line, static_cast<size_t>(n)) < 0) {
        // A note that cannot be written is lost; the editor goes on.
    }
    close(fd);
}

} // namespace DmControl
