// Opening a picture for editing and placing the new one, against a real
// presentation host process with a deck made by another tool.
#include "Server/app/CDmApp.h"
#include "Server/app/tests/ProductHostFixture.h"
#include "Server/editor/dialogs/SelectFrameDlg.h"
#include "Server/editor/session/LinkSession.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperSelection.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

namespace fs = std::filesystem;

namespace {

// Stands in for the message box service as long as it lives and answers OK to each box, so a job
// under test never waits for a user. The texts are kept in the order shown. The destructor takes
// the service away again, so no pointer to a dead object stays behind.
class RecordedBoxes : public DmControl::MessageBoxService {
public:
    RecordedBoxes() { DmControl::SetMessageBoxService(this); }
    ~RecordedBoxes() override { DmControl::SetMessageBoxService(nullptr); }
    int ShowMessage(const std::string& text, unsigned) override {
        texts.push_back(text);
        return DmControl::IdOk;
    }
    std::vector<std::string> texts;
};

// As a member, boxes is built after the host fixture's base part and destroyed before it, so
// messages from the base's constructor or destructor are not recorded.
struct EditFixture : AppTest::ProductHostFixture {
    RecordedBoxes boxes;

    // The cast to a reference throws std::bad_cast if another kind of renderer is installed, so a
    // test ends there rather than working with the wrong one.
    static DmRenderer::LinkRenderer& Renderer() {
        return dynamic_cast<DmRenderer::LinkRenderer&>(*DmControl::Context::Instance().GetPPTRenderer());
    }
    // Names in the order of the range, which counts from 1. Without a selected shape range the
    // loop never runs and the list is empty, so "nothing selected" can be compared with {}.
    static std::vector<std::string> Selected() {
        std::vector<std::string> names;
        const PptShapeRange range = PPHelper::GetSelectedShapeRange();
        for (long i = 1; range && i <= range.GetCount(); ++i)
            names.push_back(range.GetItem(i).GetName());
        return names;
    }
};

} // namespace

TEST_F(EditFixture, EditPreparationSelectsThePictureToEdit) {
    struct Case {
        const char* what;
        std::vector<std::string> tagged;         // on slide 2
        std::vector<std::string> selectedBefore; // names
        // A key of the map the chooser is given: 2 picks "Damaged" from {1: "Turned", 2:
        // "Damaged"}. No value means cancelled, and also stands in the cases that do not depend on
        // an answer.
        std::optional<long> choice;              // the chooser's answer (position)
        bool result;
        std::vector<std::string> selectedAfter;
        // With nullptr the boxes are not looked at, so such a case does not prove that none was
        // shown.
        const char* message;
    } cases[] = {
        {"none on the slide", {}, {}, std::nullopt, false, {}, "There are no Dioramix images on this slide."},
        {"one, not selected", {"Damaged"}, {}, std::nullopt, true, {"Damaged"}, nullptr},
        {"a tagged one selected",
         {"Turned", "Damaged"},
         {"Damaged"},
         std::nullopt,
         true,
         {"Damaged"},
         nullptr},
        {"two, the second chosen", {"Turned", "Damaged"}, {}, 2, true, {"Damaged"}, nullptr},
        {"two, chooser cancelled", {"Turned", "Damaged"}, {}, std::nullopt, false, {}, nullptr},
    };
    App().GetActiveWindow().GetView().GotoSlide(2);
    for (const Case& c : cases) {
        // The cases share one deck. Tags left by the case before would add pictures to this one,
        // so both are removed before the case sets its own.
        for (const char* name : {"Turned", "Damaged"})
            Shape(2, name).GetTags().Delete(PPHelper::TagData);
        for (const std::string& name : c.tagged)
            Tag(2, name, LinkTest::Sample("solids.xml"));
        PPHelper::ClearSelection();
        for (const std::string& name : c.selectedBefore)
            PPHelper::SelectShape(Shape(2, name), true);
        boxes.texts.clear();
        DmControl::CDmApp app;
        std::map<long, std::string> offered;
        // Holds references to the case and to offered, so both have to be alive while
        // PrepareEditSelection runs.
        app.SetFrameChooser([&](const std::map<long, std::string>& pictures) {
            offered = pictures;
            return c.choice;
        });
        EXPECT_EQ(c.result, app.PrepareEditSelection()) << c.what;
        EXPECT_EQ(c.selectedAfter, Selected()) << c.what;
        if (c.message) {
            EXPECT_EQ(std::vector<std::string>{c.message}, boxes.texts) << c.what;
        }
        // Only here is a choice needed: two pictures and none selected. In the other cases offered
        // is not checked.
        if (c.tagged.size() == 2 && c.selectedBefore.empty()) {
            EXPECT_EQ((std::map<long, std::string>{{1, "Turned"}, {2, "Damaged"}}), offered) << c.what;
        }
    }
}

// With a display and no chooser of the caller's, the picture chooser asks.
TEST_F(EditFixture, SeveralPicturesAndNoneSelectedOpenThePictureChooser) {
    // Has to come before the QApplication, which picks its platform plugin when it is constructed.
    // A platform set from outside is kept, so the test can also run on a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "dmtests";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    App().GetActiveWindow().GetView().GotoSlide(2);
    for (const char* picture : {"Turned", "Damaged"})
        Tag(2, picture, LinkTest::Sample("solids.xml"));
    PPHelper::ClearSelection();
    // Cancel comes first because it leaves nothing selected, so the second pass opens the chooser
    // again. The other way round, "Turned" would stay selected from the first pass and be taken
    // without asking.
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "Edit" : "Cancel");
        std::vector<std::string> offered;
        // The dialog is modal and blocks inside PrepareEditSelection. The timer is set beforehand
        // and fires once the dialog's event loop runs, so the answer comes from within; without it
        // the call would wait for a user.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<DmData::SelectFrameDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, dialog);
            for (int i = 0; i < dialog->List()->count(); ++i)
                offered.push_back(dialog->List()->item(i)->text().toStdString());
            dialog->List()->setCurrentRow(1); // sorted: "Damaged", "Turned"
            edit ? dialog->accept() : dialog->reject();
        });
        DmControl::CDmApp app;
        EXPECT_EQ(edit, app.PrepareEditSelection());
        EXPECT_EQ((std::vector<std::string>{"Damaged", "Turned"}), offered);
        EXPECT_EQ(edit ? std::vector<std::string>{"Turned"} : std::vector<std::string>{}, Selected());
        EXPECT_TRUE(boxes.texts.empty());
    }
}

// A job on the selected pictures with none selected says so.
TEST_F(EditFixture, RenewingTheSelectedPicturesWithNoneSelectedSaysSo) {
    // A tagged picture does stand on the slide, so the message has to come from looking at the
    // selection and not from a slide without pictures.
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"), "2");
    for (const char* job : {"/UpdateOne", "/ImproveQuality", "/UpdateAndImproveOne"}) {
        SCOPED_TRACE(job);
        PPHelper::ClearSelection();
        PPHelper::SelectShape(Shape(1, "Front"), true); // not a picture of ours
        boxes.texts.clear();
        DmControl::CDmApp app;
        // The job counts as done although nothing was renewed; the box is the only sign of it.
        EXPECT_EQ(DmControl::ExitDone, app.Run({job}));
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_NE(std::string::npos, boxes.texts[0].find("No Dioramix picture is selected"))
            << boxes.texts[0];
    }
}

TEST_F(EditFixture, OpeningHidesThePictureAndGivingItBackShowsItAgain) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"), "2");
    const PptShape cubes = Shape(1, "Cubes");
    PPHelper::SelectShape(cubes, true);
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.CaptureTargetSlide();
    ASSERT_TRUE(renderer.GetTargetSlide());
    ASSERT_TRUE(renderer.EditSelectedImage(true));
    // Visibility is an Office tri-state: 0 is false and -1 is true, hence the numbers in these
    // checks.
    EXPECT_EQ(0, cubes.GetVisible());
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ("Cubes", renderer.GetEditedName());
    const DmData::Dioramix& description = *DmControl::Context::Instance().GetImageDescription();
    EXPECT_FALSE(description.GetVariations().empty());
    EXPECT_NEAR(cubes.GetWidth(), description.GetTarget().width, 0.01);

    // The frame marker stands where the picture is and carries the scene.
    renderer.AddFrameMarker({});
    const PptShape marker = renderer.GetFrameMarker();
    ASSERT_TRUE(marker);
    EXPECT_NEAR(cubes.GetLeft(), marker.GetLeft(), 0.01);
    EXPECT_NEAR(cubes.GetHeight(), marker.GetHeight(), 0.01);
    EXPECT_EQ("FrameMarker", marker.GetTags().GetItem(PPHelper::TagType));
    // "Cubes" was tagged with quality "2", but its marker has no such tag; a missing tag reads as
    // an empty string.
    EXPECT_EQ("", marker.GetTags().GetItem(PPHelper::TagQualityLevel));
    EXPECT_FALSE(PPHelper::GetLongTag(marker, PPHelper::TagData).empty());
    // Counts the hidden picture and the marker too: "Behind", "Cubes", "Front" and the marker make
    // 4, and 3 remain once the marker is removed.
    const long shapes = Deck().GetSlides().GetItem(1).GetShapes().GetCount();
    renderer.RemoveFrameMarker();
    EXPECT_EQ(shapes - 1, Deck().GetSlides().GetItem(1).GetShapes().GetCount());

    renderer.RestoreEditedShape();
    EXPECT_EQ(-1, cubes.GetVisible());
    EXPECT_EQ(std::vector<std::string>{"Cubes"}, Selected());
    EXPECT_FALSE(renderer.IsEditingExisting());
}

// An edit, of a new picture or of one on the slide, starts with the slide's
// colour scheme: the fill colour of new shapes is the deck's first accent.
TEST_F(EditFixture, AnEditStartsWithTheSlidesColourScheme) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    DmView::LinkSession session(Renderer());
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "new picture");
        // Emptied in each pass, so colours loaded by the first cannot make the second succeed.
        DmData::SchemeColorTable::Clear();
        if (picture)
            PPHelper::SelectShape(Shape(1, "Cubes"), true);
        EXPECT_EQ(picture ? DmView::SessionLink::Opened::Picture : DmView::SessionLink::Opened::None,
                  session.OpenSelectedPicture());
        DmData::COLORREF fill = 0;
        ASSERT_TRUE(DmData::SchemeColorTable::GetSchemeColorRgb(5, fill));
        // A COLORREF holds blue in the high byte and red in the low one: red 44, green 72, blue C4
        // become 0xC47244.
        EXPECT_EQ(0xC47244u, fill); // accent 1 of the deck's theme, 4472C4
        if (picture)
            session.RestoreEditedPicture();
    }
}

TEST_F(EditFixture, ARefusedDescriptionLeavesThePictureAlone) {
    Tag(1, "Cubes", "<Dioramix majorVersion='9' minorVersion='0'><Scene/></Dioramix>");
    PPHelper::SelectShape(Shape(1, "Cubes"), true);
    // The description is refused before the picture is hidden, so a failed open leaves nothing to
    // give back.
    EXPECT_FALSE(Renderer().EditSelectedImage(true));
    EXPECT_EQ(-1, Shape(1, "Cubes").GetVisible());
    EXPECT_FALSE(boxes.texts.empty()); // the loader said why
}

TEST_F(EditFixture, PlacingTheEditedPictureKeepsItsPlaceAndName) {
    Tag(1, "Cubes", LinkTest::Sample("process-shapes.xml"), "2");
    const PptShape cubes = Shape(1, "Cubes");
    // Read before the edit, because placing replaces this shape and the old handle can't be asked
    // afterwards.
    const float left = cubes.GetLeft(), top = cubes.GetTop(), width = cubes.GetWidth();
    PPHelper::SelectShape(cubes, true);
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.CaptureTargetSlide();
    ASSERT_TRUE(renderer.EditSelectedImage(true));
    DmControl::Context::Instance().GetImageDescription()->Apply(-1);
    // Saved as a picture file first, as the view's command does.
    const fs::path file = work / "saved.bmp";
    ASSERT_TRUE(renderer.WriteImageFile(file.string(), 480, 300, 480, 300));
    // A bitmap file begins with the letters "BM".
    EXPECT_EQ("BM", LinkTest::ReadText(file).substr(0, 2));
    PptShape placed;
    // The empty rectangle at the end leaves the place to the edited picture, which the checks
    // below compare with the values read before. The file written above must not have ended the
    // edit, or there would be nothing to replace.
    ASSERT_TRUE(renderer.PlaceImageOnTarget(placed, false, false, 0, {}));
    ASSERT_TRUE(placed);
    EXPECT_EQ("Cubes", placed.GetName());
    EXPECT_NEAR(left, placed.GetLeft(), 0.01);
    EXPECT_NEAR(top, placed.GetTop(), 0.01);
    EXPECT_NEAR(width, placed.GetWidth(), 0.01);
    // New shapes are added on top of the others. Position 2, between "Behind" and "Front", shows
    // that the picture was moved back to the old one's level.
    EXPECT_EQ(2, placed.GetZOrderPosition());
    EXPECT_EQ("2", placed.GetTags().GetItem(PPHelper::TagQualityLevel)); // a draft
    EXPECT_EQ(3, Deck().GetSlides().GetItem(1).GetShapes().GetCount());  // the old one is gone
}

// Saved as a picture file, a scene without a colour of its own stands on
// the slide's colour, not on white.
TEST_F(EditFixture, SavingAsAPictureUsesTheSlidesColour) {
    std::string description = LinkTest::Sample("process-shapes.xml");
    const std::string own = "backgroundColor='#f0f4fa'";
    // Guards the erase below, which throws if the text is not found, and makes sure the sample
    // really had a colour to lose.
    ASSERT_NE(description.find(own), std::string::npos);
    description.erase(description.find(own), own.size());
    Tag(1, "Cubes", description, "2");
    PPHelper::SetSlideBackgroundColor(Deck().GetSlides().GetItem(1), 0x402010); // dark blue
    PPHelper::SelectShape(Shape(1, "Cubes"), true);
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.CaptureTargetSlide();
    ASSERT_TRUE(renderer.EditSelectedImage(true));
    DmControl::Context::Instance().GetImageDescription()->Apply(-1);
    const fs::path file = work / "saved.bmp";
    ASSERT_TRUE(renderer.WriteImageFile(file.string(), 400, 300, 400, 300));
    const std::string bytes = LinkTest::ReadText(file);
    // The file header takes 14 bytes and the info header 40, so a larger file has pixels, and byte
    // 10 can be read.
    ASSERT_GT(bytes.size(), 54u);
    // Pixels of the slide's colour (stored blue, green, red), and white ones.
    std::size_t slide = 0, white = 0, pixels = 0;
    // Byte 10 is the low byte of the offset where the pixels start, enough for offsets below 256.
    // The cast keeps a signed char from turning negative. The step of 3 expects 24-bit pixels, and
    // the width of 400 matters: a row has 1200 bytes, a multiple of 4, so it needs no padding that
    // would shift the colours after it.
    for (std::size_t at = static_cast<unsigned char>(bytes[10]); at + 3 <= bytes.size(); at += 3, ++pixels) {
        // The three values lie below 0x80 and compare correctly with a plain char. 0xff would not
        // where char is signed, so white is compared as a string.
        slide += bytes[at] == 0x40 && bytes[at + 1] == 0x20 && bytes[at + 2] == 0x10;
        white += bytes.compare(at, 3, "\xff\xff\xff") == 0;
    }
    // Of 400 x 300 = 120000 pixels, more than 60000 must have the slide's colour and fewer than
    // 1200 may be white, which leaves room for the shapes and their smoothed edges.
    EXPECT_GT(slide, pixels / 2);
    EXPECT_LT(white, pixels / 100);
    renderer.RestoreEditedShape();
}

// A picture that cannot be made says so in one box, with the reason, and
// the edited picture is given back.
TEST_F(EditFixture, APictureThatCannotBeMadeIsOneBoxWithItsReason) {
    Tag(1, "Cubes", LinkTest::Sample("process-shapes.xml"), "2");
    const PptShape cubes = Shape(1, "Cubes");
    PPHelper::SelectShape(cubes, true);
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.CaptureTargetSlide();
    ASSERT_TRUE(renderer.EditSelectedImage(true));
    DmControl::Context::Instance().GetImageDescription()->Apply(-1);
    // Compared with the whole list of boxes, so a second box fails the test just as a different
    // text does.
    const std::vector<std::string> tooSmall{"Unable to create image\n\nThe picture size is too small."};

    boxes.texts.clear();
    const fs::path file = work / "tiny.bmp";
    // A failed save leaves the edit open; the placing below goes on with the same picture.
    EXPECT_FALSE(renderer.WriteImageFile(file.string(), 2, 2, 2, 2));
    EXPECT_EQ(tooSmall, boxes.texts) << "saved as a file";
    EXPECT_FALSE(fs::exists(file));

    // Two points wide: a draft picture of it is narrower than a pixel.
    cubes.SetWidth(2);
    boxes.texts.clear();
    PptShape placed;
    EXPECT_FALSE(renderer.PlaceImageOnTarget(placed, false, false, 0, {}));
    EXPECT_EQ(tooSmall, boxes.texts) << "placed on the slide";
    EXPECT_FALSE(placed);
    // Nothing here calls RestoreEditedShape: the failed placing itself has shown the old picture
    // again.
    EXPECT_EQ(-1, Shape(1, "Cubes").GetVisible());
}

// A list made from a text shape's paragraphs takes that shape's place once
// the picture is placed.
TEST_F(EditFixture, PlacingAListPictureRemovesTheShapeItWasMadeFrom) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    // The index counts the slide's shapes from 1: "Behind", "Cubes", "Front".
    Shape(1, "Cubes").GetTags().Add(PPHelper::TagListShapeIndex, "3"); // "Front"
    PPHelper::SelectShape(Shape(1, "Cubes"), true);
    DmView::LinkSession session(Renderer());
    ASSERT_EQ(DmView::SessionLink::Opened::Picture, session.OpenSelectedPicture());
    ASSERT_TRUE(session.PlacePicture(false, {}));
    const PptShapes shapes = Deck().GetSlides().GetItem(1).GetShapes();
    std::vector<std::string> names;
    for (long i = 1; i <= shapes.GetCount(); ++i)
        names.push_back(shapes.GetItem(i).GetName());
    EXPECT_EQ((std::vector<std::string>{"Behind", "Cubes"}), names);
}

// A new picture made from the selected shapes takes their place once it is
// placed; without placing, they stay.
TEST_F(EditFixture, ANewPictureFromSelectedShapesReplacesThem) {
    PPHelper::SelectShape(Shape(1, "Front"), true);
    DmView::LinkSession session(Renderer());
    // "Front" is no tagged picture, so the session opens none and the edit is for a new one.
    ASSERT_EQ(DmView::SessionLink::Opened::None, session.OpenSelectedPicture());
    DmControl::Context& context = DmControl::Context::Instance();
    DmData::Scene& scene = *context.GetScene();
    ASSERT_TRUE(session.ConvertSelectedShapes(scene, *context.GetRenderer()));
    EXPECT_FALSE(scene.GetTopLevelItems().empty());
    auto names = [] {
        const PptShapes shapes = Deck().GetSlides().GetItem(1).GetShapes();
        std::vector<std::string> all;
        for (long i = 1; i <= shapes.GetCount(); ++i)
            all.push_back(shapes.GetItem(i).GetName());
        return all;
    };
    // Converting only reads the shapes into the scene; they are removed when the picture is
    // placed. Discarding therefore leaves all three on the slide.
    session.RestoreEditedPicture(); // a discarded edit
    EXPECT_EQ((std::vector<std::string>{"Behind", "Cubes", "Front"}), names());

    PPHelper::SelectShape(Shape(1, "Front"), true);
    ASSERT_EQ(DmView::SessionLink::Opened::None, session.OpenSelectedPicture());
    ASSERT_TRUE(session.ConvertSelectedShapes(scene, *context.GetRenderer()));
    // A new picture has no earlier place to keep, so a rectangle is given.
    ASSERT_TRUE(session.PlacePicture(false, {100, 100, 400, 300}));
    const std::vector<std::string> after = names();
    // Three again: "Front" went and the new picture came, on top and so last in the list.
    ASSERT_EQ(3u, after.size());
    EXPECT_EQ("Behind", after[0]);
    EXPECT_EQ("Cubes", after[1]);
    EXPECT_NE("Front", after[2]); // the new picture
}
