// Where the editor's window stands over the presentation: computed from the
// picture or selection on the current slide of a real presentation host.
#include "Server/editor/session/EditorWindowRect.h"
#include "Server/app/tests/ProductHostFixture.h"
#include "Server/model/Context.h"
#include "Server/model/UserOptions.h"
#include "Server/powerpoint/PPHelperSelection.h"

namespace {

struct WindowRect : AppTest::ProductHostFixture {
    static Automation::Dispatch Window() {
        const Automation::Dispatch app = PPHelper::GetRunningApplicationDispatch();
        return app.Wrap(app.Get("ActiveWindow"));
    }
    static void Show(long slide) { App().GetActiveWindow().GetView().GotoSlide(slide); }
    static void SetDefaultAutoSize(bool on) {
        DmControl::Context::Instance().GetUserOptions()->SetDefaultAutoSize(on);
    }
};

} // namespace

TEST(WindowRectWithoutHost, IsTheDefaultRectangle) {
    const Desktop::Rect expected{0, 0, 400, 300};
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), expected);
    Desktop::Rect slide;
    EXPECT_FALSE(DmView::GetSlideScreenRect(slide));
}

TEST_F(WindowRect, FollowsThePictureOrSelectionOnTheSlide) {
    // The slide's top-left corner at (30, 15) points on the screen, shown at
    // 150%: a point is 2 pixels.
    // One connection for the window and its view: an object is only valid
    // through the connection that received it.
    const Automation::Dispatch window = Window();
    window.Put("Left", Automation::Variant::Double(30));
    window.Put("Top", Automation::Variant::Double(15));
    Automation::Dispatch view = window.Wrap(window.Get("View"));
    view.Put("Zoom", Automation::Variant::Long(150));
    const auto screen = [](double left, double top, double right, double bottom) {
        return Desktop::Rect{static_cast<int>(40 + 2 * left), static_cast<int>(20 + 2 * top),
                             static_cast<int>(40 + 2 * right), static_cast<int>(20 + 2 * bottom)};
    };
    Desktop::Rect slide;
    ASSERT_TRUE(DmView::GetSlideScreenRect(slide));
    EXPECT_EQ(slide, screen(0, 0, 720, 540));

    // A plain text box 200 by 100 points at (100, 100): its bounds and 35
    // points around them.
    Show(3);
    const PptShape text = Deck().GetSlides().GetItem(3).GetShapes().GetItem(1L);
    text.SetLeft(100), text.SetTop(100), text.SetWidth(200), text.SetHeight(100);
    text.Select(-1);
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), screen(65, 65, 335, 235));

    // Nothing selected, no picture placeholder: 95% by 75% of the slide's
    // height, centred (513 by 405 points).
    PPHelper::ClearSelection();
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), screen(103.5, 67.5, 616.5, 472.5));
    // New pictures sized automatically: the whole slide.
    SetDefaultAutoSize(true);
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), slide);
    SetDefaultAutoSize(false);

    // A picture with a scene: the whole slide; tagged without one: its own
    // bounds (0.5 by 4 inches, 3 by 2 inches).
    Show(2);
    Tag(2, "Turned", LinkTest::Sample("solids.xml"));
    Shape(2, "Turned").Select(-1);
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), slide);
    Tag(2, "Damaged", "not a description");
    Shape(2, "Damaged").Select(-1);
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), screen(36, 288, 252, 432));

    // A placeholder picture of a new image: its bounds, or the whole slide
    // when new pictures are sized automatically.
    Shape(2, "Damaged").GetTags().Add(PPHelper::TagTemporaryShape, "1");
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), screen(36, 288, 252, 432));
    SetDefaultAutoSize(true);
    EXPECT_EQ(DmView::ComputeEditorWindowRect(), slide);
}
