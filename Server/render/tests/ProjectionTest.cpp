/*
 * Takes points from window pixels to world coordinates and back through the renderer and compares
 * the results with angles, distances and planes found by trigonometry. The fixture attaches a
 * bitmap target and sets a viewport; a test then calls Unproject for a world point and passes it
 * on to Project or to a plane or clipping check. Scene settings come from the host, so a test that
 * changes the camera writes host.scene and calls SetViewport again before it looks.
 */
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Camera.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/render/core/ClippingRegion.h"
#include "Server/render/tests/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using DmData::Vertex;
using DmRenderer::ClippingRegion;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;

namespace {

double AngleBetween(const Vertex& a, const Vertex& b) {
    // Takes both points as directions from the origin, so the result is the angle seen from the
    // eye as long as the eye is there. A zero-length vector would divide by zero.
    return std::acos(DmData::DotProduct(a, b) / (a.Length() * b.Length()));
}

// Eye-space distance of window depth d with near 1 and far 1000.
double EyeDistance(double d) {
    // Depth 0 to 1 becomes -1 to 1, then the perspective mapping is inverted. Depth 0 gives 2000 /
    // 2000 = 1, depth 1 gives 2000 / 2 = 1000, and depth 0.5 only about 2.0, because most of the
    // depth range lies close to the eye.
    const double ndc = 2 * d - 1;
    return 2.0 * 1000.0 / (1001.0 - ndc * 999.0);
}

// A renderer whose slide frame of 400 x 300 pixels is seen through a
// viewport of the same size, with the default camera (eye at the origin,
// looking down -z).
class ProjectionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        renderer = std::make_unique<OpenGLRenderer>(setup);
        renderer->Attach(&dc, 0, true, 24, 400, 300);
        renderer->SetViewport(&scene, 400, 300, 400, 300);
    }

    // Declared before the renderer, which gets pointers to the host and the target: members are
    // destroyed in reverse order, so the renderer goes first.
    DmTest::TestHost host;
    DeviceContext dc{DeviceContext::Kind::Bitmap, 400, 300};
    DmData::Scene scene{true};
    std::unique_ptr<OpenGLRenderer> renderer;
};

constexpr double kTilt = DmData::Pi / 15;

} // namespace

TEST_F(ProjectionFixture, TheSlideFrameSpansThirtyDegreesVertically) {
    const Vertex top = renderer->Unproject({200, 0}, 0.0);
    const Vertex bottom = renderer->Unproject({200, 300}, 0.0);
    EXPECT_NEAR(AngleBetween(top, bottom), 30.0 * DmData::DegToRad, 1e-5);
    EXPECT_NEAR(top.z, -1.0, 1e-5); // the near plane
    EXPECT_GT(top.y, 0.0);          // window y grows downwards

    // A window twice as high as the slide shows it over half its height.
    renderer->SetViewport(&scene, 400, 600, 400, 600);
    EXPECT_NEAR(AngleBetween(renderer->Unproject({200, 150}, 0.0), renderer->Unproject({200, 450}, 0.0)),
                30.0 * DmData::DegToRad, 1e-5);
    // Twice the height doubles the tangent of the half angle, not the angle itself: atan(2 * tan
    // 15) is about 28.2 degrees, so the window spans about 56.4 degrees and not 60.
    EXPECT_NEAR(AngleBetween(renderer->Unproject({200, 0}, 0.0), renderer->Unproject({200, 600}, 0.0)),
                2 * std::atan(2 * std::tan(15.0 * DmData::DegToRad)), 1e-5);
}

// Projected points are truncated towards zero, so a round trip through
// single-precision vertices may land one pixel short.
void ExpectPixel(Desktop::Point got, Desktop::Point want, int dx, int dy) {
    // A positive dx or dy lets the coordinate be that much smaller than wanted, a negative one
    // that much larger, for axes that count the other way.
    EXPECT_TRUE(got.x == want.x || got.x == want.x - dx) << got.x << " for " << want.x;
    EXPECT_TRUE(got.y == want.y || got.y == want.y - dy) << got.y << " for " << want.y;
}

TEST_F(ProjectionFixture, ProjectCountsYUpwardsAndUndoesUnproject) {
    const Vertex topEdge = renderer->Unproject({120, 0}, 0.5);
    ExpectPixel(renderer->Project(topEdge), {120, 300}, 1, 1);
    const DmRenderer::DepthPoint p = renderer->ProjectWithDepth(renderer->Unproject({50, 200}, 0.7));
    ExpectPixel(p.point, {50, 100}, 1, 1);
    EXPECT_NEAR(p.depth, 0.7, 1e-5);
    // Project gives y 100 for this point, so screen y is 300 - 100 - 20 = 180. If truncation made
    // it 99, the flip yields 181, hence the -1 for dy.
    renderer->SetScreenOffset(-1000, -20);
    // Screen y counts downwards again.
    ExpectPixel(renderer->ProjectToScreen(renderer->Unproject({50, 200}, 0.7)), {-950, 180}, 1, -1);
}

TEST_F(ProjectionFixture, DefaultDepthPlaneAndCornersAreTiltedTwelveDegrees) {
    const double d = EyeDistance(0.955);
    const Vertex centre = renderer->UnprojectAtDefaultDepth({200, 150});
    EXPECT_NEAR(centre.z, -d, 1e-3);
    EXPECT_NEAR(centre.x, 0.0, 1e-4);

    const DmRenderer::ViewCorners c = renderer->GetDefaultViewCorners();
    // At depth 0.955 the distance d is about 21.8, which makes the half height about 5.8 and the
    // half width about 7.8. The corner vectors reach from the centre to an edge, not across the
    // whole view.
    const double halfWidth = d * std::tan(15.0 * DmData::DegToRad) * 400.0 / 300.0;
    const double halfHeight = d * std::tan(15.0 * DmData::DegToRad);
    EXPECT_NEAR(c.right.x, halfWidth, 1e-3);
    EXPECT_NEAR(c.right.y, 0.0, 1e-4);
    EXPECT_NEAR(c.up.x, 0.0, 1e-4);
    EXPECT_NEAR(c.up.y, halfHeight * std::cos(kTilt), 1e-3);
    EXPECT_NEAR(c.up.z, halfHeight * std::sin(kTilt), 1e-3);
    EXPECT_NEAR(c.normal.y, std::sin(kTilt), 1e-5);
    EXPECT_NEAR(c.normal.z, -std::cos(kTilt), 1e-5);

    const DmData::Plane plane = renderer->GetDefaultViewPlane();
    EXPECT_NEAR(plane.SignedDistance(centre), 0.0, 1e-4);
    EXPECT_NEAR(plane.SignedDistance(centre + c.up), 0.0, 1e-4);
    EXPECT_NEAR(std::abs(DmData::DotProduct(plane.normal, c.normal)), 1.0, 1e-5);

    const DmData::DrawingSurface surface = renderer->GetDrawingSurface();
    EXPECT_NEAR(surface.GetXAxis().x, 0.95 * c.right.x, 1e-4);
    EXPECT_NEAR(surface.GetYAxis().z, 0.95 * c.up.z, 1e-4);

    // Onto a plane: the point of the window ray that lies in it.
    const Vertex onPlane = renderer->UnprojectOntoPlane({300, 50}, plane);
    EXPECT_NEAR(plane.SignedDistance(onPlane), 0.0, 1e-3);
    ExpectPixel(renderer->Project(onPlane), {300, 250}, 1, 1);
}

TEST_F(ProjectionFixture, CameraAndPerspectiveShiftMoveTheView) {
    DmData::Camera camera;
    camera.TranslateView(0.0, 0.0, -5.0);
    host.scene.camera = DmRenderer::ViewOfCamera(camera);
    renderer->SetViewport(&scene, 400, 300, 400, 300);
    // The eye now sits at z = 5, with the near plane 1 in front of it.
    EXPECT_NEAR(renderer->Unproject({200, 150}, 0.0).z, 4.0, 1e-4);
    auto* drawing = renderer->DrawingObject();
    EXPECT_EQ(drawing->GetFrameOffset(), (Desktop::Point{0, 0}));

    camera.SetPerspective(2.0, 0.0);
    host.scene.camera = DmRenderer::ViewOfCamera(camera);
    renderer->SetViewport(&scene, 400, 300, 400, 300);
    EXPECT_NE(drawing->GetFrameOffset().x, 0);
    EXPECT_EQ(drawing->GetFrameOffset().y, 0);

    // A tilt turns the view about x: the window centre no longer looks
    // straight down -z.
    camera.SetPerspective(0.0, 0.0);
    camera.SetTilt(30.0f);
    host.scene.camera = DmRenderer::ViewOfCamera(camera);
    renderer->SetViewport(&scene, 400, 300, 400, 300);
    // Near and far point of one pixel give the viewing direction; its y part over its length is
    // the sine of the tilt, 0.5 for 30 degrees.
    const Vertex ray = renderer->Unproject({200, 150}, 1.0) - renderer->Unproject({200, 150}, 0.0);
    EXPECT_NEAR(std::abs(ray.y / ray.Length()), std::sin(30.0 * DmData::DegToRad), 1e-3);
}

TEST_F(ProjectionFixture, MovingTheRightEdgeGrowsTheViewAndMovesTheCamera) {
    // Read before the move changes the view. It is half the view width, so rightLength / 400 * 10
    // is the world width of 5 pixels: widening one side by 10 pixels shifts the centre by half of
    // that.
    const double rightLength = renderer->GetDefaultViewCorners().right.Length();
    renderer->MoveFrameEdges(&scene, 0, 10, 0, 0);
    EXPECT_EQ(renderer->GetViewportSize(), (Desktop::Size{410, 300}));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_NEAR(host.moves[0].first, -rightLength / 400.0 * 10.0, 1e-5);
    EXPECT_EQ(host.moves[0].second, 0.0);

    host.scene.shiftCameraX = false;
    renderer->MoveFrameEdges(&scene, 0, 10, 0, 0);
    EXPECT_EQ(host.moves.size(), 1u);
}

TEST_F(ProjectionFixture, ClippingRegionOfWindowRectangles) {
    auto* drawing = renderer->DrawingObject();
    const double d = EyeDistance(0.5);
    const Vertex centre = renderer->Unproject({200, 150}, 0.5);
    const Vertex left = renderer->Unproject({0, 150}, 0.5);
    const Vertex nearCentre = renderer->Unproject({200, 150}, 0.0);

    ClippingRegion unset;
    // A region with no rectangle set contains nothing, however large the sphere.
    EXPECT_FALSE(unset.ContainsSphere(centre, 100.0));
    EXPECT_FALSE(unset.IsBeyondNearPlane(centre, 100.0));

    ClippingRegion whole, swapped, line;
    whole.SetScreenRect(*drawing, {0, 0}, {400, 300});
    swapped.SetScreenRect(*drawing, {400, 300}, {0, 0});
    line.SetScreenRect(*drawing, {200, 0}, {200, 300});
    struct Case {
        const char* what;
        const ClippingRegion& region;
        Vertex centre;
        double radius;
        bool inside;
    };
    // The point lies 0.2 d outside the left edge, but the side plane is slanted, so its distance
    // to that plane is about 0.19 d. A radius of 0.25 d reaches in, one of 0.01 does not.
    const Vertex outsideLeft = left + Vertex(-0.2 * d, 0, 0);
    const Case cases[] = {
        {"centre", whole, centre, 0.01, true},
        {"centre, swapped corners", swapped, centre, 0.01, true},
        {"left of the view", whole, outsideLeft, 0.01, false},
        {"left of the view but reaching in", whole, outsideLeft, 0.25 * d, true},
        {"left of the view, swapped corners", swapped, outsideLeft, 0.01, false},
        {"behind the eye", whole, Vertex(0, 0, 5), 1.0, false},
        {"across the near plane", whole, nearCentre + Vertex(0, 0, 0.05), 0.1, true},
        {"just behind the near plane", whole, nearCentre + Vertex(0, 0, 0.2), 0.1, false},
        {"on a zero-width rectangle", line, centre, 0.001, true},
        {"beside a zero-width rectangle", line, centre + Vertex(0.1, 0, 0), 0.001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.region.ContainsSphere(c.centre, c.radius), c.inside) << c.what;
    EXPECT_TRUE(whole.IsBeyondNearPlane(centre, 0.0));
    EXPECT_FALSE(whole.IsBeyondNearPlane(Vertex(0, 0, 5), 1.0));

    double width = 0, height = 0;
    whole.GetExtentAt(centre, width, height);
    // The near plane is tilted, so the extent is measured in a tilted plane.
    const double straightHeight = 2 * d * std::tan(15.0 * DmData::DegToRad);
    EXPECT_NEAR(height, straightHeight, 0.15 * straightHeight);
    EXPECT_NEAR(width, straightHeight * 400.0 / 300.0, 0.15 * straightHeight);
}
