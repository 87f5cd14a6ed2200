/*
 * Finds the program's folders, manages temporary files per process and per edit, replaces files in
 * one step and takes paths apart. Temporary folders and half-written replacements carry the
 * process id and start time in their names. The cleanup functions parse those names and compare
 * them with /proc, which shows whether the owner still runs. GetTempFolder builds on
 * GetTempRootFolder, and GetSessionTempFolder on GetTempFolder, each creating its level as it
 * goes. The path functions at the end work on text alone and never look at the disk.
 */
#include "Server/model/base/FileHelpers.h"

#include "Server/model/base/EditCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace DmData {

namespace {

// Empty stays empty: a slash added to an unknown folder would turn it into the root folder.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Unset, empty and relative values all come back as empty, so callers need a single test for their
// fallback.
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v == '/') ? std::string(v) : std::string();
}

// Makes a folder private to the user when missing; true when it is a real
// folder (not a link) that the user owns.
bool EnsurePrivateFolder(const std::string& folder) {
    ::mkdir(folder.c_str(), 0700);
    // The result of mkdir is not needed, since the folder usually exists already. What counts is
    // what lstat finds under the name now, and unlike stat it does not follow a link.
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The reverse of ProcessTempFolderName: "1234-56789" gives pid 1234 and start 56789. On false, pid
// and start are left unchanged.
bool ParseFolderName(const std::string& name, int& pid, unsigned long long& start) {
    size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == name.size())
        return false;
    // Digits only, because strtoul would also accept leading blanks and signs. A second dash fails
    // here too.
    for (size_t i = 0; i < name.size(); ++i)
        if (i != dash && (name[i] < '0' || name[i] > '9'))
            return false;
    errno = 0;
    char* end = nullptr;
    // Stops at the dash by itself; the start time is then read from just after it.
    unsigned long p = std::strtoul(name.c_str(), &end, 10);
    unsigned long long s = std::strtoull(name.c_str() + dash + 1, &end, 10);
    // errno was cleared once before both conversions, so an overflow in either shows here. The
    // upper bound keeps the pid within an int.
    if (errno != 0 || p == 0 || p > 0x7fffffff)
        return false;
    pid = static_cast<int>(p);
    start = s;
    return true;
}

} // namespace

bool FileExists(const std::string& path) {
    // Opening the file tests read permission as well as existence, and fstat then looks at the
    // very file that was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
}

std::string GetModuleFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    std::string text = exe.string();
    size_t slash = text.rfind('/');
    // Keeps the slash: "/opt/app/run" gives "/opt/app/".
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

std::string GetCurrentFolder() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec || cwd.empty())
        return {};
    return WithSlash(cwd.string());
}

std::string GetDataFolder() {
    std::string base = AbsoluteEnv("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = AbsoluteEnv("HOME");
        if (home.empty())
            return GetModuleFolder();
        base = WithSlash(home) + ".local/share";
    }
    return WithSlash(base) + "Dioramix/";
}

std::string GetTempRootFolder() {
    std::string tmp = AbsoluteEnv("TMPDIR");
    if (tmp.empty())
        tmp = "/tmp";
    tmp = WithSlash(tmp);
    std::string root = tmp + "dioramix";
    if (EnsurePrivateFolder(root))
        return root + "/";
    // Someone else's folder, or no folder at all: use a name of our own.
    root = tmp + "dioramix-" + std::to_string(::geteuid());
    EnsurePrivateFolder(root);
    return root + "/";
}

std::optional<unsigned long long> GetProcessStartTime(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    // The name in field 2 may hold blanks and parentheses: count from its end.
    size_t close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // What follows the parenthesis begins with field 3, so the loop counts from 3 and leaves field
    // 22, the start time, in field. In "7 (a b) S 1 ..." the S is field 3.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field))
            return std::nullopt;
    char* end = nullptr;
    unsigned long long start = std::strtoull(field.c_str(), &end, 10);
    // The whole field has to be a number; an empty or partly numeric one counts as no process.
    if (end == field.c_str() || *end)
        return std::nullopt;
    return start;
}

std::string ProcessTempFolderName(int pid, unsigned long long startTime) {
    return std::to_string(pid) + "-" + std::to_string(startTime);
}

std::string GetTempFolder() {
    // Worked out once per process (again in a forked child).
    static std::mutex mutex;
    // Both are guarded by the mutex, as several threads may ask for the folder at once.
    static int namedPid = 0;
    static std::string name;
    std::string folder = GetTempRootFolder();
    {
        std::lock_guard lock(mutex);
        int pid = static_cast<int>(::getpid());
        // A forked child inherits these statics but has another pid, so it works out a name of its
        // own instead of sharing the parent's folder. A start time that cannot be read becomes 0.
        if (pid != namedPid) {
            name = ProcessTempFolderName(pid, GetProcessStartTime(pid).value_or(0));
            namedPid = pid;
        }
        folder += name;
    }
    ::mkdir(folder.c_str(), 0700);
    return folder + "/";
}

std::string GetSessionTempFolder() {
    // Before the first BeginEdit the number is 0, so the folder is "0/". The result changes with
    // each new edit; callers that need one folder throughout should keep the text.
    std::string folder = GetTempFolder() + std::to_string(DmControl::EditCounter::Instance().Current());
    ::mkdir(folder.c_str(), 0700);
    return folder + "/";
}

std::string MakeTempFileName() {
    // Numbers 1..0xFFFF as the system's temporary names have, starting at a
    // point that differs from run to run.
    static std::atomic<unsigned> next{static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ static_cast<unsigned>(::getpid()))};
    // The current folder is tried only after the session folder has failed.
    for (const std::string& folder : {GetSessionTempFolder(), GetCurrentFolder()}) {
        if (folder.empty())
            continue;
        for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
            // Wraps within 1..65535: a counter of 65534 gives 65535, and 65535 gives 1.
            unsigned number = next++ % 0xFFFF + 1;
            char name[16];
            std::snprintf(name, sizeof name, "DIO%X.tmp", number);
            std::string path = folder + name;
            // O_EXCL makes the test for an existing file and its creation one step, so two threads
            // or processes cannot both be given the same name. The file stays on disk, closed, to
            // hold the name for the caller.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                return path;
            }
            // A taken name only means trying the next number. Other errors would repeat for every
            // number, so the search moves on to the next folder.
            if (errno != EEXIST)
                break; // the folder cannot be used
        }
    }
    return {};
}

void ClearTempFolder() {
    std::error_code ec;
    const fs::path own = GetTempFolder();
    // Removes the contents only, so the process can go on using its folder.
    for (const auto& entry : fs::directory_iterator(own, ec))
        fs::remove_all(entry.path(), ec);

    // The path ends in a slash, so parent_path first drops the empty last piece: ".../12-34/"
    // becomes ".../12-34", whose file name is "12-34".
    const std::string ownName = own.parent_path().filename().string();
    for (const auto& entry : fs::directory_iterator(GetTempRootFolder(), ec)) {
        std::string name = entry.path().filename().string();
        int pid = 0;
        unsigned long long start = 0;
        if (name == ownName || !ParseFolderName(name, pid, start))
            continue; // not a process folder: not ours to remove
        // The pid alone is not enough, since the system reuses them. A folder "12-34" is left over
        // when process 12 now has a start time other than 34, or does not exist.
        auto running = GetProcessStartTime(pid);
        if (running && *running == start)
            continue; // its process still runs
        fs::remove_all(entry.path(), ec);
    }
}

namespace {

// The folder RemoveTempFolderAtExit removes, in plain memory that exit
// handlers can still read after static objects are gone.
char exitFolder[4096];
pid_t exitFolderOwner = 0;

void RemoveExitFolder() {
    // A forked child inherits the exit handler and this memory. The pid test keeps its exit from
    // deleting the folder the parent still uses.
    if (exitFolderOwner != ::getpid() || !exitFolder[0])
        return;
    std::error_code ec;
    fs::remove_all(exitFolder, ec);
}

} // namespace

void RemoveTempFolderAtExit() {
    static std::once_flag registered;
    const std::string folder = GetTempFolder();
    // A path that does not fit is not registered, and its folder then stays after exit.
    if (folder.size() >= sizeof exitFolder)
        return;
    std::memcpy(exitFolder, folder.c_str(), folder.size() + 1);
    exitFolderOwner = ::getpid();
    // Further calls refresh the stored path and owner but do not add a second handler.
    std::call_once(registered, [] { std::atexit(RemoveExitFolder); });
}

namespace {

// The new content of a file is written beside it under a hidden name that
// says whose it is: ".NAME.dioramix-<pid>-<start>.XXXXXX". What a process
// that was killed while writing left behind is recognised by it.
constexpr std::string_view ReplacingTag = ".dioramix-";

// Removes the temporaries of path left by processes that no longer run.
void RemoveStaleReplacements(const std::string& path) {
    const fs::path target(path);
    // For "a.txt" this is ".a.txt.dioramix-", so temporaries of other files in the folder are not
    // touched.
    const std::string prefix = "." + target.filename().string() + std::string(ReplacingTag);
    // A bare file name has no parent path, and an empty path could not be listed.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size()); // "<pid>-<start>.XXXXXX"
        const std::size_t dot = rest.rfind('.');
        int pid = 0;
        unsigned long long start = 0;
        // Seven is the dot and the six characters that mkstemp fills in: "12-34.AbCdEf" has 12
        // characters with the dot at 5.
        if (dot == std::string::npos || rest.size() - dot != 7 ||
            !ParseFolderName(rest.substr(0, dot), pid, start))
            continue;
        const std::optional<unsigned long long> running = GetProcessStartTime(pid);
        if (running && *running == start)
            continue; // its writer still runs
        struct stat st {};
        // A matching name is not enough: only regular files of this user are removed, and lstat
        // keeps links out.
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(entry.path().c_str());
    }
}

} // namespace

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size, std::string* error) {
    // The part only points at the caller's bytes; nothing is copied.
    return WriteFileReplacing(path, std::vector<FilePart>{{data, size}}, error);
}

namespace {

// Writes the parts in order, as few calls as the system allows; false with
// errno set on failure.
bool WriteParts(int fd, const std::vector<FilePart>& parts) {
    // A working list that is shortened as bytes go out. Empty parts are dropped, so something is
    // left to write whenever writev is called; with no parts at all the file is simply empty. The
    // const_cast only suits iovec, as writev does not change the bytes.
    std::vector<iovec> left;
    left.reserve(parts.size());
    for (const FilePart& part : parts)
        if (part.size > 0)
            left.push_back({const_cast<void*>(part.data), part.size});
    std::size_t first = 0;
    while (first < left.size()) {
        // A single writev takes at most IOV_MAX pieces; longer lists go out over several rounds.
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        const ssize_t n = ::writev(fd, left.data() + first, count);
        // Interrupted before anything was written: repeat with the same pieces.
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so one is supplied here. The caller reports errno, and
        // without this it could name an unrelated error.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        // Past the parts written whole, into the one written in part.
        auto done = static_cast<std::size_t>(n);
        // With parts of 10 and 20 bytes and 15 written, the first is passed and done drops to 5.
        // The second then starts 5 bytes further on with 15 left.
        while (first < left.size() && done >= left[first].iov_len)
            done -= left[first++].iov_len;
        if (done > 0) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
    return true;
}

} // namespace

bool WriteFileReplacing(const std::string& path, const std::vector<FilePart>& parts, std::string* error) {
    // The code is passed in because errno may have changed by the time this runs. The message
    // reads "what: reason" and is skipped when error is null.
    auto fail = [&](const std::string& what, int code) {
        if (error)
            *error = what + ": " + std::strerror(code);
        return false;
    };
    RemoveStaleReplacements(path);
    const fs::path target(path);
    const int self = static_cast<int>(::getpid());
    // In the target's own folder, since rename cannot move a file across file systems. The pid and
    // start time let a later RemoveStaleReplacements tell whether the writer still runs.
    std::string temp = (target.parent_path() /
                        ("." + target.filename().string() + std::string(ReplacingTag) +
                         ProcessTempFolderName(self, GetProcessStartTime(self).value_or(0)) + ".XXXXXX"))
                           .string();
    // Replaces the six X in temp itself, so temp holds the real name from here on.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail(path, errno);
    if (!WriteParts(fd, parts)) {
        // Saved first, because close and unlink may overwrite errno.
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(path, code);
    }
    // mkstemp makes the file private: keep the replaced file's permissions,
    // or give a new one the usual ones.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return fail(path, code);
    }
    // The switch to the new content is this one step, taken only once all bytes are written and
    // flushed. A reader opening path finds the old file or the complete new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return fail(path, code);
    }
    return true;
}

std::string MakeRelativePath(const std::string& fromFolder, const std::string& to, bool toIsFolder) {
    fs::path from = fs::path(fromFolder).lexically_normal();
    fs::path target = fs::path(to).lexically_normal();
    // No relative path can be worked out between an absolute and a relative one without knowing
    // the current folder.
    if (from.is_absolute() != target.is_absolute())
        return {};
    fs::path rel = target.lexically_relative(from);
    // Happens when the start climbs higher than can be undone by name, as from ".." to "y".
    if (rel.empty())
        return {};
    (void)toIsFolder; // a folder and a file are related the same way here
    std::string text = rel.string();
    // From "/a/b", "/a/c/f" gives "../c/f" and stays as it is, while "/a/b/f" gives "f" and
    // becomes "./f".
    if (text == "." || text.rfind("..", 0) == 0)
        return text;
    return "./" + text;
}

std::string CombinePath(const std::string& folder, const std::string& name) {
    if (folder.empty() && name.empty())
        return {};
    fs::path joined = fs::path(folder) / name; // an absolute name replaces the folder
    // Resolved as text, without following links: "/a/b" and "../c" give "/a/c".
    return joined.lexically_normal().string();
}

bool IsRelativePath(const std::string& path) {
    // An empty path counts as relative, so MakeAbsolutePath answers it with the base folder.
    return path.empty() || path.front() != '/';
}

std::string MakeAbsolutePath(const std::string& baseFolder, const std::string& path) {
    // An absolute path comes back exactly as given, without its "." and ".." steps being resolved.
    return IsRelativePath(path) ? CombinePath(baseFolder, path) : path;
}

std::string GetFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFileExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    // "x.tar.gz" gives "gz", for which StripExtension leaves "x.tar". A path ending in a dot gives
    // empty, just like one without a dot.
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string StripExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

} // namespace DmData
