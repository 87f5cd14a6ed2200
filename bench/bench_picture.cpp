// Prints how long picture generation takes: a 1600 x 1200 still of 16
// anti-aliasing passes and a 36-frame animation, each opaque and see-through.
// The scene stands in for the renderer's until it draws scene items: 20 lit
// bodies (boxes, spheres, cylinders) drawn with jitter into an accumulated
// bitmap target on this thread. Times are split into drawing (GL passes and
// readback) and the picture work (pixels, masks, colour reduction, encoding,
// writing).
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Server/model/FileHelpers.h"
#include "Server/render/OpenGLRendererGenerateImage.h"
#include "Server/render/PictureSource.h"

#include <GL/glu.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

constexpr double kJitter16[16][2] = {{0.375, 0.4375}, {0.625, 0.0625}, {0.875, 0.1875}, {0.125, 0.0625},
                                     {0.375, 0.6875}, {0.875, 0.4375}, {0.625, 0.5625}, {0.375, 0.9375},
                                     {0.625, 0.3125}, {0.125, 0.5625}, {0.125, 0.8125}, {0.375, 0.1875},
                                     {0.875, 0.9375}, {0.875, 0.6875}, {0.125, 0.3125}, {0.625, 0.8123}};
constexpr double kJitter4[4][2] = {{0.375, 0.25}, {0.125, 0.75}, {0.875, 0.25}, {0.625, 0.75}};

class GlSceneSource : public DmRenderer::PictureSource {
public:
    GlSceneSource(Gl::Context& context, int width, int height, int frames, int level)
        : target_(context, width, height), frames_(frames), level_(level),
          bits_(static_cast<std::size_t>(width) * height * 3) {
        quadric_ = gluNewQuadric();
    }
    ~GlSceneSource() override { gluDeleteQuadric(quadric_); }

    Clock::duration drawing{};

    Counts Prepare(int, int, int) override { return {frames_, level_ == 3 ? 16 : level_ == 0 ? 1 : 4}; }
    void RequestFrame(int frameIndex, int frameCount) override {
        angle_ = frameCount > 1 ? 360.0 * frameIndex / frameCount : 20.0;
    }
    void RenderPass(bool mask, int passIndex, int passCount) override {
        const auto t0 = Clock::now();
        target_.Bind();
        glViewport(0, 0, target_.Width(), target_.Height());
        double dx = 0, dy = 0;
        if (passCount == 16) {
            dx = kJitter16[passIndex][0] - 0.5, dy = kJitter16[passIndex][1] - 0.5;
        } else if (passCount == 4) {
            dx = kJitter4[passIndex][0] - 0.5, dy = kJitter4[passIndex][1] - 0.5;
        }
        Draw(mask, dx, dy);
        auto& acc = target_.Accumulation();
        if (passIndex == 0)
            acc.Load(1.0f / passCount);
        else
            acc.Accumulate(1.0f / passCount);
        if (passIndex + 1 == passCount) {
            acc.Return(1.0f);
            target_.ReadBgr(bits_.data(), static_cast<std::size_t>(target_.Width()) * 3);
        }
        drawing += Clock::now() - t0;
    }
    DmRenderer::BgrPixels Pixels() override {
        return {bits_.data(), target_.Width(), target_.Height(),
                static_cast<std::size_t>(target_.Width()) * 3};
    }

private:
    void Draw(bool mask, double dx, double dy) {
        const double w = target_.Width(), h = target_.Height();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const double top = std::tan(15.0 * M_PI / 180.0), right = top * w / h;
        const double px = dx * 2 * right / w, py = dy * 2 * top / h;
        glFrustum(-right - px, right - px, -top - py, top - py, 1.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0, 0, -14);
        glRotated(angle_, 0, 1, 0);
        glClearColor(mask ? 1.0f : 0.96f, mask ? 1.0f : 0.97f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        if (mask) {
            glDisable(GL_LIGHTING);
            glColor3f(0, 0, 0);
        } else {
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
            const float position[] = {0.3f, 0.6f, 1.0f, 0.0f};
            glLightfv(GL_LIGHT0, GL_POSITION, position);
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
        glDisable(GL_LIGHTING);
        glFlush();
    }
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

    Gl::BitmapTarget target_;
    int frames_;
    int level_;
    std::vector<std::uint8_t> bits_;
    GLUquadric* quadric_ = nullptr;
    double angle_ = 0;
};

void Run(Gl::Context& context, const char* what, int width, int height, int frames, int level,
         bool transparent, const std::string& file) {
    GlSceneSource source(context, width, height, frames, level);
    DmRenderer::OpenGLRendererGenerateImage job(source);
    DmRenderer::OpenGLRendererGenerateImage::Settings s;
    s.fileName = file;
    s.antialiasLevel = level;
    s.transparent = transparent;
    s.animated = frames > 1;
    job.Setup(s);
    const auto t0 = Clock::now();
    job.Run();
    const double total = Seconds(Clock::now() - t0);
    const double drawing = Seconds(source.drawing);
    std::printf("%-44s %6.2f s  (drawing %5.2f s, picture work %5.2f s, %.1f MB)%s\n", what, total, drawing,
                total - drawing, static_cast<double>(std::filesystem::file_size(file)) / 1e6,
                job.Succeeded() ? "" : "  FAILED");
}

} // namespace

int main() {
    try {
        Gl::Context context;
        context.MakeCurrent();
        std::printf("renderer: %s\n", context.Renderer().c_str());
        const std::string folder = DmData::GetSessionTempFolder();
        Run(context, "still 1600x1200, 16 passes", 1600, 1200, 1, 3, false, folder + "bench-still.bmp");
        Run(context, "still 1600x1200, 16 passes, see-through", 1600, 1200, 1, 3, true,
            folder + "bench-clear.bmp");
        Run(context, "GIF 36 frames 800x600, 4 passes, see-through", 800, 600, 36, 1, true,
            folder + "bench-800.gif");
        Run(context, "GIF 36 frames 800x600, 4 passes", 800, 600, 36, 1, false, folder + "bench-800o.gif");
        Run(context, "GIF 36 frames 1600x1200, 4 passes, see-through", 1600, 1200, 36, 1, true,
            folder + "bench-1600.gif");
        DmData::ClearTempFolder();
    } catch (const Gl::Error& e) {
        std::fprintf(stderr, "OpenGL: %s\n", e.what());
        return 1;
    }
    return 0;
}
