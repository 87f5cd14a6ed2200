#pragma once
// Starts the spreadsheet stand-in as a real process for a test, and makes
// the workbooks its tests read with other programs (an office suite and a
// Python library), never with ours.
#include "Platform/automation/Dispatch.h"
#include "Platform/automation/RunningObjectTable.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace SheetTest {

// Runs a program; its output and error text go to `output`. The exit
// status, or -1 when it could not start.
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
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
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

// Writes into `folder`: regions.xlsx (the office suite's conversion of
// testdata/regions.csv, currency and percentages detected) and sales.xlsx
// (testdata/make-openpyxl.py). Returns an error text, empty on success.
inline std::string MakeWorkbooks(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const fs::path data = DM_SHEET_TESTDATA;
    std::string out;
    if (Run({"/usr/bin/python3", (data / "make-openpyxl.py").string(), (folder / "sales.xlsx").string()},
            &out) != 0)
        return "openpyxl: " + out;
    // A profile of its own, so that conversions running at once do not meet.
    const std::string profile = "-env:UserInstallation=file://" + (folder / "office-profile").string();
    if (Run({"soffice", profile, "--headless", "--infilter=CSV:44,34,76,1,,1033,false,true", "--convert-to",
             "xlsx", "--outdir", folder.string(), (data / "regions.csv").string()},
            &out) != 0 ||
        !fs::exists(folder / "regions.xlsx"))
        return "soffice: " + out;
    fs::remove_all(folder / "office-profile");
    return {};
}

// A private runtime folder (made current for this process and its
// children) and the stand-in running in it; or, with `privateFolder`
// false, the stand-in in the current runtime folder beside the programs
// already running there.
class SheetProcess {
public:
    explicit SheetProcess(std::vector<std::string> files = {}, bool privateFolder = true) {
        if (privateFolder) {
            std::string tmpl = std::filesystem::temp_directory_path().string() + "/sheethost-run.XXXXXX";
            folder_ = mkdtemp(tmpl.data());
            setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        }
        std::vector<std::string> argv{DM_SHEETHOST};
        argv.insert(argv.end(), files.begin(), files.end());
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end && Attach().IsEmpty() && Running())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~SheetProcess() {
        Stop();
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }
    SheetProcess(const SheetProcess&) = delete;
    SheetProcess& operator=(const SheetProcess&) = delete;

    bool Running() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = 0;
        }
        return pid_ > 0;
    }
    int ExitStatus() const { return exitStatus_; }
    void Stop() {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 1000 && Running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    static Automation::Dispatch Attach() {
        return Automation::RunningObjectTable::GetActiveObject("Excel.Application");
    }
    // Runs `sheethost --control ...`.
    static int Control(std::vector<std::string> args, std::string* output = nullptr) {
        args.insert(args.begin(), {DM_SHEETHOST, "--control"});
        return Run(args, output);
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    pid_t pid_ = 0;
    int exitStatus_ = -1;
};

} // namespace SheetTest
