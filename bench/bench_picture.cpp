// Prints how long OpenGLRenderer::GenerateImage takes for a 1600 x 1200
// still of 16 anti-aliasing passes and for 36-frame animations, opaque and
// see-through, through the whole renderer: the mailbox, the rendering
// thread's passes into an accumulated bitmap target, the hand-over to the
// bitmap's device context and the picture work (masks, colour reduction,
// encoding, writing).
//
// The scene's items are drawn by a list drawer on the rendering thread: 20
// lit bodies (spheres, cylinders, boxes) standing in for the render
// components. The empty scene shows what the pipeline costs without any
// drawing. "passes" is the time the rendering thread spends in its picture
// passes (drawing, accumulating, reading the pixels back); the rest is the
// picture work and the requests. Each case runs in a fresh context, as
// pictures are made, one after another in one process.
//
//   bench_picture [text [runs]]
//
// runs only the cases whose title holds the text (all when empty), each
// `runs` times (default 1), and prints the median, minimum and maximum.
// With DIORAMIX_BENCH_PHASES=1 every pass waits for its drawing to finish,
// so that "drawing" (clearing and drawing the items) is told apart from
// accumulating and reading back; the waits cost a little time of their own.
#include "Server/model/Scene.h"
#include "Server/model/base/FileHelpers.h"
#include "Server/model/base/MagickRuntime.h"
#include "Server/model/base/Matrix.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/OpenGLRenderer.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/render/picture/PictureEncoder.h"
#include "Server/render/picture/PictureFrame.h"
#include "bench/BenchTiming.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <Magick++.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The camera 14 units in front of the bodies, which sit about the origin
// (the turning centre of an animation), with one light.
class BenchHost : public DmRenderer::RendererHost {
public:
    DmView::EditorView* GetView() override { return nullptr; }
    DmRenderer::RenderOptions ReadOptions() override { return {}; }
    double turn = 0.0; // radians about the vertical axis, for frames drawn one by one

    DmRenderer::SceneView ReadScene(const DmData::Scene&) override {
        DmRenderer::SceneView view;
        view.camera.modelView.Translate(0.0, 0.0, -14.0);
        view.camera.modelView.RotateY(turn);
        view.ambientLight = 0.35;
        view.lights[0].strength = 0.8;
        view.lights[0].direction = DmData::Vertex(0.3, 0.6, 1.0);
        return view;
    }
    void TranslateCamera(DmData::Scene&, double, double) override {}
};

class BodiesDrawer : public DmRenderer::ListDrawer {
public:
    bool enabled = true;

    bool Draw(DmRenderer::OpenGLRenderingThread& thread, bool) override {
        if (!enabled)
            return false;
        if (!quadric_)
            quadric_ = gluNewQuadric();
        const bool mask = thread.GetPassType() == DmRenderer::kPassStillMask ||
                          thread.GetPassType() == DmRenderer::kPassAnimatedMask;
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glEnable(GL_NORMALIZE);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_CULL_FACE);
        if (mask) {
            glDisable(GL_LIGHTING);
            glColor3f(0, 0, 0);
        } else {
            glEnable(GL_COLOR_MATERIAL);
        }
        for (int i = 0; i < 20; ++i) {
            glPushMatrix();
            glTranslated((i % 5 - 2) * 2.2, (i / 5 - 1.5) * 2.0, (i % 3) * 0.8);
            glRotated(i * 17.0, 1, 1, 0);
            if (!mask)
                glColor3f(0.2f + 0.04f * i, 0.8f - 0.03f * i, 0.3f + 0.02f * (i % 7));
            switch (i % 3) {
            case 0:
                gluSphere(quadric_, 0.8, 48, 32);
                break;
            case 1:
                gluCylinder(quadric_, 0.6, 0.6, 1.2, 48, 8);
                break;
            default:
                Box();
            }
            glPopMatrix();
        }
        glPopAttrib();
        return false;
    }

private:
    static void Box() {
        static const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        glBegin(GL_QUADS);
        for (int f = 0; f < 6; ++f) {
            glNormal3fv(n[f]);
            const int a = f / 2, s = f % 2 ? -1 : 1;
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                float v[3];
                v[a] = 0.7f * s;
                v[b] = 0.7f * corners[s > 0 ? k : 3 - k][0];
                v[c] = 0.7f * corners[s > 0 ? k : 3 - k][1];
                glVertex3fv(v);
            }
        }
        glEnd();
    }

    GLUquadric* quadric_ = nullptr; // rendering thread; kept for the run
};

// Times the picture passes on the rendering thread, and the drawing in them.
class TimedDrawing : public DmRenderer::OpenGLRenderingThread {
public:
    struct Times {
        std::atomic<long long> passes{0};
        std::atomic<long long> drawing{0};
        bool waitForDrawing = false;
    };

    TimedDrawing(DmRenderer::RenderMailbox& mailbox, DmRenderer::ListDrawer* drawer, Times& times)
        : OpenGLRenderingThread(mailbox, drawer), times_(times) {}
    bool TilePass(bool checkRequests, int level, bool mask, int index, int count) override {
        const auto t0 = Clock::now();
        const bool abandoned = OpenGLRenderingThread::TilePass(checkRequests, level, mask, index, count);
        times_.passes += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        return abandoned;
    }
    bool DrawLists(bool checkRequests, bool mask) override {
        if (times_.waitForDrawing)
            glFinish(); // what came before is not drawing
        const auto t0 = Clock::now();
        const bool abandoned = OpenGLRenderingThread::DrawLists(checkRequests, mask);
        if (times_.waitForDrawing)
            glFinish();
        times_.drawing += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
        return abandoned;
    }

private:
    Times& times_;
};

struct Runner {
    BenchHost host;
    BodiesDrawer drawer;
    TimedDrawing::Times times;
    std::unique_ptr<DmRenderer::OpenGLRenderer> renderer;
    std::string glRenderer;
    std::string only; // runs only the cases whose title holds this text
    int runs = 1;

    Runner() {
        times.waitForDrawing = std::getenv("DIORAMIX_BENCH_PHASES") != nullptr;
        DmRenderer::OpenGLRenderer::Setup setup;
        setup.host = &host;
        setup.drawer = &drawer;
        setup.makeDrawingObject = [this](DmRenderer::RenderMailbox& m) {
            return std::make_unique<TimedDrawing>(m, &drawer, times);
        };
        renderer = std::make_unique<DmRenderer::OpenGLRenderer>(setup);
    }

    void Run(const char* what, int width, int height, int frames, int level, bool transparent, bool draw,
             const std::string& file) {
        if (!only.empty() && std::string(what).find(only) == std::string::npos)
            return;
        ::Bench::Spread total, passes, drawing, rest;
        bool ok = true;
        for (int run = 0; run < runs; ++run) {
            DmData::Scene scene(true);
            if (frames > 1) {
                scene.GetAnimationEffect().SetType(DmData::SpinRight);
                scene.GetAnimationEffect().SetDuration(frames / 10.0);
            }
            drawer.enabled = draw;
            DmRenderer::DeviceContext dc(DmRenderer::DeviceContext::Kind::Bitmap, width, height);
            renderer->Attach(&dc, 0xFFF7F5, true, 24, static_cast<float>(width), static_cast<float>(height));
            renderer->SetViewport(&scene, static_cast<float>(width), static_cast<float>(height), width,
                                  height);
            if (glRenderer.empty()) {
                std::string vendor, version, glu;
                renderer->GetGLStrings(vendor, version, glRenderer, glu);
            }
            times.passes = 0;
            times.drawing = 0;
            int type = 0;
            bool complete = false;
            const auto t0 = Clock::now();
            ok = renderer->GenerateImage(file, false, &scene, level, true, nullptr, width, height, false, {},
                                         transparent, type, complete) &&
                 ok;
            const double seconds = Seconds(Clock::now() - t0);
            renderer->Detach(true);
            total.values.push_back(seconds);
            passes.values.push_back(static_cast<double>(times.passes.load()) / 1e9);
            drawing.values.push_back(static_cast<double>(times.drawing.load()) / 1e9);
            rest.values.push_back(seconds - passes.values.back());
        }
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        std::printf("%-52s %6.2f s (%.2f-%.2f)  passes %5.2f s", what, total.Median(), total.Min(),
                    total.Max(), passes.Median());
        if (times.waitForDrawing)
            std::printf(" (drawing %5.2f s)", drawing.Median());
        std::printf(", picture work %5.2f s, %.1f MB%s\n", rest.Median(),
                    error ? 0.0 : static_cast<double>(size) / 1e6, ok ? "" : "  FAILED");
    }

    // How far the colours of an animation's frames move when the GIF writer
    // reduces them, beside ImageMagick reducing each frame on its own (no
    // dithering): the mean and the largest difference of a channel, over
    // the frames, and the time of the writer. The frames are full-colour
    // stills of the bodies, turned 10 degrees each.
    void PaletteQuality(int frameCount, int width, int height) {
        if (!only.empty() && std::string("GIF palette quality").find(only) == std::string::npos)
            return;
        std::vector<DmRenderer::PictureFrame> frames;
        DmData::Scene scene(true);
        drawer.enabled = true;
        const std::string file = DmData::GetSessionTempFolder() + "frame.bmp";
        for (int f = 0; f < frameCount; ++f) {
            host.turn = f * 10.0 * 3.14159265358979 / 180.0;
            DmRenderer::DeviceContext dc(DmRenderer::DeviceContext::Kind::Bitmap, width, height);
            renderer->Attach(&dc, 0xFFF7F5, true, 24, static_cast<float>(width), static_cast<float>(height));
            renderer->SetViewport(&scene, static_cast<float>(width), static_cast<float>(height), width,
                                  height);
            int type = 0;
            bool complete = false;
            renderer->GenerateImage(file, false, &scene, 1, true, nullptr, width, height, false, {}, false,
                                    type, complete);
            const auto picture = dc.SharePicture();
            std::string error;
            if (picture)
                if (auto frame = DmRenderer::PictureFrame::FromBitmap(
                        {picture->bgr.data(), picture->width, picture->height, picture->Stride()}, nullptr,
                        error))
                    frames.push_back(std::move(*frame));
            renderer->Detach(true);
        }
        host.turn = 0.0;
        struct Error {
            double mean = 0.0, worstMean = 0.0;
            int max = 0;
        };
        auto compare = [&](const DmRenderer::PictureFrame& source, const std::uint8_t* bgr, Error& e) {
            const std::size_t n = static_cast<std::size_t>(source.Width()) * source.Height() * 3;
            double sum = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                const int d = std::abs(int(source.Data()[i]) - int(bgr[i]));
                sum += d;
                e.max = std::max(e.max, d);
            }
            e.mean += sum / n / frames.size();
            e.worstMean = std::max(e.worstMean, sum / n);
        };
        Error own, alone;
        const auto t0 = Clock::now();
        const std::vector<std::uint8_t> gif = DmRenderer::EncodeAnimatedGif(frames, 256, 10, 3);
        const double seconds = Seconds(Clock::now() - t0);
        std::list<Magick::Image> decoded;
        Magick::readImages(&decoded, Magick::Blob(gif.data(), gif.size()));
        std::vector<std::uint8_t> bgr(static_cast<std::size_t>(width) * height * 3);
        auto image = decoded.begin();
        double aloneSeconds = 0.0;
        for (const DmRenderer::PictureFrame& source : frames) {
            if (image == decoded.end())
                break;
            image->write(0, 0, width, height, "BGR", Magick::CharPixel, bgr.data());
            compare(source, bgr.data(), own);
            ++image;
            const auto t1 = Clock::now();
            Magick::Image reduced = DmRenderer::MakeMagickImage(source.Data(), width, height, 3);
            reduced.quantizeColors(256);
            reduced.quantizeDither(false);
            reduced.quantize(false);
            aloneSeconds += Seconds(Clock::now() - t1);
            reduced.write(0, 0, width, height, "BGR", Magick::CharPixel, bgr.data());
            compare(source, bgr.data(), alone);
        }
        std::printf(
            "GIF palette quality, %d frames %dx%d: writer %5.2f s, mean error %.4f (worst frame %.3f), "
            "max %d; each frame reduced on its own by ImageMagick %5.2f s, mean %.4f (worst frame "
            "%.3f), max %d\n",
            static_cast<int>(frames.size()), width, height, seconds, own.mean, own.worstMean, own.max,
            aloneSeconds, alone.mean, alone.worstMean, alone.max);
    }
};

} // namespace

int main(int argc, char** argv) {
    DmRenderer::InitializeMagickOnce();
    Runner bench;
    bench.only = argc > 1 ? argv[1] : "";
    bench.runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const std::string folder = DmData::GetSessionTempFolder();
    bench.Run("still 1600x1200, 16 passes, empty scene", 1600, 1200, 1, 3, false, false,
              folder + "empty.bmp");
    bench.Run("still 1600x1200, 16 passes", 1600, 1200, 1, 3, false, true, folder + "still.bmp");
    bench.Run("still 1600x1200, 16 passes, see-through (16 masks)", 1600, 1200, 1, 3, true, true,
              folder + "clear.bmp");
    bench.Run("GIF 36 frames 800x600, 4 passes, empty scene", 800, 600, 36, 1, false, false,
              folder + "empty.gif");
    bench.Run("GIF 36 frames 800x600, 4 passes", 800, 600, 36, 1, false, true, folder + "anim-800o.gif");
    bench.Run("GIF 36 frames 800x600, 4 passes, see-through", 800, 600, 36, 1, true, true,
              folder + "anim-800.gif");
    bench.Run("GIF 36 frames 1600x1200, 4 passes, see-through", 1600, 1200, 36, 1, true, true,
              folder + "anim-1600.gif");
    bench.PaletteQuality(36, 800, 600);
    std::printf("renderer: %s\n", bench.glRenderer.c_str());
    if (!std::getenv("DIORAMIX_BENCH_KEEP"))
        DmData::ClearTempFolder();
    else
        std::printf("pictures kept in %s\n", folder.c_str());
    return 0;
}
