#pragma once
#include "Panel/library/Library.h"

#include <string>
#include <vector>

namespace DioramixPanel {

// What a gallery shows its library in: the thumbnail strip and the category
// box above it (the windows give their own).
class GalleryView {
public:
    virtual ~GalleryView() = default;
    virtual void SetCategoryEntries(const std::vector<std::string>& entries) = 0;
    virtual void RemoveAllButtons() = 0;
    // A thumbnail button: its picture file, rich-text tooltip, the item's
    // name (by which the button is found again) and caption.
    virtual void AddButton(const std::string& picture, const std::string& tooltip, const std::string& name,
                           const std::string& caption) = 0;
    virtual std::vector<std::string> ButtonNames() const = 0;
    virtual std::vector<std::string> SelectedButtonNames() const = 0;
};

// A library shown as a gallery: the local library (kind 0) or the cache of
// the online offer (kind 1). It fills the category box, shows one category
// (layouts only when their own category is chosen) or, in list mode, the
// bullet lists, and makes the list changes of the user's commands.
class LibraryGallery : public Library {
public:
    LibraryGallery(int kind, const std::string& dataFolder) : Library(kind, dataFolder) {}

    void SetView(GalleryView* view) { view_ = view; }
    void SetListMode(bool on) { listMode_ = on; }
    bool IsListMode() const { return listMode_; }

    // The category box's entries: "All images except layouts" (local) or
    // "Show all images" (cache), then each category once in byte order;
    // "No images" alone for an empty library.
    std::vector<std::string> CategoryEntries();
    // False when the box is filled already; shows the empty filter.
    bool FillCategoryCombo();
    void RefreshCategories() {
        comboFilled_ = false;
        FillCategoryCombo();
    }
    void ShowCategory(const std::string& filter);
    // The names of the items a filter shows, in list order.
    std::vector<std::string> ShownNames(const std::string& filter);
    static std::string Tooltip(const LibraryItem& item);

    bool GetItem(const std::string& name, LibraryItem& item);
    // The other library's items of the names (names it lacks are skipped).
    static std::vector<LibraryItem> ItemsByNames(const std::vector<std::string>& names, Library& other);
    std::vector<LibraryItem> GetShownItems(Library& other) const;
    std::vector<LibraryItem> GetSelectedItems(Library& other) const;

    // The list changes. Each saves the index and refreshes the categories;
    // false when nothing changed.
    bool MoveToFront(const LibraryItem& item);
    bool ReplaceItem(const LibraryItem& item);
    bool DeleteItem(const LibraryItem& item);
    // Moves an item with its files to the destination (the item file only
    // when the destination keeps item files). The item stays here, with its
    // files, unless both indexes can be written and every copy succeeded.
    bool MoveItemTo(const LibraryItem& item, LibraryGallery& destination);

private:
    GalleryView* view_ = nullptr;
    bool comboFilled_ = false;
    bool listMode_ = false;
};

} // namespace DioramixPanel
