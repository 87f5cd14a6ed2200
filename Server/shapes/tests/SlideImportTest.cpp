// Slides and selections of a deck made by another tool, imported as scene
// items through a presentation host running as its own process.
#include "Server/powerpoint/tests/HostDeck.h"

#include "Platform/desktop/Clipboard.h"
#include "Server/model/Group.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/services/ProgressService.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperExports.h"
#include "Server/powerpoint/PPHelperTemporary.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/ShapeTypes.h"
#include "Server/shapes/SurfaceImport.h"
#include "Server/shapes/TextBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using namespace DmData;

namespace {

// The deck (import-deck.pptx, 720 x 540 points; see make-import-deck.js):
// slide 1 one shape of each common kind, slide 2 two overlapping
// rectangles and one of no width, slide 3 a group of three and two boxes
// joined by an elbow connector.
struct SlideImport : ::testing::Test {
    static void SetUpTestSuite() { HostTest::SharedHost::Start(); }
    static void TearDownTestSuite() { HostTest::SharedHost::Stop(); }

    void SetUp() override {
        DmControl::SetMessageBoxService(&boxes);
        app = PPHelper::GetApplication();
        ASSERT_FALSE(app.IsEmpty());
        deck = HostTest::OpenImportDeck(app);
    }
    void TearDown() override {
        if (!deck.IsEmpty())
            deck.Close();
        DmControl::SetMessageBoxService(nullptr);
    }

    // Imports a slide onto a surface 20 x 15 units around the origin.
    void Import(long slideIndex, bool useOriginals = false) {
        ASSERT_TRUE(importer.ImportSlide(&scene, nullptr, useOriginals, false, false, false, app,
                                         deck.GetSlides().GetItem(slideIndex)));
        Collect();
    }
    void Collect() {
        for (const auto& r : importer.GetRecords())
            items[r.name] = r.item;
    }
    ShapeObj* Shape(const std::string& name) { return dynamic_cast<ShapeObj*>(items.at(name)); }
    const SurfaceImport::Record& RecordOf(const std::string& name) {
        for (const auto& r : importer.GetRecords())
            if (items.at(name) == r.item)
                return r;
        throw std::runtime_error(name);
    }

    DmTest::RecordingMessageBoxes boxes;
    PptApplication app;
    PptPresentation deck;
    Scene scene{false};
    DrawingSurface surface{Vertex(0, 0, 0), Vertex(10, 0, 0), Vertex(0, 7.5, 0)};
    SurfaceImport importer{surface};
    std::map<std::string, DisplayItem*> items;
};

TEST_F(SlideImport, EachKindOfShapeBecomesItsCatalogueItemWithItsColours) {
    Import(1);
    const ShapeTypes& types = ShapeTypes::GetInstance();
    struct Row {
        const char* name;
        const char* kind;
        COLORREF fill;
    };
    for (const Row& row :
         {Row{"Box", "Rectangle", 0xC47244}, Row{"Oval", "Oval", 0x317DED},
          Row{"Rounded", "RoundedRectangle", 0xA5A5A5}, Row{"Triangle", "IsoscelesTriangle", 0x47AD70},
          Row{"Diamond", "Diamond", 0x00C0FF}}) {
        SCOPED_TRACE(row.name);
        ShapeObj* shape = Shape(row.name);
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(types.GetKindFromName(row.kind), shape->GetShapeType());
        EXPECT_EQ(row.fill, shape->GetFillColor().GetRgb());
    }
    EXPECT_EQ(0x64381F, Shape("Box")->GetLineColor().GetRgb());
    EXPECT_EQ(2.0, Shape("Box")->GetLineWidth());
    EXPECT_TRUE(Shape("Flipped")->GetHorizontalFlip());
    EXPECT_FALSE(Shape("Box")->GetHorizontalFlip());
}

TEST_F(SlideImport, ShapesStandWhereTheSlideHasThemAndKeepTheirTurn) {
    Import(1);
    // Box: 36..180 x 36..108 points of 720 x 540.
    const Vertex c = Shape("Box")->GetCenter();
    EXPECT_NEAR(10 * (2 * 108.0 / 720 - 1), c.x, 1e-4);
    EXPECT_NEAR(7.5 * (1 - 2 * 72.0 / 540), c.y, 1e-4);
    EXPECT_NEAR(10 * 144.0 / 720, Shape("Box")->GetRightAxis().Length(), 1e-4);
    // The diamond is turned clockwise on the slide by 30 degrees: its right
    // axis points down by 30 degrees in the scene.
    const Vertex r = Shape("Diamond")->GetRightAxis();
    EXPECT_NEAR(-30.0, std::atan2(r.y, r.x) * 180 / M_PI, 1e-3);
}

TEST_F(SlideImport, BulletedTextArrivesAsTextWithLabelsAndItsAnchor) {
    Import(1);
    ShapeObj* text = Shape("Bullets");
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->HasText());
    EXPECT_EQ(2, text->GetVAlignment().value); // anchored to the bottom
    TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(text->GetRtf());
    EXPECT_EQ("\u2022\tFirst point", box->GetLineText(0));
    EXPECT_EQ("\u2022\tSecond point", box->GetLineText(1));
    EXPECT_EQ("1.\tStep", box->GetLineText(2));
}

TEST_F(SlideImport, APictureAndALineWithAnArrowhead) {
    Import(1);
    ShapeObj* photo = Shape("Photo");
    ASSERT_NE(nullptr, photo);
    EXPECT_EQ(1, photo->GetShapeType());
    ASSERT_FALSE(photo->GetPictureId().empty());
    int w = 0, h = 0;
    EXPECT_TRUE(scene.GetPictureStore().GetPictureSize(photo->GetPictureId(), w, h));
    // Drawn at twice its own size: 64 x 40 pixels at 96 dpi are 48 x 30 points.
    EXPECT_EQ(96, w);
    EXPECT_EQ(60, h);
    auto* arrow = dynamic_cast<Connector*>(items.at("Arrow"));
    ASSERT_NE(nullptr, arrow);
    EXPECT_EQ(0x0000C0, arrow->GetLineColor().GetRgb());
    EXPECT_EQ(2, arrow->GetEndArrowheadStyle());
}

TEST_F(SlideImport, CopiesAreConvertedAndRemovedOriginalsConsumed) {
    const long before = deck.GetSlides().GetItem(2L).GetShapes().GetCount();
    Import(2);
    EXPECT_EQ(before, deck.GetSlides().GetItem(2L).GetShapes().GetCount());
    SurfaceImport again{surface};
    Scene other{false};
    ASSERT_TRUE(
        again.ImportSlide(&other, nullptr, true, false, false, false, app, deck.GetSlides().GetItem(2L)));
    EXPECT_EQ(0, deck.GetSlides().GetItem(2L).GetShapes().GetCount());
}

TEST_F(SlideImport, AShapeOverAnotherIsLiftedOffTheSurface) {
    Import(2);
    EXPECT_EQ(0, RecordOf("Lower").level);
    EXPECT_EQ(1, RecordOf("Upper").level);
    // A box of no width overlaps nothing and still has a usable box.
    EXPECT_EQ(0, RecordOf("NoWidth").level);
    EXPECT_GT(Shape("NoWidth")->GetRightAxis().Length(), 0.0);
    // The surface faces the viewer (normal 0, 0, 1); the level step is 0.08.
    const double lowerZ = Shape("Lower")->GetCenter().z, upperZ = Shape("Upper")->GetCenter().z;
    EXPECT_NEAR(0.08, std::abs(upperZ - lowerZ), 1e-6);
}

TEST_F(SlideImport, AGroupBecomesAGroupAndAnElbowConnectorAStraightOneWithOneWarning) {
    Import(3);
    DmData::Group* trio = nullptr;
    for (const auto& [id, item] : scene.GetTopLevelItems())
        if (auto* g = dynamic_cast<DmData::Group*>(item))
            trio = g;
    ASSERT_NE(nullptr, trio);
    EXPECT_EQ(3, trio->GetChildCount());
    // The group gets no record; its members follow its own number.
    EXPECT_EQ(2, RecordOf("G1").seq);
    EXPECT_EQ(4, RecordOf("G3").seq);

    auto* elbow = dynamic_cast<Connector*>(items.at("Elbow"));
    ASSERT_NE(nullptr, elbow);
    ASSERT_EQ(2u, elbow->GetEnds().size());
    auto* begin = dynamic_cast<ShapeArea*>(elbow->GetEnds()[0].get());
    auto* end = dynamic_cast<ShapeArea*>(elbow->GetEnds()[1].get());
    ASSERT_NE(nullptr, begin);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ(Shape("From")->GetId(), begin->GetShapeId());
    // One lower than the presentation counts (the file's idx 3 and 1).
    EXPECT_EQ(3, begin->GetSite());
    EXPECT_EQ(Shape("To")->GetId(), end->GetShapeId());
    EXPECT_EQ(1, end->GetSite());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(SurfaceImport::StraightenedText, boxes.shown[0]);
    // The connector in the deck is still an elbow.
    const PptShape original = deck.GetSlides().GetItem(3L).GetShapes().GetItem(std::string("Elbow"));
    EXPECT_EQ(2, original.GetConnectorFormat().GetType());
}

// Records the calls of the conversion's progress.
struct RecordingProgress : DmControl::ProgressService {
    void Begin(const std::string& title, int steps) override { runs.push_back({title, steps, 0, false}); }
    void Step() override { ++runs.back().done; }
    void End() override { runs.back().ended = true; }
    struct Run {
        std::string title;
        int steps;
        int done;
        bool ended;
    };
    std::vector<Run> runs;
};

TEST_F(SlideImport, AConversionStepsItsProgressTwiceForEveryShape) {
    RecordingProgress progress;
    DmControl::SetProgressService(&progress);
    Import(3);
    DmControl::SetProgressService(nullptr);
    // The group counts its three members; with two boxes and the connector, six.
    ASSERT_EQ(1u, progress.runs.size());
    EXPECT_EQ("Converting Shapes", progress.runs[0].title);
    EXPECT_EQ(12, progress.runs[0].steps);
    EXPECT_EQ(12, progress.runs[0].done);
    EXPECT_TRUE(progress.runs[0].ended);
}

TEST_F(SlideImport, TheUsersClipboardIsTheSameAfterAnImport) {
    Desktop::MemoryClipboard clipboard;
    Desktop::SetSystemClipboard(&clipboard);
    clipboard.Put(Desktop::PlainTextFormat, "the user's text", true);
    clipboard.Put(Desktop::RichTextFormat, "{\\rtf1 the user's text}", false);
    Import(1);
    Desktop::SetSystemClipboard(nullptr);
    EXPECT_EQ("the user's text", clipboard.Get(Desktop::PlainTextFormat).value_or(""));
    EXPECT_EQ("{\\rtf1 the user's text}", clipboard.Get(Desktop::RichTextFormat).value_or(""));
}

TEST_F(SlideImport, TheSelectionWithAMarginMapsOntoTheWholeSurface) {
    // The window shows slide 1; Box (36, 36, 144 x 72) and Oval (216, 36,
    // 144 x 72) are selected.
    const PptShapes shapes = deck.GetSlides().GetItem(1L).GetShapes();
    shapes.GetItem(std::string("Box")).Select(-1);
    shapes.GetItem(std::string("Oval")).Select(0);
    ASSERT_TRUE(importer.ImportSelection(&scene, nullptr, false, false, app));
    float l = 0, t = 0, w = 0, h = 0;
    surface.GetImportRect(l, t, w, h);
    EXPECT_FLOAT_EQ(16, l);
    EXPECT_FLOAT_EQ(16, t);
    EXPECT_FLOAT_EQ(324 + 40, w);
    EXPECT_FLOAT_EQ(72 + 40, h);
    ASSERT_EQ(2u, importer.GetRecords().size());
    Collect();
    // The box's left edge lies 20 points inside the surface's left edge.
    const Vertex left = Shape("Box")->GetCenter() - Shape("Box")->GetRightAxis();
    EXPECT_NEAR(-10 + 20 * 20.0 / 364, left.x, 1e-4);
}

TEST_F(SlideImport, DeletingARangeTakesGroupsApartFirst) {
    const PptShapes shapes = deck.GetSlides().GetItem(3L).GetShapes();
    ASSERT_GT(shapes.GetCount(), 0);
    SurfaceImport::DeleteShapes(shapes.GetRange());
    EXPECT_EQ(0, shapes.GetCount());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SlideImport, AnEmptySlideConvertsNothing) {
    const PptSlide empty = deck.GetSlides().Add(4, 12);
    ASSERT_TRUE(importer.ImportSlide(&scene, nullptr, false, false, false, false, app, empty));
    EXPECT_TRUE(importer.GetRecords().empty());
}

TEST_F(SlideImport, AFillThatCannotBeDrawnLeavesTheShapeItsColours) {
    // No scratch presentation: the export fails, the shape keeps its colour.
    const PptShape box = deck.GetSlides().GetItem(1L).GetShapes().GetItem(std::string("Photo"));
    ShapeObj picture(&scene, 1);
    surface.SetImportRect(0, 0, 720, 540);
    EXPECT_TRUE(picture.ImportFromPowerPoint(box, surface, PPHelper::ScratchPresentation{}));
    EXPECT_TRUE(picture.GetPictureId().empty());
}

} // namespace
