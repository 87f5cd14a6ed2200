/*
 * Tests how the helpers find the running program, its active presentation and the slide or master
 * on show, and how the program's version changes the master, design and layout they return. The
 * tests steer this through `model`, through the window's view type and slide index, and by closing
 * the program with Quit(). A missing program or window mostly yields empty wrappers, zeros or -1,
 * while looking up an unknown slide ID in a running program throws PPSlideNotFound.
 */
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/tests/PresentationFixture.h"

using Slides = PresentationFixture;

// The major version is the number in front of the dot. The dot is required, so "12" gives 0, as do
// texts with nothing or no number before it.
TEST(ApplicationVersion, MajorVersionOfTheVersionText) {
    const struct {
        const char* text;
        int major;
    } cases[] = {{"11.0", 11}, {"12.0", 12}, {"16.0", 16}, {"9.0", 9},
                 {"12", 0},    {"", 0},      {".5", 0},    {"x.0", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.major, PPHelper::ParseMajorVersion(c.text)) << c.text;
}

TEST_F(Slides, VersionAndLanguageAreReadAnewOnEveryCall) {
    model->version = "12.0";
    model->languageId = 1031;
    EXPECT_FALSE(PPHelper::GetApplication().IsEmpty());
    EXPECT_EQ(12, PPHelper::GetPowerPointVersion());
    EXPECT_EQ(1031, PPHelper::GetUserInterfaceLanguage());
    // Changed between two calls to show that no earlier answer is kept; a version without a dot
    // then reads as 0.
    model->version = "11.0";
    EXPECT_EQ(11, PPHelper::GetPowerPointVersion());
    model->version = "12";
    EXPECT_EQ(0, PPHelper::GetPowerPointVersion());
}

TEST_F(Slides, WithTheProgramClosedEverythingIsEmptyAndNothingIsStarted) {
    NewDeck();
    // The deck is open before the program closes, so the empty results below come from the closing
    // and not from a lack of slides.
    Quit();
    EXPECT_TRUE(PPHelper::GetRunningApplicationDispatch().IsEmpty());
    const PptApplication app = PPHelper::GetApplication();
    EXPECT_TRUE(app.IsEmpty());
    EXPECT_EQ(0, PPHelper::GetPowerPointVersion());
    EXPECT_EQ(0, PPHelper::GetUserInterfaceLanguage());
    EXPECT_TRUE(PPHelper::GetActivePresentation(app).IsEmpty());
    EXPECT_EQ("", PPHelper::GetActivePresentationPath());
    EXPECT_TRUE(PPHelper::GetSlides(app).IsEmpty());
    PptSlide slide;
    PptMaster master;
    EXPECT_FALSE(PPHelper::GetCurrentSlide(app, slide, master));
    EXPECT_EQ(-1, PPHelper::GetCurrentSlideID(app));
    // With no program the lookup returns an empty slide; PPSlideNotFound is kept for a running
    // program that lacks the ID.
    EXPECT_NO_THROW(EXPECT_TRUE(PPHelper::GetSlideByID(app, 256).IsEmpty()));
    EXPECT_TRUE(PPHelper::GetSelectedShapeRange().IsEmpty());
    EXPECT_FALSE(PPHelper::GetSlideOrientation());
    // Different starting values show that the size is left untouched here, unlike with a running
    // program that has no presentation.
    float width = 1, height = 2;
    PPHelper::GetSlideSize(app, width, height);
    EXPECT_EQ(1, width);
    EXPECT_EQ(2, height);
    EXPECT_EQ(0, PPHelper::ConvertPointsToPixelsX(app, 72));
    EXPECT_EQ(0, PPHelper::ConvertPixelsToPointsY(app, 96));
    // Reading the scheme without a program must not fail; it leaves nothing to look up, and the
    // output keeps its 7.
    DmData::COLORREF rgb = 7;
    PPHelper::ReadColorScheme();
    EXPECT_FALSE(PPHelper::GetSchemeColorRgb(1, rgb));
    EXPECT_EQ(7u, rgb);
}

TEST_F(Slides, RunningWithoutPresentationOrWindow) {
    const PptApplication app = App();
    PptSlide slide;
    PptMaster master;
    EXPECT_TRUE(PPHelper::GetActivePresentation(app).IsEmpty());
    EXPECT_TRUE(PPHelper::GetSlides(app).IsEmpty());
    EXPECT_FALSE(PPHelper::GetCurrentSlide(app, slide, master));
    // The program is running but has no slides, so an ID cannot be found and the lookup throws.
    EXPECT_THROW(PPHelper::GetSlideByID(app, 256), PPHelper::PPSlideNotFound);

    // A presentation without a window: it is active, but no slide is current.
    app.GetPresentations().Add(0).GetSlides().Add(1, 12);
    EXPECT_FALSE(PPHelper::GetActivePresentation(app).IsEmpty());
    EXPECT_EQ(1, PPHelper::GetSlides(app).GetCount());
    EXPECT_FALSE(PPHelper::GetCurrentSlide(app, slide, master));
    EXPECT_TRUE(PPHelper::GetCurrentSlideShapes(app).IsEmpty());
}

TEST_F(Slides, CurrentSlideShapesAndSlidesById) {
    const PptPresentation deck = NewDeck(3);
    AddBox(Slide(deck, 2), 10, 10, 50, 50, "First");
    AddBox(Slide(deck, 2), 70, 10, 50, 50, "Second");
    Window()->slideIndex = 2;
    const PptApplication app = App();

    PptSlide slide;
    PptMaster master;
    // GetCurrentSlide fills either the slide or the master and leaves the other empty; callers
    // have to check which one they received.
    ASSERT_TRUE(PPHelper::GetCurrentSlide(app, slide, master));
    EXPECT_TRUE(master.IsEmpty());
    EXPECT_EQ(2, slide.GetSlideIndex());
    const long id = Slide(deck, 2).GetSlideID();
    EXPECT_EQ(id, PPHelper::GetCurrentSlideID(app));
    EXPECT_EQ(2, PPHelper::GetCurrentSlideShapes(app).GetCount());
    EXPECT_EQ("Second", PPHelper::GetShapeByIndex(app, 2).GetName());
    // Indexes count from 1, and one outside the range gives an empty shape instead of an error.
    EXPECT_TRUE(PPHelper::GetShapeByIndex(app, 3).IsEmpty());
    EXPECT_TRUE(PPHelper::GetShapeByIndex(app, 0).IsEmpty());

    EXPECT_EQ(2, PPHelper::GetSlideByID(app, id).GetSlideIndex());
    // The ID has to be read before the slide is deleted, since the slide cannot be asked for it
    // afterwards.
    const long deletedId = Slide(deck, 3).GetSlideID();
    Slide(deck, 3).Delete();
    EXPECT_THROW(PPHelper::GetSlideByID(app, deletedId), PPHelper::PPSlideNotFound);
}

TEST_F(Slides, MasterViewShowsTheMasterNotASlide) {
    const PptPresentation deck = NewDeck(2);
    // View type 2 is the slide master view.
    Window()->viewType = 2;
    const PptApplication app = App();
    PptSlide slide;
    PptMaster master;
    ASSERT_TRUE(PPHelper::GetCurrentSlide(app, slide, master));
    EXPECT_TRUE(slide.IsEmpty());
    ASSERT_FALSE(master.IsEmpty());
    // A master has no slide ID, so true from GetCurrentSlide does not mean that an ID exists.
    EXPECT_EQ(-1, PPHelper::GetCurrentSlideID(app));
    const PptShapes shapes = PPHelper::GetCurrentSlideShapes(app);
    EXPECT_EQ(deck.GetSlideMaster().GetShapes().GetCount(), shapes.GetCount());
    EXPECT_EQ("Title Placeholder 1", shapes.GetItem(1L).GetName());
    EXPECT_EQ("Title Placeholder 1", PPHelper::GetShapeByIndex(app, 1).GetName());
    // The rename made through one wrapper shows up through another, so both refer to the same
    // master and not to copies.
    master.GetShapes().GetItem(1L).SetName("Renamed");
    EXPECT_EQ("Renamed", PPHelper::GetCurrentSlideOrMaster(app).GetShapes().GetItem(1L).GetName());
}

TEST_F(Slides, MasterDesignAndLayoutFollowTheVersion) {
    const PptPresentation deck = NewDeck(1);
    const PptSlide slide = Slide(deck, 1);
    slide.GetMaster().GetShapes(); // the master exists
    // Designs are used from version 10 and custom layouts from version 12. Below those versions
    // the helpers return empty objects, but GetSlideMaster finds a master in all four cases.
    const struct {
        const char* version;
        bool design, layout;
    } cases[] = {{"9.0", false, false}, {"10.0", true, false}, {"11.0", true, false}, {"12.0", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        model->version = c.version;
        EXPECT_EQ(c.design, !PPHelper::GetSlideForDesign(slide).IsEmpty());
        EXPECT_EQ(c.layout, !PPHelper::GetSlideForLayout(slide).IsEmpty());
        const PptCustomLayout layout = PPHelper::GetSlideCustomLayout(slide);
        EXPECT_EQ(c.layout, !layout.IsEmpty());
        if (!layout.IsEmpty()) {
            EXPECT_EQ("Blank", layout.GetName());
        }
        EXPECT_FALSE(PPHelper::GetSlideMaster(slide).IsEmpty());
    }
    EXPECT_TRUE(PPHelper::GetSlideMaster(PptSlide()).IsEmpty());
    EXPECT_TRUE(PPHelper::GetSlideForDesign(PptSlide()).IsEmpty());
}

TEST_F(Slides, TitleMasterNameSelectsTheDesignsTitleMasterBeforeVersion12) {
    const PptPresentation deck = NewDeck(1);
    const PptSlide slide = Slide(deck, 1);
    // The master's name alone makes the difference in this test; the slide and the deck stay the
    // same.
    deck.GetSlideMaster().GetDispatch().Put("Name", Automation::Variant::Text("TitleMaster"));
    // A .pptx has no title masters: the design's title master is empty.
    model->version = "11.0";
    EXPECT_TRUE(PPHelper::GetSlideMaster(slide).IsEmpty());
    // Version 12 and version 9 both return the slide's own master in spite of its name.
    model->version = "12.0";
    EXPECT_EQ("TitleMaster", PPHelper::GetSlideMaster(slide).GetName());
    model->version = "9.0";
    EXPECT_EQ("TitleMaster", PPHelper::GetSlideMaster(slide).GetName());
    // With an ordinary name, version 11 returns the slide's master as well.
    deck.GetSlideMaster().GetDispatch().Put("Name", Automation::Variant::Text("Office Theme"));
    model->version = "11.0";
    EXPECT_EQ("Office Theme", PPHelper::GetSlideMaster(slide).GetName());
}

TEST_F(Slides, SlideOfAnInactivePresentationIsLookedUpByPositionInTheActiveOne) {
    // Two decks with one slide each and differently named masters, so the name shows which deck
    // was consulted.
    const PptPresentation other = NewDeck(1);
    other.GetSlideMaster().GetDispatch().Put("Name", Automation::Variant::Text("Other master"));
    const PptSlide otherSlide = Slide(other, 1);
    const PptPresentation active = NewDeck(1); // its window is the active one
    active.GetSlideMaster().GetDispatch().Put("Name", Automation::Variant::Text("Active master"));
    // Version 10 takes the slide's position, 1, and looks it up in the active deck, so a slide of
    // the other deck gets the active deck's master. Version 9 asks the slide itself.
    model->version = "10.0";
    EXPECT_EQ("Active master", PPHelper::GetSlideMaster(otherSlide).GetName());
    model->version = "9.0";
    EXPECT_EQ("Other master", PPHelper::GetSlideMaster(otherSlide).GetName());
}
