// The pure tables of the drawing operations, the display-property passes,
// the component lists and the shape component.
#include "Server/render/components/ComponentLists.h"
#include "Server/render/components/ShapeComponent.h"
#include "Server/render/core/RenderMailbox.h"
#include "Server/render/drawing/ApplyDisplayProperties.h"
#include "Server/render/drawing/DrawingOperations.h"

#include <GL/gle.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace DmRenderer;
using DmData::Vertex;

// The fraction along the strip is i / (m - 1), so that five points reach from 0 to 1, and J is its
// mirror image 1 - I.
TEST(DrawingTables, SideStripTexCoords) {
    struct Case {
        bool along, flip;
        TexCoord second, first;
    };
    // i = 1 of m = 5: I = 0.25, J = 0.75; t0 = 0.1, t1 = 0.9.
    const Case cases[] = {{true, true, {0.25, 0.9}, {0.25, 0.1}},
                          {true, false, {0.75, 0.1}, {0.75, 0.9}},
                          {false, true, {0.9, 0.75}, {0.1, 0.75}},
                          {false, false, {0.1, 0.25}, {0.9, 0.25}}};
    // The first flag puts the fraction in the first coordinate or the second. With flip set, the
    // second edge takes t1 and the first edge t0; without it they swap. The mirrored fraction is
    // used when the two flags differ.
    for (const Case& c : cases) {
        const auto [second, first] = DrawingOperations::SideStripTexCoords(c.along, c.flip, 0.1, 0.9, 1, 5);
        EXPECT_EQ(second, c.second) << c.along << c.flip;
        EXPECT_EQ(first, c.first) << c.along << c.flip;
    }
}

TEST(DrawingTables, SideTexCoords) {
    const TexCoordList coords = {{0.2, 0.1}, {0.2, 0.7}, {0.6, 0.7}, {0.6, 0.7}};
    using L = TexCoordList;
    // Corners 0 and 1 share their first coordinate, so that one is replaced by a run from 0 to 1
    // across the side, while 0.1 and 0.7 are kept. Swapping the indices gives the same loop
    // started two corners later, so every corner keeps its texture point.
    EXPECT_EQ(DrawingOperations::SideTexCoords(true, coords, 0, 1),
              (L{{0, 0.1}, {1, 0.1}, {1, 0.7}, {0, 0.7}}));
    EXPECT_EQ(DrawingOperations::SideTexCoords(true, coords, 1, 0),
              (L{{1, 0.7}, {0, 0.7}, {0, 0.1}, {1, 0.1}}));
    // Corners 1 and 2 share their second coordinate instead, so here that one runs across the
    // side.
    EXPECT_EQ(DrawingOperations::SideTexCoords(true, coords, 1, 2),
              (L{{0.2, 1}, {0.2, 0}, {0.6, 0}, {0.6, 1}}));
    EXPECT_EQ(DrawingOperations::SideTexCoords(true, coords, 2, 1),
              (L{{0.6, 0}, {0.6, 1}, {0.2, 1}, {0.2, 0}}));
    // Corners 2 and 3 coincide, so the edge has no direction and no coordinates result.
    EXPECT_TRUE(DrawingOperations::SideTexCoords(true, coords, 2, 3).empty());
    EXPECT_TRUE(DrawingOperations::SideTexCoords(false, coords, 0, 1).empty());
}

TEST(DrawingTables, TubeSettingsAndControlPoints) {
    // The line width is divided by 100 to get the radius.
    EXPECT_DOUBLE_EQ(DrawingOperations::TubeRadius(2.5), 0.025);
    EXPECT_EQ(DrawingOperations::TubeSides(4, 2.5), 4);
    EXPECT_EQ(DrawingOperations::TubeSides(1, 9.7), 9);
    // These quick levels ignore the width: 9.7 would otherwise be cut to 9 sides.
    for (int quick : {5, 6, 7, 8})
        EXPECT_EQ(DrawingOperations::TubeSides(quick, 9.7), 4);
    EXPECT_EQ(DrawingOperations::TubeJoinStyle(true, true, false), TUBE_JN_ANGLE | TUBE_NORM_PATH_EDGE);
    EXPECT_EQ(DrawingOperations::TubeJoinStyle(false, true, false), TUBE_JN_RAW | TUBE_NORM_EDGE);
    EXPECT_EQ(DrawingOperations::TubeJoinStyle(true, false, true), TUBE_JN_ROUND | TUBE_NORM_EDGE);

    const Vertex a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    // GLE uses the first and last points only for direction and draws no tube to them. For a
    // closed path the drawn part is a, b, c, a, b: it runs one segment past the start, so the join
    // at a is a full inner join.
    EXPECT_EQ(DrawingOperations::TubeControlPoints({a, b, c}, true), (VertexList{c, a, b, c, a, b, c}));
    // Open ends: direction points that continue the path.
    EXPECT_EQ(DrawingOperations::TubeControlPoints({a, b}, false),
              (VertexList{Vertex(-1, 0, 0), a, b, Vertex(2, 0, 0)}));
    // An end's extra point mirrors its neighbour through it. At the far end 2c - b is (0, 2, 0) -
    // (1, 0, 0) = (-1, 2, 0).
    EXPECT_EQ(DrawingOperations::TubeControlPoints({a, b, c}, false),
              (VertexList{Vertex(-1, 0, 0), a, b, c, Vertex(-1, 2, 0)}));
}

TEST(DrawingTables, NormalsOfStripsAndPolygons) {
    // A closed ring strip: the seam takes the mean of the first and last face.
    const VertexList first = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    VertexList second;
    for (const Vertex& v : first)
        second.push_back(v + Vertex(0, 0, 1));
    // The last point repeats the first, so normals 0 and 4 belong to one place and must agree, or
    // the shading would show a crease there. The faces beside it point to (1, 1) and (1, -1),
    // whose mean direction is (1, 0).
    const VertexList n = DrawingOperations::SideStripNormals(first, second);
    ASSERT_EQ(n.size(), 5u);
    EXPECT_NEAR(n[0].x, n[4].x, 1e-6);
    EXPECT_NEAR(n[0].y, n[4].y, 1e-6);
    EXPECT_GT(n[0].x, 0.5); // outwards at (1, 0)
    // A single pair of points spans no face, so there is no normal to give.
    EXPECT_TRUE(DrawingOperations::SideStripNormals({first[0]}, {second[0]}).empty());

    // First two points equal: the normal comes from points 1, 3 and 4.
    const VertexList quad = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const VertexList flat = DrawingOperations::PolygonNormals(quad, 0.0);
    // There is one normal for each input point, repeated points included, so the list can be
    // walked alongside the polygon.
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_FLOAT_EQ(flat[0].z, 1.0f);
    // Without the repeat only two different points are left, which define no plane.
    EXPECT_TRUE(DrawingOperations::PolygonNormals({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 0.0).empty());
    // A bulge leans the normals outwards, still towards the front.
    const VertexList dome =
        DrawingOperations::PolygonNormals({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, 2.0);
    EXPECT_GT(dome[2].z, 0.8f);
    EXPECT_GT(dome[2].x, 0.1f);
    EXPECT_LT(dome[0].x, -0.1f);
}

TEST(DrawingTables, Convexity) {
    const Vertex n(0, 0, 1);
    EXPECT_TRUE(DrawingOperations::IsConvex({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, n));
    // Repeated points and a closing copy of the first one have no turn of their own and must not
    // spoil the result.
    EXPECT_TRUE(
        DrawingOperations::IsConvex({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, n));
    // An L shape and a five-pointed star.
    EXPECT_FALSE(
        DrawingOperations::IsConvex({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, n));
    VertexList star;
    for (int i = 0; i < 5; ++i) {
        // Each step is 144 degrees, so the outline crosses itself while turning the same way at
        // every tip. Checking the sign of the turns alone would accept it; what gives it away is
        // that the five turns add up to 720 degrees, two rounds instead of one.
        const double a = i * 4 * 3.14159265358979 / 5;
        star.push_back({std::cos(a), std::sin(a), 0});
    }
    EXPECT_FALSE(DrawingOperations::IsConvex(star, n));
}

TEST(DisplayPropertyPasses, PassListsAndShine) {
    DmData::DisplayProperties p(1);
    p.SetFillColor(DmData::Color(DmData::MakeRgb(10, 20, 30)));
    auto plain = ApplyDisplayProperties::BuildPasses(p, 0, 0, 99);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].texture, 0u);

    auto textured = ApplyDisplayProperties::BuildPasses(p, 5, 0, 99);
    ASSERT_EQ(textured.size(), 1u);
    EXPECT_EQ(textured[0].texture, 5u);

    // The order matters: the second texture is laid down first by adding, then the main texture
    // multiplies what is there.
    auto two = ApplyDisplayProperties::BuildPasses(p, 5, 6, 99);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].texture, 6u);
    EXPECT_EQ(two[0].mode, ApplyDisplayProperties::kAdditive);
    EXPECT_EQ(two[1].texture, 5u);
    EXPECT_EQ(two[1].mode, ApplyDisplayProperties::kMultiplying);

    p.SetShininess(60);
    auto shiny = ApplyDisplayProperties::BuildPasses(p, 5, 6, 99);
    // Shine takes the second pass, so texture 6 drops out. The main texture is drawn without
    // shine, and the highlight follows with texture 99.
    ASSERT_EQ(shiny.size(), 2u);
    EXPECT_EQ(shiny[0].texture, 5u);
    EXPECT_EQ(shiny[0].properties.GetShininess(), 0);
    EXPECT_EQ(shiny[1].texture, 99u);
    EXPECT_EQ(shiny[1].properties.GetShininess(), 60);
    // The shape is still shiny here, but with no texture of its own one pass does it all.
    EXPECT_EQ(ApplyDisplayProperties::BuildPasses(p, 0, 0, 99).size(), 1u);

    EXPECT_EQ(ApplyDisplayProperties::ShininessExponent(0), 128);
    // The exponent falls as shininess rises, as 128 * (1 - s / 100) cut to an integer: 30 gives
    // 89.6, so 89, and 90 gives 12.8, so 12. At 0 it is 128, the largest exponent fixed-function
    // OpenGL accepts.
    EXPECT_EQ(ApplyDisplayProperties::ShininessExponent(30), 89);
    EXPECT_EQ(ApplyDisplayProperties::ShininessExponent(90), 12);
    EXPECT_EQ(ApplyDisplayProperties::ShininessExponent(100), 0);
    // White shine darkened by 1 - 0.6.
    EXPECT_EQ(ApplyDisplayProperties::SpecularColor(p),
              DmData::DarkenRgb(DmData::MakeRgb(255, 255, 255), 0.4));
}

TEST(DrawingTables, SideAndShadeColours) {
    DmData::DisplayProperties p(0);
    p.SetFillColor(DmData::Color(DmData::MakeRgb(100, 100, 100)));
    p.SetLineColor(DmData::Color(DmData::MakeRgb(20, 40, 60)));
    const DmData::DisplayProperties side = DrawingOperations::EffectiveSideProps(p, true);
    // The fill's equal channels come out rising because the line colour, which rises from 20 to
    // 60, is mixed in. The side itself loses its line; with the flag off the fill stays as it was.
    EXPECT_EQ(side.GetFillColor().GetRgb(), DmData::MakeRgb(120, 130, 140));
    EXPECT_FALSE(side.HasLine());
    EXPECT_EQ(DrawingOperations::EffectiveSideProps(p, false).GetFillColor().GetRgb(),
              DmData::MakeRgb(100, 100, 100));

    // A shade of 0.5 is neutral. Lower values darken and higher ones lighten, scaled by the
    // distance from the middle: 0.25 away is half of the possible 0.5, hence the 0.5 in both
    // colours.
    EXPECT_EQ(ShapeComponent::ShadeProperties(p, 0.25).GetFillColor().GetRgb(),
              DmData::DarkenRgb(DmData::MakeRgb(100, 100, 100), 0.5));
    EXPECT_EQ(ShapeComponent::ShadeProperties(p, 0.75).GetFillColor().GetRgb(),
              DmData::LightenRgb(DmData::MakeRgb(100, 100, 100), 0.5));
    EXPECT_EQ(ShapeComponent::ShadeProperties(p, 0.5).GetFillColor().GetRgb(),
              DmData::MakeRgb(100, 100, 100));

    // Both results come back through references, so they need no starting value.
    int segments, slices;
    ShapeComponent::GetTessellation(5, true, segments, slices);
    EXPECT_EQ(segments, 16);
    EXPECT_EQ(slices, 12);
    ShapeComponent::GetTessellation(5, false, segments, slices);
    EXPECT_EQ(segments, 64);
    ShapeComponent::GetTessellation(4, true, segments, slices);
    EXPECT_EQ(slices, 28);
}

TEST(ComponentTables, ListGroupsAndCull) {
    // The index is the pass number. Passes 2 and 3 share one list, and passes 7 to 9 have none,
    // marked by -1.
    const int groups[] = {0, 1, 2, 2, 3, 4, 5, -1, -1, -1};
    for (int pass = 0; pass <= 9; ++pass)
        EXPECT_EQ(DisplayListComponent::ListIndexOfPass(pass), groups[pass]) << pass;
    // Either extent may pass the test alone, but it has to exceed the limit: exactly 5 in both
    // directions is still too small.
    EXPECT_FALSE(ComponentLists::IsLargeEnough(1.0, 5.0, 5.0));
    EXPECT_TRUE(ComponentLists::IsLargeEnough(1.0, 5.01, 0.0));
    EXPECT_TRUE(ComponentLists::IsLargeEnough(1.0, 0.0, 5.01));
}

namespace {

// Counts its rebuilds and draws nothing, so the refresh logic can be tested without an OpenGL
// context.
class CountingComponent : public Component {
public:
    void Draw(OpenGLRenderingThread&, int) override {}
    DmData::Vertex GetCenter() const override { return {}; }
    double GetRadius() const override { return 1.0; }
    bool IsDrawnInPass(int) const override { return true; }
    bool IsTransparentInPass(int) const override { return false; }
    int rebuilds = 0;

protected:
    void Rebuild(OpenGLRenderingThread&) override { ++rebuilds; }
};

// An item drawn by one component.
class OneComponentItem : public DmData::DisplayItem {
public:
    void CollectComponents(DmData::ComponentSet& components) override { components.insert(component); }
    // Not owned, and read anew at each collection, so a test can change what the same item yields
    // between two registrations. It has to be set before the item is added, since a null would go
    // into the set.
    Component* component = nullptr;
};

} // namespace

TEST(ComponentTables, NotificationsRebuildOnce) {
    RenderMailbox mailbox;
    OpenGLRenderingThread thread(mailbox); // no context: nothing is drawn
    CountingComponent c;
    DmData::Subject subject;
    subject.Attach(&c);
    // A new component starts out dirty, so its first refresh builds it without any notification.
    EXPECT_TRUE(c.Refresh(thread));
    EXPECT_FALSE(c.Refresh(thread)); // never notified: built once
    // Two notifications before the next refresh only mark the component dirty, so they cost one
    // rebuild: two in total with the first build.
    subject.Notify(0);
    subject.Notify(1);
    EXPECT_TRUE(c.Refresh(thread));
    EXPECT_FALSE(c.Refresh(thread));
    EXPECT_EQ(c.rebuilds, 2);
    c.Invalidate();
    EXPECT_TRUE(c.IsDirty());
    // The subject was given the component's address, so the link is undone while both still exist.
    subject.Detach(&c);
}

TEST(ComponentTables, AnItemRegisteredAgainKeepsItsFirstComponents) {
    RenderMailbox mailbox;
    OpenGLRenderingThread thread(mailbox); // no context: nothing is drawn
    CountingComponent first, second;
    // Both components are refreshed first because they start dirty; otherwise the checks at the
    // end could not tell which one was invalidated.
    first.Refresh(thread);
    second.Refresh(thread);
    OneComponentItem item;
    ComponentLists lists;
    item.component = &first;
    lists.AddItem(thread, &item);
    item.component = &second;
    // The item is already registered, so this call must not collect its components again, and the
    // second one stays unknown to the lists.
    lists.AddItem(thread, &item);
    // Invalidating reaches the registered components only.
    lists.Invalidate(thread);
    EXPECT_TRUE(first.IsDirty());
    EXPECT_FALSE(second.IsDirty());
}
