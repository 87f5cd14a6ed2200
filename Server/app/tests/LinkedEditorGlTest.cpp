// The editor's frame and view editing a picture of a real presentation host
// process: where the new picture goes, and how an edit ends when the
// presentation went away meanwhile.
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/app/tests/EditorTestApp.h"
#include "Server/editor/session/LinkSession.h"
#include "Server/link/LinkRenderer.h"
#include "Server/link/tests/LinkHostSupport.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperSelection.h"

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QuietBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string& text, unsigned) override {
        texts.push_back(text);
        return DmControl::IdOk;
    }
    std::vector<std::string> texts;
};

class LinkedEditor : public EditorTestApp {
protected:
    void SetUp() override {
        if (!SetUpApp())
            return;
        previousBoxes_ = &DmControl::GetMessageBoxService();
        DmControl::SetMessageBoxService(&boxes);
        deck = scratch.Path() / "deck.pptx";
        fs::copy_file(fs::path(DM_SOURCE_DIR) / "Server/link/tests/testdata/deck.pptx", deck);
        host.emplace(std::vector<std::string>{deck.string()});
        ASSERT_FALSE(App().IsEmpty());
        // At 75% a point is a pixel; the slide's corner at (80, 200) pixels.
        const Automation::Dispatch app = PPHelper::GetRunningApplicationDispatch();
        const Automation::Dispatch window = app.Wrap(app.Get("ActiveWindow"));
        window.Put("Left", Automation::Variant::Double(60));
        window.Put("Top", Automation::Variant::Double(150));
        window.Wrap(window.Get("View")).Put("Zoom", Automation::Variant::Long(75));
        document = std::make_unique<DmView::DmDoc>();
        document->OnNewDocument();
        frame = std::make_unique<DmView::MainFrame>(*document);
        session = std::make_unique<DmView::LinkSession>(Link());
        frame->GetView().SetSessionLink(session.get());
        frame->PlaceOver(kSlide);
    }
    void TearDown() override {
        frame.reset();
        session.reset();
        document.reset();
        DmControl::Context::DestroyInstance();
        host.reset();
        if (previousBoxes_)
            DmControl::SetMessageBoxService(previousBoxes_);
        app.reset();
    }

    static PptApplication App() { return PPHelper::GetApplication(); }
    static PptShape Shape(long slide, const std::string& name) {
        return App().GetActivePresentation().GetSlides().GetItem(slide).GetShapes().GetItem(name);
    }
    static DmRenderer::LinkRenderer& Link() {
        return dynamic_cast<DmRenderer::LinkRenderer&>(*DmControl::Context::Instance().GetPPTRenderer());
    }
    // The picture of the fixture's box as a tagged picture of slide 1, selected.
    static void TagCubes(const std::string& description) {
        const PptShape cubes = Shape(1, "Cubes");
        PPHelper::SetLongTag(cubes, PPHelper::TagData, description);
        PPHelper::SelectShape(cubes, true);
    }
    static std::string OneBox() {
        return LinkTest::ReadText(fs::path(DM_SOURCE_DIR) / "Server/app/tests/testdata/one-box.xml");
    }
    static std::string AutosizedBox() {
        return std::regex_replace(OneBox(), std::regex("<Scene "), "<Scene autosize='1' ");
    }
    // The tagged picture of slide 1.
    static PptShape Picture() {
        const PptShapes shapes = App().GetActivePresentation().GetSlides().GetItem(1).GetShapes();
        for (long i = 1; i <= shapes.GetCount(); ++i)
            if (!PPHelper::GetLongTag(shapes.GetItem(i), PPHelper::TagData).empty())
                return shapes.GetItem(i);
        return {};
    }
    // The centre of the scene's items in the view's pixels.
    static std::optional<Desktop::Point> ItemsOnScreen() {
        Desktop::Rect bounds;
        if (!DmControl::Context::Instance().GetScene()->GetScreenBounds(bounds))
            return std::nullopt;
        return Desktop::Point{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }

    // The window system tells the frame of a move or a new size when the
    // event loop runs, later on a loaded machine.
    void WaitUntilTheFrameSeesTheChange() {
        QElapsedTimer clock;
        clock.start();
        while (!frame->WasResized() && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(frame->WasResized());
        Pump(50);
    }

    // The slide on the screen at 75%: 720 x 540 points.
    static constexpr Desktop::Rect kSlide{80, 200, 800, 740};

    QuietBoxes boxes;
    fs::path deck;
    std::optional<HostTest::HostProcess> host;
    std::unique_ptr<DmView::DmDoc> document;
    std::unique_ptr<DmView::MainFrame> frame;
    std::unique_ptr<DmView::LinkSession> session;

private:
    DmControl::MessageBoxService* previousBoxes_ = nullptr;
};

} // namespace

// The picture's slide deleted while it was edited: Apply and Discard show
// why and end the edit; the next edit starts as usual.
TEST_F(LinkedEditor, AnEditWhosePictureWentEndsWithTheReason) {
    struct Case {
        int command;
        long slide;
        const char* picture;
    } cases[] = {{40131, 2, "Turned"}, {40160, 1, "Cubes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        App().GetActiveWindow().GetView().GotoSlide(c.slide);
        const PptShape picture = Shape(c.slide, c.picture);
        PPHelper::SetLongTag(picture, PPHelper::TagData, OneBox());
        PPHelper::SelectShape(picture, true);
        frame->PlaceOver(kSlide);
        ShowAndWaitForEdit(*frame);
        App().GetActivePresentation().GetSlides().GetItem(c.slide).Delete();
        boxes.texts.clear();
        frame->GetCommands().Run(c.command);
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(frame->GetView().IsEditActive());
        EXPECT_FALSE(boxes.texts.empty()) << "no reason was shown";
    }
    // A new picture starts an edit as before.
    PPHelper::ClearSelection();
    frame->PlaceOver(kSlide);
    ShowAndWaitForEdit(*frame);
}

// An autosized picture moved on the slide since it was made: its items
// stand where the picture now is, so that the picture made from them is
// not put back where it was.
TEST_F(LinkedEditor, AMovedAutosizedPictureStaysWhereItWasMoved) {
    TagCubes(AutosizedBox());
    ShowAndWaitForEdit(*frame);
    const std::optional<Desktop::Point> before = ItemsOnScreen();
    ASSERT_TRUE(before);
    frame->GetCommands().Run(40131);
    ASSERT_FALSE(frame->isVisible());

    // 120 points right and 60 down: as many pixels, at 75% a point is a pixel.
    const PptShape cubes = Shape(1, "Cubes");
    const float left = cubes.GetLeft(), top = cubes.GetTop();
    cubes.SetLeft(left + 120);
    cubes.SetTop(top + 60);
    PPHelper::SelectShape(cubes, true);
    frame->PlaceOver(kSlide);
    ShowAndWaitForEdit(*frame);
    const std::optional<Desktop::Point> after = ItemsOnScreen();
    ASSERT_TRUE(after);
    // The items follow the frame all the way (within a tenth: the box's
    // projected corners are rounded to pixels).
    EXPECT_NEAR(after->x - before->x, 120, 12);
    EXPECT_NEAR(after->y - before->y, 60, 6);
}

// Moving the frame keeps the new picture's size (where it goes: the link's
// own test); sizing the frame gives the picture the view's place.
TEST_F(LinkedEditor, AMovedFrameMovesThePictureAtItsSize) {
    TagCubes(OneBox());
    const PptShape cubes = Shape(1, "Cubes");
    const float width = cubes.GetWidth(), height = cubes.GetHeight();
    ShowAndWaitForEdit(*frame);
    Pump(200);
    frame->SetResized(false);
    frame->move(frame->pos() + QPoint(40, 30));
    WaitUntilTheFrameSeesTheChange();
    frame->GetCommands().Run(40160);
    PptShape placed = Picture();
    ASSERT_TRUE(placed);
    EXPECT_NEAR(width, placed.GetWidth(), 0.5);
    EXPECT_NEAR(height, placed.GetHeight(), 0.5);

    PPHelper::SelectShape(placed, true);
    frame->PlaceOver(kSlide);
    ShowAndWaitForEdit(*frame);
    Pump(200);
    frame->SetResized(false);
    frame->setFixedSize(frame->size() - QSize(100, 100));
    WaitUntilTheFrameSeesTheChange();
    const Desktop::Rect view = frame->GetInnerWindowRect();
    frame->GetCommands().Run(40160);
    placed = Picture();
    ASSERT_TRUE(placed);
    EXPECT_NEAR(view.Width(), placed.GetWidth(), 1.0);
    EXPECT_NEAR(view.left - kSlide.left, placed.GetLeft(), 1.0);
}

namespace {

// The blue of the box in one-box.xml.
bool IsBoxBlue(QRgb p) {
    return qBlue(p) > qRed(p) + 50 && qBlue(p) > qGreen(p) + 20;
}

// The centre of the box's blue as a share of the picture's width and
// height, and how many of its pixels are blue.
struct BoxInPicture {
    double x = 0, y = 0;
    long pixels = 0;
};
BoxInPicture FindBox(const QImage& image) {
    BoxInPicture box;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsBoxBlue(image.pixel(x, y))) {
                sx += x;
                sy += y;
                ++box.pixels;
            }
    if (box.pixels > 0) {
        box.x = sx / static_cast<double>(box.pixels) / image.width();
        box.y = sy / static_cast<double>(box.pixels) / image.height();
    }
    return box;
}

} // namespace

// An automatic-size picture is the view cut to its items with a margin of
// 20 pixels, and stands where they stood in the view, not over the old
// picture's frame.
TEST_F(LinkedEditor, AnAutosizedPictureIsCutToItsItemsAndAMargin) {
    TagCubes(AutosizedBox());
    ShowAndWaitForEdit(*frame);
    Pump(200);
    Desktop::Rect items;
    ASSERT_TRUE(DmControl::Context::Instance().GetScene()->GetScreenBounds(items));
    const Desktop::Rect view = frame->GetInnerWindowRect();
    // The box and its margin lie inside the view (the items' bounds are on the screen).
    ASSERT_GT(items.left - 20, view.left);
    ASSERT_GT(items.top - 20, view.top);
    ASSERT_LT(items.right + 20, view.right);
    ASSERT_LT(items.bottom + 20, view.bottom);
    frame->GetCommands().Run(40160);
    const PptShape placed = Picture();
    ASSERT_TRUE(placed);
    // At 75% a point is a pixel (within one and a half for rounding both ways).
    EXPECT_NEAR(items.left - 20 - kSlide.left, placed.GetLeft(), 1.5);
    EXPECT_NEAR(items.top - 20 - kSlide.top, placed.GetTop(), 1.5);
    EXPECT_NEAR(items.Width() + 40, placed.GetWidth(), 1.5);
    EXPECT_NEAR(items.Height() + 40, placed.GetHeight(), 1.5);
    // The picture holds the box in its middle: the crop is the part of the
    // view the picture stands for.
    const fs::path png = scratch.Path() / "placed.png";
    placed.GetDispatch().Call("Export",
                              {Automation::Variant::Text(png.string()), Automation::Variant::Long(2),
                               Automation::Variant::Long(static_cast<int>(placed.GetWidth() * 2)),
                               Automation::Variant::Long(static_cast<int>(placed.GetHeight() * 2)),
                               Automation::Variant::Long(0)});
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    const BoxInPicture box = FindBox(image);
    ASSERT_GT(box.pixels, 0);
    // Within a twentieth: the box's shading is not symmetric.
    EXPECT_NEAR(0.5, box.x, 0.05);
    EXPECT_NEAR(0.5, box.y, 0.05);
}

// Save as Picture makes the picture of the view as it is (sized since the
// picture was opened), and the view keeps drawing its items afterwards.
TEST_F(LinkedEditor, SaveAsPictureShowsTheViewAndTheViewKeepsItsItems) {
    TagCubes(OneBox());
    ShowAndWaitForEdit(*frame);
    Pump(200);
    frame->SetResized(false);
    frame->setFixedSize(frame->size() - QSize(100, 60));
    WaitUntilTheFrameSeesTheChange();
    Pump(200);
    const BoxInPicture shown = FindBox(frame->GetView().grab().toImage());
    ASSERT_GT(shown.pixels, 100);

    Desktop::Size screen, picture;
    ASSERT_TRUE(session->ComputeImagePixelSize(frame->GetInnerWindowRect(), screen, picture));
    const std::string file = (scratch.Path() / "saved.bmp").string();
    ASSERT_TRUE(session->WriteImageFile(file, screen, picture)) << ::testing::PrintToString(boxes.texts);
    const QImage saved(QString::fromStdString(file));
    ASSERT_FALSE(saved.isNull());
    // The view's shape: its width over its height (the width is rounded
    // down to four pixels).
    EXPECT_NEAR(static_cast<double>(screen.cx) / screen.cy,
                static_cast<double>(saved.width()) / saved.height(), 0.02);
    const BoxInPicture written = FindBox(saved);
    ASSERT_GT(written.pixels, 0);
    // Where the view shows the box (within a fiftieth: the picture is drawn
    // at another size, with smoother edges).
    EXPECT_NEAR(shown.x, written.x, 0.02);
    EXPECT_NEAR(shown.y, written.y, 0.02);

    frame->GetView().update();
    Pump(200);
    const BoxInPicture after = FindBox(frame->GetView().grab().toImage());
    EXPECT_GT(after.pixels, shown.pixels * 9 / 10) << "the view lost its items";
}

// The new picture goes on the target slide in the slide pane, whichever
// pane or slide the user turned to meanwhile.
TEST_F(LinkedEditor, ThePlacedPictureIsShownInTheSlidePane) {
    const Automation::Dispatch app = PPHelper::GetRunningApplicationDispatch();
    const Automation::Dispatch window = app.Wrap(app.Get("ActiveWindow"));
    window.Put("ViewType", Automation::Variant::Long(9)); // normal: slide list, slide, notes
    TagCubes(OneBox());
    ShowAndWaitForEdit(*frame);
    // The user clicked the slide list and went to slide 2.
    window.Wrap(window.Wrap(window.Get("Panes")).Call("Item", {Automation::Variant::Long(1)}))
        .Call("Activate");
    App().GetActiveWindow().GetView().GotoSlide(2);
    ASSERT_NE(1, App().GetActiveWindow().GetActivePane().GetViewType());
    frame->GetCommands().Run(40160);
    ASSERT_TRUE(Picture());
    EXPECT_EQ(1, App().GetActiveWindow().GetActivePane().GetViewType());
    EXPECT_EQ(1, App().GetActiveWindow().GetView().GetSlide().GetSlideIndex());
    EXPECT_EQ(9, App().GetActiveWindow().GetViewType());
}

// A picture on the slide master, edited in the master view, is renewed on
// the master; the window stays in the master view.
TEST_F(LinkedEditor, APictureOnTheMasterIsRenewedOnTheMaster) {
    App().GetActiveWindow().SetViewType(2);
    const PptShapes masterShapes = App().GetActivePresentation().GetSlideMaster().GetShapes();
    const long before = masterShapes.GetCount();
    PptShape original = masterShapes.AddPicture(DM_SOURCE_DIR "/Server/app/tests/testdata/quadrants.png", 0,
                                                -1, 100, 120, 200, 150);
    original.SetName("Master picture");
    PPHelper::SetLongTag(original, PPHelper::TagData, OneBox());
    PPHelper::SelectShape(original, true);
    ShowAndWaitForEdit(*frame);
    frame->GetCommands().Run(40160);
    ASSERT_EQ(before + 1, masterShapes.GetCount());
    const PptShape placed = masterShapes.GetItem(masterShapes.GetCount());
    EXPECT_EQ("Master picture", placed.GetName());
    EXPECT_FALSE(PPHelper::GetLongTag(placed, PPHelper::TagData).empty());
    EXPECT_NEAR(100, placed.GetLeft(), 0.5);
    EXPECT_NEAR(200, placed.GetWidth(), 0.5);
    EXPECT_EQ(2, App().GetActiveWindow().GetViewType());
    EXPECT_EQ(2, App().GetActiveWindow().GetActivePane().GetViewType());
    // No slide took it.
    EXPECT_FALSE(Picture());
}
