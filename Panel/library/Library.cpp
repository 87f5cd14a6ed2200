/*
 * Keeps an ordered list of items in memory, fed from index files or from a folder scan, and writes
 * it back as an index. Load merges each source once through ReadLines and MergeIndex, and most
 * operations call it first so that they work on the full list. Changes stay in memory until
 * SaveIndex passes the formatted lines to WriteLines. The Collect functions and the two bulk
 * removals compare two libraries by item name, loading the other one as well.
 */
#include "Panel/library/Library.h"

#include "Panel/core/Tokenizer.h"
#include "Panel/library/ItemNames.h"
#include "Panel/library/LibrarySettings.h"
#include "Panel/library/WebTextReader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace DioramixPanel {

// Only the folder kinds set folder_. For an online library it stays empty, which is what makes
// SaveIndex return false there.
Library::Library(int kind, const std::string& dataFolder, const std::string& libraryHost) : kind_(kind) {
    if (kind == Online) {
        online_ = true;
        host_ = libraryHost;
        if (!host_.empty()) {
            // The order counts: MergeIndex keeps the entry it already holds when revisions are
            // equal, so "library/4" wins a tie against "library/3".
            for (const char* path : {"library/4", "library/3"}) {
                LibrarySource source;
                source.SetOnline(host_, path);
                sources_.push_back(source);
            }
        }
        return;
    }
    std::string base = dataFolder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    LibrarySource source;
    source.SetFolder(base + (kind == Local ? "library" : "librarycache"));
    sources_.push_back(source);
    folder_ = source.GetBase();
}

const std::vector<LibraryItem>& Library::Load() {
    if (!loaded_) {
        for (const LibrarySource& source : sources_)
            MergeIndex(source);
        loaded_ = true;
    }
    return items_;
}

// Adds one source's index to the list, keeping the highest revision of each name. The map leads
// from a name to its position in items_. Lines that don't parse are skipped.
void Library::MergeIndex(const LibrarySource& source) {
    std::vector<std::string> lines;
    ReadLines(source.GetBase() + "index.txt", lines);
    std::unordered_map<std::string, size_t> at;
    at.reserve(items_.size() + lines.size());
    for (size_t i = 0; i < items_.size(); ++i)
        at.emplace(items_[i].GetName(), i);
    // Replaced items are only marked here, because erasing them at once would shift the positions
    // stored in the map.
    std::vector<bool> dropped(items_.size(), false);
    for (const std::string& line : lines) {
        LibraryItem item;
        if (!item.ParseIndexLine(line))
            continue;
        const auto held = at.find(item.GetName());
        if (held != at.end()) {
            // With revision 3 held, an offered 3 is skipped, while a 5 marks the held item as
            // dropped and goes to the end of the list.
            if (items_[held->second].GetRevision() >= item.GetRevision())
                continue;
            dropped[held->second] = true;
        }
        item.SetSource(source);
        at[item.GetName()] = items_.size();
        items_.push_back(std::move(item));
        dropped.push_back(false);
    }
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!dropped[i]) {
            // Until the first gap both positions are equal, and the test avoids moving an item
            // onto itself.
            if (kept != i)
                items_[kept] = std::move(items_[i]);
            ++kept;
        }
    items_.resize(kept);
}

// Appends to lines and reports no error: an index that can't be read looks the same as an empty
// one.
void Library::ReadLines(const std::string& path, std::vector<std::string>& lines) {
    if (online_) {
        WebTextReader reader;
        std::string text;
        const bool read = reader.Read(path, text);
        reader.CloseSession();
        // An error page is no index.
        if (!read || reader.GetStatusCode() != 200)
            return;
        std::vector<std::string> pieces;
        Tokenizer::Split(text, "\n", pieces, false);
        for (std::string& piece : pieces) {
            if (!piece.empty() && piece.back() == '\r')
                piece.pop_back();
            lines.push_back(std::move(piece));
        }
        return;
    }
    std::ifstream file(path, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
}

bool Library::WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    const std::filesystem::path target(path);
    // The temporary file lies in the target's own folder because rename can't move a file across
    // file systems.
    std::string temp = (target.parent_path() / ".index-XXXXXX").string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    std::string text;
    for (const std::string& line : lines) {
        size_t end = line.size();
        while (end > 0 && std::isspace(static_cast<unsigned char>(line[end - 1])))
            --end;
        text.append(line, 0, end);
        text += '\n';
    }
    bool ok = true;
    for (size_t at = 0; at < text.size();) {
        // One write may take only part of the text, so the loop goes on from the first byte not
        // yet written.
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n <= 0) {
            ok = false;
            break;
        }
        at += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so that the new name doesn't point to unwritten
    // content. The calls stand left of "&& ok" so that they run, and the descriptor is closed,
    // even after a failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // mkstemp makes the file private; an index is for the user's programs.
    ::chmod(temp.c_str(), 0644);
    if (ok)
        ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool Library::SaveIndex() {
    // Without loading first, a fresh object would overwrite the index with an empty list.
    Load();
    std::vector<std::string> lines;
    lines.reserve(items_.size());
    for (const LibraryItem& item : items_)
        lines.push_back(item.FormatIndexLine());
    return !folder_.empty() && WriteLines(folder_ + "index.txt", lines);
}

// Puts files that the list doesn't know yet at its front and returns whether there were any. A
// folder that can't be opened gives no names, as the error code overload then yields an end
// iterator.
bool Library::ScanFolder(const std::string& extension, bool isXml) {
    Load();
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string file = entry.path().filename().string();
        // The extension compares as the file system of the original did: in
        // any letter case.
        if (file.size() <= extension.size() ||
            strcasecmp(file.c_str() + file.size() - extension.size(), extension.c_str()) != 0)
            continue;
        std::string name = file.substr(0, file.size() - extension.size());
        if (ItemNames::IsSafeName(name) && entry.is_regular_file(error))
            names.push_back(std::move(name));
    }
    // Directory order is unspecified; sorting gives the same list on every machine.
    std::sort(names.begin(), names.end());
    std::unordered_set<std::string> held;
    for (const LibraryItem& item : items_)
        held.insert(item.GetName());
    std::vector<LibraryItem> found;
    for (const std::string& name : names) {
        if (held.count(name))
            continue;
        LibraryItem item;
        const std::string path = folder_ + name + extension;
        const bool read =
            isXml ? item.ReadFromXmlFile(name, path) : item.ReadFromPresentationFile(name, path);
        if (!read)
            continue;
        // Two files whose extensions differ only in letter case yield the same name, and this lets
        // just the first one in.
        held.insert(name);
        found.push_back(std::move(item));
    }
    items_.insert(items_.begin(), found.begin(), found.end());
    return !found.empty();
}

bool Library::SyncFolder() {
    if (!SaveIndex())
        return false;
    const bool xml = ScanFolder(".xml", true);
    const bool ppt = ScanFolder(".ppt", false);
    return xml || ppt;
}

bool Library::LoadItem(LibraryItem& item) {
    return item.Load(folder_);
}

// Doesn't look for an equal name; callers remove the old entry first to keep names unique.
void Library::AddItem(const LibraryItem& item) {
    items_.insert(items_.begin(), item);
}

std::size_t Library::Find(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].GetName() == name)
            return i;
    return npos;
}

// The pointer leads into items_, so it holds only until the list next changes.
const LibraryItem* Library::Get(const std::string& name) const {
    const size_t at = Find(name);
    return at == npos ? nullptr : &items_[at];
}

std::vector<LibraryItem> Library::CollectUpdates(Library& online) {
    Load();
    std::unordered_map<std::string, const LibraryItem*> held;
    for (const LibraryItem& item : items_)
        held.emplace(item.GetName(), &item);
    std::vector<LibraryItem> updates;
    for (const LibraryItem& offered : online.Load()) {
        const auto local = held.find(offered.GetName());
        // Only items that came from the online library are updated: an
        // online entry never replaces the user's own image of that name.
        if (local != held.end() && !local->second->IsUpToDateWith(offered) &&
            local->second->IsFromOnlineLibrary(LibrarySettings::HostName(online.GetHost())))
            updates.push_back(offered);
    }
    return updates;
}

// Lists what the cache lacks or holds in an older revision, leaving out names the local library
// owns. With revision 2 cached, an offered 3 is listed and an offered 2 is not.
std::vector<LibraryItem> Library::CollectDownloads(Library& online, Library& local) {
    Load();
    std::unordered_map<std::string, int> cached;
    for (const LibraryItem& item : items_)
        cached.emplace(item.GetName(), item.GetRevision());
    std::unordered_set<std::string> owned;
    for (const LibraryItem& item : local.Load())
        owned.insert(item.GetName());
    std::vector<LibraryItem> downloads;
    for (const LibraryItem& offered : online.Load()) {
        if (owned.count(offered.GetName()))
            continue;
        const auto held = cached.find(offered.GetName());
        if (held == cached.end() || held->second < offered.GetRevision())
            downloads.push_back(offered);
    }
    return downloads;
}

// Runs backwards because AddItem inserts at the front: for {a, b}, b goes in first and then a, so
// the list starts a, b.
void Library::AddOrReplaceAll(const std::vector<LibraryItem>& items) {
    Load();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Remove(*it);
        AddItem(*it);
    }
}

// Matches by name alone and changes only the list; files and the index on disk stay as they are.
bool Library::Remove(const LibraryItem& item) {
    const size_t at = Find(item.GetName());
    if (at == npos)
        return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool Library::RemoveContainedIn(Library& other) {
    Load();
    std::unordered_set<std::string> names;
    for (const LibraryItem& item : other.Load())
        names.insert(item.GetName());
    const size_t before = items_.size();
    std::erase_if(items_, [&](const LibraryItem& item) { return names.count(item.GetName()) > 0; });
    return items_.size() != before;
}

// If the other library has no items, this empties the list.
bool Library::RemoveNotContainedIn(Library& other) {
    Load();
    std::unordered_set<std::string> names;
    for (const LibraryItem& item : other.Load())
        names.insert(item.GetName());
    const size_t before = items_.size();
    std::erase_if(items_, [&](const LibraryItem& item) { return names.count(item.GetName()) == 0; });
    return items_.size() != before;
}

// For "img" it tries "img_00001", then "img_00002", until one is free. Only the list in memory is
// asked, so the library must be loaded before. From 100000 on the number simply grows wider.
std::string Library::MakeUniqueName(const std::string& base) const {
    for (int n = 1;; ++n) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "_%05d", n);
        std::string name = base + suffix;
        if (!Contains(name))
            return name;
    }
}

} // namespace DioramixPanel
