/*
 * Stores each clipboard format as a file in one folder, so that separate processes can exchange
 * data. Put, Get, Has and Clear all check the folder first, then take its lock, and only then
 * touch the files. Writers lock exclusively while readers share the lock. A failure at either step
 * makes the call report failure or no data, and Clear does nothing.
 */
#include "Platform/desktop/SharedClipboard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Desktop {

namespace {

constexpr const char* LockName = ".lock";
constexpr const char* DataPrefix = "format-";

// An flock held for the life of the object; shared for readers.
class FolderLock {
public:
    // Waits until the lock is granted. Failure to open or lock leaves the descriptor at -1, so
    // callers must ask Held before going on.
    FolderLock(const std::filesystem::path& folder, bool exclusive) {
        fd_ = ::open((folder / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0 && ::flock(fd_, exclusive ? LOCK_EX : LOCK_SH) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        // Closing the descriptor also gives up the lock.
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Tells format files from the lock file, which must survive emptying: were it deleted, another
// process could create and lock a new one while the old is still held.
bool IsDataFile(const std::filesystem::path& path) {
    return path.filename().string().rfind(DataPrefix, 0) == 0;
}

} // namespace

SharedClipboard::SharedClipboard(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path SharedClipboard::DefaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("DIORAMIX_CLIPBOARD_DIR"); dir && *dir)
        return dir;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
        return std::filesystem::path(run) / "dioramix-clipboard";
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    return temp / ("dioramix-clipboard-" + std::to_string(::getuid()));
}

bool SharedClipboard::EnsureFolder() const {
    // A folder that exists already is no failure here; the check below decides whether it will do.
    if (::mkdir(folder_.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // A folder of another user, a link or one that others may write into is
    // never used: its contents could be planted.
    if (::lstat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    return true;
}

// Two hex digits per byte, so "Text" becomes "format-54657874". Different names never share a
// file, and a slash in a name cannot lead out of the folder.
std::filesystem::path SharedClipboard::FileOf(std::string_view format) const {
    // The format's bytes in hex: any name gives a plain file name.
    static const char digits[] = "0123456789abcdef";
    std::string name = DataPrefix;
    for (const char ch : format) {
        const auto c = static_cast<unsigned char>(ch);
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    return folder_ / name;
}

bool SharedClipboard::Put(std::string_view format, std::string_view data, bool emptyFirst) {
    if (!EnsureFolder())
        return false;
    FolderLock lock(folder_, true);
    if (!lock.Held())
        return false;
    const std::filesystem::path target = FileOf(format);
    // In the same folder as the target, so the rename stays within one file system and can replace
    // the target in one step.
    const std::filesystem::path temp = target.string() + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    // Old formats go only after the new data is written, so a failed write leaves them in place.
    // The temporary file bears the data prefix too and must be skipped, or there would be nothing
    // left to rename.
    if (emptyFirst)
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
            if (IsDataFile(entry.path()) && entry.path() != temp)
                std::filesystem::remove(entry.path(), ec);
    std::filesystem::rename(temp, target, ec);
    return !ec;
}

std::optional<std::string> SharedClipboard::Get(std::string_view format) const {
    if (!EnsureFolder())
        return std::nullopt;
    FolderLock lock(folder_, false);
    if (!lock.Held())
        return std::nullopt;
    std::ifstream in(FileOf(format), std::ios::binary);
    // A missing file means no such format, whereas an empty file gives an empty string.
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SharedClipboard::Has(std::string_view format) const {
    if (!EnsureFolder())
        return false;
    FolderLock lock(folder_, false);
    std::error_code ec;
    return lock.Held() && std::filesystem::is_regular_file(FileOf(format), ec);
}

void SharedClipboard::Clear() {
    if (!EnsureFolder())
        return;
    FolderLock lock(folder_, true);
    if (!lock.Held())
        return;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (IsDataFile(entry.path()))
            std::filesystem::remove(entry.path(), ec);
}

} // namespace Desktop
