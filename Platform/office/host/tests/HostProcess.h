#pragma once
// Starts pphost as a real process in a private runtime folder for a test.
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/RunningObjectTable.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace HostTest {

// Runs a program with arguments; its output and error text go to `output`.
inline int Run(const std::vector<std::string>& argv, std::string* output = nullptr) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (output)
        *output = text;
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for a child to end; its exit status, or -1 after the timeout.
inline int WaitExit(pid_t pid, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// A private runtime folder (made current for this process and its
// children) and a host running in it.
class HostProcess {
public:
    // `base` holds the runtime folder (default: the temporary folder).
    explicit HostProcess(std::vector<std::string> files = {}, bool start = true, std::string base = {}) {
        if (base.empty())
            base = std::filesystem::temp_directory_path().string();
        std::string tmpl = base + "/pphost-run.XXXXXX";
        folder_ = mkdtemp(tmpl.data());
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        if (start)
            Start(std::move(files));
    }
    ~HostProcess() {
        Stop();
        std::filesystem::remove_all(folder_);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // With errorFile, the host's error output goes there.
    void Start(std::vector<std::string> files = {}, const std::string& errorFile = {}) {
        std::vector<std::string> argv{DM_PPHOST};
        argv.insert(argv.end(), files.begin(), files.end());
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!errorFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end && Attach().IsEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Ends the host (SIGTERM, then SIGKILL); its exit status.
    int Stop() {
        if (pid_ <= 0)
            return -1;
        kill(pid_, SIGTERM);
        int status = WaitExit(pid_, 10000);
        if (status < 0) {
            kill(pid_, SIGKILL);
            status = WaitExit(pid_, 10000);
        }
        pid_ = 0;
        return status;
    }
    // Waits for the host to end by itself.
    int Exited(int timeoutMs) {
        const int status = WaitExit(pid_, timeoutMs);
        if (status >= 0)
            pid_ = 0;
        return status;
    }

    static Automation::Dispatch Attach() {
        return Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application");
    }
    // Runs `pphost --control ...`.
    static int Control(std::vector<std::string> args, std::string* output = nullptr) {
        args.insert(args.begin(), {DM_PPHOST, "--control"});
        return Run(args, output);
    }
    pid_t Pid() const { return pid_; }
    const std::string& Folder() const { return folder_; }
    std::string SocketPath() const { return folder_ + "/dioramix-host.socket"; }

private:
    std::string folder_;
    pid_t pid_ = 0;
};

} // namespace HostTest
