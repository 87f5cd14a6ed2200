#pragma once
#include "Platform/registry/KeyNode.h"
#include "Platform/registry/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Registry {

enum class Status {
    Ok,
    NotFound, // the key or value does not exist
    Failed,   // the store file could not be read or written; see TakeErrors
};

// The per-user key tree that every program of the system shares: the stand-in
// for HKEY_CURRENT_USER. It lives in one file (format: StoreFormat.h).
//
// Every change takes an exclusive flock on "<file>.lock", reads the file
// afresh, applies the change and, when something changed, writes
// "<file>.tmp", syncs it, renames it over the file and syncs the folder; so
// changes made by other processes in between are never lost and a crash
// leaves either the old or the new file. When the file is a symbolic link,
// "<file>" is the file it leads to: the link stays. A file without write
// permission is read-only: changes fail and it is left as it is. Reads take no lock: they see the last
// renamed-in file whole. The parsed file is cached and used again while the file's device, inode, size and
// modification time are unchanged; the cached file is kept open, so its inode cannot be reused by a later
// file.
//
// A file that cannot be parsed is renamed to "<file>.damaged-<time>", the
// store starts empty and the problem is reported on stderr and through
// TakeErrors. A file that exists but cannot be read is left alone and every
// change fails, so it is never overwritten.
//
// Key paths use backslashes ("Software\Dioramix\ControlOptions"); key and
// value names compare without regard to letter case.
//
// One object may be used from several threads.
class Store {
public:
    explicit Store(std::filesystem::path file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& File() const { return file_; }

    // DIORAMIX_REGISTRY when set, else $XDG_CONFIG_HOME/Dioramix/registry.json
    // (~/.config when XDG_CONFIG_HOME is unset or relative).
    static std::filesystem::path DefaultFile();

    bool KeyExists(std::string_view key) const;
    std::optional<Value> GetValue(std::string_view key, std::string_view name) const;
    // The value's type and size, without its data.
    std::optional<ValueInfo> QueryValue(std::string_view key, std::string_view name) const;
    // Subkey names and values in the order they were first stored; nullopt
    // when the key does not exist.
    std::optional<std::vector<std::string>> EnumKeys(std::string_view key) const;
    std::optional<std::vector<NamedValue>> EnumValues(std::string_view key) const;

    // Creates the key with every missing parent.
    Status CreateKey(std::string_view key);
    // Creates the key when missing and sets the value.
    Status SetValue(std::string_view key, std::string_view name, const Value& value);
    Status SetDword(std::string_view key, std::string_view name, std::uint32_t number) {
        return SetValue(key, name, Value::Dword(number));
    }
    Status SetString(std::string_view key, std::string_view name, std::string text) {
        return SetValue(key, name, Value::Sz(std::move(text)));
    }
    Status DeleteValue(std::string_view key, std::string_view name);
    // Deletes the key with all its subkeys and values. The root cannot be deleted.
    Status DeleteKey(std::string_view key);

    // Several changes as one, under one lock: edit may change the tree as it
    // likes and sets changed when it did. The file is written only when edit
    // returns Ok and changed is set; Update returns what edit returned, or
    // Failed when the file could not be read or written.
    Status Update(const std::function<Status(KeyNode& root, bool& changed)>& edit);

    // The problems met since the last call (damaged file set aside, failed
    // writes), as texts for the user.
    std::vector<std::string> TakeErrors();

private:
    struct Snapshot;
    std::shared_ptr<const Snapshot> Read() const;
    std::shared_ptr<const Snapshot> LoadLocked(bool haveWriteLock, bool& unreadable) const;
    void Report(std::string message) const;
    // The file, or the file its symbolic links lead to.
    std::filesystem::path Target() const;

    std::filesystem::path file_;
    mutable std::mutex mutex_; // guards cache_, errors_ and lastReport_
    mutable std::shared_ptr<const Snapshot> cache_;
    mutable std::vector<std::string> errors_;
    mutable std::string lastReport_;
};

// The store of the current user, for DefaultFile() as it is at the call.
// Stores live until the process ends.
Store& CurrentUser();

} // namespace Registry
