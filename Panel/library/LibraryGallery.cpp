/*
 * Shows a library's items as buttons in a view and carries out the user's changes to them. Items
 * are passed between list and view by name, so a selection in the view is looked up again in a
 * library's list. The functions that move, replace or delete an item change the list, save the
 * index and refresh the categories only when saving worked. Without a view, nothing is drawn and
 * selections are empty.
 */
#include "Panel/library/LibraryGallery.h"

#include "Panel/core/RichTip.h"
#include "Panel/library/ItemNames.h"
#include "Panel/library/LibraryStrings.h"

#include <cstdio>
#include <filesystem>
#include <set>

namespace DioramixPanel {

namespace fs = std::filesystem;

// The set sorts the categories and drops repeats; the entry for all images is put in front of
// them.
std::vector<std::string> LibraryGallery::CategoryEntries() {
    const auto& items = Load();
    if (items.empty())
        return {"No images"};
    std::set<std::string> categories;
    for (const LibraryItem& item : items)
        categories.insert(item.GetCategory());
    std::vector<std::string> entries{GetKind() == Local ? LibraryStrings::AllExceptLayouts
                                                        : "Show all images"};
    entries.insert(entries.end(), categories.begin(), categories.end());
    return entries;
}

// Works once: later calls return false until comboFilled_ is cleared.
bool LibraryGallery::FillCategoryCombo() {
    if (comboFilled_)
        return false;
    if (view_)
        view_->SetCategoryEntries(CategoryEntries());
    ShowCategory({});
    comboFilled_ = true;
    return true;
}

std::vector<std::string> LibraryGallery::ShownNames(const std::string& filter) {
    std::vector<std::string> names;
    for (const LibraryItem& item : Load()) {
        // In list mode the filter is ignored. Otherwise an empty filter shows everything but
        // layouts, and a layout appears when its own category is chosen.
        const bool shown = listMode_ ? item.IsList()
                                     : (item.GetCategory() == filter || (filter.empty() && !item.IsLayout()));
        if (shown)
            names.push_back(item.GetName());
    }
    return names;
}

// The colour table starts with an empty entry, number 0, so colour 1 for the title is the blue
// one.
std::string LibraryGallery::Tooltip(const LibraryItem& item) {
    return "{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b " + TextToRtf(item.GetTitle()) +
           "}{\\par Category: " + TextToRtf(item.GetCategory()) +
           "}{\\par Type: " + TextToRtf(item.GetKindName()) + "} }";
}

void LibraryGallery::ShowCategory(const std::string& filter) {
    if (!view_)
        return;
    view_->RemoveAllButtons();
    for (const std::string& name : ShownNames(filter)) {
        // The names come from the loaded list itself, so Get finds each of them.
        const LibraryItem* item = Get(name);
        view_->AddButton(GetFolder() + item->GetThumbnailName(), Tooltip(*item), item->GetName(),
                         item->GetTitle());
    }
}

bool LibraryGallery::GetItem(const std::string& name, LibraryItem& item) {
    Load();
    const LibraryItem* found = Get(name);
    if (!found)
        return false;
    item = *found;
    return true;
}

// Results follow the order of names; a name the other library doesn't hold is left out without
// notice.
std::vector<LibraryItem> LibraryGallery::ItemsByNames(const std::vector<std::string>& names, Library& other) {
    other.Load();
    std::vector<LibraryItem> items;
    for (const std::string& name : names)
        if (const LibraryItem* item = other.Get(name))
            items.push_back(*item);
    return items;
}

std::vector<LibraryItem> LibraryGallery::GetShownItems(Library& other) const {
    return view_ ? ItemsByNames(view_->ButtonNames(), other) : std::vector<LibraryItem>{};
}

std::vector<LibraryItem> LibraryGallery::GetSelectedItems(Library& other) const {
    return view_ ? ItemsByNames(view_->SelectedButtonNames(), other) : std::vector<LibraryItem>{};
}

bool LibraryGallery::MoveToFront(const LibraryItem& item) {
    Load();
    const size_t at = Find(item.GetName());
    // This first save changes nothing in the list; it tries whether the index can be written
    // before the order is touched.
    if (at == npos || !SaveIndex())
        return false;
    // A copy is needed, since Remove erases the element it would otherwise refer to.
    LibraryItem moved = Items()[at];
    Remove(moved);
    AddItem(moved);
    if (!SaveIndex())
        return false;
    RefreshCategories();
    return true;
}

bool LibraryGallery::ReplaceItem(const LibraryItem& item) {
    Load();
    Remove(item);
    AddItem(item);
    if (!SaveIndex())
        return false;
    RefreshCategories();
    return true;
}

bool LibraryGallery::DeleteItem(const LibraryItem& item) {
    Load();
    item.DeleteFiles(GetFolder());
    Remove(item);
    if (!SaveIndex())
        return false;
    RefreshCategories();
    return true;
}

// Both indexes are saved before anything is copied, so a folder that can't be written stops the
// move early. The files here are deleted last, once both indexes record the move.
bool LibraryGallery::MoveItemTo(const LibraryItem& item, LibraryGallery& destination) {
    Load();
    destination.Load();
    const LibraryItem* held = Get(item.GetName());
    if (!held)
        return false;
    // held points into the list that Remove changes below, so the item is copied out.
    const LibraryItem moving = *held;
    if (!SaveIndex() || !destination.SaveIndex())
        return false;
    // Copy first; only a complete copy lets the item leave this library.
    std::vector<std::string> files;
    // A cache keeps thumbnails only, so a move into one takes no item file along.
    if (destination.KeepsItemFiles())
        files.push_back(moving.GetFileName());
    files.push_back(moving.GetThumbnailName());
    std::vector<std::string> copied;
    std::error_code error;
    for (const std::string& file : files) {
        const auto from = ItemNames::PathInFolder(GetFolder(), file);
        const auto to = ItemNames::PathInFolder(destination.GetFolder(), file);
        if (!from || !to)
            return false;
        // A missing thumbnail does not hold the move up (the strip shows a
        // button without picture); any other failure does.
        if (!fs::exists(*from, error) && file == moving.GetThumbnailName())
            continue;
        if (!fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, error)) {
            // Takes back the files already copied, so that a failed copy leaves no half item in
            // the destination.
            for (const std::string& done : copied)
                fs::remove(destination.GetFolder() + done, error);
            return false;
        }
        copied.push_back(file);
    }
    // Removing first keeps the name unique when the destination already has an item called the
    // same.
    destination.Remove(moving);
    destination.AddItem(moving);
    Remove(moving);
    // The destination is written first; if that fails, this library's index is not written and
    // still lists the item.
    if (!destination.SaveIndex() || !SaveIndex()) {
        // Put the lists back as they were; the files are in both folders.
        destination.Remove(moving);
        destination.SaveIndex();
        AddItem(moving);
        return false;
    }
    moving.DeleteFiles(GetFolder());
    RefreshCategories();
    destination.RefreshCategories();
    return true;
}

} // namespace DioramixPanel
