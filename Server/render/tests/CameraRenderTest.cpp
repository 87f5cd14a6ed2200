// Offscreen renders of a coloured cube through cameras that tilt, roll and
// shift the centre of projection.
#include "Server/model/base/Camera.h"
#include "Server/render/tests/ShapeRenderFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmTest::Rgb;

namespace {

using DmTest::kSize;
using DmTest::ShapeRenderFixture;

constexpr Rgb kFront{255, 0, 0}, kBack{128, 128, 128}, kLeft{0, 255, 0}, kRight{0, 0, 255}, kTop{255, 255, 0},
    kBottom{255, 0, 255};

// An unlit cube with a colour of its own on each face.
class ColouredCubeDrawer : public DmRenderer::ListDrawer {
public:
    bool Draw(DmRenderer::OpenGLRenderingThread&, bool) override {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        const Vertex x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
        Face(kFront, z, x, y);
        Face(kBack, -z, x, y);
        Face(kLeft, -x, y, z);
        Face(kRight, x, y, z);
        Face(kTop, y, x, z);
        Face(kBottom, -y, x, z);
        glPopAttrib();
        return false;
    }

    Vertex centre;
    double half = 0.0;

private:
    // The face through centre + n, spanned by u and v (unit vectors).
    void Face(Rgb colour, const Vertex& n, const Vertex& u, const Vertex& v) const {
        glColor3ub(static_cast<GLubyte>(colour.r), static_cast<GLubyte>(colour.g),
                   static_cast<GLubyte>(colour.b));
        glBegin(GL_QUADS);
        for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            const Vertex p = centre + (n + u * a + v * b) * half;
            glVertex3f(p.x, p.y, p.z);
        }
        glEnd();
    }
};

bool Same(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
}

// What the picture shows of the cube: pixels of each side face and the
// bounds of all its pixels (y up).
struct CubeView {
    int left = 0, right = 0, top = 0, bottom = 0, front = 0;
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    double MidX() const { return (minX + maxX) / 2.0; }
    double MidY() const { return (minY + maxY) / 2.0; }
};

// A cube 30 pixels across, centred on the frame at the default depth, seen
// through cameras.
class CameraRender : public DmTest::ShapeRenderFixture {
protected:
    void SetUp() override {
        ShapeRenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Start(&drawer);
        constexpr double kDepth = DmRenderer::Renderer::kDefaultDepth;
        drawer.centre = renderer->Unproject({kSize / 2, kSize / 2}, kDepth);
        drawer.half = 15 * (renderer->Unproject({kSize / 2 + 1, kSize / 2}, kDepth) - drawer.centre).Length();
    }
    void TearDown() override { renderer.reset(); } // before the drawer goes

    CubeView Look(const DmData::Camera& camera) {
        host.scene.camera = DmRenderer::ViewOfCamera(camera);
        const DeviceContext::Picture p = RenderIdle();
        CubeView v;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Rgb c = PixelAt(p, x, y);
                if (Same(c, {255, 255, 255}))
                    continue;
                v.minX = std::min(v.minX, x);
                v.maxX = std::max(v.maxX, x);
                v.minY = std::min(v.minY, y);
                v.maxY = std::max(v.maxY, y);
                v.left += Same(c, kLeft);
                v.right += Same(c, kRight);
                v.top += Same(c, kTop);
                v.bottom += Same(c, kBottom);
                v.front += Same(c, kFront);
            }
        }
        return v;
    }

    ColouredCubeDrawer drawer;
};

} // namespace

TEST_F(CameraRender, PerspectiveShiftKeepsTheFrameCentreAndShowsTheNamedSides) {
    const CubeView straight = Look(DmData::Camera());
    EXPECT_GT(straight.front, 600);
    EXPECT_EQ(straight.left + straight.right + straight.top + straight.bottom, 0) << "seen head on";

    // The presets name x 5 "left" and y 10 "bottom": a positive shift shows
    // the left and the bottom faces.
    const std::pair<double, double> shifts[] = {{5, 5}, {5, -5}, {-5, 5}, {-5, -5}};
    for (const auto& [sx, sy] : shifts) {
        SCOPED_TRACE(testing::Message() << "perspective " << sx << ", " << sy);
        DmData::Camera camera;
        camera.SetPerspective(sx, sy);
        const CubeView v = Look(camera);
        ASSERT_GE(v.maxX, 0) << "the cube left the picture";
        // Within a few pixels: the faces nearer and farther than the centre
        // move apart, the centre stays.
        EXPECT_NEAR(v.MidX(), straight.MidX(), 3.0);
        EXPECT_NEAR(v.MidY(), straight.MidY(), 3.0);
        const Desktop::Point centre = renderer->Project(drawer.centre);
        EXPECT_NEAR(centre.x, kSize / 2, 2);
        EXPECT_NEAR(centre.y, kSize / 2, 2);
        EXPECT_GT(v.front, 300);
        EXPECT_GT(sx > 0 ? v.left : v.right, 40);
        EXPECT_EQ(sx > 0 ? v.right : v.left, 0);
        EXPECT_GT(sy > 0 ? v.bottom : v.top, 40);
        EXPECT_EQ(sy > 0 ? v.top : v.bottom, 0);
    }
}

// Tilt and roll turn the items in place: about the scene's centre, not
// about the eye, where a few degrees swing them out of the picture.
TEST_F(CameraRender, TiltAndRollTurnTheSceneAboutItsCentre) {
    const CubeView straight = Look(DmData::Camera());
    struct Case {
        float tilt, roll;
        bool moved; // a camera the user has already moved
    } cases[] = {{1, 0, false},  {15, 0, false},  {-15, 0, false}, {0, 20, false},
                 {10, 5, false}, {-15, 5, false}, {-15, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "tilt " << c.tilt << ", roll " << c.roll << (c.moved ? ", moved" : ""));
        DmData::Camera camera;
        camera.SetTilt(c.tilt);
        camera.SetRoll(c.roll);
        if (c.moved) {
            // Turned and shifted by the user: the cube is then drawn where
            // the frame's centre lies in that view.
            camera.RotateViewY(0.3);
            camera.TranslateView(0.5, -0.25, 0.0);
            DmData::Matrix back = camera.GetModelViewMatrix();
            back.Invert();
            Vertex centre = drawer.centre;
            centre.Transform(back);
            drawer.centre = centre;
        }
        const CubeView v = Look(camera);
        ASSERT_GE(v.maxX, 0) << "the cube left the picture";
        EXPECT_NEAR(v.MidX(), straight.MidX(), 3.0);
        EXPECT_NEAR(v.MidY(), straight.MidY(), 3.0);
        EXPECT_GT(v.front, 300);
        if (c.tilt >= 5) {
            EXPECT_GT(v.top, 20) << "a tilt forward shows the top";
        }
        if (c.tilt <= -5) {
            EXPECT_GT(v.bottom, 20) << "a tilt back shows the bottom";
        }
        EXPECT_EQ(c.tilt >= 0 ? v.bottom : v.top, 0);
        if (c.tilt == 0) {
            EXPECT_EQ(v.left + v.right + v.top, 0) << "a roll alone turns the front in its plane";
        }
    }
}
