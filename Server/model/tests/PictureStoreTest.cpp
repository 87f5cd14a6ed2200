/*
 * Checks how a picture store names pictures, reads linked files and passes pictures to and from
 * the data slide of a deck. Store cases need only a scratch folder and a recorder for message
 * boxes; Deck cases add a presentation server running in the same process. Every PNG is one solid
 * colour, so its first pixel tells which file a name ended up with. On the slide a shape belongs
 * to a name through its Dioramix-Picture tag. The last case runs this test program a second time
 * to show that the saved deck alone is enough to get a picture back.
 */
#include "Server/model/PictureStore.h"
#include "Platform/automation/RunningObjectTable.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/model/Application.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/tests/ScratchFolder.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/PptWrappers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace DmData;
using DmRenderer::GdiplusBitmap;

namespace {

// Writes a PNG of one colour (blue, green, red) and returns its path.
std::string WritePicture(const ScratchFolder& folder, const std::string& name, int width, int height,
                         std::uint32_t bgr) {
    std::vector<std::uint8_t> pixels;
    // Four bytes per pixel with opaque alpha last: 0x0000ff becomes 0, 0, 255, 255, which is red.
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(),
                      {std::uint8_t(bgr >> 16), std::uint8_t(bgr >> 8), std::uint8_t(bgr), 255});
    auto picture = GdiplusBitmap::FromPixels(width, height, pixels.data());
    // The name is joined on directly, so Folder() has to end in a separator. Writing the same name
    // again replaces the file, which the file link case relies on.
    const std::string path = folder.Folder() + name + ".png";
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a string.
    EXPECT_TRUE(DmRenderer::SaveGdiplusImage(picture.get(), path, "image/png"));
    return path;
}

// Blue, green, red of the picture's first pixel.
std::uint32_t FirstPixel(GdiplusBitmap* picture) {
    const std::vector<std::uint8_t> p = picture->Pixels();
    // Packs the bytes the way WritePicture unpacks them, so the result compares directly with Red
    // and Blue. Alpha is left out. The picture must not be null and needs at least one pixel.
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

// Blue sits in the high byte and red in the low one, the reverse of the usual RRGGBB notation.
constexpr std::uint32_t Red = 0x0000ff;
constexpr std::uint32_t Blue = 0xff0000;

struct Store : ::testing::Test {
    ScratchFolder folder;
    DmTest::RecordingMessageBoxes boxes;
    PictureStore store;
    void SetUp() override { DmControl::SetMessageBoxService(&boxes); }
    // The service is set as a bare pointer to a member of this fixture, so it has to be withdrawn
    // before the fixture is destroyed.
    void TearDown() override { DmControl::SetMessageBoxService(nullptr); }
};

// A presentation program served in this process, with a deck whose last
// slide is the data slide.
struct Deck : Store {
    // Must stay declared before app: members are initialised in order, and app looks the server up
    // among the running objects. Destruction goes the other way, so the wrappers let go before the
    // server stops.
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    PptApplication app{Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application")};
    PptPresentation deck;
    PptSlide dataSlide;
    void SetUp() override {
        // The override hides the base version, so without this call the message recorder would not
        // be set.
        Store::SetUp();
        deck = app.GetPresentations().Add(-1);
        deck.GetSlides().Add(1, 12);
        dataSlide = deck.GetSlides().Add(2, 12);
    }
    // A picture shape on the data slide tagged with the name.
    PptShape AddTagged(const std::string& path, const std::string& name) {
        // A new shape goes to the end of the shape list, so the order of calls gives the shapes'
        // positions. The cases about equal names and moved shapes count on this.
        PptShape shape = dataSlide.GetShapes().AddPicture(path, 0, -1, 0, 0, 0, 0);
        shape.GetTags().Add("Dioramix-Picture", name);
        return shape;
    }
};

} // namespace

TEST_F(Store, NamesFollowTheFileTitleAndCountUp) {
    const std::string logo = WritePicture(folder, "logo", 4, 3, Red);
    const std::string back = WritePicture(folder, "_back", 4, 3, Red);
    // The rows run in order on one store, and each row sees the names taken by those before it.
    // The second "logo" therefore becomes "logo_2" and the third "logo_3". A preferred name
    // replaces the file title but counts up in the same way, and a title that starts with an
    // underscore gets "id " in front.
    const struct {
        std::string path, preferred, expected;
    } cases[] = {
        {logo, "", "logo"},
        {logo, "", "logo_2"},
        {logo, "", "logo_3"},
        {back, "", "id _back"},
        {logo, "Converted", "Converted"},
        {logo, "Converted", "Converted_2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, store.AddPicture(c.path, false, c.preferred)) << c.path;
    int w = 0, h = 0;
    ASSERT_TRUE(store.GetPictureSize("logo_2", w, h));
    EXPECT_EQ(4, w);
    EXPECT_EQ(3, h);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Store, AFileLinkIsNamedAsGivenAndKeepsItsFirstPicture) {
    const std::string path = WritePicture(folder, "photo", 2, 2, Red);
    const std::string name = store.AddPicture(path, true, "ignored");
    EXPECT_EQ("_file " + path, name);
    GdiplusBitmap* first = store.GetPicture(name);
    ASSERT_NE(nullptr, first);
    // The file behind the link turns blue, yet adding the link again returns the same name and the
    // same bitmap. An already loaded link is not read again by AddPicture.
    WritePicture(folder, "photo", 2, 2, Blue);
    EXPECT_EQ(name, store.AddPicture(path, true, ""));
    EXPECT_EQ(first, store.GetPicture(name));
    EXPECT_EQ(Red, FirstPixel(store.GetPicture(name)));

    // Loading the scene's names reads the file again.
    store.LoadFilePictures({name});
    EXPECT_EQ(Blue, FirstPixel(store.GetPicture(name)));
    // A loaded link does not count as unstored, since its picture stays in its own file.
    EXPECT_FALSE(store.HasUnstoredPictures({name}));
    EXPECT_FALSE(store.HasUnstoredPictures({}));
}

TEST_F(Store, LinkedFilesThatAreNotRegularPicturesAreRefusedWithAMessage) {
    const std::string text = folder.Folder() + "notes.txt";
    std::ofstream(text) << "not a picture";
    const std::string fifo = folder.Folder() + "pipe.png";
    // Opening a pipe for reading normally blocks until a writer comes. The store has to refuse it
    // by its kind before opening it, or this test would hang.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string huge = folder.Folder() + "huge.png";
    // The temporary stream creates the empty file, and the comma then hands on the path. Resizing
    // makes it one byte larger than the limit without writing any contents.
    std::filesystem::resize_file((std::ofstream(huge), huge), PictureStore::MaxLinkedFileSize + 1);
    const struct {
        std::string path, reason;
    } cases[] = {
        {folder.Folder() + "missing.png", "does not exist"},
        {folder.Folder(), "not a regular file"},
        {fifo, "not a regular file"},
        {huge, "larger than"},
        {"//server/share/p.png", "not a local file"},
        {text, "does not hold a picture"},
    };
    for (const auto& c : cases) {
        // Emptied for each row so that the count below means exactly one message per refused file.
        // The two lookups come before that count and so must not add messages of their own.
        boxes.shown.clear();
        const std::string name = "_file " + c.path;
        store.LoadFilePictures({name});
        EXPECT_EQ(nullptr, store.GetPicture(name)) << c.path;
        int w = 0, h = 0;
        EXPECT_FALSE(store.GetPictureSize(name, w, h));
        ASSERT_EQ(1u, boxes.shown.size()) << c.path;
        EXPECT_NE(std::string::npos, boxes.shown[0].find(c.reason)) << boxes.shown[0];
    }
}

TEST_F(Store, AnUnreadablePictureIsNamedButNeverStored) {
    const std::string text = folder.Folder() + "broken.png";
    std::ofstream(text) << "not a picture";
    // The name is handed out although decoding fails. With no bitmap behind it there is nothing to
    // store, and later lookups do not repeat the message.
    const std::string name = store.AddPicture(text, false, "");
    EXPECT_EQ("broken", name);
    EXPECT_EQ(nullptr, store.GetPicture(name));
    EXPECT_FALSE(store.HasUnstoredPictures({name}));
    EXPECT_EQ(1u, boxes.shown.size());
}

TEST_F(Deck, StoredPicturesGoToTheBackOfTheDataSlideTaggedAtTheirOwnSize) {
    // The text box is there first, so a picture found at position 1 must have been put behind it
    // and not just appended.
    dataSlide.GetShapes().AddTextbox(1, 0, 0, 100, 100);
    store.IndexDataSlide(dataSlide);
    const std::string name = store.AddPicture(WritePicture(folder, "logo", 96, 48, Red), false, "");
    const std::string link = store.AddPicture(WritePicture(folder, "linked", 2, 2, Red), true, "");
    // Only the first of the three can be stored: the link stays in its file, and the last name has
    // no picture at all.
    const std::set<std::string> names{name, link, "not loaded"};
    ASSERT_TRUE(store.HasUnstoredPictures(names));

    // An empty slide stores nothing and leaves the names unstored, so the next call still has work
    // to do.
    EXPECT_FALSE(store.StorePictures(PptSlide(), names));
    ASSERT_TRUE(store.StorePictures(dataSlide, names));
    PptShapes shapes = dataSlide.GetShapes();
    // The text box and the one stored picture.
    ASSERT_EQ(2, shapes.GetCount());
    PptShape stored = shapes.GetItem(1L);
    EXPECT_EQ(name, stored.GetTags().GetItem("Dioramix-Picture"));
    EXPECT_FLOAT_EQ(72.0f, stored.GetWidth()); // 96 pixels at 96 per inch
    // 48 pixels * 72 points / 96 pixels per inch = 36 points.
    EXPECT_FLOAT_EQ(36.0f, stored.GetHeight());

    // The next indexing finds the new shape, even for the same presentation.
    store.IndexDataSlide(dataSlide);
    EXPECT_FALSE(store.HasUnstoredPictures(names));
    // With nothing left to store the result is false, so false does not by itself mean a failure.
    EXPECT_FALSE(store.StorePictures(dataSlide, names));
}

TEST_F(Deck, TheIndexKeepsTheFirstOfEqualNamesAndLoadingSkipsLoadedPictures) {
    AddTagged(WritePicture(folder, "red", 3, 3, Red), "logo");
    AddTagged(WritePicture(folder, "blue", 3, 3, Blue), "logo");
    store.IndexDataSlide(dataSlide);
    // A name only on the data slide is not given to a new picture.
    EXPECT_EQ("logo_2", store.AddPicture(folder.Folder() + "blue.png", false, "logo"));

    // "logo" comes from the first tagged shape, which is red. "logo_2" is already in memory and
    // must keep its blue picture.
    store.LoadPictures(dataSlide, {"logo", "logo_2"});
    ASSERT_NE(nullptr, store.GetPicture("logo"));
    EXPECT_EQ(Red, FirstPixel(store.GetPicture("logo")));
    EXPECT_EQ(Blue, FirstPixel(store.GetPicture("logo_2")));

    GdiplusBitmap* loaded = store.GetPicture("logo");
    store.LoadPictures(dataSlide, {"logo"});
    EXPECT_EQ(loaded, store.GetPicture("logo"));
    store.Clear();
    EXPECT_EQ(nullptr, store.GetPicture("logo"));
}

TEST_F(Deck, ShapesMovedOnTheDataSlideAfterIndexingStillGiveTheirOwnPicture) {
    PptShape first = AddTagged(WritePicture(folder, "red", 3, 3, Red), "red");
    AddTagged(WritePicture(folder, "blue", 3, 3, Blue), "blue");
    store.IndexDataSlide(dataSlide);
    first.Delete(); // "blue" is now the first shape, the index still says second
    // The list is now blue, red, while the index still says red, blue. Going by position alone
    // would give each name the other's picture.
    AddTagged(folder.Folder() + "red.png", "red");

    store.LoadPictures(dataSlide, {"red", "blue"});
    ASSERT_NE(nullptr, store.GetPicture("blue"));
    ASSERT_NE(nullptr, store.GetPicture("red"));
    EXPECT_EQ(Blue, FirstPixel(store.GetPicture("blue")));
    EXPECT_EQ(Red, FirstPixel(store.GetPicture("red")));
}

TEST_F(Deck, UnusedPicturesAreDeletedWithAllTheirCopies) {
    // All four shapes show the same file, so only the tag can decide which ones go.
    const std::string red = WritePicture(folder, "red", 3, 3, Red);
    AddTagged(red, "old");
    AddTagged(red, "kept");
    AddTagged(red, "old");
    AddTagged(red, "kept");
    EXPECT_EQ(0, store.DeleteUnusedPictures(dataSlide, {"old", "kept"}));
    // The result counts shapes, not names: both copies of "old" go. They are at positions 1 and 3,
    // and deleting the first moves the others down, so the walk must not skip a shape. Copies of a
    // name in use stay.
    EXPECT_EQ(2, store.DeleteUnusedPictures(dataSlide, {"kept"}));
    PptShapes shapes = dataSlide.GetShapes();
    ASSERT_EQ(2, shapes.GetCount());
    for (long i = 1; i <= 2; ++i)
        EXPECT_EQ("kept", shapes.GetItem(i).GetTags().GetItem("Dioramix-Picture"));
}

// The data slide's pictures outlive the process: one process stores a
// picture and saves the deck, a new process opens it and loads the picture.
TEST_F(Deck, AStoredPictureIsLoadedFromTheSavedDeckInANewProcess) {
    // The variable is set only in the child below, so it tells the two runs of this test apart.
    // The fixture has also started a server and a deck of its own in the child before this point.
    if (const char* saved = std::getenv("DM_STORED_DECK")) {
        // The second process.
        PptPresentation again = app.GetPresentations().Open(saved, 0, 0, -1);
        Scene scene(false);
        PictureStore& loaded = scene.GetPictureStore();
        PptSlide slide = scene.FindDataSlide();
        ASSERT_FALSE(slide.IsEmpty());
        loaded.LoadPictures(slide, {"logo"});
        int w = 0, h = 0;
        ASSERT_TRUE(loaded.GetPictureSize("logo", w, h));
        EXPECT_EQ(24, w);
        EXPECT_EQ(16, h);
        EXPECT_EQ(Red, FirstPixel(loaded.GetPicture("logo")));
        // Without this return the child would go on to start a child of its own.
        return;
    }
    Scene scene(false);
    PictureStore& first = scene.GetPictureStore();
    // The fixture's plain second slide goes, so the slide that holds the picture is the one the
    // scene creates itself.
    deck.GetSlides().GetItem(2L).Delete();
    PptSlide created = scene.CreateDataSlide();
    ASSERT_FALSE(created.IsEmpty());
    ASSERT_EQ("logo", first.AddPicture(WritePicture(folder, "logo", 24, 16, Red), false, ""));
    ASSERT_TRUE(first.StorePictures(created, {"logo"}));
    const std::string path = folder.Folder() + "stored.pptx";
    deck.SaveAs(path);

    // The exec after the fork replaces the copied memory, so nothing but the saved file and the
    // environment reaches the second run. The scratch folder belongs to the parent and must last
    // until the wait below returns.
    const pid_t child = fork();
    if (child == 0) {
        ::setenv("DM_STORED_DECK", path.c_str(), 1);
        // Has to match the name of this test exactly, so rename both together: by default gtest
        // treats a run with no matching tests as a success.
        const std::string filter = "--gtest_filter=Deck.AStoredPictureIsLoadedFromTheSavedDeckInANewProcess";
        ::execl("/proc/self/exe", "PictureStoreChild", filter.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec fails. _exit skips the exit handlers and does not flush the
        // parent's copied output buffers again; the 127 then fails the status check below.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    // The exit status has a meaning only after a normal exit, so a child ended by a signal is
    // caught here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
}
