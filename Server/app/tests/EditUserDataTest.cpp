// What the user gave a picture on the slide survives its renewal: its
// alternative text and title, its place after the editor window moved, and
// a picture hidden by an editor that ended abnormally; against a real
// presentation host process.
#include "Server/app/tests/ProductHostFixture.h"
#include "Server/link/LinkRenderer.h"
#include "Server/model/Context.h"
#include "Server/model/Dioramix.h"
#include "Server/model/MessageBoxService.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSelection.h"

#include <string>
#include <vector>

namespace {

class QuietBoxes : public DmControl::MessageBoxService {
public:
    QuietBoxes() { DmControl::SetMessageBoxService(this); }
    ~QuietBoxes() override { DmControl::SetMessageBoxService(nullptr); }
    int ShowMessage(const std::string& text, unsigned) override {
        texts.push_back(text);
        return DmControl::IdOk;
    }
    std::vector<std::string> texts;
};

struct UserData : AppTest::ProductHostFixture {
    QuietBoxes boxes;

    static DmRenderer::LinkRenderer& Renderer() {
        return dynamic_cast<DmRenderer::LinkRenderer&>(*DmControl::Context::Instance().GetPPTRenderer());
    }
    static std::vector<std::string> Names(long slide) {
        const PptShapes shapes = Deck().GetSlides().GetItem(slide).GetShapes();
        std::vector<std::string> names;
        for (long i = 1; i <= shapes.GetCount(); ++i)
            names.push_back(shapes.GetItem(i).GetName());
        return names;
    }
    // Opens the selected picture as an edit does.
    static void Open() {
        DmRenderer::LinkRenderer& renderer = Renderer();
        renderer.CaptureTargetSlide();
        ASSERT_TRUE(renderer.EditSelectedImage(true));
        DmControl::Context::Instance().GetImageDescription()->Apply(-1);
    }
    static PptShape Place() {
        PptShape placed;
        EXPECT_TRUE(Renderer().PlaceImageOnTarget(placed, false, false, 0, {}));
        return placed;
    }
};

} // namespace

TEST_F(UserData, AlternativeTextAndTitleStayWithTheRenewedPicture) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    const PptShape cubes = Shape(1, "Cubes");
    cubes.SetAlternativeText("Three cubes: plan, build, run");
    cubes.SetTitle("Process");
    PPHelper::SelectShape(cubes, true);
    Open();
    const PptShape placed = Place();
    ASSERT_TRUE(placed);
    EXPECT_EQ("Three cubes: plan, build, run", placed.GetAlternativeText());
    EXPECT_EQ("Process", placed.GetTitle());

    // Kept in the saved deck too.
    const std::string saved = (work / "saved.pptx").string();
    ASSERT_EQ(0, HostTest::HostProcess::Control({"saveas", saved}));
    host.reset();
    host.emplace(std::vector<std::string>{saved});
    EXPECT_EQ("Three cubes: plan, build, run", Shape(1, "Cubes").GetAlternativeText());
    EXPECT_EQ("Process", Shape(1, "Cubes").GetTitle());
}

// An editor that ended abnormally left the picture hidden and a frame
// marker over it. Opening the marker and applying replaces both, and the
// new picture keeps the hidden one's name, alternative text and title.
TEST_F(UserData, ApplyingARestoredMarkerRemovesTheHiddenPicture) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    Shape(1, "Cubes").SetAlternativeText("Cubes in a row");
    PPHelper::SelectShape(Shape(1, "Cubes"), true);
    Open();
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.AddFrameMarker({});
    const std::string marker = renderer.GetFrameMarker().GetName();
    ASSERT_EQ(4u, Names(1).size());
    // The editor dies here: the next one starts afresh.
    DmControl::Context::DestroyInstance();
    DmControl::InstallProductServices();
    DmControl::Context::SetServicesMaker(nullptr);
    ASSERT_EQ(0, Shape(1, "Cubes").GetVisible());

    PPHelper::SelectShape(Shape(1, marker), true);
    Open();
    const PptShape placed = Place();
    ASSERT_TRUE(placed);
    EXPECT_EQ((std::vector<std::string>{"Behind", "Cubes", "Front"}), Names(1));
    EXPECT_EQ(13, Shape(1, "Cubes").GetType()); // the new picture
    EXPECT_EQ(-1, Shape(1, "Cubes").GetVisible());
    EXPECT_EQ("Cubes in a row", Shape(1, "Cubes").GetAlternativeText());
    EXPECT_EQ("", Shape(1, "Cubes").GetTags().GetItem("Dioramix-HiddenShape"));
}

// A marker written before markers named their picture: the hidden tagged
// picture at its place is the one it stands for.
TEST_F(UserData, AMarkerWithoutANameFindsThePictureAtItsPlace) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    PPHelper::SelectShape(Shape(1, "Cubes"), true);
    Open();
    DmRenderer::LinkRenderer& renderer = Renderer();
    renderer.AddFrameMarker({});
    const PptShape marker = renderer.GetFrameMarker();
    marker.GetTags().Delete("Dioramix-HiddenShape");
    const std::string markerName = marker.GetName();
    DmControl::Context::DestroyInstance();
    DmControl::InstallProductServices();
    DmControl::Context::SetServicesMaker(nullptr);

    PPHelper::SelectShape(Shape(1, markerName), true);
    Open();
    ASSERT_TRUE(Place());
    EXPECT_EQ((std::vector<std::string>{"Behind", "Cubes", "Front"}), Names(1));
    EXPECT_EQ(-1, Shape(1, "Cubes").GetVisible());
}

// The editor window moved over the slide without changing its size: the
// new picture moves as far and keeps its size. Resized, it takes the
// window's place.
TEST_F(UserData, AMovedWindowMovesThePictureAtItsSize) {
    Tag(1, "Cubes", LinkTest::Sample("solids.xml"));
    const PptShape cubes = Shape(1, "Cubes");
    const float left = cubes.GetLeft(), top = cubes.GetTop();
    const float width = cubes.GetWidth(), height = cubes.GetHeight();
    PPHelper::SelectShape(cubes, true);
    Open();
    const PptApplication app = App();
    // 60 and 30 pixels at the window's zoom, in points.
    const float dx = PPHelper::ConvertPixelsToPointsX(app, 60);
    const float dy = PPHelper::ConvertPixelsToPointsY(app, 30);
    ASSERT_GT(dx, 0.0f);
    Renderer().MoveTarget(40, 10);
    Renderer().MoveTarget(20, 20);
    const PptShape placed = Place();
    ASSERT_TRUE(placed);
    EXPECT_NEAR(width, placed.GetWidth(), 0.01);
    EXPECT_NEAR(height, placed.GetHeight(), 0.01);
    EXPECT_NEAR(left + dx, placed.GetLeft(), 1.0);
    EXPECT_NEAR(top + dy, placed.GetTop(), 1.0);
}
