/*
 * Checks the panel's item library without a reachable host: how index lines are read and written,
 * how file names follow from an item's type, and how lists are merged, synced with their folder,
 * compared and installed. Tests on single items and strings need no disk. The others give a
 * Library a private temporary folder, put index and item files there by hand or add items in
 * memory, then look at the resulting names, revisions and files. The order of the list is part of
 * the contract, so names are compared as an ordered vector.
 */
#include "Panel/library/Library.h"
#include "LibraryTestSupport.h"
#include "Panel/library/ItemNames.h"
#include "Panel/library/LibraryType.h"
#include "Panel/library/SampleLibrary.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using LibraryTest::ReadFile;
using LibraryTest::TempFolder;
using LibraryTest::WriteFile;

namespace {

std::vector<std::string> Names(const std::vector<LibraryItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.GetName());
    return names;
}

// The defaults make a valid item that the index writes as type "IX". The title is derived from the
// name, so a saved line can be predicted: "a" becomes "a", 1, "a title", "Cat", "IX".
LibraryItem Item(const std::string& name, int revision = 1, int type = 1) {
    LibraryItem item(name);
    item.SetRevision(revision);
    item.SetTitle(name + " title");
    item.SetCategory("Cat");
    item.SetType(type);
    return item;
}

} // namespace

TEST(LibraryIndex, LinesParseAsTheIndexFormatSays) {
    // A line needs at least four fields to be valid. In the row with two TABs in a row, "Title"
    // lands in the revision field and reads as 0, "Cat" becomes the title, "IX" the category, and
    // the type is left at 0. Digits are read up to the first other character, so "12x" gives 12.
    struct Case {
        const char* line;
        bool valid;
        const char* name;
        int revision;
        const char* title;
        const char* category;
        int type;
    } cases[] = {
        {"a\t3\tTitle\tCat\tIXP", true, "a", 3, "Title", "Cat", 2},
        // Several TABs count as one: the fields shift left.
        {"a\t\tTitle\tCat\tIX", true, "a", 0, "Cat", "IX", 0},
        {"a\t1\tTitle\tCat\tIX\r", true, "a", 1, "Title", "Cat", 1},
        {"a\t1\tTitle\tCat\tix", true, "a", 1, "Title", "Cat", 0},
        {"a\t12x\tTitle\tCat\tLXP  ", true, "a", 12, "Title", "Cat", 8},
        {"a\t1\tTitle", false, "a", 1, "Title", "", 0},
        {"", false, "", 0, "", "", 0},
        // Names that would leave the folder or break a request.
        {"../evil\t1\tTitle\tCat\tIX", false, "../evil", 1, "Title", "Cat", 1},
        {"sub/evil\t1\tTitle\tCat\tIX", false, "sub/evil", 1, "Title", "Cat", 1},
        {".hidden\t1\tTitle\tCat\tIX", false, ".hidden", 1, "Title", "Cat", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LibraryItem item;
        // The fields are compared for rejected lines too: "../evil" returns false but still leaves
        // its name, revision and title in the item. A caller therefore has to go by the return
        // value, not by whether the name is filled.
        EXPECT_EQ(item.ParseIndexLine(c.line), c.valid);
        EXPECT_EQ(item.GetName(), c.name);
        EXPECT_EQ(item.GetRevision(), c.revision);
        EXPECT_EQ(item.GetTitle(), c.title);
        EXPECT_EQ(item.GetCategory(), c.category);
        EXPECT_EQ(item.GetType(), c.type);
    }
}

TEST(LibraryIndex, TypeCodesRoundTripAndUnknownsReadAsZero) {
    for (int type = 0; type <= 8; ++type)
        EXPECT_EQ(ParseLibraryType(FormatLibraryType(type)), type);
    // Numbers outside 0 to 8 are written with the code of type 0, so a bad type still gives a line
    // that can be read back.
    EXPECT_EQ(FormatLibraryType(9), "S");
    EXPECT_EQ(FormatLibraryType(-1), "S");
    EXPECT_EQ(ParseLibraryType("ixp"), 0);
    EXPECT_EQ(ParseLibraryType(""), 0);
}

TEST(LibraryIndex, FormattedLinesReadBackAndStayOneLine) {
    LibraryItem item("a");
    EXPECT_EQ(item.FormatIndexLine(), "a\t0\t\t\tS");
    // A title typed with TABs and line breaks cannot break the index.
    LibraryItem typed = Item("custom_00001", 1, 2);
    // Each TAB, CR and LF turns into one space, which is why the CR LF pair leaves two spaces
    // before "of". A TAB kept in the title would shift the category and type when the line is read
    // back.
    typed.SetTitle("my\tpicture\r\nof\nthings");
    typed.SetCategory("User\tImages");
    const std::string line = typed.FormatIndexLine();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    LibraryItem back;
    ASSERT_TRUE(back.ParseIndexLine(line));
    EXPECT_EQ(back.GetName(), "custom_00001");
    EXPECT_EQ(back.GetTitle(), "my picture  of things");
    EXPECT_EQ(back.GetCategory(), "User Images");
    EXPECT_EQ(back.GetType(), 2);
    EXPECT_EQ(back.GetRevision(), 1);
}

TEST(LibraryItemFiles, NamesFollowTheType) {
    // Types 0, 5 and 6 are kept as .ppt, the rest as .xml. The thumbnail is a .png just for 2, 4
    // and 8, the types whose codes are IXP, TXP and LXP, and a .jpg for the others.
    struct Case {
        int type;
        const char* file;
        const char* thumbnail;
        const char* kind;
    } cases[] = {{0, "n.ppt", "n.jpg", "Image"},  {1, "n.xml", "n.jpg", "Image"},
                 {2, "n.xml", "n.png", "Image"},  {3, "n.xml", "n.jpg", "List"},
                 {4, "n.xml", "n.png", "List"},   {5, "n.ppt", "n.jpg", "Presentation"},
                 {6, "n.ppt", "n.jpg", "Layout"}, {7, "n.xml", "n.jpg", "Layout"},
                 {8, "n.xml", "n.png", "Layout"}};
    for (const Case& c : cases) {
        LibraryItem item = Item("n", 1, c.type);
        EXPECT_EQ(item.GetFileName(), c.file) << c.type;
        EXPECT_EQ(item.GetThumbnailName(), c.thumbnail) << c.type;
        EXPECT_EQ(item.GetKindName(), c.kind) << c.type;
    }
}

TEST(LibraryItemFiles, OnlineItemsAreKnownByTheHostPrefix) {
    // The host is compared without regard to letter case, and an underscore must follow it
    // directly, so "library.example.orgmaps" does not count. An empty host matches nothing, even a
    // name that starts with the underscore.
    EXPECT_TRUE(Item("Library.Example.org_maps").IsFromOnlineLibrary("library.example.org"));
    EXPECT_FALSE(Item("custom_00001").IsFromOnlineLibrary("library.example.org"));
    EXPECT_FALSE(Item("library.example.orgmaps").IsFromOnlineLibrary("library.example.org"));
    EXPECT_FALSE(Item("_maps").IsFromOnlineLibrary(""));
}

TEST(ItemNamesTest, PathsStayInTheirFolder) {
    // The folder may come with or without its closing slash. A refused name gives an empty
    // optional, which value_or turns into a plain mismatch here instead of an exception.
    EXPECT_EQ(ItemNames::PathInFolder("/lib/", "a.xml").value_or(""), "/lib/a.xml");
    EXPECT_EQ(ItemNames::PathInFolder("/lib", "a.xml").value_or(""), "/lib/a.xml");
    for (const char* bad : {"../a.xml", "a/../../b", "/etc/passwd", "..", ".", "", "a\nb.xml", "a\\b.xml"})
        EXPECT_FALSE(ItemNames::PathInFolder("/lib/", bad)) << bad;
    // Space, percent sign, slash and CR become a percent sign and two upper-case hex digits.
    // Because the slash is encoded as well, the function suits one path segment, not a whole path.
    EXPECT_EQ(ItemNames::EncodeSegment("a b%/\r.xml"), "a%20b%25%2F%0D.xml");
    EXPECT_EQ(ItemNames::EncodeSegment("lib_host-1.2~x"), "lib_host-1.2~x");
}

class LibraryFolder : public ::testing::Test {
protected:
    TempFolder data;
    // Ends in a slash, so file names can be appended directly and the result can be compared with
    // a source's base.
    std::string Folder() const { return data / "library/"; }
    void Index(const std::string& text, const std::string& sub = "library") {
        WriteFile(data / (sub + "/index.txt"), text);
    }
};

TEST_F(LibraryFolder, MergeKeepsTheHigherRevisionAndTheFirstOfEqualOnes) {
    // Traced line by line: a(1) and b(1) are added, a(2) drops the old "a" and goes to the end,
    // the second b(1) is no higher and is ignored, the line without TABs is rejected, and c(1) is
    // appended.
    Index("a\t1\tA one\tC\tIX\n"
          "b\t1\tB\tC\tIX\n"
          "a\t2\tA two\tC\tIX\n"
          "b\t1\tB again\tC\tIX\n"
          "broken line\n"
          "c\t1\tC\tC\tIX\n");
    Library local(Library::Local, data.Path());
    const auto& items = local.Load();
    // The replaced "a" moves to where its newer line stands.
    EXPECT_EQ(Names(items), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(items[1].GetTitle(), "A two");
    EXPECT_EQ(items[0].GetTitle(), "B");
    EXPECT_EQ(items[0].GetSource().GetBase(), Folder());
}

TEST_F(LibraryFolder, MissingIndexIsAnEmptyLibraryAndSaveWritesTheListOrder) {
    Library local(Library::Local, data.Path());
    EXPECT_TRUE(local.Load().empty());
    // No folder: the index cannot be written.
    EXPECT_FALSE(local.SaveIndex());
    std::filesystem::create_directories(Folder());
    // AddItem puts the new item in front, so "b", added last, is the first line of the saved
    // index.
    local.AddItem(Item("a"));
    local.AddItem(Item("b", 3, 8));
    ASSERT_TRUE(local.SaveIndex());
    EXPECT_EQ(ReadFile(Folder() + "index.txt"), "b\t3\tb title\tCat\tLXP\na\t1\ta title\tCat\tIX\n");
    // Only the index is left in the folder: no temporary file stays.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1);
}

TEST_F(LibraryFolder, UniqueNamesTakeTheFirstFreeNumber) {
    Library local(Library::Local, data.Path());
    EXPECT_EQ(local.MakeUniqueName("custom"), "custom_00001");
    local.AddItem(Item("custom_00001"));
    local.AddItem(Item("custom_00002"));
    EXPECT_EQ(local.MakeUniqueName("custom"), "custom_00003");
    // Removing the first name opens a gap below 00002. The next name fills that gap instead of
    // going on to 00003, so a name can come back after its item was removed.
    local.Remove(Item("custom_00001"));
    EXPECT_EQ(local.MakeUniqueName("custom"), "custom_00001");
}

TEST_F(LibraryFolder, AddOrReplaceAllPutsTheGivenItemsInFrontInTheirOrder) {
    Library local(Library::Local, data.Path());
    local.AddItem(Item("C"));
    local.AddItem(Item("A"));
    // The list is A, C before the call. "C" is taken out of its old place and comes back with
    // revision 2 behind "B", while "A", which was not given, stays after them.
    local.AddOrReplaceAll({Item("B"), Item("C", 2)});
    EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(local.Items()[1].GetRevision(), 2);
}

TEST_F(LibraryFolder, SyncAddsFilesMissingFromTheIndexOnce) {
    std::filesystem::create_directories(Folder());
    // "known" is both in the index and in the folder and must not be added twice. The other files
    // cover a described item, two files sharing one name, a foreign root element, which is still
    // taken in, and XML that does not parse, which is left out.
    Index("known\t1\tKnown\tC\tIX\n");
    WriteFile(Folder() + "known.xml", "<Dioramix/>");
    WriteFile(Folder() + "new.xml",
              "<Dioramix libraryType='TXP' libraryTitle='New list' libraryCategory='Lists'/>");
    // The same name as a presentation: the XML item is found first.
    WriteFile(Folder() + "new.ppt", "not a presentation");
    WriteFile(Folder() + "plain.xml", "<Other/>");
    WriteFile(Folder() + "broken.xml", "<Dioramix");
    Library local(Library::Local, data.Path());
    ASSERT_TRUE(local.SyncFolder());
    // Found items go in front of those from the index.
    EXPECT_EQ(Names(local.Items()), (std::vector<std::string>{"new", "plain", "known"}));
    const LibraryItem* found = local.Get("new");
    EXPECT_EQ(found->GetType(), 4);
    EXPECT_EQ(found->GetTitle(), "New list");
    // Without "libraryVersion" the revision is 1, without "libraryType" 0.
    EXPECT_EQ(found->GetRevision(), 1);
    EXPECT_EQ(local.Get("plain")->GetType(), 0);
    EXPECT_EQ(local.Get("plain")->GetFileName(), "plain.ppt");
    // The result tells whether the sync added something. With an unchanged folder the second run
    // finds nothing new and returns false.
    EXPECT_FALSE(local.SyncFolder());
}

TEST_F(LibraryFolder, DownloadsAreOfferedItemsNeitherOwnedNorCachedCurrent) {
    // An online library read from folders stands in for the host here: only
    // its item list matters.
    Library online(Library::Local, (data / "online"));
    // "host_newer" is at 5 online and at 4 in the local library, yet it is no download: owning an
    // item at whatever revision here rules it out, and a newer one is a matter for CollectUpdates.
    online.AddItem(Item("host_fresh", 1));
    online.AddItem(Item("host_newer", 5));
    online.AddItem(Item("host_same", 2));
    Library local(Library::Local, data.Path());
    local.AddItem(Item("host_newer", 4));
    local.AddItem(Item("host_same", 2));
    Library cache(Library::Cache, data.Path());
    cache.AddItem(Item("host_fresh", 1));

    // The local library holds all but "host_fresh", which the cache has.
    EXPECT_TRUE(cache.CollectDownloads(online, local).empty());
    cache.Remove(Item("host_fresh"));
    EXPECT_EQ(Names(cache.CollectDownloads(online, local)), (std::vector<std::string>{"host_fresh"}));
    // A cached copy at revision 0 is older than the offered 1, so it does not hold the download
    // back.
    cache.AddItem(Item("host_fresh", 0));
    EXPECT_EQ(Names(cache.CollectDownloads(online, local)), (std::vector<std::string>{"host_fresh"}));
}

TEST(LibraryOnline, UpdatesReplaceOnlyItemsOfTheLibraryHost) {
    TempFolder data;
    // A closed port on the loopback: the indexes read as empty at once.
    Library online(Library::Online, "", "127.0.0.1:9");
    online.AddOrReplaceAll({Item("127.0.0.1_newer", 5), Item("127.0.0.1_same", 2), Item("custom_00001", 9),
                            Item("127.0.0.1_absent", 3)});
    Library local(Library::Local, data.Path());
    local.AddItem(Item("127.0.0.1_newer", 4));
    local.AddItem(Item("127.0.0.1_same", 2));
    // The user's own image is never replaced by an online item of its name.
    local.AddItem(Item("custom_00001", 1));
    EXPECT_EQ(Names(local.CollectUpdates(online)), (std::vector<std::string>{"127.0.0.1_newer"}));
}

TEST(LibraryOnline, SourcesFollowTheHostSetting) {
    Library online(Library::Online, "", "lib.example:8080");
    ASSERT_EQ(online.GetSources().size(), 2u);
    // The order of the two sources counts: when both list an item at the same revision, the entry
    // read first is kept.
    EXPECT_EQ(online.GetSources()[0].GetBase(), "http://lib.example:8080/library/4/");
    EXPECT_EQ(online.GetSources()[1].GetPath(), "library/3");
    EXPECT_TRUE(online.GetFolder().empty());
    // No host set: offline, nothing to read.
    Library none(Library::Online, "", "");
    EXPECT_TRUE(none.GetSources().empty());
    EXPECT_TRUE(none.Load().empty());
}

TEST(SampleLibraryInstall, FirstStartCopiesTheBundledLibraryOnce) {
    TempFolder program, data;
    WriteFile(program / "library/index.txt", "sample_a\t1\tA\tSamples\tIXP\n");
    WriteFile(program / "library/sample_a.xml", "<Dioramix/>");
    WriteFile(program / "library/sample_a.png", "png");
    // Install is given the data folder itself and creates "library" and "librarycache" below it.
    ASSERT_TRUE(SampleLibrary::Install(program.Path(), data / "Dioramix/"));
    Library local(Library::Local, data / "Dioramix");
    ASSERT_EQ(local.Load().size(), 1u);
    EXPECT_EQ(ReadFile(data / "Dioramix/library/sample_a.png"), "png");
    EXPECT_TRUE(std::filesystem::is_directory(data / "Dioramix/librarycache"));
    // The user's library is never replaced.
    WriteFile(data / "Dioramix/library/index.txt", "");
    EXPECT_FALSE(SampleLibrary::Install(program.Path(), data / "Dioramix/"));
    EXPECT_EQ(ReadFile(data / "Dioramix/library/index.txt"), "");
}
