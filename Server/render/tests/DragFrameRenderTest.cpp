// Drag frames drawn over a still picture of what does not move: each frame
// must show what a whole redraw of the same scene shows, and the still
// picture must be drawn again when anything in it changes.
#include "Server/model/SlideSelection.h"
#include "Server/render/tests/ShapeRenderFixture.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using DmData::Vertex;
using DmRenderer::DeviceContext;

namespace {

constexpr int kWidth = 160, kHeight = 120;

class DragFrameGlRender : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        host.scene.ambientLight = 0.35;
        host.scene.lights[0].strength = 0.75;
        host.scene.lights[0].direction = Vertex(-0.4, 0.5, 1.0);
        DmRenderer::OpenGLRenderer::Setup setup;
        setup.host = &host;
        renderer = std::make_unique<DmRenderer::OpenGLRenderer>(setup);
        renderer->Attach(&dc, DmData::MakeRgb(255, 255, 255), false, 32, kWidth, kHeight);
        renderer->SetViewport(&scene, kWidth, kHeight, kWidth, kHeight);
        drawing = renderer->DrawingObject();

        // Overlapping shapes at three depths, one of them see-through, and
        // the moving one between them with its handles and drag copy.
        back = AddShape(60, 60, 90, 70, 0.93, DmData::MakeRgb(200, 200, 200));
        front = AddShape(100, 55, 40, 50, 0.88, DmData::MakeRgb(200, 60, 40));
        glass = AddShape(120, 80, 50, 40, 0.86, DmData::MakeRgb(40, 160, 60));
        glass->SetTransparency(0.5);
        moving = AddShape(40, 60, 30, 30, 0.9, DmData::MakeRgb(40, 80, 220));
        selection = std::make_unique<DmData::SlideSelection>(&scene, moving);
        renderer->AddSelection(selection.get());
        RenderIdle();
        moving->BeginDragDisplay();
    }
    void TearDown() override {
        if (renderer) {
            renderer->RemoveAllSelections();
            renderer->RemoveAllItems();
        }
        selection.reset();
        renderer.reset();
    }

    DmData::ShapeObj* AddShape(double x, double y, double w, double h, double depth, DmData::COLORREF fill) {
        auto shape = std::make_unique<DmData::ShapeObj>(&scene, 1);
        shape->SetPosition(Box(x, y, w, h, depth));
        shape->SetFillColor(DmData::Color(fill));
        DmData::ShapeObj* raw = shape.get();
        scene.AddItem(shape.release());
        scene.AddTopLevel(raw);
        renderer->AddItem(raw);
        return raw;
    }
    // A box centred on window pixel (x, y), y up, at a window depth, 10
    // pixels deep.
    DmData::Position Box(double x, double y, double w, double h, double depth) const {
        const Vertex c = renderer->Unproject({static_cast<int>(x), kHeight - static_cast<int>(y)}, depth);
        const Vertex r =
            renderer->Unproject({static_cast<int>(x) + 1, kHeight - static_cast<int>(y)}, depth) - c;
        const Vertex u =
            renderer->Unproject({static_cast<int>(x), kHeight - static_cast<int>(y) - 1}, depth) - c;
        DmData::Position p;
        p.SetCenter(c);
        p.SetRightOffset(r * (w / 2));
        p.SetTopOffset(u * (h / 2));
        p.SetFarOffset(Vertex(0, 0, -1) * (r.Length() * 5));
        return p;
    }
    void MoveBy(DmData::ShapeObj* shape, double dx, double dy) {
        DmData::Position p;
        shape->GetPosition(p);
        const Vertex c = p.GetCenter();
        const Desktop::Point at = renderer->Project(c);
        const Vertex to =
            renderer->Unproject({at.x + static_cast<int>(dx), kHeight - at.y - static_cast<int>(dy)},
                                renderer->ProjectWithDepth(c).depth);
        p.SetCenter(to);
        shape->SetPosition(p);
    }

    void RenderIdle() {
        const long before = dc.PresentCount();
        renderer->Render(&scene, 0, 4);
        for (int i = 0; i < 20000 && dc.PresentCount() < before + 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderer->Sync();
    }
    // A drag frame as the view asks for it.
    DeviceContext::Picture DragFrame() {
        renderer->Render(&scene, 0, 5);
        renderer->Sync();
        return dc.GetPicture();
    }
    // The same scene drawn whole in the dragging mode.
    DeviceContext::Picture WholeFrame() {
        drawing->KeepStillPictures(false);
        DeviceContext::Picture picture = DragFrame();
        drawing->KeepStillPictures(true);
        return picture;
    }
    // The pixels in which a drag frame differs from the whole redraw that
    // follows it.
    int DragFrameDiffers() {
        const DeviceContext::Picture dragged = DragFrame();
        return Differing(dragged, WholeFrame());
    }
    // Pixels that differ between two pictures of the same size.
    static int Differing(const DeviceContext::Picture& a, const DeviceContext::Picture& b) {
        EXPECT_EQ(a.bgr.size(), b.bgr.size());
        int count = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * a.Stride() + 3 * static_cast<std::size_t>(x);
                count += a.bgr[at] != b.bgr[at] || a.bgr[at + 1] != b.bgr[at + 1] ||
                         a.bgr[at + 2] != b.bgr[at + 2];
            }
        return count;
    }

    DmTest::TestHost host;
    DeviceContext dc{DeviceContext::Kind::Window, kWidth, kHeight};
    DmData::Scene scene{true};
    std::unique_ptr<DmRenderer::OpenGLRenderer> renderer;
    DmRenderer::OpenGLRenderingThread* drawing = nullptr;
    DmData::ShapeObj *back = nullptr, *front = nullptr, *glass = nullptr, *moving = nullptr;
    std::unique_ptr<DmData::SlideSelection> selection;
};

// Opaque things drawn with the depth test come out the same whatever their
// order, so a frame drawn over the still picture equals the whole redraw
// to the byte: only surfaces of a still and a moving shape at exactly the
// same depth could differ, and none of these shapes share a depth.
TEST_F(DragFrameGlRender, EveryFrameOverTheStillPictureEqualsTheWholeRedraw) {
    const long before = drawing->StillPicturesDrawn();
    // Across the grey shape, behind the red one and the see-through green
    // one, and back.
    for (int frame = 0; frame < 12; ++frame) {
        MoveBy(moving, frame < 8 ? 9 : -9, frame % 2 ? 2 : -2);
        EXPECT_EQ(0, DragFrameDiffers()) << "frame " << frame;
    }
    // Drawn once for the first frame, then kept.
    EXPECT_EQ(before + 1, drawing->StillPicturesDrawn());
}

// Whatever changes in what stands still, the next frame shows it as a whole
// redraw does, from a still picture drawn again.
TEST_F(DragFrameGlRender, AChangeToWhatStandsStillDrawsTheStillPictureAgain) {
    struct Change {
        std::string what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a still shape's colour", [&] { front->SetFillColor(DmData::Color(DmData::MakeRgb(250, 200, 0))); }},
        {"a still shape moved", [&] { MoveBy(back, 0, 6); }},
        {"a shape added", [&] { AddShape(20, 20, 20, 20, 0.89, DmData::MakeRgb(0, 0, 0)); }},
        {"a still shape removed", [&] { renderer->RemoveItem(front); }},
        {"the background colour", [&] { renderer->SetBackground(DmData::MakeRgb(255, 255, 200), false); }},
        {"the light", [&] { host.scene.lights[0].strength = 0.5; }},
        {"the camera", [&] { host.scene.camera.perspectiveX += 0.2; }},
    };
    for (const Change& change : changes) {
        MoveBy(moving, 3, 0);
        DragFrame();
        MoveBy(moving, 3, 0);
        DragFrame();
        const long kept = drawing->StillPicturesDrawn();
        change.make();
        MoveBy(moving, 3, 0);
        EXPECT_EQ(0, DragFrameDiffers()) << change.what;
        // A new view is drawn whole until it stands still for a frame.
        MoveBy(moving, 3, 0);
        EXPECT_EQ(0, DragFrameDiffers()) << change.what;
        EXPECT_EQ(kept + 1, drawing->StillPicturesDrawn()) << change.what;
        MoveBy(moving, -12, 0);
    }
}

// Leaving the dragging mode drops the still picture: the next drag draws
// one afresh, after the scene changed in between.
TEST_F(DragFrameGlRender, TheStillPictureLastsOnlyAsLongAsTheDrag) {
    MoveBy(moving, 5, 0);
    DragFrame();
    moving->EndDragDisplay();
    RenderIdle();
    front->SetFillColor(DmData::Color(DmData::MakeRgb(0, 120, 120)));
    RenderIdle();
    const long before = drawing->StillPicturesDrawn();
    moving->BeginDragDisplay();
    MoveBy(moving, 5, 0);
    EXPECT_EQ(0, DragFrameDiffers());
    EXPECT_EQ(before + 1, drawing->StillPicturesDrawn());
}

} // namespace
