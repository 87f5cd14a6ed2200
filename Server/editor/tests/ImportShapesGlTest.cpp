// Importing a slide of a deck made by another tool through a presentation
// host running as its own process; undo and redo of the import; the
// imported slide drawn next to the host's picture of it.
#include "Server/powerpoint/tests/HostDeck.h"

#include "Server/editor/commands/ImportShapesCmd.h"
#include "Server/editor/commands/SetSlideCmd.h"
#include "Server/editor/tests/support/EditorFixture.h"
#include "Server/model/Group.h"
#include "Server/model/PictureStore.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSlidePictures.h"
#include "Server/shapes/ShapeObj.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct ImportShapesGl : DmTest::EditorFixture {
    static void SetUpTestSuite() { HostTest::SharedHost::Start(); }
    static void TearDownTestSuite() { HostTest::SharedHost::Stop(); }

    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        app = PPHelper::GetApplication();
        ASSERT_FALSE(app.IsEmpty());
        deck = HostTest::OpenImportDeck(app);
    }
    void TearDown() override {
        if (!deck.IsEmpty())
            deck.Close();
        EditorFixture::TearDown();
    }
    // Top-level items other than the dissolved group that remembers them.
    size_t ImportedItems() const {
        size_t n = 0;
        for (const auto& [id, item] : scene->GetTopLevelItems())
            n += !item->IsGroup();
        return n;
    }
    long SlideId(long index) { return deck.GetSlides().GetItem(index).GetSlideID(); }

    PptApplication app;
    PptPresentation deck;
};

// Writes a picture as a 24-bit BMP (its rows are stored bottom-up).
void WriteBmp(const DmRenderer::DeviceContext::Picture& p, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(p.Stride() * p.height);
    unsigned char h[54] = {'B', 'M'};
    auto put = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    put(2, size);
    put(10, 54);
    put(14, 40);
    put(18, static_cast<std::uint32_t>(p.width));
    put(22, static_cast<std::uint32_t>(p.height));
    h[26] = 1;
    h[28] = 24;
    std::fwrite(h, 1, 54, f);
    std::fwrite(p.bgr.data(), 1, p.bgr.size(), f);
    std::fclose(f);
}

TEST_F(ImportShapesGl, UndoTakesTheImportedItemsAwayAndRedoBringsTheSameBack) {
    const std::string empty = Description();
    ASSERT_TRUE(DmView::ImportShapesCmd::ImportSlide(
        *history, std::make_unique<DmView::ImportShapesCmd>(false, false, true, SlideId(2))));
    const std::string imported = Description();
    EXPECT_NE(empty, imported);
    EXPECT_EQ(3u, ImportedItems()); // two boxes and the one of no width
    ASSERT_NE(nullptr, history->Undo());
    EXPECT_EQ(0u, ImportedItems());
    ASSERT_NE(nullptr, history->Redo());
    EXPECT_EQ(imported, Description());
}

TEST_F(ImportShapesGl, NoSlideLeavesNoUndoStep) {
    EXPECT_FALSE(DmView::ImportShapesCmd::ImportSlide(
        *history, std::make_unique<DmView::ImportShapesCmd>(false, false, true, 987654)));
    EXPECT_TRUE(UndoNames().empty());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(DmView::ImportShapesCmd::NoSlideText, boxes.shown[0]);
}

// A slide item linked to the deck's second slide, placed to fill the view.
TEST_F(ImportShapesGl, ConvertingASlideItemReplacesItByItsShapesAndUndoBringsItBack) {
    auto* item = new DmData::Slide(scene);
    scene->AddItem(item);
    scene->AddTopLevel(item);
    item->UpdateGeometry();
    item->LinkToSlide(static_cast<int>(SlideId(2)));
    SelectOnly({item});
    const std::string linked = Description();

    Selection().ConvertSlides();
    EXPECT_EQ((std::vector<std::string>{"Convert Slide"}), UndoNames());
    EXPECT_TRUE(item->IsRemoved());
    ASSERT_EQ(1, Selection().GetCount());
    auto* group = dynamic_cast<DmData::Group*>(Selection().GetFirstItem());
    ASSERT_NE(nullptr, group);
    // Two boxes, the one of no width and the background filling the slide.
    ASSERT_EQ(4, group->GetChildCount());
    int backgrounds = 0;
    for (DmData::DisplayItem* child : group->GetChildren())
        if ((child->GetRightAxis() - item->GetRightAxis()).Length() < 1e-6 &&
            (child->GetUpAxis() - item->GetUpAxis()).Length() < 1e-6)
            ++backgrounds;
    EXPECT_EQ(1, backgrounds);
    const std::string converted = Description();

    ASSERT_NE(nullptr, history->Undo());
    EXPECT_EQ(linked, Description());
    EXPECT_TRUE(Selection().IsSelected(item));
    ASSERT_NE(nullptr, history->Redo());
    EXPECT_EQ(converted, Description());
    EXPECT_TRUE(Selection().IsSelected(group));
}

// The shapes of a cropped slide keep their text size on the smaller frame,
// and undo gives the slide its own text factor back.
TEST_F(ImportShapesGl, ACroppedSlideScalesTheTextOfItsShapesAndUndoRestoresIt) {
    auto* item = new DmData::Slide(scene);
    scene->AddItem(item);
    scene->AddTopLevel(item);
    item->UpdateGeometry();
    item->LinkToSlide(static_cast<int>(SlideId(2)));
    item->SetCropped(true);
    float left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(item->GetCropFractions(left, top, right, bottom));
    ASSERT_LT(right - left, 0.9f);
    SelectOnly({item});
    const std::string cropped = Description();

    Selection().ConvertSlides();
    auto* group = dynamic_cast<DmData::Group*>(Selection().GetFirstItem());
    ASSERT_NE(nullptr, group);
    // Every imported shape; the background rectangle spans the slide.
    for (DmData::DisplayItem* child : group->GetChildren()) {
        if ((child->GetRightAxis() - item->GetRightAxis()).Length() > 1e-6) {
            EXPECT_NEAR(1.0 / (right - left), child->GetTextFactor(), 1e-4);
        }
    }
    ASSERT_NE(nullptr, history->Undo());
    EXPECT_EQ(cropped, Description());
}

TEST_F(ImportShapesGl, ASlideThatIsGoneIsNotConverted) {
    auto* item = new DmData::Slide(scene);
    scene->AddItem(item);
    scene->AddTopLevel(item);
    item->LinkToSlide(987654);
    SelectOnly({item});
    Selection().ConvertSlides();
    EXPECT_FALSE(item->IsRemoved());
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ("Unable to access slide", boxes.shown[0]);
}

// An empty slide item placed to fill the view.
DmData::Slide* AddPlaceholder(DmData::Scene* scene) {
    auto* item = new DmData::Slide(scene);
    scene->AddItem(item);
    scene->AddTopLevel(item);
    item->UpdateGeometry();
    return item;
}

// As an image the slide's picture (and, without the background, its mask)
// goes into the picture store once; linked, the picture comes from the
// link. Undo gives the placeholder back, redo the same stored pictures.
TEST_F(ImportShapesGl, ASlideInsertedAsAPictureIsStoredOnlyAsAnImage) {
    struct Case {
        bool asImage;
        bool includeBackground;
        bool stored;
        bool masked;
    };
    for (const Case c :
         {Case{true, true, true, false}, Case{true, false, true, true}, Case{false, true, false, false}}) {
        DmData::Slide* item = AddPlaceholder(scene);
        SelectOnly({item});
        const std::string empty = Description();
        auto command = std::make_unique<DmView::SetSlideCmd>(item, SlideId(2), false, c.includeBackground,
                                                             c.includeBackground, &Selection());
        command->SetPictureMode(c.asImage);
        history->ExecuteAndRecord(std::move(command), 3047);
        EXPECT_EQ("Set Slide Image", UndoNames().front());
        EXPECT_TRUE(item->IsLinked());
        EXPECT_EQ(SlideId(2), item->GetPpSlideId());
        int width = 0, height = 0;
        EXPECT_EQ(c.stored, scene->GetPictureStore().GetPictureSize(item->GetPictureId(), width, height))
            << c.asImage;
        EXPECT_EQ(c.stored, width > 0);
        EXPECT_EQ(c.masked, !item->GetPictureMaskId().empty()) << c.includeBackground;
        const std::string set = Description();
        const std::string picture = item->GetPictureId();

        ASSERT_NE(nullptr, history->Undo());
        EXPECT_TRUE(item->IsPlaceholder());
        EXPECT_EQ(empty, Description());
        ASSERT_NE(nullptr, history->Redo());
        EXPECT_EQ(picture, item->GetPictureId());
        EXPECT_EQ(set, Description());
        item->RemoveFromScene(true);
    }
}

// A picture file fitted at the top-left keeps its proportions and the
// slide's top-left corner.
TEST_F(ImportShapesGl, APictureFileFittedAtTheTopLeftKeepsThatCorner) {
    DmData::Slide* item = AddPlaceholder(scene);
    SelectOnly({item});
    const std::string file = testing::TempDir() + "slide-picture-wide.png";
    QImage wide(330, 165, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(QString::fromStdString(file)));
    const DmData::Vertex corner = item->GetTopLeft();

    auto command = std::make_unique<DmView::SetSlideCmd>(item, file, false, &Selection());
    command->SetFitAnchor(2);
    history->ExecuteAndRecord(std::move(command), 3047);
    ASSERT_FALSE(item->GetPictureId().empty());
    EXPECT_FALSE(item->IsLinked());
    EXPECT_NEAR(2.0, item->GetRightAxis().Length() / item->GetUpAxis().Length(), 1e-6);
    EXPECT_NEAR(0.0, (item->GetTopLeft() - corner).Length(), 1e-6);
    ASSERT_NE(nullptr, history->Undo());
    EXPECT_TRUE(item->IsPlaceholder());
}

// Draws the first slide imported and the host's picture of it into the
// folder named by DM_LOOK_FOLDER, to be looked at side by side.
TEST_F(ImportShapesGl, TheImportedSlideIsDrawn) {
    ASSERT_TRUE(DmView::ImportShapesCmd::ImportSlide(
        *history, std::make_unique<DmView::ImportShapesCmd>(false, false, true, SlideId(1))));
    const auto picture = RenderIdle();
    ASSERT_EQ(kWidth, picture.width);
    // Something of the shapes is drawn: not every pixel is the background.
    size_t coloured = 0;
    for (size_t i = 0; i + 2 < picture.bgr.size(); i += 3)
        if (!(picture.bgr[i] > 240 && picture.bgr[i + 1] > 240 && picture.bgr[i + 2] > 240))
            ++coloured;
    EXPECT_GT(coloured, picture.bgr.size() / 3 / 20);
    if (const char* folder = std::getenv("DM_LOOK_FOLDER")) {
        WriteBmp(picture, std::string(folder) + "/imported-slide.bmp");
        PPHelper::ExportSlideImages(app, SlideId(1), false, false, true, 640, 480,
                                    std::string(folder) + "/host-slide.bmp", "BMP");
    }
}

} // namespace
