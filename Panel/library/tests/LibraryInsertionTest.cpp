// Library items put into a presentation through the presentation host,
// which runs as its own process.
#include "Panel/library/LibraryItem.h"
#include "Panel/library/LibraryStrings.h"
#include "Panel/library/tests/LibraryTestSupport.h"
#include "Platform/office/host/tests/HostProcess.h"

#include <gtest/gtest.h>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;

namespace {

// Keeps every message, so a test can check that one was shown and also that none was. Questions
// are answered with no.
class Prompts : public PanelPrompts {
public:
    std::vector<std::string> messages;
    void Message(const std::string& text, Icon) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

Dispatch Child(const Dispatch& d, const char* member) {
    return d.Wrap(d.Get(member));
}

// The index may be a position counted from 1 or a shape's name. The tests use both.
Dispatch ItemOf(const Dispatch& collection, Variant index) {
    return collection.Wrap(collection.Call("Item", {std::move(index)}));
}

std::string Tag(const Dispatch& shape, const char* name) {
    return Child(shape, "Tags").Call("Item", {Variant::Text(name)}).ToText();
}

// Names come in collection order, counted from 1. For shapes this is the stacking order from the
// bottom up, so a frame precedes the picture lying over it.
std::vector<std::string> Names(const Dispatch& shapes) {
    std::vector<std::string> names;
    for (long i = 1; i <= shapes.Get("Count").ToLong(); ++i)
        names.push_back(ItemOf(shapes, Variant::Long(i)).Get("Name").ToText());
    return names;
}

// After the shape type come left, top, width and height. Data that is not empty is stored in the
// Dioramix-Data tag, which is what sets a picture apart from a plain frame here.
Dispatch AddBox(const Dispatch& shapes, const std::string& name, const std::string& data = {}) {
    Dispatch box =
        shapes.Wrap(shapes.Call("AddShape", {Variant::Long(1), Variant::Long(100), Variant::Long(80),
                                             Variant::Long(200), Variant::Long(150)}));
    box.Put("Name", Variant::Text(name));
    if (!data.empty())
        Child(box, "Tags").Call("Add", {Variant::Text("Dioramix-Data"), Variant::Text(data)});
    return box;
}

// One host for the suite. The library item "pictures" is a presentation of
// four slides, each a Dioramix picture ("Picture N", tagged) over a frame
// ("Frame N", not tagged); the user's deck has five blank slides, slide 2
// shown.
class LibraryInsertionTest : public testing::Test {
protected:
    // Shared by the tests of the suite and ended in TearDownTestSuite. The test without a host at
    // the end of the file relies on it being gone by then.
    static inline std::unique_ptr<HostTest::HostProcess> host_;
    static void SetUpTestSuite() { host_ = std::make_unique<HostTest::HostProcess>(); }
    static void TearDownTestSuite() { host_.reset(); }

    LibraryTest::TempFolder folder_;
    Prompts prompts_;
    Dispatch app_, deck_;
    // The name has to match the file saved in SetUp: item "pictures" is opened from pictures.ppt
    // in the folder.
    LibraryItem item_{"pictures"};

    void SetUp() override {
        app_ = PanelAutomation::GetPowerPointApp();
        ASSERT_FALSE(app_.IsEmpty());
        const Dispatch presentations = Child(app_, "Presentations");
        {
            // The library presentation is made without a window (0) and the user's deck with one
            // (-1), because Goto and the selection checks work through ActiveWindow.
            Dispatch library = presentations.Wrap(presentations.Call("Add", {Variant::Long(0)}));
            const Dispatch slides = Child(library, "Slides");
            for (int i = 1; i <= 4; ++i) {
                const Dispatch shapes =
                    Child(slides.Wrap(slides.Call("Add", {Variant::Long(i), Variant::Long(12)})), "Shapes");
                AddBox(shapes, "Frame " + std::to_string(i));
                AddBox(shapes, "Picture " + std::to_string(i),
                       "<Dioramix>" + std::to_string(i) + "</Dioramix>");
            }
            // Saved and closed before the item opens it, so the item's own handle is the only
            // thing keeping the presentation open.
            library.Call("SaveAs", {Variant::Text(folder_ / "pictures.ppt")});
            library.Call("Close");
        }
        deck_ = presentations.Wrap(presentations.Call("Add", {Variant::Long(-1)}));
        const Dispatch slides = Child(deck_, "Slides");
        for (int i = 1; i <= 5; ++i) {
            const Dispatch slide = slides.Wrap(slides.Call("Add", {Variant::Long(i), Variant::Long(12)}));
            // The names let a test recognise the user's own slides after others have been inserted
            // between them.
            slide.Put("Name", Variant::Text("Mine " + std::to_string(i)));
        }
        // Shapes are inserted on the slide shown, which is why the tests look for them in
        // Shapes(2).
        Goto(2);
        item_.SetType(0);
        ASSERT_TRUE(item_.OpenPresentation(folder_.Path(), prompts_));
    }
    void TearDown() override {
        // Assigning an empty item gives up the library presentation before the deck is closed. The
        // deck is checked because TearDown also runs when SetUp stopped early at an assertion.
        item_ = LibraryItem();
        if (!deck_.IsEmpty())
            deck_.Call("Close");
    }
    void Goto(long slide) const {
        Child(Child(app_, "ActiveWindow"), "View").Call("GotoSlide", {Variant::Long(slide)});
    }
    Dispatch Shapes(long slide) const {
        return Child(ItemOf(Child(deck_, "Slides"), Variant::Long(slide)), "Shapes");
    }
    std::vector<std::string> SlideNames() const {
        std::vector<std::string> names;
        const Dispatch slides = Child(deck_, "Slides");
        for (long i = 1; i <= slides.Get("Count").ToLong(); ++i)
            names.push_back(ItemOf(slides, Variant::Long(i)).Get("Name").ToText());
        return names;
    }
    long OpenPresentations() const { return Child(app_, "Presentations").Get("Count").ToLong(); }
};

} // namespace

TEST_F(LibraryInsertionTest, ASecondPickReplacesTheFirstAndEveryShapeCarriesTheTracker) {
    // These slides were given no notes to take a name from, so each is called "Image" plus its
    // position.
    EXPECT_EQ((std::vector<std::string>{"Image 1", "Image 2", "Image 3", "Image 4"}), item_.GetSlideNames());
    // Something the user copied stays on the program's clipboard.
    Dispatch own = AddBox(Shapes(3), "Copied by the user");
    own.Call("Copy");

    ASSERT_TRUE(item_.InsertSlideShapes(1, prompts_));
    // The second pick first has to clear away what the first one left. Otherwise slide 2 would
    // hold four shapes rather than Frame 2 and Picture 2.
    ASSERT_TRUE(item_.InsertSlideShapes(2, prompts_));
    EXPECT_EQ(2, item_.GetShownSlide());
    EXPECT_TRUE(item_.HasInsertedShapes());
    const Dispatch shapes = Shapes(2);
    EXPECT_EQ((std::vector<std::string>{"Frame 2", "Picture 2"}), Names(shapes));
    const std::string tracker = item_.GetTrackerId();
    // A GUID in braces: 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(38u, tracker.size());
    EXPECT_EQ('{', tracker.front());
    // The frame has no Dioramix data, yet it must carry the tracker too, or a later replacement
    // could not find it for removal.
    for (long i = 1; i <= 2; ++i)
        EXPECT_EQ(tracker, Tag(ItemOf(shapes, Variant::Long(i)), LibraryItem::TrackerTag));
    EXPECT_TRUE(prompts_.messages.empty());

    // Pasting on the blank slide 4 shows what the clipboard still holds after two insertions.
    const Dispatch pasted = Shapes(4).Wrap(Shapes(4).Call("Paste"));
    EXPECT_EQ(std::vector<std::string>{"Copied by the user"}, Names(pasted));
}

TEST_F(LibraryInsertionTest, TheInsertedPictureIsFoundByItsTrackerAndItsDescription) {
    LibraryItem other("pictures"); // the same file, another item
    ASSERT_TRUE(other.OpenPresentation(folder_.Path(), prompts_));
    // Another item's picture lies on top: it is not this item's.
    ASSERT_TRUE(item_.InsertSlideShapes(3, prompts_));
    ASSERT_TRUE(other.InsertSlideShapes(4, prompts_));
    // Starts from an empty selection, so whatever is selected later was selected by
    // FindInsertedShape.
    Child(Child(app_, "ActiveWindow"), "Selection").Call("Unselect");

    // With true the shape is only looked up and the selection type stays 0, while false also
    // selects it. Frame 3 carries the same tracker, but the shape with the description, Picture 3,
    // is the one returned.
    const Dispatch found = item_.FindInsertedShape(app_, true, prompts_);
    ASSERT_FALSE(found.IsEmpty());
    EXPECT_EQ("Picture 3", found.Get("Name").ToText());
    EXPECT_EQ(0, Child(Child(app_, "ActiveWindow"), "Selection").Get("Type").ToLong());
    item_.FindInsertedShape(app_, false, prompts_);
    EXPECT_EQ("Picture 3", PanelAutomation::GetSingleSelectedShape(app_).Get("Name").ToText());
    EXPECT_EQ("Picture 4", other.FindInsertedShape(app_, true, prompts_).Get("Name").ToText());

    // The user deletes this item's shapes; removing them again is harmless
    // and leaves the other item's shapes.
    for (const char* name : {"Frame 3", "Picture 3"})
        ItemOf(Shapes(2), Variant::Text(name)).Call("Delete");
    EXPECT_FALSE(item_.HasInsertedShapes());
    EXPECT_TRUE(item_.FindInsertedShape(app_, true, prompts_).IsEmpty());
    item_.RemoveInsertedShapes();
    EXPECT_EQ((std::vector<std::string>{"Frame 4", "Picture 4"}), Names(Shapes(2)));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(LibraryInsertionTest, SlidesGoInAtThePositionInTheirOrder) {
    Goto(4);
    // The current slide is 4, so slides 1 and 3 land at positions 4 and 5 and the old fourth slide
    // moves to 6, which is names[5] counted from 0. Five slides and two new ones make 7.
    EXPECT_EQ(2, item_.InsertSlides({1, 3}, PanelAutomation::GetCurrentSlideIndex(app_), prompts_));
    const auto names = SlideNames();
    ASSERT_EQ(7u, names.size());
    EXPECT_EQ((std::vector<std::string>{"Frame 1", "Picture 1"}), Names(Shapes(4)));
    EXPECT_EQ((std::vector<std::string>{"Frame 3", "Picture 3"}), Names(Shapes(5)));
    EXPECT_EQ("Mine 4", names[5]);
    // Without a position they go after the last slide.
    EXPECT_EQ(1, item_.InsertSlides({2}, 0, prompts_));
    EXPECT_EQ((std::vector<std::string>{"Frame 2", "Picture 2"}), Names(Shapes(8)));
    // A slide the presentation does not have: the program's message, nothing inserted.
    EXPECT_EQ(0, item_.InsertSlides({9}, 1, prompts_));
    EXPECT_EQ(8u, SlideNames().size());
    EXPECT_EQ(1u, prompts_.messages.size());
}

TEST_F(LibraryInsertionTest, TheItemsPresentationIsClosedWithItsLastCopy) {
    // The count includes the user's deck and the item's presentation, so it falls by exactly one
    // once the last holder is gone.
    const long open = OpenPresentations();
    {
        LibraryItem copy = item_;
        item_ = LibraryItem();
        // The copy shares the open presentation, so emptying the original must not close it.
        EXPECT_EQ(open, OpenPresentations());
        EXPECT_TRUE(copy.InsertSlideShapes(1, prompts_));
    }
    EXPECT_EQ(open - 1, OpenPresentations());
    // A damaged item file: the program's message, nothing held.
    LibraryTest::WriteFile(folder_ / "broken.ppt", "not a presentation");
    LibraryItem broken("broken");
    EXPECT_FALSE(broken.OpenPresentation(folder_.Path(), prompts_));
    EXPECT_FALSE(broken.HasPresentation());
    EXPECT_EQ(1u, prompts_.messages.size());
}

// Uses no fixture, so no host is running. The folder is empty as well, yet the message is about
// the missing program and not the missing file. Each of the three calls reports it once.
TEST(LibraryInsertionWithoutHost, SaysThatThereIsNoPresentationProgram) {
    Prompts prompts;
    LibraryItem item("pictures");
    LibraryTest::TempFolder folder;
    EXPECT_FALSE(item.OpenPresentation(folder.Path(), prompts));
    EXPECT_FALSE(item.InsertSlideShapes(1, prompts));
    EXPECT_FALSE(item.InsertSlide(1, 1, prompts));
    EXPECT_EQ(std::vector<std::string>(3, LibraryStrings::NoPowerPoint), prompts.messages);
}
