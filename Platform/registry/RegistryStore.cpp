/*
 * Serves reads from shared parsed snapshots and makes changes by copying the tree, editing the
 * copy and replacing the file. The getters go through Read, which hands out the cached snapshot or
 * calls LoadLocked; the changing methods pass a lambda to Update, which holds the WriteLock from
 * its load to its rename. mutex_ is not held while the store is read, parsed or written, nor
 * during an edit. It is not recursive, so Report must be called without it.
 */
#include "Platform/registry/RegistryStore.h"

#include "Platform/registry/StoreFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Registry {

namespace fs = std::filesystem;

// A tree with the identity of the file it came from. It is filled before it is shared and const
// from then on, so threads can read it without a lock.
struct Store::Snapshot {
    KeyNode root;
    bool exists = false; // false: there was no file
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    int fd = -1; // keeps the inode from being reused while cached

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot() {
        if (fd >= 0)
            ::close(fd);
    }

    void SetIdentity(const struct stat& st) {
        exists = true;
        dev = st.st_dev;
        ino = st.st_ino;
        size = st.st_size;
        mtime = st.st_mtim;
    }

    bool Matches(const struct stat& st) const {
        // The snapshot of a missing file matches no file at all. Nanoseconds count, so a rewrite
        // of the same length within one second can still show.
        return exists && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
               mtime.tv_sec == st.st_mtim.tv_sec && mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
};

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// An exclusive flock on the lock file, held while the object lives.
class WriteLock {
public:
    explicit WriteLock(const fs::path& lockFile) {
        // A flock belongs to the open inode, and each save puts a new inode in place of the store
        // file. Locking the store itself would therefore not keep out the next writer, so a
        // separate file that stays in place is used.
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

bool ReadAll(int fd, std::string& out) {
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

fs::path DamagedName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path base = file;
    base += ".damaged-";
    base += stamp;
    fs::path name = base;
    std::error_code ec;
    // Names already taken in the same second get -2, -3 and so on. When exists fails it gives
    // false, which ends the loop.
    for (int i = 2; fs::exists(name, ec); ++i) {
        name = base;
        name += "-" + std::to_string(i);
    }
    return name;
}

fs::path WithSuffix(fs::path file, const char* suffix) {
    file += suffix;
    return file;
}

// Makes a rename in the folder of `file` durable. Returns 0 or an errno.
int SyncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// No write permission for anybody, or none for this process.
bool ReadOnly(const fs::path& file, const struct stat& st) {
    // The mode bits are tested on their own because access lets a superuser write whatever they
    // say.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

Store::Store(fs::path file) : file_(std::move(file)) {}

fs::path Store::Target() const {
    fs::path target = file_;
    // Each round follows one link. A relative link counts from the folder of the link itself:
    // /a/b.json leading to c.json gives /a/c.json. A link to a missing file gives that missing
    // path, so a save creates it there.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec))
            return target;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec)
            return target;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target; // a loop: opening it fails with a clear error
}

Store::~Store() = default;

fs::path Store::DefaultFile() {
    if (const char* env = std::getenv("DIORAMIX_REGISTRY"); env && *env)
        return env;
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = HomeFolder() / ".config";
    return config / "Dioramix" / "registry.json";
}

void Store::Report(std::string message) const {
    std::lock_guard lock(mutex_);
    if (message == lastReport_)
        return; // an unreadable file would otherwise be reported at every read
    std::fprintf(stderr, "Dioramix: %s\n", message.c_str());
    lastReport_ = message;
    errors_.push_back(std::move(message));
}

std::vector<std::string> Store::TakeErrors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

// Takes the identity from the open descriptor and returns cache_ when it still matches. The result
// is never null: an absent file and a failure both give an empty tree, and unreadable tells them
// apart. haveWriteLock must be true when the caller already holds the lock.
std::shared_ptr<const Store::Snapshot> Store::LoadLocked(bool haveWriteLock, bool& unreadable) const {
    unreadable = false;
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err != ENOENT) {
            unreadable = true;
            Report("the settings file " + file_.string() + " cannot be opened: " + ErrnoText(err));
        }
        return std::make_shared<Snapshot>();
    }
    auto snap = std::make_shared<Snapshot>();
    // The snapshot owns fd from here on, so the early returns below close it.
    snap->fd = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        unreadable = true;
        Report("the settings file " + file_.string() + " cannot be read: " + ErrnoText(errno));
        return std::make_shared<Snapshot>();
    }
    {
        std::lock_guard lock(mutex_);
        if (cache_ && cache_->Matches(st))
            return cache_;
    }
    snap->SetIdentity(st);
    std::string text;
    if (!ReadAll(fd, text)) {
        unreadable = true;
        Report("the settings file " + file_.string() + " cannot be read: " + ErrnoText(errno));
        return std::make_shared<Snapshot>();
    }
    std::string error;
    if (ParseStoreText(text, snap->root, error))
        return snap;

    // Damaged: set it aside (under the write lock, and only when it is still
    // the file we read) and start afresh.
    const fs::path target = Target();
    // Taken only when the caller has no lock: a second descriptor on the same lock file would wait
    // for the first one even within one process, and so for ever.
    std::optional<WriteLock> lock;
    if (!haveWriteLock)
        lock.emplace(WithSuffix(target, ".lock"));
    struct stat now {};
    std::string message = "the settings file " + file_.string() + " is damaged (" + error + ")";
    // Device and inode tell whether the path still leads to the damaged file. The open descriptor
    // keeps that inode in use, so a new file cannot show the same number.
    if ((haveWriteLock || lock->Held()) && ::stat(target.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
        now.st_ino == st.st_ino) {
        fs::path aside = DamagedName(target);
        if (::rename(target.c_str(), aside.c_str()) == 0) {
            SyncFolder(target);
            Report(message + "; it was kept as " + aside.string() + " and the settings start afresh");
            // unreadable stays false here, so Update may go on from the empty tree and write a
            // fresh file.
            return std::make_shared<Snapshot>();
        }
        unreadable = true;
        Report(message + " and cannot be set aside: " + ErrnoText(errno));
        return std::make_shared<Snapshot>();
    }
    if (!haveWriteLock && !lock->Held()) {
        unreadable = true;
        Report(message + " and cannot be set aside: " + ErrnoText(lock->Error()));
        return std::make_shared<Snapshot>();
    }
    // Another process replaced it meanwhile: read that one.
    lock.reset();
    // The lock is released first, because the repeated call may have to take it again.
    return LoadLocked(haveWriteLock, unreadable);
}

std::shared_ptr<const Store::Snapshot> Store::Read() const {
    struct stat st {};
    bool missing = ::stat(file_.c_str(), &st) != 0 && errno == ENOENT;
    {
        std::lock_guard lock(mutex_);
        if (cache_ && (missing ? !cache_->exists : cache_->Matches(st)))
            return cache_;
    }
    bool unreadable = false;
    auto snap = LoadLocked(false, unreadable);
    if (!unreadable) {
        std::lock_guard lock(mutex_);
        // A slower thread may put an older snapshot here; the next Read sees that it does not
        // match and loads again. Failed loads are not cached, so the file is tried anew each time.
        cache_ = snap;
    }
    return snap;
}

bool Store::KeyExists(std::string_view key) const {
    // snap must stay in scope while pointers into its tree are used, here and in the getters
    // below: an Update in another thread may drop the reference held by the cache.
    auto snap = Read();
    return snap->root.FindKey(key) != nullptr;
}

std::optional<Value> Store::GetValue(std::string_view key, std::string_view name) const {
    auto snap = Read();
    const KeyNode* node = snap->root.FindKey(key);
    if (!node)
        return std::nullopt;
    if (const Value* v = node->FindValue(name))
        return *v;
    return std::nullopt;
}

std::optional<ValueInfo> Store::QueryValue(std::string_view key, std::string_view name) const {
    auto snap = Read();
    const KeyNode* node = snap->root.FindKey(key);
    if (!node)
        return std::nullopt;
    if (const Value* v = node->FindValue(name))
        return ValueInfo{v->type, v->Size()};
    return std::nullopt;
}

std::optional<std::vector<std::string>> Store::EnumKeys(std::string_view key) const {
    auto snap = Read();
    const KeyNode* node = snap->root.FindKey(key);
    if (!node)
        return std::nullopt;
    std::vector<std::string> names;
    names.reserve(node->keys.size());
    for (const auto& k : node->keys)
        names.push_back(k.name);
    return names;
}

std::optional<std::vector<NamedValue>> Store::EnumValues(std::string_view key) const {
    auto snap = Read();
    const KeyNode* node = snap->root.FindKey(key);
    if (!node)
        return std::nullopt;
    return node->values;
}

Status Store::Update(const std::function<Status(KeyNode& root, bool& changed)>& edit) {
    // A symbolic link is written through: the file it leads to is replaced.
    const fs::path target = Target(), lockFile = WithSuffix(target, ".lock"),
                   tempFile = WithSuffix(target, ".tmp");
    std::error_code ec;
    // The error is not looked at, because a folder that could not be made shows when the lock file
    // fails to open.
    fs::create_directories(target.parent_path(), ec);
    WriteLock lock(lockFile);
    if (!lock.Held()) {
        Report("the settings cannot be saved: " + lockFile.string() + ": " + ErrnoText(lock.Error()));
        return Status::Failed;
    }
    bool unreadable = false;
    auto current = LoadLocked(true, unreadable);
    if (unreadable)
        return Status::Failed;

    // Readers may be using the shared snapshot, so edit gets a copy. An edit that fails or changes
    // nothing just drops it.
    KeyNode root = current->root;
    bool changed = false;
    // edit runs under the file lock, so it must not call a changing method of a store on the same
    // file: that WriteLock would wait for this one for ever.
    Status status = edit(root, changed);
    if (status != Status::Ok || !changed)
        return status;
    // rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0 && ReadOnly(target, old)) {
        Report("the settings cannot be saved: " + target.string() + " is read-only");
        return Status::Failed;
    }

    std::string text = WriteStoreText(root);
    int fd = ::open(tempFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Report("the settings cannot be saved: " + tempFile.string() + ": " + ErrnoText(errno));
        return Status::Failed;
    }
    auto snap = std::make_shared<Snapshot>();
    snap->fd = fd;
    struct stat st {};
    // The data must be on disk before the rename, or a crash could leave an incomplete file under
    // the final name. fstat comes after the writing, so size and time are final; rename keeps both
    // and the inode, and the next Read matches the cache.
    if (!WriteAll(fd, text) || ::fdatasync(fd) != 0 || ::fstat(fd, &st) != 0 ||
        ::rename(tempFile.c_str(), target.c_str()) != 0) {
        Report("the settings cannot be saved: " + target.string() + ": " + ErrnoText(errno));
        ::unlink(tempFile.c_str());
        return Status::Failed;
    }
    snap->SetIdentity(st);
    snap->root = std::move(root);
    {
        std::lock_guard guard(mutex_);
        cache_ = std::move(snap);
    }
    // The new file is in place, but a crash could still lose the rename.
    if (const int err = SyncFolder(target)) {
        Report("the settings may not survive a crash: " + target.parent_path().string() +
               " cannot be synced: " + ErrnoText(err));
        // Failed does not mean unchanged here: the file and the cache already hold the new tree.
        return Status::Failed;
    }
    return Status::Ok;
}

Status Store::CreateKey(std::string_view key) {
    return Update([&](KeyNode& root, bool& changed) {
        // Asked before the creation, after which the key is always found. An empty path finds the
        // root, so nothing is written.
        changed = root.FindKey(key) == nullptr;
        root.CreateKey(key);
        return Status::Ok;
    });
}

Status Store::SetValue(std::string_view key, std::string_view name, const Value& value) {
    if (value.type == ValueType::None)
        return Status::Failed; // nothing the file could hold
    // A read first: setting a value to what it holds already writes nothing.
    if (auto old = GetValue(key, name); old && *old == value)
        return Status::Ok;
    return Update([&](KeyNode& root, bool& changed) {
        // In a key just made the value is new as well, so changed also covers the creation of the
        // key.
        changed = root.CreateKey(key).SetValue(name, value);
        return Status::Ok;
    });
}

Status Store::DeleteValue(std::string_view key, std::string_view name) {
    return Update([&](KeyNode& root, bool& changed) {
        KeyNode* node = root.FindKey(key);
        changed = node && node->RemoveValue(name);
        return changed ? Status::Ok : Status::NotFound;
    });
}

Status Store::DeleteKey(std::string_view key) {
    auto parts = SplitKeyPath(key);
    if (parts.empty())
        return Status::Failed;
    return Update([&](KeyNode& root, bool& changed) {
        KeyNode* parent = &root;
        // For A\B\C the loop goes to A and then B, and C is removed from B. A single name leaves
        // parent at the root, and a missing step ends the loop with null.
        for (size_t i = 0; parent && i + 1 < parts.size(); ++i)
            parent = parent->FindKey(parts[i]);
        changed = parent && parent->RemoveSubkey(parts.back());
        return changed ? Status::Ok : Status::NotFound;
    });
}

Store& CurrentUser() {
    static std::mutex mutex;
    static std::map<fs::path, std::unique_ptr<Store>> stores;
    fs::path file = Store::DefaultFile();
    std::lock_guard lock(mutex);
    // One lock covers lookup and creation, so two threads cannot make two stores for one path.
    // Entries are not removed, so returned references stay valid.
    auto& store = stores[file];
    if (!store)
        store = std::make_unique<Store>(file);
    return *store;
}

} // namespace Registry
