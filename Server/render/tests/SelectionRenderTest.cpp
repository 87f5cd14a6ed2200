// Offscreen renders of selected items: handles, the movement bar, the
// rotation handles and a selected connector.
#include "Server/model/MovementBar.h"
#include "Server/model/SlideSelection.h"
#include "Server/render/components/SelectionComponents.h"
#include "Server/render/tests/ShapeRenderFixture.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ConnectorSelection.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using DmData::Vertex;
using DmRenderer::DeviceContext;

namespace {

using DmTest::Rgb;

template <typename T, typename Owner> T* ComponentOf(Owner& owner) {
    DmData::ComponentSet set;
    owner.CollectComponents(set);
    for (auto* c : set)
        if (auto* found = dynamic_cast<T*>(c))
            return found;
    return nullptr;
}

class SelectionGlRender : public DmTest::ShapeRenderFixture {
protected:
    void TearDown() override {
        if (renderer) {
            renderer->RemoveAllSelections();
            renderer->RemoveAllItems();
        }
        selections.clear();
        ShapeRenderFixture::TearDown();
    }

    DmData::Position Box(double x, double y, double w, double h, double d) const {
        DmData::Position p;
        p.SetCenter(At(x, y));
        p.SetRightOffset(ex * (w / 2));
        p.SetTopOffset(ey * (h / 2));
        p.SetFarOffset(Vertex(0, 0, -1) * (ex.Length() * d / 2));
        return p;
    }
    // A grey rectangle of the scene, w x h pixels centred on (x, y).
    DmData::ShapeObj* AddShape(double x, double y, double w, double h, double d = 0.0) {
        auto shape = std::make_unique<DmData::ShapeObj>(&scene, 1);
        shape->SetPosition(Box(x, y, w, h, d));
        shape->SetFillColor(DmData::Color(DmData::MakeRgb(200, 200, 200)));
        shape->SetLineColor(DmData::Color());
        DmData::ShapeObj* raw = shape.get();
        scene.AddItem(shape.release());
        scene.AddTopLevel(raw);
        renderer->AddItem(raw);
        return raw;
    }
    template <typename T> T* Select(std::unique_ptr<T> selection) {
        T* raw = selection.get();
        renderer->AddSelection(raw);
        selections.push_back(std::move(selection));
        return raw;
    }
    // The window pixel of a world point, y up as the pictures are read.
    Desktop::Point Pixel(const Vertex& v) const { return renderer->Project(v); }

    std::vector<std::unique_ptr<DmData::SelectionItem>> selections;
};

TEST_F(SelectionGlRender, AFlatShapeShowsEightResizeHandlesItsBarAndRotationHandles) {
    DmData::ShapeObj* shape = AddShape(48, 44, 40, 28);
    auto* selection = Select(std::make_unique<DmData::SlideSelection>(&scene, shape));
    const DeviceContext::Picture picture = RenderIdle(1);

    // The top-left resize handle: white inside, edged in black.
    DmData::ResizeHandle* corner = selection->FindResizeHandle(0);
    const Desktop::Point c = Pixel(corner->GetLocation());
    const Rgb inside = PixelAt(picture, c.x, c.y);
    EXPECT_GT(inside.r + inside.g + inside.b, 600);
    // The rotation handle above the top edge is green.
    const Desktop::Point r = Pixel(selection->GetRotationHandle(0).GetLocation());
    const Rgb green = PixelAt(picture, r.x, r.y);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 60);
    // The two depth handles of a flat shape are not drawn.
    EXPECT_FALSE(selection->HasDepth());
    auto* depthHandle = ComponentOf<DmRenderer::HandleComponent>(*selection->FindResizeHandle(8));
    ASSERT_NE(depthHandle, nullptr);
    EXPECT_TRUE(depthHandle->IsDirty()) << "never refreshed, so never registered";
    // Anti-aliased thin lines and octagon edges differ from the golden by
    // a few levels between drivers; a missing or misplaced handle changes
    // whole 7-pixel blocks and far more than 2 levels on average.
    EXPECT_TRUE(DmTest::MatchesGolden(picture, "selection-flat-shape", 96, 2.0));
}

TEST_F(SelectionGlRender, HandlesKeepTheirPixelSizeAtEveryDistance) {
    DmData::ShapeObj* shape = AddShape(48, 48, 40, 28, 20);
    auto* selection = Select(std::make_unique<DmData::SlideSelection>(&scene, shape));
    auto width = [&](DmData::Handle& handle) {
        auto* component = ComponentOf<DmRenderer::HandleComponent>(handle);
        const DmRenderer::HandleOctagon& o = component->GetOctagon();
        // Points 7 and 2 lie at -b and +b across the screen.
        return Pixel(o[2]).x - Pixel(o[7]).x;
    };
    RenderIdle();
    const int near = width(*selection->FindResizeHandle(0));
    // The back depth handle lies farther away, the same size on screen.
    EXPECT_TRUE(selection->HasDepth());
    // Whole pixels: the projected corners round either way.
    EXPECT_NEAR(width(*selection->FindResizeHandle(9)), near, 1);
    EXPECT_NEAR(near, 6, 1);
    shape->SetPosition(Box(48, 48, 80, 56, 40));
    RenderIdle();
    EXPECT_NEAR(width(*selection->FindResizeHandle(0)), near, 1);
}

TEST_F(SelectionGlRender, AHandleOutsideTheViewIsNeitherDrawnNorPickedButItsRotationLineIs) {
    // The top edge lies above the window: its handles, the rotation handle
    // above it and its pivot on the edge are all outside.
    DmData::ShapeObj* shape = AddShape(48, 60, 40, 80);
    auto* selection = Select(std::make_unique<DmData::SlideSelection>(&scene, shape));
    RenderIdle();
    auto* top = ComponentOf<DmRenderer::HandleComponent>(*selection->FindResizeHandle(1));
    auto* bottom = ComponentOf<DmRenderer::HandleComponent>(*selection->FindResizeHandle(5));
    EXPECT_FALSE(top->IsShown());
    EXPECT_TRUE(bottom->IsShown());
    auto* rotation = ComponentOf<DmRenderer::RotationHandleComponent>(selection->GetRotationHandle(0));
    ASSERT_NE(rotation, nullptr);
    EXPECT_FALSE(rotation->IsHandleVisible());
    EXPECT_FALSE(rotation->IsLineVisible());
    const Desktop::Point t = Pixel(selection->FindResizeHandle(1)->GetLocation());
    // Picks take window points y down.
    for (const auto& hit : renderer->Pick(&scene, {t.x, 0}, false))
        EXPECT_NE(hit.item, selection->FindResizeHandle(1));

    // The top edge just inside, the rotation handle beyond it outside.
    const double beyond = 0.25 / ex.Length();
    shape->SetPosition(Box(48, 96 - beyond / 2 - 20, 40, 40, 0));
    RenderIdle();
    EXPECT_TRUE(top->IsShown());
    EXPECT_FALSE(rotation->IsHandleVisible());
    EXPECT_TRUE(rotation->IsLineVisible());

    // A visible handle is what a click on it picks.
    const Desktop::Point b = Pixel(selection->FindResizeHandle(5)->GetLocation());
    const auto hits = renderer->Pick(&scene, {b.x, DmTest::kSize - b.y}, false);
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(),
                            [&](const auto& h) { return h.item == selection->FindResizeHandle(5); }));
}

TEST_F(SelectionGlRender, TheBarKeepsItsLastCornersWhenItsItemIsGone) {
    DmData::ShapeObj* shape = AddShape(48, 48, 40, 28);
    auto* selection = Select(std::make_unique<DmData::SlideSelection>(&scene, shape));
    RenderIdle();
    auto* bar = ComponentOf<DmRenderer::MovementBarComponent>(selection->GetBar());
    ASSERT_NE(bar, nullptr);
    const auto before = bar->GetCorners();
    EXPECT_GT((before[2] - before[0]).Length(), 0.0);
    renderer->RemoveItem(shape);
    scene.RemoveItem(shape->GetId(), true);
    ASSERT_EQ(scene.FindItem(selection->GetItemId()), nullptr);
    RenderIdle();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LT((bar->GetCorners()[i] - before[i]).Length(), 1e-9);
}

TEST_F(SelectionGlRender, ASelectedConnectorShowsItsDashedPathAndRedEnds) {
    DmData::Area a, b;
    a.MoveBy(At(20, 30));
    b.MoveBy(At(76, 66));
    auto owned = std::make_unique<DmData::Connector>(&scene, 1, std::vector<const DmData::Area*>{&a, &b});
    DmData::Connector* connector = owned.get();
    scene.AddItem(owned.release());
    scene.AddTopLevel(connector);
    auto* selection = Select(std::make_unique<DmData::ConnectorSelection>(&scene, connector));
    const DeviceContext::Picture picture = RenderIdle();
    auto* path = ComponentOf<DmRenderer::ConnectorSelectionComponent>(*selection);
    ASSERT_NE(path, nullptr);
    const std::vector<Vertex> lines = path->PathSegments();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT((lines[0] - a.GetPosition()).Length(), 1e-9);
    EXPECT_LT((lines[1] - b.GetPosition()).Length(), 1e-9);
    // Dashes of one-pixel lines move by a pixel between drivers; the two
    // end handles and the path's place are what the golden holds.
    EXPECT_TRUE(DmTest::MatchesGolden(picture, "selection-connector", 255, 3.0));
}

TEST(SelectionComponents, NoneIsDrawnIntoPicturesOrMasks) {
    for (int pass = 0; pass <= 8; ++pass)
        EXPECT_EQ(DmRenderer::IsSelectionPass(pass), pass >= 4) << pass;
}

} // namespace
