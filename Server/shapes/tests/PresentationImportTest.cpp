// Connectors and freeforms taken from a presentation made by another tool.
#include "Server/model/Scene.h"
#include "Server/model/base/Color.h"
#include "Server/powerpoint/tests/PresentationFixture.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/FreeformShape.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace DmData;

namespace {

// The deck holds a closed freeform 2 x 1 inches at (1, 1) inch: a line
// along the top, a curve bulging right down to the bottom-right corner, a
// line back along the bottom; an oval begin and a triangle end. Then a
// straight line 4.5 points wide, red, no begin and a diamond end.
struct PresentationImport : PresentationFixture {
    PptShape Shape(long index) {
        const std::string path = (std::filesystem::path(DM_TESTDATA) / "freeform-and-line.pptx").string();
        deck = App().GetPresentations().Open(path, 0, 0, -1);
        return deck.GetSlides().GetItem(1L).GetShapes().GetItem(index);
    }
    PptPresentation deck;
    Scene scene{false};
};

TEST_F(PresentationImport, AFreeformTakesItsNodesAsFractionsOfItsBox) {
    FreeformShape freeform(&scene);
    freeform.ImportFromPowerPoint(Shape(1));
    using P = FreeformShape::Point;
    auto expectNear = [](P expected, P actual) {
        EXPECT_NEAR(expected.u, actual.u, 1e-4);
        EXPECT_NEAR(expected.v, actual.v, 1e-4);
    };
    // v counts from the bottom: the top edge is v = 1. The curve's points
    // (which kind of segment they make depends on the segment types the
    // presentation gives its nodes) end at the bottom-left corner.
    const auto& segments = freeform.GetSegments();
    ASSERT_GE(segments.size(), 2u);
    EXPECT_FALSE(segments[0].curve);
    ASSERT_EQ(2u, segments[0].points.size());
    expectNear(P{0, 1}, segments[0].points[0]);
    expectNear(P{1, 1}, segments[0].points[1]);
    expectNear(P{0, 0}, segments.back().points.back());
    expectNear(P{0, 1}, freeform.GetNodes().front());
    for (const auto& segment : segments)
        for (const P& p : segment.points) {
            EXPECT_GE(p.u, 0.0);
            EXPECT_LE(p.u, 1.25 + 1e-4); // the curve bulges a quarter beyond the box
        }
    EXPECT_EQ(3, freeform.GetBeginArrowheadStyle()); // oval: a ball
    EXPECT_EQ(2, freeform.GetEndArrowheadStyle());   // triangle: an arrow
}

TEST_F(PresentationImport, AConnectorTakesTheLinesWidthColourAndArrowheads) {
    Connector connector(&scene, 1, {});
    connector.ImportFromPowerPoint(Shape(2));
    EXPECT_EQ(4.5, connector.GetLineWidth());
    EXPECT_EQ(MakeRgb(0xC0, 0, 0), connector.GetLineColor().GetRgb());
    EXPECT_EQ(1, connector.GetBeginArrowheadStyle());
    EXPECT_EQ(3, connector.GetEndArrowheadStyle()); // diamond: a ball
}

} // namespace
