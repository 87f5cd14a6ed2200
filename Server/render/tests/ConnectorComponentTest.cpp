// The segments a connector is drawn as: pure geometry, no GL.
#include "Server/render/components/ConnectorComponent.h"

#include "Server/render/drawing/Arrowhead.h"

#include <gtest/gtest.h>

using DmData::Vertex;
using DmRenderer::ConnectorComponent;

namespace {

ConnectorComponent::Snapshot Snapshot(int type, bool spans, int begin, int end, std::vector<Vertex> points) {
    ConnectorComponent::Snapshot s;
    s.type = type;
    s.spansArea = spans;
    s.properties.SetLineWidth(10.0);
    s.properties.SetBeginArrowheadStyle(begin);
    s.properties.SetEndArrowheadStyle(end);
    for (const Vertex& p : points)
        s.ends.push_back({p, p + Vertex(0, 0, 1), {}, DmData::Plane(p, Vertex(0, 0, 1))});
    return s;
}

TEST(ConnectorSegments, ChainsFansAndHubs) {
    Vertex centre;
    EXPECT_TRUE(ConnectorComponent::BuildSegments(Snapshot(1, false, 2, 3, {Vertex()}), centre).empty());
    EXPECT_TRUE(
        ConnectorComponent::BuildSegments(Snapshot(7, false, 2, 3, {Vertex(), Vertex(1, 0, 0)}), centre)
            .empty());

    // A chain of three ends: two segments, arrowheads only at the outer ends.
    auto chain = ConnectorComponent::BuildSegments(
        Snapshot(4, false, 2, 3, {Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(2, 0, 0)}), centre);
    ASSERT_EQ(2u, chain.size());
    EXPECT_EQ(2, chain[0].a.style);
    EXPECT_EQ(1, chain[0].b.style);
    EXPECT_EQ(1, chain[1].a.style);
    EXPECT_EQ(3, chain[1].b.style);
    EXPECT_EQ(Vertex(1, 0, 0), centre);
    // Tubes stop short of an arrowhead by its size: 0.06 a line width for a
    // cone, 0.035 for a ball.
    EXPECT_EQ(Vertex(0.6, 0, 0), chain[0].a.path.front());
    EXPECT_EQ(Vertex(1, 0, 0), chain[0].b.path.front());
    EXPECT_EQ(Vertex(2 - 0.35, 0, 0), chain[1].b.path.front());

    // A fan of type 2: every end an area, no arrowheads, beams from the first.
    auto fan = ConnectorComponent::BuildSegments(
        Snapshot(2, false, 2, 2, {Vertex(0, 0, 0), Vertex(3, 0, 0), Vertex(0, 3, 0)}), centre);
    ASSERT_EQ(2u, fan.size());
    for (const auto& s : fan) {
        EXPECT_TRUE(s.a.isArea && s.b.isArea);
        EXPECT_EQ(Vertex(0, 0, 0), s.a.point);
    }

    // A hub: every end joined to the centroid of the locations.
    auto hub = ConnectorComponent::BuildSegments(
        Snapshot(3, true, 1, 2, {Vertex(0, 0, 0), Vertex(2, 0, 0), Vertex(0, 2, 0)}), centre);
    ASSERT_EQ(3u, hub.size());
    EXPECT_EQ(Vertex(2.0 / 3, 2.0 / 3, 1), centre);
    EXPECT_EQ(centre, hub[2].b.point);
    EXPECT_EQ(1, hub[0].a.style);
    EXPECT_EQ(2, hub[1].a.style);
}

TEST(ConnectorSegments, AnAreaEndWithoutOutlineIsADiamondInItsPlane) {
    ConnectorComponent::Snapshot s = Snapshot(1, false, 4, 1, {Vertex(5, 0, 0), Vertex(9, 0, 0)});
    s.ends[0].plane = DmData::Plane(Vertex(5, 0, 0), Vertex(1, 0, 0)); // facing along x
    Vertex centre;
    const auto segments = ConnectorComponent::BuildSegments(s, centre);
    ASSERT_EQ(1u, segments.size());
    const auto& ring = segments[0].a.ring;
    ASSERT_EQ(4u, ring.size());
    for (const Vertex& corner : ring) {
        EXPECT_NEAR(5.0, corner.x, 1e-6) << "in the plane x = 5";
        EXPECT_NEAR(0.25, (corner - Vertex(5, 0, 0)).Length(), 1e-6);
    }
    // A point end facing an area joins every corner of it.
    EXPECT_EQ(ring, segments[0].a.path);
}

TEST(ConnectorSegments, FacingAreasArePairedCornerToCorner) {
    // Two squares facing each other along z: seen from its own side each
    // runs counter-clockwise, the second starting a quarter further round.
    ConnectorComponent::Snapshot s = Snapshot(1, false, 4, 4, {Vertex(0, 0, 0), Vertex(0, 0, 4)});
    s.ends[0].points = {Vertex(-1, -1, 0), Vertex(1, -1, 0), Vertex(1, 1, 0), Vertex(-1, 1, 0)};
    s.ends[1].plane = DmData::Plane(Vertex(0, 0, 4), Vertex(0, 0, -1));
    s.ends[1].points = {Vertex(1, -1, 4), Vertex(-1, -1, 4), Vertex(-1, 1, 4), Vertex(1, 1, 4)};
    Vertex centre;
    const auto segments = ConnectorComponent::BuildSegments(s, centre);
    ASSERT_EQ(1u, segments.size());
    const auto& a = segments[0].a.path;
    const auto& b = segments[0].b.path;
    ASSERT_EQ(4u, a.size());
    ASSERT_EQ(4u, b.size());
    for (std::size_t i = 0; i < 4; ++i) // straight struts: each corner faces its partner
        EXPECT_NEAR(4.0, (a[i] - b[i]).Length(), 1e-6) << i;
}

} // namespace
