#pragma once
#include "Panel/library/LibraryItem.h"
#include "Panel/library/LibrarySource.h"

#include <cstddef>
#include <string>
#include <vector>

namespace DioramixPanel {

// One library: the local library (kind 0, "library" in the data folder), the
// cache of the online offer (kind 1, "librarycache", thumbnails only) or the
// online library (kind 2, "library/4" then "library/3" on the library host).
// Each location holds an "index.txt", one line an item. Items keep their list
// order (the galleries show it; the index is written in it) and their names
// are unique. The indexes are read once; from then on the list is the truth.
class Library {
public:
    enum Kind { Local = 0, Cache = 1, Online = 2 };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // dataFolder: the user's data folder (kinds 0, 1); libraryHost: the host
    // setting (kind 2; empty: no online locations).
    Library(int kind, const std::string& dataFolder, const std::string& libraryHost = {});
    virtual ~Library() = default;

    int GetKind() const { return kind_; }
    bool KeepsItemFiles() const { return kind_ != Cache; }
    const std::string& GetFolder() const { return folder_; }
    const std::vector<LibrarySource>& GetSources() const { return sources_; }
    // The host of an online library ("" for the others).
    const std::string& GetHost() const { return host_; }

    const std::vector<LibraryItem>& Load();
    bool SaveIndex();
    bool ScanFolder(const std::string& extension, bool isXml);
    bool SyncFolder();
    bool LoadItem(LibraryItem& item);
    void AddItem(const LibraryItem& item);
    bool Contains(const std::string& name) const { return Find(name) != npos; }
    std::size_t Find(const std::string& name) const;
    const LibraryItem* Get(const std::string& name) const;
    std::vector<LibraryItem> CollectUpdates(Library& online);
    std::vector<LibraryItem> CollectDownloads(Library& online, Library& local);
    void AddOrReplaceAll(const std::vector<LibraryItem>& items);
    bool Remove(const LibraryItem& item);
    bool RemoveContainedIn(Library& other);
    bool RemoveNotContainedIn(Library& other);
    std::string MakeUniqueName(const std::string& base) const;
    // Writes the lines (trailing blanks removed, each ended by a line feed)
    // to a temporary file and moves it over path: a failure leaves the old
    // file whole.
    static bool WriteLines(const std::string& path, const std::vector<std::string>& lines);
    void ReadLines(const std::string& path, std::vector<std::string>& lines);
    void MergeIndex(const LibrarySource& source);

    const std::vector<LibraryItem>& Items() const { return items_; }

protected:
    std::vector<LibraryItem>& MutableItems() { return items_; }

private:
    int kind_;
    bool loaded_ = false;
    bool online_ = false;
    std::string folder_;
    std::string host_;
    std::vector<LibraryItem> items_;
    std::vector<LibrarySource> sources_;
};

} // namespace DioramixPanel
