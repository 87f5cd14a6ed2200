/*
 * Looks up windows and posts messages through the windowing layer, and starts programs as child
 * processes whose ids stay in children_ until they are collected. StartProgram adds to that list
 * and Reap removes the ended ones. Reap runs before a start, before a responsiveness check and on
 * destruction, without waiting for children that still run.
 */
#include "Addin/core/ProgramEnvironment.h"

#include "Platform/windows/WindowFunctions.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace DioramixAddIn {

SystemEnvironment::~SystemEnvironment() {
    Reap();
}

ProgramEnvironment::Window SystemEnvironment::FindWindowByTitle(const std::string& title) {
    return Windows::FindWindow(std::nullopt, title);
}

bool SystemEnvironment::IsWindowVisible(Window window) {
    return Windows::IsWindowVisible(window);
}

bool SystemEnvironment::IsWindowResponsive(Window window) {
    Reap();
    const auto info = Windows::GetWindowInfo(window);
    return info && ProcessRuns(info->processId);
}

void SystemEnvironment::PostMessage(Window window, std::uint32_t message) {
    Windows::PostMessage(window, message, 0, 0);
}

bool SystemEnvironment::ProcessRuns(long pid) {
    // Signal 0 sends nothing and only tests that the process exists. EPERM means it exists under
    // another user, so it counts as alive. Ids of 0 and below are refused first, since kill would
    // address process groups with them.
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM))
        return false;
    // The state follows the name in parentheses, which may itself hold blanks.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The name may hold a parenthesis too, so the last one counts: in "7 (a) b) S 1" it is at
    // index 7 and the state S at 9.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return true; // no process file system: it lives
    const char state = text[close + 2];
    return state != 'Z' && state != 'X' && state != 'T' && state != 't';
}

bool SystemEnvironment::StartProgram(const std::vector<std::string>& argv) {
    Reap();
    if (argv.empty())
        return false;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with the default signal dispositions and mask.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // The mask and the default signals set above take effect only with these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        return false;
    children_.push_back(pid);
    return true;
}

void SystemEnvironment::Reap() {
    // waitpid gives 0 while the child still runs. The child's id (just collected) and -1 (not ours
    // to wait for) both drop the entry.
    std::erase_if(children_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace DioramixAddIn
