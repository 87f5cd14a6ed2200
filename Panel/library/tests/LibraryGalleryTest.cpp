/*
 * Drives a local and a cache gallery over one temporary data folder and checks both what reaches
 * the view and what ends up on disk. The View double records the entries and buttons it is handed,
 * so a test changes the items, asks for a fill or a category and then reads the recorded vectors.
 * The folders exist and the views are attached before a test body starts. The later tests follow
 * the description, the thumbnail and index.txt through moves and deletions, including moves that
 * fail halfway.
 */
#include "Panel/library/LibraryGallery.h"
#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using namespace LibraryTest;

namespace {

class View : public GalleryView {
public:
    std::vector<std::string> entries, buttons, tooltips;
    int fills = 0;
    void SetCategoryEntries(const std::vector<std::string>& e) override {
        entries = e;
        // Counting the calls lets a test tell a skipped refill from one that delivered the same
        // entries again.
        ++fills;
    }
    void RemoveAllButtons() override { buttons.clear(); }
    void AddButton(const std::string&, const std::string& tooltip, const std::string& name,
                   const std::string&) override {
        buttons.push_back(name);
        tooltips.push_back(tooltip);
    }
    std::vector<std::string> ButtonNames() const override { return buttons; }
    // The last button added counts as the selected one. With no buttons the empty vector itself is
    // returned, because back() on an empty vector is undefined.
    std::vector<std::string> SelectedButtonNames() const override {
        return buttons.empty() ? buttons : std::vector<std::string>{buttons.back()};
    }
};

LibraryItem Item(const std::string& name, const std::string& category, int type) {
    LibraryItem item(name);
    item.SetRevision(1);
    item.SetTitle(name);
    item.SetCategory(category);
    item.SetType(type);
    return item;
}

class Gallery : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data / "library");
        std::filesystem::create_directories(data / "librarycache");
        local.SetView(&view);
        cache.SetView(&cacheView);
    }
    // The folder comes first because both galleries take data.Path() in their initializers. The
    // views also precede the galleries that point at them, so they are destroyed later.
    TempFolder data;
    View view, cacheView;
    LibraryGallery local{Library::Local, data.Path()};
    LibraryGallery cache{Library::Cache, data.Path()};
};

} // namespace

TEST_F(Gallery, CategoriesSortBytewiseAndLayoutsShowOnlyWhenChosen) {
    EXPECT_EQ(local.CategoryEntries(), (std::vector<std::string>{"No images"}));
    local.AddItem(Item("map", "Maps", 2));
    local.AddItem(Item("arrow", "arrows", 0));
    local.AddItem(Item("title", "Layouts", 8));
    local.AddItem(Item("list", "Maps", 4));
    EXPECT_TRUE(local.FillCategoryCombo());
    // Capitals have smaller byte values than small letters, so "Maps" (M is 77) comes before
    // "arrows" (a is 97).
    EXPECT_EQ(view.entries,
              (std::vector<std::string>{"All images except layouts", "Layouts", "Maps", "arrows"}));
    // Buttons run from the newest item to the oldest. The items were added as map, arrow, title,
    // list, so dropping the layout "title" leaves list, arrow, map.
    EXPECT_EQ(view.buttons, (std::vector<std::string>{"list", "arrow", "map"}));
    // Nothing changed since the last fill, so the view is left alone and fills stays at 1.
    // RefreshCategories fills it regardless.
    EXPECT_FALSE(local.FillCategoryCombo());
    EXPECT_EQ(view.fills, 1);
    local.RefreshCategories();
    EXPECT_EQ(view.fills, 2);
    local.ShowCategory("Layouts");
    EXPECT_EQ(view.buttons, (std::vector<std::string>{"title"}));
    // In list mode the category does not matter.
    local.SetListMode(true);
    local.ShowCategory("Layouts");
    EXPECT_EQ(view.buttons, (std::vector<std::string>{"list"}));
    EXPECT_EQ(cache.CategoryEntries(), (std::vector<std::string>{"No images"}));
    cache.AddItem(Item("x", "Maps", 2));
    EXPECT_EQ(cache.CategoryEntries().front(), "Show all images");
}

TEST_F(Gallery, TooltipsEscapeTheItemsTexts) {
    LibraryItem item = Item("a", "Ma{p}s", 3);
    item.SetTitle("C:\\pictures");
    // Backslashes and braces are RTF syntax, so each one in an item's text gets a backslash in
    // front. The title holds one backslash in memory and two in the tooltip, and "Ma{p}s" gains
    // two.
    EXPECT_EQ(LibraryGallery::Tooltip(item),
              "{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b C:\\\\pictures}"
              "{\\par Category: Ma\\{p\\}s}{\\par Type: List} }");
}

TEST_F(Gallery, InsertedItemsMoveToTheFrontOfTheIndex) {
    local.AddItem(Item("b", "C", 2));
    local.AddItem(Item("a", "C", 2));
    ASSERT_TRUE(local.MoveToFront(Item("b", "C", 2)));
    // Item a was added last and so stood in front of b. The two bytes compared are the name and
    // the tab that ends the first field.
    EXPECT_EQ(ReadFile(data / "library/index.txt").substr(0, 2), "b\t");
    EXPECT_FALSE(local.MoveToFront(Item("missing", "C", 2)));
}

TEST_F(Gallery, RemovingAnOnlineItemHandsItBackToTheCache) {
    local.AddItem(Item("host_map", "Maps", 2));
    WriteFile(data / "library/host_map.xml", "<Dioramix/>");
    WriteFile(data / "library/host_map.png", "png");
    ASSERT_TRUE(local.MoveItemTo(Item("host_map", "Maps", 2), cache));
    EXPECT_FALSE(local.Contains("host_map"));
    EXPECT_TRUE(cache.Contains("host_map"));
    EXPECT_FALSE(std::filesystem::exists(data / "library/host_map.xml"));
    EXPECT_FALSE(std::filesystem::exists(data / "library/host_map.png"));
    // Only the thumbnail travels to the cache, while the description is dropped on both sides.
    EXPECT_FALSE(std::filesystem::exists(data / "librarycache/host_map.xml"));
    EXPECT_EQ(ReadFile(data / "librarycache/host_map.png"), "png");
    // The tab-separated fields are name, revision, title, category and type, with type 2 written
    // as IXP. Item() uses the name as the title, hence host_map twice.
    EXPECT_EQ(ReadFile(data / "librarycache/index.txt"), "host_map\t1\thost_map\tMaps\tIXP\n");
    EXPECT_EQ(ReadFile(data / "library/index.txt"), "");
}

TEST_F(Gallery, AFailedMoveKeepsTheItemAndItsFiles) {
    local.AddItem(Item("host_map", "Maps", 2));
    WriteFile(data / "library/host_map.xml", "<Dioramix/>");
    WriteFile(data / "library/host_map.png", "png");
    // The thumbnail cannot be written in the cache.
    std::filesystem::create_directories(data / "librarycache/host_map.png");
    // A directory already has the thumbnail's name, so the copy fails. The source files may only
    // go once the target has taken the item, otherwise the picture would be lost.
    EXPECT_FALSE(local.MoveItemTo(Item("host_map", "Maps", 2), cache));
    EXPECT_TRUE(local.Contains("host_map"));
    EXPECT_FALSE(cache.Contains("host_map"));
    EXPECT_EQ(ReadFile(data / "library/host_map.png"), "png");
    EXPECT_EQ(ReadFile(data / "library/host_map.xml"), "<Dioramix/>");
    // Nor does a cache whose index cannot be written take it.
    std::filesystem::remove_all(data / "librarycache");
    EXPECT_FALSE(local.MoveItemTo(Item("host_map", "Maps", 2), cache));
    EXPECT_TRUE(local.Contains("host_map"));
    EXPECT_EQ(ReadFile(data / "library/host_map.png"), "png");
}

TEST_F(Gallery, DeletingAUserImageRemovesBothFiles) {
    local.AddItem(Item("custom_00001", "User Images", 2));
    WriteFile(data / "library/custom_00001.xml", "<Dioramix/>");
    WriteFile(data / "library/custom_00001.png", "png");
    ASSERT_TRUE(local.DeleteItem(Item("custom_00001", "User Images", 2)));
    EXPECT_TRUE(local.Items().empty());
    EXPECT_FALSE(std::filesystem::exists(data / "library/custom_00001.xml"));
    EXPECT_FALSE(std::filesystem::exists(data / "library/custom_00001.png"));
}

TEST_F(Gallery, QueuedItemsCarryTheOnlineLibrarysSources) {
    Library online(Library::Online, "", "127.0.0.1:9");
    LibraryItem offered = Item("127.0.0.1_a", "C", 2);
    offered.SetSource(online.GetSources()[0]);
    online.AddItem(offered);
    cache.AddItem(Item("127.0.0.1_a", "C", 2));
    cache.AddItem(Item("127.0.0.1_gone", "C", 2));
    cache.FillCategoryCombo();
    const auto shown = cache.GetShownItems(online);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].GetSource().IsOnline());
    EXPECT_EQ(cache.GetSelectedItems(online).size(), 1u);
}
