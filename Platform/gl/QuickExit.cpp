#include "Platform/gl/QuickExit.h"

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Gl {

namespace {

std::string ReadLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Mesa's shader cache is written by a queue thread of its own, named
// "<program>:disk$<n>". Between jobs it sleeps in a futex wait (its queue's
// condition); in a job it runs or waits on the file system.
bool WriterIdle(const std::string& task) {
    const std::string stat = ReadLine(task + "/stat");
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos || name + 2 >= stat.size() || stat[name + 2] != 'S')
        return false;
    std::istringstream call(ReadLine(task + "/syscall"));
    long number = -1;
    if (!(call >> number))
        return true; // the call cannot be seen: sleeping is all there is to go by
    return number == SYS_futex;
}

} // namespace

bool ShaderCacheWriterIdle() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return true;
    bool idle = true;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + entry->d_name;
        if (ReadLine(task + "/comm").find(":disk$") == std::string::npos)
            continue;
        if (!WriterIdle(task)) {
            idle = false;
            break;
        }
    }
    ::closedir(tasks);
    return idle;
}

void QuickExit(int code, int waitMs) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)code;
    (void)waitMs;
#else
    // Idle twice in a row, a moment apart: a job may wait on a lock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (int idle = 0; idle < 2 && std::chrono::steady_clock::now() < until;) {
        idle = ShaderCacheWriterIdle() ? idle + 1 : 0;
        if (idle < 2)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::fflush(nullptr);
    std::quick_exit(code);
#endif
}

} // namespace Gl
