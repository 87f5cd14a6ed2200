#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/render/drawing/TubeCapture.h"

#include <GL/gl.h>
#include <GL/gle.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using DmRenderer::TubeCapture;
using GlTest::GlFixture;
using GlTest::OnGlThread;

namespace {

// A closed zigzag in the z = 0 plane with a sharp turn, as the renderer
// hands it to the tubing library: the last point first, then every point,
// then the first three again.
const gleDouble kZigzag[][3] = {{10, 40, 0}, {10, 10, 0}, {50, 10, 0}, {20, 22, 0},
                                {50, 40, 0}, {10, 40, 0}, {10, 10, 0}, {50, 10, 0}};
constexpr int kZigzagPoints = 8;
constexpr double kRadius = 2.5;

void Tube() {
    gleSetNumSides(6);
    gleSetJoinStyle(TUBE_JN_ROUND | TUBE_NORM_EDGE);
    glePolyCylinder(kZigzagPoints, const_cast<gleDouble(*)[3]>(kZigzag), nullptr, kRadius);
}

// The tube lit and turned, drawn on black.
std::vector<std::uint8_t> Picture(Gl::Context& context, bool captured) {
    Gl::BitmapTarget target(context, 64, 52);
    target.Bind();
    glViewport(0, 0, 64, 52);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 62, -2, 50, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(30, 25, 0);
    glRotated(35, 1, 0.5, 0);
    glTranslated(-30, -25, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    if (captured) {
        TubeCapture capture;
        EXPECT_TRUE(capture.Active());
        Tube();
        capture.Draw();
    } else {
        Tube();
    }
    glFinish();
    return target.ReadBgr(Gl::ColorBuffer::Back);
}

double DistanceToSegment(const double* p, const gleDouble* a, const gleDouble* b) {
    double ab[3], ap[3];
    for (int k = 0; k < 3; ++k) {
        ab[k] = b[k] - a[k];
        ap[k] = p[k] - a[k];
    }
    const double t = std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) /
                                    (ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]),
                                0.0, 1.0);
    double d = 0.0;
    for (int k = 0; k < 3; ++k)
        d += (ap[k] - t * ab[k]) * (ap[k] - t * ab[k]);
    return std::sqrt(d);
}

} // namespace

using TubeCaptureGlTest = GlFixture;

// The library places every strip of a tube with a matrix of its own: the
// triangles collected must be where the tube is, around the whole path.
TEST_F(TubeCaptureGlTest, CollectsTheTubeWhereThePathRuns) {
    OnGlThread([](Gl::Context&) {
        TubeCapture capture;
        ASSERT_TRUE(capture.Active());
        Tube();
        const std::vector<double>& p = capture.Positions();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.size() % 9, 0u);
        EXPECT_EQ(capture.Normals().size(), p.size());
        double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
        for (std::size_t i = 0; i < p.size(); i += 3) {
            double nearest = 1e9;
            for (int s = 1; s + 2 < kZigzagPoints; ++s)
                nearest = std::min(nearest, DistanceToSegment(&p[i], kZigzag[s], kZigzag[s + 1]));
            ASSERT_LE(nearest, kRadius * (1 + 1e-9)) << "vertex " << i / 3;
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[i + k]);
                high[k] = std::max(high[k], p[i + k]);
            }
        }
        // The tube reaches out to every side of the path.
        EXPECT_NEAR(low[0], 10 - kRadius, 0.1);
        EXPECT_NEAR(high[0], 50 + kRadius * 1.5, kRadius);
        EXPECT_NEAR(low[1], 10 - kRadius, 0.1);
        EXPECT_NEAR(high[1], 40 + kRadius, 0.1);
    });
}

// Drawn from what was collected, the tube looks as the library draws it.
TEST_F(TubeCaptureGlTest, DrawsWhatTheLibraryDraws) {
    OnGlThread([](Gl::Context& context) {
        const std::vector<std::uint8_t> direct = Picture(context, false);
        const std::vector<std::uint8_t> captured = Picture(context, true);
        ASSERT_EQ(direct.size(), captured.size());
        int lit = 0, worst = 0;
        for (std::size_t i = 0; i < direct.size(); ++i) {
            lit += direct[i] > 0;
            worst = std::max(worst, std::abs(int(direct[i]) - int(captured[i])));
        }
        EXPECT_GT(lit, 500);
        // The same triangles, moved by the same matrices in another order:
        // shading may differ by rounding, no pixel by coverage.
        EXPECT_LE(worst, 2);
    });
}

// Tubes drawn inside a capture of the caller's go into it as one batch.
TEST_F(TubeCaptureGlTest, AnInnerCaptureHandsItsTrianglesOut) {
    OnGlThread([](Gl::Context&) {
        TubeCapture outer;
        std::size_t one = 0;
        for (int i = 0; i < 2; ++i) {
            TubeCapture inner;
            Tube();
            one = inner.Positions().size();
            inner.Draw();
            EXPECT_TRUE(inner.Positions().empty());
        }
        EXPECT_EQ(outer.Positions().size(), 2 * one);
    });
}
