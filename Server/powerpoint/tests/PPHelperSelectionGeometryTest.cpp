/*
 * Tests selecting, hiding and showing shapes, and measuring slides, shapes and selections.
 * Selection results depend on the active window, whose selection kind, zoom and origin the tests
 * set directly through Window(). Hiding returns a record with one flag per shape, which has to go
 * back to the matching show call with the same shapes in the same order. Extents are given as
 * left, top, right and bottom in points.
 */
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/tests/PresentationFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

using Selection = PresentationFixture;
using Geometry = PresentationFixture;
using Automation::DispatchException;

namespace {

// Reads the selection back through GetSelectedShapeRange, so the tests can compare names and their
// order. The collection counts from 1; no selection gives an empty list.
std::vector<std::string> SelectedNames() {
    std::vector<std::string> names;
    const PptShapeRange range = PPHelper::GetSelectedShapeRange();
    for (long i = 1; i <= range.GetCount(); ++i)
        names.push_back(range.GetItem(i).GetName());
    return names;
}

// A 24-bit BMP of the size, about 96 dpi (3780 pixels a metre).
std::string WriteBmp(const std::filesystem::path& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 120 needs exactly 360.
    const int row = (width * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; 120 by 60 pixels make 54 + 360 *
    // 60 = 21654 bytes.
    const int size = 54 + row * height;
    // Filling with zeros makes the pixels black and leaves the unset header fields, compression
    // among them, at 0.
    std::string b(static_cast<size_t>(size), '\0');
    // Writes the lowest byte first, as BMP requires, whatever the byte order of the machine.
    auto put = [&](int at, int value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, width, 4), put(22, height, 4);
    put(26, 1, 2), put(28, 24, 2), put(34, row * height, 4), put(38, 3780, 4), put(42, 3780, 4);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << b;
    return path.string();
}

} // namespace

TEST_F(Selection, SelectedRangeByKindOfSelection) {
    const PptSlide slide = Slide(NewDeck(), 1);
    const PptShape a = AddBox(slide, 0, 0, 10, 10, "A");
    const PptShape b = AddBox(slide, 20, 0, 10, 10, "B");
    EXPECT_TRUE(SelectedNames().empty());
    // The flag tells whether the shape replaces the selection (true) or joins it (false).
    PPHelper::SelectShape(a, true);
    PPHelper::SelectShape(b, false);
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), SelectedNames());
    PPHelper::SelectShape(b, true);
    EXPECT_EQ((std::vector<std::string>{"B"}), SelectedNames());
    // Only the kind of selection changes here. Text being edited still yields the shape around it,
    // while selected slides yield an empty range.
    Window()->selectionType = 3; // text inside B
    EXPECT_EQ((std::vector<std::string>{"B"}), SelectedNames());
    Window()->selectionType = 1; // slides in the sorter
    EXPECT_TRUE(PPHelper::GetSelectedShapeRange().IsEmpty());
    // Back to a shape selection, so that ClearSelection has shapes to clear.
    Window()->selectionType = 2;
    PPHelper::ClearSelection();
    EXPECT_TRUE(SelectedNames().empty());
    EXPECT_NO_THROW(PPHelper::SelectShape(PptShape(), true));
}

TEST_F(Selection, HidingRecordsOnlyWhatItHid) {
    const PptSlide slide = Slide(NewDeck(), 1);
    AddBox(slide, 0, 0, 10, 10, "A");
    // B is hidden before the call, so its flag stays false and ShowShapes must not reveal it.
    AddBox(slide, 20, 0, 10, 10, "B").SetVisible(0);
    AddBox(slide, 40, 0, 10, 10, "C");
    const PptShapeRange range = slide.GetShapes().GetRange();

    const PPHelper::VisibilityRecord record = PPHelper::HideShapes(range, false);
    EXPECT_EQ((PPHelper::VisibilityRecord{true, false, true}), record);
    for (long i = 1; i <= 3; ++i)
        EXPECT_EQ(0, range.GetItem(i).GetVisible()) << i;

    // Selecting B first lets the final {A, C} prove that the old selection was replaced and not
    // added to.
    PPHelper::SelectShape(range.GetItem(2L), true);
    PPHelper::ShowShapes(range, record, true);
    EXPECT_EQ(-1, range.GetItem(1L).GetVisible());
    EXPECT_EQ(0, range.GetItem(2L).GetVisible());
    EXPECT_EQ(-1, range.GetItem(3L).GetVisible());
    // The first shape shown replaced the selection, the next was added.
    EXPECT_EQ((std::vector<std::string>{"A", "C"}), SelectedNames());

    // An empty range gives an empty record, and showing one is harmless even with a record longer
    // than the range.
    EXPECT_TRUE(PPHelper::HideShapes(PptShapeRange(), true).empty());
    EXPECT_NO_THROW(PPHelper::ShowShapes(PptShapeRange(), {true}, true));
}

TEST_F(Selection, PlaceholdersStayWhenSkippedAndFailuresReachTheCaller) {
    const PptSlide slide = Slide(NewDeck(1, 1), 1); // title and subtitle placeholders
    AddBox(slide, 0, 0, 10, 10, "Box");
    const PptShapeRange range = slide.GetShapes().GetRange();
    ASSERT_EQ(3, range.GetCount());
    // With the second argument true, placeholders are passed over: they stay visible and their
    // flags are false, yet they keep their places in the record so that positions still match.
    EXPECT_EQ((PPHelper::VisibilityRecord{false, false, true}), PPHelper::HideShapes(range, true));
    EXPECT_EQ(-1, range.GetItem(1L).GetVisible());
    // With the last argument false the shapes reappear without being selected.
    PPHelper::ShowShapes(range, {false, false, true}, false);
    EXPECT_EQ(-1, range.GetItem(3L).GetVisible());
    EXPECT_TRUE(SelectedNames().empty());

    // The range still refers to the deleted shape, so the loop fails on the third item. The first
    // is already hidden by then, and because the call throws, the caller gets no record to undo it
    // with.
    range.GetItem(3L).Delete();
    EXPECT_THROW(PPHelper::HideShapes(range, false), DispatchException);
    EXPECT_EQ(0, range.GetItem(1L).GetVisible()); // handled before the failure
}

TEST_F(Selection, MasterShapesHiddenAndShownAgain) {
    const PptPresentation deck = NewDeck();
    const PptMaster master = deck.GetSlideMaster();
    // The logo comes third, after the master's two placeholders. HideMasterShapes leaves those
    // visible, which gives the record false, false, true.
    master.GetShapes().AddShape(1, 0, 0, 30, 30).SetName("Logo");
    const PPHelper::VisibilityRecord record = PPHelper::HideMasterShapes(master);
    EXPECT_EQ((PPHelper::VisibilityRecord{false, false, true}), record);
    EXPECT_EQ(0, master.GetShapes().GetItem(std::string("Logo")).GetVisible());
    PPHelper::ShowMasterShapes(master, record);
    EXPECT_EQ(-1, master.GetShapes().GetItem(std::string("Logo")).GetVisible());
}

TEST_F(Geometry, SlideSizeAndOrientation) {
    const PptApplication app = App();
    float width = 0, height = 0;
    // Without a presentation the size falls back to 720 by 540 points; it is not left unset.
    PPHelper::GetSlideSize(app, width, height); // running, no presentation
    EXPECT_EQ(720, width);
    EXPECT_EQ(540, height);
    const PptPresentation deck = NewDeck();
    // False means landscape, true portrait, where the height exceeds the width.
    EXPECT_FALSE(PPHelper::GetSlideOrientation());
    deck.GetPageSetup().SetSlideWidth(540);
    deck.GetPageSetup().SetSlideHeight(720);
    PPHelper::GetSlideSize(app, width, height);
    EXPECT_EQ(540, width);
    EXPECT_EQ(720, height);
    EXPECT_TRUE(PPHelper::GetSlideOrientation());
}

TEST_F(Geometry, BoundsAndExtents) {
    const PptSlide slide = Slide(NewDeck(2), 1);
    const PptShape a = AddBox(slide, 10, 20, 30, 40);
    // If hidden shapes counted, this one would pull the top up to 5 and the right edge out to 110.
    AddBox(slide, 100, 5, 10, 10).SetVisible(0);
    AddBox(slide, 50, 70, 20, 0); // zero height counts
    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(PPHelper::GetShapeExtent(a, l, t, r, b));
    EXPECT_EQ((std::vector<float>{10, 20, 40, 60}), (std::vector<float>{l, t, r, b}));
    EXPECT_FALSE(PPHelper::GetShapeBounds(PptShape(), l, t, r, b));
    // Left and top come from the first box, right (50 + 20) and bottom (70 + 0) from the flat one.
    ASSERT_TRUE(PPHelper::GetVisibleShapesExtent(slide, l, t, r, b));
    EXPECT_EQ((std::vector<float>{10, 20, 70, 70}), (std::vector<float>{l, t, r, b}));

    const PptSlide other = Slide(NewDeck(1), 1);
    EXPECT_FALSE(PPHelper::GetVisibleShapesExtent(other, l, t, r, b)); // no shapes
    AddBox(other, 0, 0, 5, 5).SetVisible(0);
    EXPECT_FALSE(PPHelper::GetVisibleShapesExtent(other, l, t, r, b)); // all hidden
    EXPECT_FALSE(PPHelper::GetVisibleShapesExtent(PptSlide(), l, t, r, b));
}

TEST_F(Geometry, SelectionBoundsIncludeRotation) {
    const PptSlide slide = Slide(NewDeck(), 1);
    // Half the extent of a 100 by 50 box turned by 45 degrees: (100 + 50) * 0.7071 / 2, about
    // 53.03, the same in both directions.
    const double h45 = (50 + 100) * std::sqrt(0.5) / 2;
    const struct {
        float rotation;
        double halfWidth, halfHeight;
    } cases[] = {{0, 50, 25}, {90, 25, 50}, {45, h45, h45}, {180, 50, 25}, {-90, 25, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The box is centred on (150, 225) and turns about that point, so only the half extents
        // vary between the cases.
        const PptShape shape = AddBox(slide, 100, 200, 100, 50);
        shape.SetRotation(c.rotation);
        PPHelper::SelectShape(shape, true);
        float l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(PPHelper::GetSelectionBounds(l, t, r, b));
        EXPECT_NEAR(150 - c.halfWidth, l, 1e-3);
        EXPECT_NEAR(150 + c.halfWidth, r, 1e-3);
        EXPECT_NEAR(225 - c.halfHeight, t, 1e-3);
        EXPECT_NEAR(225 + c.halfHeight, b, 1e-3);
        shape.Delete();
    }
    // Several selected shapes give the box around them all: 500 + 20 = 520 and 400 + 30 = 430.
    PPHelper::SelectShape(AddBox(slide, 0, 0, 10, 10), true);
    PPHelper::SelectShape(AddBox(slide, 500, 400, 20, 30), false);
    float l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(PPHelper::GetSelectionBounds(l, t, r, b));
    EXPECT_EQ((std::vector<float>{0, 0, 520, 430}), (std::vector<float>{l, t, r, b}));
    PPHelper::ClearSelection();
    EXPECT_FALSE(PPHelper::GetSelectionBounds(l, t, r, b));
}

TEST_F(Geometry, PointsAndPixelsAtTheWindowsZoom) {
    NewDeck();
    const PptApplication app = App();
    // The origin is moved off zero to show that lengths are converted, not positions: 0 points
    // must still give 0 pixels.
    Window()->originX = 300;
    Window()->originY = 150;
    const struct {
        double zoom;
        float points;
        long pixels;
    } cases[] = {{1.0, 72, 96}, {1.0, 0, 0}, {0.5, 72, 48}, {2.0, 36, 96}, {1.0, -72, -96}};
    // At 96 pixels to 72 points, 72 points make 96 pixels at zoom 1 and 48 at zoom 0.5; negative
    // lengths keep their sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        Window()->zoom = c.zoom;
        EXPECT_EQ(c.pixels, PPHelper::ConvertPointsToPixelsX(app, c.points));
        EXPECT_EQ(c.pixels, PPHelper::ConvertPointsToPixelsY(app, c.points));
        EXPECT_EQ(std::make_pair(c.pixels, c.pixels),
                  PPHelper::ConvertPointsToPixels(app, c.points, c.points));
        // Measured over 100 points, rounded to whole pixels.
        EXPECT_NEAR(c.points, PPHelper::ConvertPixelsToPointsX(app, c.pixels), 0.5);
        // At zoom 0.5, 100 points measure 67 pixels, so 48 pixels come back as 4800 / 67 = 71.64
        // points, hence the tolerance of half a point.
        EXPECT_NEAR(c.points, PPHelper::ConvertPixelsToPointsY(app, c.pixels), 0.5);
    }
    // A window that maps every point onto one pixel gives 0, not a division by zero.
    Window()->zoom = 0;
    EXPECT_EQ(0, PPHelper::ConvertPointsToPixelsX(app, 72));
    EXPECT_EQ(0, PPHelper::ConvertPixelsToPointsX(app, 96));
    EXPECT_EQ(0, PPHelper::ConvertPixelsToPointsY(app, 96));
    EXPECT_EQ(0, PPHelper::ConvertPointsToPixelsX(PptApplication(), 72));
}

TEST_F(Geometry, PictureScaledToItsOriginalSize) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("pphelper-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = WriteBmp(dir / "picture.bmp", 120, 60); // 90 x 45 points
    const PptSlide slide = Slide(NewDeck(), 1);
    // Inserted as a 10 by 10 square, so both the size and the proportions have to be restored from
    // the file.
    const PptShape picture = slide.GetShapes().AddPicture(file, 0, -1, 30, 40, 10, 10);
    // A locked aspect ratio couples width and height when either is set. The helper must reach the
    // right size all the same and leave the lock on.
    ASSERT_EQ(-1, picture.GetLockAspectRatio());
    PPHelper::ScaleToOriginalSize(picture, 1.0f);
    EXPECT_NEAR(90, picture.GetWidth(), 0.05);
    EXPECT_NEAR(45, picture.GetHeight(), 0.05);
    EXPECT_FLOAT_EQ(30, picture.GetLeft());
    EXPECT_FLOAT_EQ(40, picture.GetTop());
    EXPECT_EQ(-1, picture.GetLockAspectRatio());
    PPHelper::ScaleToOriginalSize(picture, 2.0f);
    EXPECT_NEAR(180, picture.GetWidth(), 0.05);
    EXPECT_NEAR(90, picture.GetHeight(), 0.05);
    // A shape without an original size stays as it is.
    const PptShape box = AddBox(slide, 0, 0, 10, 20);
    PPHelper::ScaleToOriginalSize(box, 1.0f);
    EXPECT_FLOAT_EQ(10, box.GetWidth());
    std::filesystem::remove_all(dir);
}

TEST_F(Geometry, NodePointsOfALine) {
    const PptSlide slide = Slide(NewDeck(), 1);
    // Node 2 is the corner opposite the box's origin: 10 + 30 = 40 and 20 + 40 = 60.
    const PptShapeNodes nodes = AddBox(slide, 10, 20, 30, 40).GetNodes();
    float x = -1, y = -1;
    ASSERT_TRUE(PPHelper::GetNodePoints(nodes, 2, x, y));
    EXPECT_FLOAT_EQ(40, x);
    EXPECT_FLOAT_EQ(60, y);
    // An index past the last node throws, whereas an empty node list returns false and sets x to
    // 0.
    EXPECT_THROW(PPHelper::GetNodePoints(nodes, 3, x, y), DispatchException);
    EXPECT_FALSE(PPHelper::GetNodePoints(PptShapeNodes(), 1, x, y));
    EXPECT_EQ(0, x);
}
