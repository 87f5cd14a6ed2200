// Offscreen renders of connectors and freeform shapes built as the
// description builds them.
#include "Server/model/base/Color.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/render/tests/ShapeRenderFixture.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

using DmData::Vertex;
using DmRenderer::DeviceContext;

namespace {

using DmTest::Rgb;

class ConnectorGlRender : public DmTest::ShapeRenderFixture {
protected:
    void TearDown() override {
        if (renderer)
            renderer->RemoveAllItems();
        ShapeRenderFixture::TearDown();
    }

    // A box centred on pixel (x, y), w x h pixels, d deep, facing the viewer.
    DmData::Position Box(double x, double y, double w, double h, double d) const {
        DmData::Position p;
        p.SetCenter(At(x, y));
        p.SetRightOffset(ex * (w / 2));
        p.SetTopOffset(ey * (h / 2));
        p.SetFarOffset(Vertex(0, 0, -1) * (ex.Length() * d / 2));
        return p;
    }
    DmData::ShapeObj* AddShape(double x, double y) {
        auto shape = std::make_unique<DmData::ShapeObj>(&scene, 5);
        shape->SetPosition(Box(x, y, 28, 20, 8));
        shape->SetFillColor(DmData::Color(DmData::MakeRgb(200, 200, 200)));
        shape->SetLineColor(DmData::Color());
        return Keep(std::move(shape));
    }
    template <typename T> T* Keep(std::unique_ptr<T> item) {
        T* raw = item.get();
        renderer->AddItem(raw);
        items.push_back(std::move(item));
        return raw;
    }
    // A line width whose tube is the given number of pixels in radius.
    double WidthForRadius(double pixels) const { return pixels * ex.Length() / 0.01; }

    std::vector<std::unique_ptr<DmData::DisplayItem>> items;
};

TEST_F(ConnectorGlRender, AChainRunsFromShapeToShapeThroughItsFreePoint) {
    Lit();
    DmData::ShapeObj* a = AddShape(20, 64);
    DmData::ShapeObj* b = AddShape(76, 64);
    const DmData::ShapeArea right(a, 3), left(b, 1);
    DmData::Area free;
    free.MoveBy(At(48, 20));
    auto connector = std::make_unique<DmData::Connector>(
        &scene, 1, std::vector<const DmData::Area*>{&right, &free, &left});
    DmData::DisplayProperties p = *connector->GetDisplayProperties();
    p.SetLineColor(DmData::Color(DmData::MakeRgb(30, 60, 160)));
    p.SetLineWidth(WidthForRadius(1.5));
    p.SetTransparency(1.0);
    p.SetBeginArrowheadStyle(3);
    p.SetEndArrowheadStyle(2);
    connector->ApplyDisplayProperties(p, true);
    Keep(std::move(connector));

    const DeviceContext::Picture picture = RenderIdle(1);
    // The tube passes through the free point: bottom middle of the picture.
    const Rgb bend = PixelAt(picture, 48, 20);
    EXPECT_LT(bend.r, 120);
    EXPECT_GT(bend.b, bend.r);
    // Lit tubes, cones and balls differ from the golden picture by a few
    // levels where the rasteriser rounds edges differently; 96 on any
    // channel and a mean of 1.5 allow that and still catch a missing or
    // moved tube or arrowhead.
    EXPECT_TRUE(DmTest::MatchesGolden(picture, "connector-chain", 96, 1.5));
}

TEST_F(ConnectorGlRender, FacingFacesAreJoinedByATranslucentArea) {
    Lit();
    DmData::ShapeObj* a = AddShape(24, 48);
    DmData::ShapeObj* b = AddShape(72, 48);
    a->RotateAbout(DmData::Line(At(24, 48), At(24, 49)), 0.6);
    b->RotateAbout(DmData::Line(At(72, 48), At(72, 49)), -0.6);
    const DmData::ShapeArea faceA(a, 4), faceB(b, 4);
    auto connector = DmData::Connector::FromTool(&scene, 34105, {&faceA, &faceB});
    connector->SetLineWidth(WidthForRadius(0.8));
    Keep(std::move(connector));
    const DeviceContext::Picture picture = RenderIdle(1);
    // Translucent surfaces and thin rings: the same allowance as above.
    EXPECT_TRUE(DmTest::MatchesGolden(picture, "connector-areas", 96, 1.5));
}

TEST_F(ConnectorGlRender, AFreeformIsDrawnFromItsPath) {
    Lit();
    DmData::XmlDocument document;
    ASSERT_TRUE(
        document.LoadXml("<Freeform id='1' closedPath='1' segmentString='"
                         "0,0,l,1,0,-,1,0,c,1.4,0.5,-,1,1,-,0.5,1,-,0.5,1,l,0,0.6,-,0,0.6,l,0,0,-,'/>"));
    auto freeform = std::make_unique<DmData::FreeformShape>(&scene, document.DocumentElement());
    freeform->SetPosition(Box(44, 48, 56, 56, 10));
    freeform->SetFillColor(DmData::Color(DmData::MakeRgb(240, 150, 40)));
    freeform->SetLineColor(DmData::Color(DmData::MakeRgb(90, 40, 10)));
    freeform->SetLineWidth(WidthForRadius(1.0));
    freeform->RotateAbout(DmData::Line(At(44, 48), At(45, 48)), 0.4);
    Keep(std::move(freeform));

    const DeviceContext::Picture picture = RenderIdle(1);
    // Filled inside, the background outside the cut-off top-left corner.
    const Rgb inside = PixelAt(picture, 44, 48);
    EXPECT_GT(inside.r, inside.b + 60);
    const Rgb corner = PixelAt(picture, 20, 70);
    EXPECT_GT(corner.b, 240) << "the path cuts the box's top-left corner off";
    // Lit faces and side bands: see the chain's allowance.
    EXPECT_TRUE(DmTest::MatchesGolden(picture, "freeform", 96, 1.5));
}

TEST_F(ConnectorGlRender, AShapeUnderAConnectorShowsItsSites) {
    DmData::ShapeObj* shape = AddShape(48, 48);
    RenderIdle();
    shape->SetConnectorHover(true);
    const DeviceContext::Picture hovered = RenderIdle();
    // The top edge's site (site 0) at pixel (48, 58): a blue marker edged in
    // white, drawn over the shape.
    const Rgb marker = PixelAt(hovered, 48, 58);
    EXPECT_LT(marker.r, 60);
    EXPECT_GT(marker.b, 200);
    shape->SetConnectorHover(false);
    const Rgb plain = PixelAt(RenderIdle(), 48, 58);
    EXPECT_GT(plain.r, 150) << "no marker once the connector has gone";
}

} // namespace
