// Slides drawn with the pictures a real presentation host exports of them.
#include "Platform/office/host/tests/HostProcess.h"
#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PptWrappers.h"
#include "Server/render/components/SlideComponent.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/core/SceneView.h"
#include "Server/render/tests/ShapeRenderFixture.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using DmData::Slide;
using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmTest::Rgb;

constexpr long Red = 0x0000FF; // COLORREF: blue, green, red from the high byte down
constexpr long Blue = 0xFF0000;

bool IsNear(const Rgb& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class SlideRender : public DmTest::ShapeRenderFixture {
protected:
    void SetUp() override {
        ShapeRenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host = std::make_unique<HostTest::HostProcess>();
        app = PPHelper::GetApplication();
        ASSERT_TRUE(app) << "no presentation host";
        deck = app.GetPresentations().Add(-1);
        pptSlide = deck.GetSlides().Add(1, 12);
        // Red over the slide's top-left quarter, blue over its bottom-right.
        Paint(pptSlide.GetShapes().AddShape(1, 0, 0, 360, 270), Red);
        Paint(pptSlide.GetShapes().AddShape(1, 360, 270, 360, 270), Blue);
        slideId = static_cast<int>(pptSlide.GetSlideID());
    }
    void TearDown() override {
        if (renderer)
            renderer->Detach(true);
        renderer.reset();
        host.reset();
    }

    static void Paint(const PptShape& shape, long rgb) {
        PptFillFormat fill = shape.GetFill();
        fill.MakeSolid();
        fill.GetForeColor().SetRGB(rgb);
        shape.GetLine().SetVisible(0);
    }

    // A slide centred on pixel (x, y), w x h pixels, facing the viewer.
    Slide* AddSlide(double x, double y, double w, double h) {
        auto* slide = new Slide(&scene);
        scene.AddItem(slide);
        scene.AddTopLevel(slide);
        DmData::Position p;
        p.SetCenter(At(x, y));
        p.SetRightOffset(ex * (w / 2));
        p.SetTopOffset(ey * (h / 2));
        slide->SetPosition(p);
        slide->GetDisplayProperties()->SetLineColor(DmData::Color());
        return slide;
    }
    DmRenderer::SlideTextures& Textures() { return renderer->DrawingObject()->GetSlideTextures(); }

    std::unique_ptr<HostTest::HostProcess> host;
    PptApplication app;
    PptPresentation deck;
    PptSlide pptSlide;
    int slideId = -1;
};

TEST_F(SlideRender, TheExportedPictureIsTheTextureAndIsMadeOncePerAttachment) {
    Slide* slide = AddSlide(48, 48, 72, 54);
    slide->LinkToSlide(slideId);
    renderer->AddItem(slide);
    DeviceContext::Picture p = RenderIdle();
    // The slide's top-left quarter is red, its bottom-right blue.
    EXPECT_TRUE(IsNear(PixelAt(p, 24, 62), 255, 0, 0)) << PixelAt(p, 24, 62).r;
    EXPECT_TRUE(IsNear(PixelAt(p, 72, 34), 0, 0, 255)) << PixelAt(p, 72, 34).b;
    ASSERT_EQ(1, Textures().ExportCount());
    ASSERT_EQ(1u, Textures().GetBitmapFiles().size());
    const std::string file = Textures().GetBitmapFiles()[0];
    EXPECT_EQ("~slide" + std::to_string(slideId) + ".bmp", std::filesystem::path(file).filename().string());

    // The same slide placed again, and a move, export nothing more.
    Slide* again = AddSlide(20, 20, 24, 18);
    again->LinkToSlide(slideId);
    renderer->AddItem(again);
    slide->MoveBy(ex * 2);
    RenderIdle();
    EXPECT_EQ(1, Textures().ExportCount());
    EXPECT_EQ(1u, Textures().TextureCount());

    // A reset releases the textures; the file serves the next picture.
    renderer->Reset(true);
    renderer->Sync();
    EXPECT_EQ(0u, Textures().TextureCount());
    p = RenderIdle();
    EXPECT_EQ(1, Textures().ExportCount());
    EXPECT_EQ(1u, Textures().TextureCount());
    EXPECT_TRUE(IsNear(PixelAt(p, 26, 62), 255, 0, 0));

    // A file removed by hand is written again.
    std::filesystem::remove(file);
    renderer->Reset(true);
    RenderIdle();
    EXPECT_EQ(2, Textures().ExportCount());
    EXPECT_TRUE(std::filesystem::exists(file));

    // Detaching with deletion (as a picture's renderer does when it ends)
    // takes the files away.
    Start(nullptr);
    renderer->AddItem(slide);
    RenderIdle();
    ASSERT_TRUE(std::filesystem::exists(file));
    renderer->Detach(true);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SlideRender, WithoutItsSlideAPanelWithItsLabelIsDrawnAndNothingIsLost) {
    Slide* slide = AddSlide(48, 48, 72, 54);
    DmData::XmlDocument document;
    slide->LinkToSlide(9999);
    const std::string before = slide->WriteXml(document).ToXml();
    renderer->AddItem(slide);
    DeviceContext::Picture p = RenderIdle();
    auto* component = dynamic_cast<DmRenderer::SlideComponent*>(slide->GetComponent());
    ASSERT_NE(nullptr, component);
    EXPECT_FALSE(component->IsTextureWanted());
    EXPECT_EQ(0u, component->GetTexture());
    EXPECT_EQ("Slide #9999 not found", component->GetTextComponent().GetLabel());
    // A white panel, no picture of the deck.
    EXPECT_TRUE(IsNear(PixelAt(p, 18, 26), 255, 255, 255));
    EXPECT_TRUE(IsNear(PixelAt(p, 24, 62), 255, 255, 255));
    EXPECT_TRUE(Textures().GetBitmapFiles().empty());
    EXPECT_EQ(before, slide->WriteXml(document).ToXml());

    // An empty slide invites content.
    Slide* empty = AddSlide(20, 20, 24, 18);
    renderer->AddItem(empty);
    RenderIdle();
    auto* emptyComponent = dynamic_cast<DmRenderer::SlideComponent*>(empty->GetComponent());
    ASSERT_NE(nullptr, emptyComponent);
    EXPECT_EQ("Click to add content", emptyComponent->GetTextComponent().GetLabel());
}

TEST_F(SlideRender, ATurnedAndCroppedSlide) {
    Lit();
    Slide* slide = AddSlide(48, 48, 60, 60);
    DmData::XmlDocument document;
    DmData::XmlElement element = slide->WriteXml(document);
    // The crop keeps the middle of the slide: both colours and the white
    // between them.
    element.SetAttribute("ppSlideID", std::to_string(slideId));
    element.SetAttribute("isCropped", "1");
    element.SetAttribute("cropX1", "180");
    element.SetAttribute("cropY1", "0");
    element.SetAttribute("cropX2", "540");
    element.SetAttribute("cropY2", "540");
    Slide cropped(&scene, element);
    slide->CopyPictureFields(cropped);
    slide->GetDisplayProperties()->SetLineColor(DmData::Color(DmData::MakeRgb(0, 128, 0)));
    slide->GetDisplayProperties()->SetLineWidth(3);
    slide->RotateAbout(DmData::Line(slide->GetCenter(), slide->GetCenter() + Vertex(0, 1, 0)), 0.5);
    slide->RotateAbout(DmData::Line(slide->GetCenter(), slide->GetCenter() + Vertex(1, 0, 0)), 0.3);
    renderer->AddItem(slide);
    const DeviceContext::Picture p = RenderIdle(2);
    // Texture filtering, anti-aliased edges and the tube's facets differ
    // by a few levels between GL drivers; a picture mirrored, uncropped or
    // missing differs by far more over a quarter of the slide.
    EXPECT_TRUE(DmTest::MatchesGolden(p, "slide-turned-cropped", 96, 2.0));
}

TEST_F(SlideRender, InsertedSlidesAppearWhereTheyWereInTheirScene) {
    DmData::Scene source{false};
    source.GetCamera().RotateViewY(0.4);
    source.GetCamera().TranslateView(0.5, -0.25, 1.0);
    auto* from = new Slide(&source);
    source.AddItem(from);
    source.AddTopLevel(from);
    DmData::Position p;
    p.SetCenter(Vertex(0.2, 0.1, -3));
    p.SetRightOffset(Vertex(0.8, 0, 0.1));
    p.SetTopOffset(Vertex(0, 0.6, 0));
    from->SetPosition(p);
    from->LinkToSlide(slideId);
    from->SetIncludeMaster(false);
    auto* shape = new DmData::ShapeObj(&source, 5);
    source.AddItem(shape);
    source.AddTopLevel(shape);

    DmData::ItemSet added;
    scene.InsertSlidesFrom(added, source);
    ASSERT_EQ(1u, added.size());
    auto* inserted = dynamic_cast<Slide*>(*added.begin());
    ASSERT_NE(nullptr, inserted);
    EXPECT_NE(nullptr, scene.FindItem(inserted->GetId()));
    EXPECT_EQ(slideId, inserted->GetPpSlideId());
    EXPECT_FALSE(inserted->IncludesMaster());
    // Without a view to offset from, the slide keeps its place in front of
    // the eye: the same in this scene's eye frame as in the source's.
    const auto inEye = [](Vertex v, const DmData::Camera& camera) {
        v.Transform(camera.GetModelViewMatrix());
        return v;
    };
    const Vertex corners[][2] = {{from->GetBottomLeft(), inserted->GetBottomLeft()},
                                 {from->GetTopRight(), inserted->GetTopRight()}};
    for (const auto& c : corners) {
        const Vertex a = inEye(c[0], source.GetCamera()), b = inEye(c[1], scene.GetCamera());
        EXPECT_NEAR(a.x, b.x, 1e-4);
        EXPECT_NEAR(a.y, b.y, 1e-4);
        EXPECT_NEAR(a.z, b.z, 1e-4);
    }

    // It is drawn with the deck's picture.
    DmData::Position here;
    here.SetCenter(At(48, 48));
    here.SetRightOffset(ex * 36);
    here.SetTopOffset(ey * 27);
    inserted->SetPosition(here);
    renderer->AddItem(inserted);
    const DeviceContext::Picture picture = RenderIdle();
    EXPECT_TRUE(IsNear(PixelAt(picture, 24, 62), 255, 0, 0));

    DmData::Scene nothing{false};
    DmData::ItemSet none;
    scene.InsertSlidesFrom(none, nothing);
    EXPECT_TRUE(none.empty());
}

// Slides inserted into a tilted or rolled scene stand where they stand in a
// straight one: the scene's tilt and roll do not move them on the screen.
TEST_F(SlideRender, InsertedSlidesStandInPlaceUnderTiltAndRoll) {
    struct Turn {
        float tilt, roll;
    };
    const auto insertedCorners = [&](Turn turn) {
        scene.GetCamera().SetTilt(turn.tilt);
        scene.GetCamera().SetRoll(turn.roll);
        ShapeRenderFixture::host.scene.camera = DmRenderer::ViewOfCamera(scene.GetCamera());
        RenderIdle();
        DmData::Scene source{false};
        auto* from = new Slide(&source);
        source.AddItem(from);
        source.AddTopLevel(from);
        DmData::Position p;
        p.SetCenter(Vertex(0.3, 0.2, -3));
        p.SetRightOffset(Vertex(0.6, 0, 0));
        p.SetTopOffset(Vertex(0, 0.45, 0));
        from->SetPosition(p);
        DmData::ItemSet added;
        scene.InsertSlidesFrom(added, source);
        std::vector<Desktop::Point> corners;
        for (DmData::DisplayItem* item : added) {
            auto* slide = static_cast<Slide*>(item);
            for (const Vertex& v : {slide->GetBottomLeft(), slide->GetTopRight()})
                corners.push_back(renderer->Project(v));
        }
        return corners;
    };
    const std::vector<Desktop::Point> straight = insertedCorners({0, 0});
    ASSERT_EQ(straight.size(), 2u);
    for (const Turn turn : {Turn{10, 0}, Turn{0, 5}, Turn{-15, 5}}) {
        SCOPED_TRACE(::testing::Message() << "tilt " << turn.tilt << " roll " << turn.roll);
        const std::vector<Desktop::Point> turned = insertedCorners(turn);
        ASSERT_EQ(turned.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(turned[i].x, straight[i].x, 2) << "corner " << i;
            EXPECT_NEAR(turned[i].y, straight[i].y, 2) << "corner " << i;
        }
    }
}

} // namespace
