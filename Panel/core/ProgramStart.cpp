/*
 * Finds the folder of the running executable through /proc and starts sibling programs from it
 * with posix_spawn. The editor and guide starters append a program name to that folder and hand
 * the path to RunProgram. RunProgram returns once the child exists, so the child's exit status
 * does not reach the caller.
 */
#include "Panel/core/ProgramStart.h"

#include "Addin/signals/ProgramSignals.h"

#include <cerrno>
#include <climits>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace DioramixPanel {

std::string ProgramStart::GetProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminating zero, so the string takes its length from n.
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ProgramStart::RunProgram(const std::string& path, const std::vector<std::string>& arguments) {
    // Reap the children that have ended since the last start.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (path.empty())
        return false;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    // The pointers lead into the strings of argv, so argv must stay unchanged and alive until the
    // spawn has returned.
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, with 0 for success.
    return error == 0;
}

bool ProgramStart::RunEditor(const std::string& editorSwitch) {
    std::vector<std::string> arguments;
    if (!editorSwitch.empty())
        arguments.push_back(editorSwitch);
    return RunProgram(GetProgramFolder() + ProgramSignals::EditorProgram, arguments);
}

bool ProgramStart::RunGettingStartedGuide() {
    return RunProgram(GetProgramFolder() + GuideProgram, {});
}

} // namespace DioramixPanel
