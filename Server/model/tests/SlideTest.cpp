/*
 * Checks a slide item from its XML description to the regions it takes from a presentation. The
 * first tests parse and write descriptions, the next ones map between picture points and world
 * positions, and others follow the slide through linking, deleting, restoring and cloning. Picture
 * points count y upward from the bottom, while crop values and shape positions count it downward,
 * so many expected numbers are 540 minus something. The region tests start an automation server
 * with a one-slide presentation, link a slide item to it, and then refresh or crop.
 */
#include "Server/model/Slide.h"

#include "Platform/automation/RunningObjectTable.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/office/model/Application.h"
#include "Server/model/Group.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/PptWrappers.h"
#include "Server/shapes/SlideArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace DmData;

namespace {

// A parse failure is recorded with the offending text but does not end the test, as EXPECT lets
// the function go on and return.
XmlElement Parse(const std::string& xml) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(xml)) << xml;
    return document.DocumentElement();
}

// One load and one save. The slide is a local that never joins the scene's item lists.
std::string Rewrite(Scene& scene, const std::string& xml) {
    Slide slide(&scene, Parse(xml));
    XmlDocument out;
    return slide.WriteXml(out).ToXml();
}

// The offsets run from the centre to an edge, so they are half the size: a right offset of (4, 0,
// 0) makes a frame 8 wide.
Position Frame(const Vertex& centre, const Vertex& right, const Vertex& up) {
    Position p;
    p.SetCenter(centre);
    p.SetRightOffset(right);
    p.SetTopOffset(up);
    p.SetFarOffset(Vertex());
    return p;
}

void ExpectNear(const Vertex& expected, const Vertex& actual, double tolerance = 1e-6) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Installs the recording message boxes for the length of each test. They are a member of the
// fixture, so TearDown has to unregister them before they are destroyed.
struct Slides : ::testing::Test {
    Scene scene{false};
    DmTest::RecordingMessageBoxes boxes;
    void SetUp() override { DmControl::SetMessageBoxService(&boxes); }
    void TearDown() override { DmControl::SetMessageBoxService(nullptr); }

    // Without XML the slide starts as an empty placeholder. In both forms it is registered with
    // the scene and put at top level.
    Slide* Add(const std::string& xml = {}) {
        auto* slide = xml.empty() ? new Slide(&scene) : new Slide(&scene, Parse(xml));
        scene.AddItem(slide);
        scene.AddTopLevel(slide);
        return slide;
    }
};

// ---- description ----

TEST_F(Slides, DescriptionsReadBackToTheSameText) {
    const std::string position = "<Position position=\"10,-20,0\" size=\"360,270,0\" rotation=\"0,15,0\"/>";
    const std::string properties = "<DisplayProperties><Line color=\"#ff0000\"/></DisplayProperties>";
    const char* cases[] = {
        // empty placeholder
        "<Slide id=\"3\">%P%D</Slide>",
        // picture slide with mask, sized and grouped
        "<Slide id=\"4\" seq=\"2\" width=\"960\" height=\"600\" parentGroup=\"7\" lastGroup=\"7\" "
        "textFactor=\"1.5\" pictureID=\"logo\" pictureMaskID=\"logo_2\">%P%D</Slide>",
        // linked, uncropped: no crop values
        "<Slide id=\"5\" ppSlideID=\"256\" includeBackground=\"0\">%P%D</Slide>",
        // linked, cropped: all four, zeros too
        "<Slide id=\"6\" ppSlideID=\"257\" includeMaster=\"0\" isCropped=\"1\" cropX1=\"0\" cropY1=\"0\" "
        "cropX2=\"300.5\" cropY2=\"200\">%P%D</Slide>",
        // damaged values come back as they were; unknown attributes and
        // children are kept
        "<Slide id=\"8\" width=\"wide\" height=\"0\" textFactor=\"1,5\" ppSlideID=\"300\" "
        "includeMaster=\"maybe\" future=\"x\">%P%D<Caption text=\"later\"/></Slide>",
    };
    // Taken by value, because the two-character markers are replaced in this copy.
    for (std::string text : cases) {
        text.replace(text.find("%P"), 2, position);
        text.replace(text.find("%D"), 2, properties);
        // The children come back in the writer's own form; from then on
        // every save gives the same text, and the slide's own attributes
        // come back as they were.
        const std::string saved = Rewrite(scene, text);
        EXPECT_EQ(saved, Rewrite(scene, saved));
        // Compares everything before the first '>', which is the slide's own opening tag with its
        // attributes in their original order.
        EXPECT_EQ(text.substr(0, text.find('>')), saved.substr(0, saved.find('>')));
        if (text.find("<Caption") != std::string::npos) {
            EXPECT_NE(std::string::npos, saved.find("<Caption text=\"later\"/></Slide>"));
        }
    }
}

TEST_F(Slides, TheLinkStateComesFromTheSlideIdAndThePicture) {
    // A usable slide ID outranks a picture, so the third case is linked although it has both. An
    // ID of -1 counts as none, which leaves the last case a picture slide.
    struct Case {
        const char* xml;
        int kind;
        int ppSlideId;
    } cases[] = {
        {"<Slide id='1' pictureID='p'/>", Slide::Picture, -1},
        {"<Slide id='1'/>", Slide::Empty, -1},
        {"<Slide id='1' ppSlideID='256' pictureID='p'/>", Slide::Linked, 256},
        {"<Slide id='1' ppSlideID='-1' pictureID='p'/>", Slide::Picture, -1},
    };
    for (const Case& c : cases) {
        Slide slide(&scene, Parse(c.xml));
        EXPECT_EQ(c.kind, slide.GetLinkKind()) << c.xml;
        EXPECT_EQ(c.ppSlideId, slide.GetPpSlideId()) << c.xml;
    }
}

TEST_F(Slides, UnusableSizesAndMissingIdsFallBack) {
    // Zero and negative sizes both give way to the defaults, and the absent id is replaced by one
    // that is not negative.
    Slide slide(&scene, Parse("<Slide width='0' height='-5'/>"));
    EXPECT_EQ(Slide::DefaultWidth, slide.GetPictureWidth());
    EXPECT_EQ(Slide::DefaultHeight, slide.GetPictureHeight());
    EXPECT_GE(slide.GetId(), 0);
    // Mapping stays finite.
    const Vertex p = slide.PictureToWorld(100, 100);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(Slides, ChangingADamagedValueWritesTheNewOne) {
    Slide slide(&scene, Parse("<Slide id='2' textFactor='big' ppSlideID='9' isCropped='often'/>"));
    // Setting a real value replaces the damaged text "big", so "2" is written.
    slide.SetTextFactor(2.0);
    slide.SetCropped(false);
    XmlDocument out;
    const XmlElement written = slide.WriteXml(out);
    EXPECT_EQ("2", *written.GetAttribute("textFactor"));
    // Uncropped is the value "often" gave, so the text stays.
    EXPECT_EQ("often", *written.GetAttribute("isCropped"));
}

TEST_F(Slides, PictureKeysNameTheForm) {
    // The key starts with the slide ID and then gains a word for each departure from the plain
    // picture, in the fixed order mask, noBkgd, noMaster. Code that looks pictures up by key
    // depends on this exact text.
    Slide slide(&scene);
    slide.LinkToSlide(256);
    EXPECT_EQ("Slide ID 256", slide.GetPictureKey(false));
    slide.SetIncludeMaster(false);
    EXPECT_EQ("Slide ID 256 noMaster", slide.GetPictureKey(false));
    // The master is switched back on, so noMaster in the last key can come only from leaving out
    // the background.
    slide.SetIncludeMaster(true);
    slide.SetIncludeBackground(false);
    // Master shapes never show without the background.
    EXPECT_EQ("Slide ID 256 mask noBkgd noMaster", slide.GetPictureKey(true));
}

// ---- mapping ----

TEST_F(Slides, PicturePointsAndWorldPointsMapBothWays) {
    // The half-width is the length of (3, 4, 0), which is 5, and the half-height is 3.75. The 10
    // by 7.5 frame has the 4:3 ratio of the 720 by 540 picture, so one picture point is 1/72 of a
    // unit in both directions.
    Slide* slide = Add();
    // Turned and tilted: right along (0.6, 0.8, 0), up along z.
    slide->SetPosition(Frame(Vertex(1, 2, 3), Vertex(3, 4, 0), Vertex(0, 0, 3.75)));
    // Takes in both extremes, the centre and a point one short of the right edge. (720, 540) lies
    // on the far corner and must come back unchanged, not pulled in to 719 and 539.
    const struct { int x, y; } points[] = {{0, 0}, {720, 540}, {360, 270}, {100, 500}, {719, 1}};
    for (const auto& p : points) {
        // Exact picture points may land a hair below the integer.
        const Vertex nudged = slide->PicturePointToWorld(p.x + 0.25, p.y + 0.25);
        EXPECT_EQ((std::pair{p.x, p.y}), slide->PointToPicture(nudged)) << p.x << "," << p.y;
    }
    ExpectNear(slide->GetBottomLeft(), slide->PictureToWorld(0, 0));
    ExpectNear(slide->GetTopRight(), slide->PictureToWorld(720, 540));
    // A rectangle's "top" is its smaller y: the corners go round from
    // (left, bottom), here the picture's top-left corner.
    const std::array<Vertex, 4> rect = slide->PictureRectToWorld(0, 0, 720, 540);
    ExpectNear(slide->GetTopLeft(), rect[0]);
    ExpectNear(slide->GetTopRight(), rect[1]);
    ExpectNear(slide->GetBottomRight(), rect[2]);
    ExpectNear(slide->GetBottomLeft(), rect[3]);
}

TEST_F(Slides, ACroppedSlideSpansOnlyItsCrop) {
    // The crop is 300 by 300 points, and the position set next is 3 by 3 units, so a point is 0.01
    // unit. The nudges of 1e-5 below are a thousandth of a point, enough to land just inside an
    // edge: 400 - 0.001 gives column 399.
    Slide* slide = Add("<Slide id='1' ppSlideID='256' isCropped='1' cropX1='100' cropY1='40' cropX2='400' "
                       "cropY2='340'/>");
    slide->SetPosition(Frame(Vertex(0, 0, 0), Vertex(1.5, 0, 0), Vertex(0, 1.5, 0)));
    // The visible part's edges are the crop's edges in picture points
    // (y counted up from the bottom).
    EXPECT_EQ(100, slide->PointToPictureX(slide->GetBottomLeft() + Vertex(1e-5, 0, 0)));
    EXPECT_EQ(399, slide->PointToPictureX(slide->GetBottomRight() - Vertex(1e-5, 0, 0)));
    // Crop y counts down from the top, so the lower edge at 340 is picture y 200.
    EXPECT_EQ(540 - 340, slide->PointToPictureY(slide->GetBottomLeft() + Vertex(0, 1e-5, 0)));
    EXPECT_EQ(540 - 40 - 1, slide->PointToPictureY(slide->GetTopLeft() - Vertex(0, 1e-5, 0)));
    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(slide->GetCropFractions(l, t, r, b));
    // Fractions are taken of the full 720 by 540 picture, not of the cropped part, and the
    // vertical ones keep counting from the top.
    EXPECT_FLOAT_EQ(100.0f / 720, l);
    EXPECT_FLOAT_EQ(340.0f / 540, b);
}

TEST_F(Slides, PlacedPicturesStayInsideTheFrame) {
    Slide* slide = Add();
    // The frame is 8 by 6 and the picture 4 by 4. That leaves the picture's centre 2 units of play
    // to each side and 1 up and down, which is where the expected centres come from.
    const Position frame = Frame(Vertex(0, 0, 0), Vertex(4, 0, 0), Vertex(0, 3, 0));
    struct Case {
        int mode;
        Vertex centre;
    } cases[] = {
        {1, Vertex(0, 0, 0)},  {2, Vertex(-2, 1, 0)}, {4, Vertex(2, 1, 0)},
        {8, Vertex(0, -1, 0)}, {9, Vertex(2, -1, 0)},
    };
    for (const Case& c : cases) {
        // PlacePicture overwrites the slide's position, so each case has to start again from the
        // full frame.
        slide->SetPosition(frame);
        slide->PlacePicture(c.mode, 4, 4);
        ExpectNear(c.centre, slide->GetCenter());
        EXPECT_NEAR(2.0, slide->GetRightAxis().Length(), 1e-9);
        EXPECT_NEAR(2.0, slide->GetUpAxis().Length(), 1e-9);
    }
    // A picture larger than the frame shrinks to fit, keeping its ratio.
    slide->SetPosition(frame);
    // 16 by 4 is too wide for the 8 by 6 frame. Halving it gives 8 by 2, so the half-lengths
    // checked next are 4 and 1.
    slide->PlacePicture(1, 16, 4);
    EXPECT_NEAR(4.0, slide->GetRightAxis().Length(), 1e-9);
    EXPECT_NEAR(1.0, slide->GetUpAxis().Length(), 1e-9);
}

// ---- states ----

TEST_F(Slides, ClearingStepsBackThroughTheLinkStates) {
    Slide* slide = Add();
    slide->LinkToSlide(256);
    slide->SetCropped(false);
    const Position placed = Frame(Vertex(1, 1, 1), Vertex(2, 0, 0), Vertex(0, 1.5, 0));
    slide->SetPosition(placed);

    // The first Delete only takes the link away: the slide stays as an empty placeholder and the
    // memento holds what was lost.
    std::unique_ptr<Memento> cleared = slide->Delete();
    ASSERT_NE(nullptr, cleared);
    EXPECT_TRUE(slide->IsPlaceholder());
    EXPECT_FALSE(slide->IsRemoved());

    // Deleting a placeholder removes the item itself. There is no content to keep, so the memento
    // is null.
    std::unique_ptr<Memento> removed = slide->Delete();
    EXPECT_EQ(nullptr, removed);
    EXPECT_TRUE(slide->IsRemoved());

    // Undo runs in reverse order. A null memento brings the removed placeholder back, and the
    // earlier one then restores the link and the position.
    slide->Undelete(removed.get());
    EXPECT_FALSE(slide->IsRemoved());
    EXPECT_TRUE(slide->IsPlaceholder());
    slide->Undelete(cleared.get());
    EXPECT_TRUE(slide->IsLinked());
    EXPECT_EQ(256, slide->GetPpSlideId());
    ExpectNear(placed.GetCenter(), slide->GetCenter());
}

TEST_F(Slides, APictureMakesAnUnlinkedSlideAPictureSlide) {
    Slide* slide = Add();
    // Sets a default colour first, so that the scheme index checked below must come from assigning
    // the picture.
    slide->GetDisplayProperties()->SetFillColor(Color());
    slide->SetPictureAndMask("logo", "logo_mask");
    EXPECT_EQ(Slide::Picture, slide->GetLinkKind());
    EXPECT_EQ(5, slide->GetDisplayProperties()->GetFillColor().GetSchemeIndex());
    std::unique_ptr<Memento> memento = slide->Delete();
    slide->Undelete(memento.get());
    EXPECT_EQ(Slide::Picture, slide->GetLinkKind());
    EXPECT_EQ("logo_mask", slide->GetPictureMaskId());

    Slide* linked = Add();
    linked->LinkToSlide(300);
    // A picture given to a linked slide does not change its kind, because the slide ID still
    // decides.
    linked->SetPictureId("exported");
    EXPECT_TRUE(linked->IsLinked());
}

TEST_F(Slides, ClonesCopyThePictureButNotTheIdentity) {
    Slide* slide = Add("<Slide id='4' parentGroup='9' ppSlideID='256' includeBackground='0' width='800'/>");
    // Holds the items passed to AddItem and frees them at the end of the test, so copy is a
    // borrowed pointer and must not be deleted.
    struct Owner : ItemOwner {
        std::vector<std::unique_ptr<DisplayItem>> items;
        void AddItem(DisplayItem* item) override { items.emplace_back(item); }
    } owner;
    auto* copy = dynamic_cast<Slide*>(slide->Clone(&scene, &owner));
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(slide->GetId(), copy->GetId());
    // The source names group 9 as its parent. The copy belongs to no group, while the link, the
    // background setting and the width carry over.
    EXPECT_EQ(-1, copy->GetParentGroup());
    EXPECT_EQ(256, copy->GetPpSlideId());
    EXPECT_TRUE(copy->ExcludesBackground());
    EXPECT_EQ(800, copy->GetPictureWidth());
}

TEST_F(Slides, WithoutThePresentationNothingIsExportedOrConverted) {
    Slide* slide = Add();
    slide->LinkToSlide(256);
    // Both calls fail because no presentation is open, yet together they show just one message.
    EXPECT_FALSE(slide->ExportPicture("/nonexistent/x.bmp", false));
    EXPECT_EQ(nullptr, slide->ConvertToShapes());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Unable to access slide", boxes.shown[0]);
}

// ---- regions from a presentation ----

struct SlideRegions : Slides {
    // Must stay ahead of app: members are initialised in declaration order, and app looks up the
    // running application that this one starts. Destruction goes the other way, so the wrappers
    // are released before the server.
    Office::AutomationServer::Running running =
        Office::AutomationServer::Start(std::make_shared<Office::Application>());
    PptApplication app{Automation::RunningObjectTable::GetActiveObject("Powerpoint.Application")};
    PptPresentation deck;
    PptSlide pptSlide;

    void SetUp() override {
        // The base SetUp has to be called by hand, or the message boxes would not be recorded.
        Slides::SetUp();
        deck = app.GetPresentations().Add(-1);
        pptSlide = deck.GetSlides().Add(1, 12);
    }
};

TEST_F(SlideRegions, ShapesAndParagraphsBecomeRegionsAndTheInnermostIsPicked) {
    // A box over the middle, and a text box of two paragraphs on it.
    pptSlide.GetShapes().AddShape(1, 200, 150, 320, 240);
    PptShape text = pptSlide.GetShapes().AddTextbox(1, 260, 200, 200, 140);
    // The carriage return separates the two paragraphs, and each becomes a region of its own.
    text.GetTextFrame().GetTextRange().SetText("first\rsecond");
    Slide* slide = Add();
    slide->SetPosition(Frame(Vertex(), Vertex(3.6, 0, 0), Vertex(0, 2.7, 0)));
    // The link comes first, since the refresh reads the shapes of the linked slide.
    slide->LinkToSlide(static_cast<int>(pptSlide.GetSlideID()));
    slide->RefreshPicture();

    const std::vector<SlideRegion>& regions = slide->GetRegions();
    // One region for the box, one for the text box and one for each paragraph. A wrong count stops
    // the test before the indexing below.
    ASSERT_EQ(4u, regions.size());
    // Picture y runs upward: the box's top edge (150 points down) is y 390.
    EXPECT_EQ(200, regions[0].left);
    EXPECT_EQ(520, regions[0].right);
    EXPECT_EQ(390, regions[0].bottom);
    // The box is 240 high and starts 150 down, so its lower edge is 540 - 390 = 150. In a region,
    // top is the smaller y and bottom the larger.
    EXPECT_EQ(150, regions[0].top);
    EXPECT_EQ(0, regions[1].isParagraph);
    EXPECT_EQ(1, regions[2].isParagraph);
    EXPECT_EQ(1, regions[3].isParagraph);
    // A paragraph shares the z-order of the shape it belongs to.
    EXPECT_EQ(regions[1].zOrder, regions[2].zOrder);

    // Without a view the point asked for is the slide's centre (360, 270):
    // the last region holding it wins.
    std::unique_ptr<Area> area(slide->CreateConnectionArea({0, 0}, false));
    auto* slideArea = dynamic_cast<SlideArea*>(area.get());
    ASSERT_NE(nullptr, slideArea);
    // Repeats the pick by hand: the loop does not stop at a match, so a later region holding (360,
    // 270) replaces an earlier one. The box alone spans 200 to 520 by 150 to 390, so at least one
    // region qualifies.
    int holding = -1;
    for (int i = 0; i < 4; ++i)
        if (regions[i].left <= 360 && 360 <= regions[i].right && regions[i].top <= 270 &&
            270 <= regions[i].bottom)
            holding = i;
    ASSERT_GE(holding, 0);
    EXPECT_EQ(regions[holding].left, slideArea->GetLeft());
    // The area names its edges the other way round: its top is the larger y, which the region
    // calls bottom.
    EXPECT_EQ(regions[holding].bottom, slideArea->GetTop());

    std::unique_ptr<Area> free(slide->CreateConnectionArea({0, 0}, true));
    auto* freeArea = dynamic_cast<SlideArea*>(free.get());
    ASSERT_NE(nullptr, freeArea);
    // A free area ignores the regions and is 50 points wide around the centre: 360 - 25 and 360 +
    // 25.
    EXPECT_EQ(335, freeArea->GetLeft());
    EXPECT_EQ(385, freeArea->GetRight());

    // Regions are built once per link.
    slide->RefreshPicture();
    EXPECT_EQ(4u, slide->GetRegions().size());
    // Linking again drops the regions even when the slide ID is the same, and they stay empty
    // until the next refresh.
    slide->LinkToSlide(static_cast<int>(pptSlide.GetSlideID()));
    EXPECT_TRUE(slide->GetRegions().empty());
}

TEST_F(SlideRegions, CroppingTakesTheVisibleShapesAndAMissingSlideIsIgnored) {
    pptSlide.GetShapes().AddShape(1, 100, 50, 200, 100);
    pptSlide.GetShapes().AddShape(1, 250, 200, 100, 100);
    Slide* slide = Add();
    slide->SetPosition(Frame(Vertex(), Vertex(3.6, 0, 0), Vertex(0, 2.7, 0)));
    slide->LinkToSlide(static_cast<int>(pptSlide.GetSlideID()));
    slide->SetCropped(true);
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The crop is the smallest rectangle around both shapes, with y counted downward. They span
    // 100 to 300 by 50 to 150 and 250 to 350 by 200 to 300, which gives (100, 50) to (350, 300).
    ASSERT_TRUE(slide->GetCropRect(x1, y1, x2, y2));
    EXPECT_FLOAT_EQ(100, x1);
    EXPECT_FLOAT_EQ(50, y1);
    EXPECT_FLOAT_EQ(350, x2);
    EXPECT_FLOAT_EQ(300, y2);
    // Nothing under the point: the visible part.
    std::unique_ptr<Area> area(slide->CreateConnectionArea({0, 0}, false));
    auto* slideArea = dynamic_cast<SlideArea*>(area.get());
    ASSERT_NE(nullptr, slideArea);
    EXPECT_EQ(100, slideArea->GetLeft());
    // The crop's upper edge, 50 points down, turned into upward picture y: 490.
    EXPECT_EQ(540 - 50, slideArea->GetTop());

    Slide* gone = Add();
    // The presentation has no slide with this ID. The crop does not hold, no regions appear, and
    // the user sees no message.
    gone->LinkToSlide(9999);
    gone->SetCropped(true);
    gone->RefreshPicture();
    EXPECT_FALSE(gone->IsCropped());
    EXPECT_TRUE(gone->GetRegions().empty());
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
