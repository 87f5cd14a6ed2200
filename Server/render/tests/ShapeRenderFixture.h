#pragma once
// A renderer drawing shape items into a small window for pixel tests.
#include "Server/render/tests/RenderTestSupport.h"
#include "Server/render/tests/ShapeRenderSupport.h"

#include <chrono>
#include <memory>
#include <thread>

namespace DmTest {

constexpr int kSize = 96;
constexpr double kDepth = 0.9; // window depth of the shapes' centres

struct Rgb {
    int r, g, b;
};

class ShapeRenderFixture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Flat();
        Start(nullptr);
    }
    void TearDown() override { renderer.reset(); }

    void Start(DmRenderer::ListDrawer* drawer) {
        renderer.reset();
        DmRenderer::OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = drawer;
        renderer = std::make_unique<DmRenderer::OpenGLRenderer>(setup);
        renderer->Attach(&dc, DmData::MakeRgb(255, 255, 255), false, 32, kSize, kSize);
        renderer->SetViewport(&scene, kSize, kSize, kSize, kSize);
        const DmData::Vertex o = renderer->Unproject({0, kSize}, kDepth);
        ex = (renderer->Unproject({kSize, kSize}, kDepth) - o) / kSize;
        ey = (renderer->Unproject({0, 0}, kDepth) - o) / kSize;
        origin = o;
    }

    // Colours come out as they are: full ambient light, no lamps.
    void Flat() {
        host.scene.ambientLight = 1.0;
        for (auto& l : host.scene.lights)
            l.strength = 0.0;
    }
    // A lamp in front, above and to the left, and some ambient light.
    void Lit() {
        host.scene.ambientLight = 0.35;
        host.scene.lights[0].strength = 0.75;
        host.scene.lights[0].direction = DmData::Vertex(-0.4, 0.5, 1.0);
    }

    // The world point of window pixel (x, y), y up, at the shapes' depth.
    DmData::Vertex At(double x, double y) const { return origin + ex * x + ey * y; }

    // A shape centred on pixel (x, y), w x h pixels, d pixels deep, facing
    // the viewer.
    std::unique_ptr<TestShape> MakeShape(int kind, double x, double y, double w, double h, double d,
                                         DmData::COLORREF fill) {
        auto shape = std::make_unique<TestShape>(kind);
        shape->centre = At(x, y);
        shape->right = ex * (w / 2);
        shape->up = ey * (h / 2);
        shape->depth = DmData::Vertex(0, 0, -1) * (ex.Length() * d / 2);
        shape->Properties().SetFillColor(DmData::Color(fill));
        return shape;
    }

    // Renders in the idle mode and waits for the refined pass (and the
    // anti-aliasing passes of the level).
    DmRenderer::DeviceContext::Picture RenderIdle(int level = 0) {
        const long before = dc.PresentCount();
        renderer->Render(&scene, level, 4);
        const long swaps = level == 0 ? 2 : 3;
        for (int i = 0; i < 20000 && dc.PresentCount() < before + swaps; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderer->Sync();
        EXPECT_GE(dc.PresentCount(), before + swaps);
        return dc.GetPicture();
    }

    static Rgb PixelAt(const DmRenderer::DeviceContext::Picture& p, int x, int y) {
        const std::uint8_t* px =
            p.bgr.data() + static_cast<std::size_t>(y) * p.Stride() + 3 * static_cast<std::size_t>(x);
        return {px[2], px[1], px[0]};
    }

    TestHost host;
    DmRenderer::DeviceContext dc{DmRenderer::DeviceContext::Kind::Window, kSize, kSize};
    DmData::Scene scene{true};
    DmData::Vertex origin, ex, ey;
    std::unique_ptr<DmRenderer::OpenGLRenderer> renderer;
};

} // namespace DmTest
