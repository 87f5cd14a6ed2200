/*
 * Feeds FreeformShape path strings in XML and checks the nodes, segments, damage flag, sites and
 * outline that come out, then writes the shape and reads it again. Points are u, v fractions of
 * the shape's box, with (0, 0) at the lower left. Parse and Write are the two ends of that trip,
 * and a shape survives it when the text of one write equals the text of the next. The last test
 * loads a whole sample scene instead of a single element.
 */
#include "Server/shapes/FreeformShape.h"

#include "Server/model/ItemOwner.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace DmData;

namespace {

using P = FreeformShape::Point;
using S = FreeformShape::Segment;

XmlElement Parse(const std::string& xml) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(xml)) << xml;
    return document.DocumentElement();
}

// The element without the shape base's position, whose own round trip is
// not the freeform's.
std::string Write(FreeformShape& shape) {
    XmlDocument document;
    XmlElement element = shape.WriteXml(document);
    element.Raw().remove_child("Position");
    return element.ToXml();
}

struct Freeforms : ::testing::Test {
    Scene scene{false};
};

// A line is its start, the letter l, its end and a dash; a curve is its start, the letter c and
// three points, each closed by a dash. Nodes are the segment ends without repeats, so two lines
// holding four points give three nodes, and a curve's two middle points are not nodes. In a
// pointString, three pairs give two lines, while one pair gives a node, no segment and still no
// damage.
TEST_F(Freeforms, PathsReadFromTheirStrings) {
    struct Case {
        const char* attributes;
        std::vector<P> nodes;
        std::vector<S> segments;
    } cases[] = {
        {"segmentString='0,1,l,1,1,-,1,1,l,1,0,-,'",
         {{0, 1}, {1, 1}, {1, 0}},
         {{false, {{0, 1}, {1, 1}}}, {false, {{1, 1}, {1, 0}}}}},
        {"segmentString='0,0,c,0.3,1,-,0.7,1,-,1,0,-,'",
         {{0, 0}, {1, 0}},
         {{true, {{0, 0}, {0.3, 1}, {0.7, 1}, {1, 0}}}}},
        {"pointString='0,0,1,0,1,1'",
         {{0, 0}, {1, 0}, {1, 1}},
         {{false, {{0, 0}, {1, 0}}}, {false, {{1, 0}, {1, 1}}}}},
        {"pointString='0.5,0.5'", {{0.5, 0.5}}, {}},
    };
    for (const Case& c : cases) {
        const FreeformShape shape(&scene, Parse(std::string("<Freeform id='1' ") + c.attributes + "/>"));
        EXPECT_EQ(c.nodes, shape.GetNodes()) << c.attributes;
        EXPECT_EQ(c.segments, shape.GetSegments()) << c.attributes;
        EXPECT_FALSE(shape.IsDamaged()) << c.attributes;
    }
}

// The path comes in as a pointString but goes out as a segmentString with six decimals, in which
// the shared node 1,1 appears twice: as the end of one line and the start of the next.
TEST_F(Freeforms, PathsAreWrittenAsSegmentStrings) {
    FreeformShape shape(&scene, Parse("<Freeform id='1' closedPath='1' pointString='0,1,1,1,1,0'/>"));
    const std::string written = Write(shape);
    EXPECT_NE(std::string::npos, written.find("closedPath=\"1\"")) << written;
    EXPECT_NE(std::string::npos,
              written.find("segmentString=\"0.000000,1.000000,l,1.000000,1.000000,-,1.000000,1.000000,l,"
                           "1.000000,0.000000,-,\""))
        << written;
    FreeformShape again(&scene, Parse(written));
    EXPECT_EQ(shape.GetSegments(), again.GetSegments());
    EXPECT_TRUE(again.IsClosedPath());
    EXPECT_EQ(written, Write(again));

    // A freeform without segments writes neither the path nor the flag.
    FreeformShape empty(&scene);
    const std::string nothing = Write(empty);
    EXPECT_EQ(std::string::npos, nothing.find("segmentString")) << nothing;
    EXPECT_EQ(std::string::npos, nothing.find("closedPath")) << nothing;
}

// The strings break different rules: a lone number at the end, no segment letter, a curve with one
// point after its start instead of three, an infinite number, a number too large, and an odd count
// of coordinates.
TEST_F(Freeforms, DamagedPathsAreKeptAsRead) {
    for (const char* attribute :
         {"segmentString='0,0,l,1,1,-,0.5,'", "segmentString='0,0,-,1,1,-,'", "segmentString='0,0,c,1,1,-,'",
          "segmentString='0,0,l,inf,1,-,'", "segmentString='0,0,l,1e9,1,-,'", "pointString='0,0,1'"}) {
        FreeformShape shape(&scene, Parse(std::string("<Freeform id='1' ") + attribute + "/>"));
        EXPECT_TRUE(shape.IsDamaged()) << attribute;
        const std::string written = Write(shape);
        // substr(3, 10) skips the element's opening and keeps the first ten characters of the
        // attribute name, so a damaged pointString must still be written under its own name.
        EXPECT_NE(std::string::npos,
                  written.find(Parse(std::string("<x ") + attribute + "/>").ToXml().substr(3, 10)))
            << written;
        FreeformShape again(&scene, Parse(written));
        EXPECT_EQ(written, Write(again));
    }
    // Nothing of a path with unusable numbers is drawn.
    const FreeformShape infinite(&scene, Parse("<Freeform id='1' segmentString='0,0,l,inf,1,-,'/>"));
    EXPECT_TRUE(infinite.GetOutlinePath().segments.empty());
    EXPECT_TRUE(FreeformShape(&scene, Parse("<Freeform id='1'/>")).IsDamaged());
}

// A node maps to the centre plus (2u - 1) times the right offset plus (2v - 1) times the top
// offset. With the centre at the origin, node (0, 0.5) gives (-2, 0, 0) and node (1, 1) gives (2,
// 1, 0). An index past the last node yields the zero vertex.
TEST_F(Freeforms, SitesAreTheNodesMirroredByTheFlips) {
    FreeformShape shape(&scene, Parse("<Freeform id='1' pointString='0,0.5,1,1'/>"));
    Position box;
    box.SetRightOffset(Vertex(2, 0, 0));
    box.SetTopOffset(Vertex(0, 1, 0));
    box.SetFarOffset(Vertex(0, 0, -1));
    shape.SetPosition(box);
    EXPECT_EQ(2, shape.GetSiteCount());
    EXPECT_EQ(Vertex(-2, 0, 0), shape.GetSitePosition(0));
    EXPECT_EQ(Vertex(2, 1, 0), shape.GetSitePosition(1));
    EXPECT_EQ(Vertex(), shape.GetSitePosition(2));
    shape.Flip(true);
    EXPECT_EQ(Vertex(2, 0, 0), shape.GetSitePosition(0)); // u = 0 lies on the right edge
    shape.Flip(false);
    // Flips add up: the first call mirrored node 1 across and this one turns it upside down, so
    // (2, 1) becomes (-2, -1).
    EXPECT_EQ(Vertex(-2, -1, 0), shape.GetSitePosition(1));
}

TEST_F(Freeforms, DepthAndCloning) {
    FreeformShape shape(&scene, Parse("<Freeform id='1' closedPath='1' pointString='0,0,1,0,1,1'/>"));
    shape.SetFillColor(Color());
    EXPECT_EQ(0.01, shape.GetDefaultDepth(true));
    shape.SetFillColor(Color(MakeRgb(1, 2, 3)));
    EXPECT_EQ(1.0, shape.GetDefaultDepth(false));
    EXPECT_EQ(4, shape.GetShapeType());

    // Clone passes the new item to the owner as a raw pointer; kept takes ownership, so the
    // pointer used below is valid only while owner lives.
    struct Owner : ItemOwner {
        void AddItem(DisplayItem* item) override { kept.reset(item); }
        std::unique_ptr<DisplayItem> kept;
    } owner;
    auto* clone = dynamic_cast<FreeformShape*>(shape.Clone(&scene, &owner));
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(shape.GetSegments(), clone->GetSegments());
    EXPECT_TRUE(clone->IsClosedPath());
    // Three nodes give three vertices even on a closed path: the first is not repeated at the end.
    EXPECT_EQ(3u, clone->GetOutlinePath().vertices.size());
    EXPECT_NE(shape.GetId(), clone->GetId());
}

TEST_F(Freeforms, WhatTheReaderDoesNotKnowIsWrittenBackAsRead) {
    struct Owner : ItemOwner {
        void AddItem(DisplayItem* item) override { kept.reset(item); }
        std::unique_ptr<DisplayItem> kept;
    };
    // A sound path and a damaged one, each with an unknown attribute and child.
    for (const char* path : {"segmentString='0,0,l,1,1,-,'", "pointString='0,0,1'"}) {
        const std::string xml = std::string("<Freeform id='1' glow='soft' ") + path +
                                "><Bevel depth='2'><Edge/></Bevel></Freeform>";
        FreeformShape shape(&scene, Parse(xml));
        const std::string written = Write(shape);
        for (const char* part : {"glow=\"soft\"", "<Bevel depth=\"2\">", "<Edge/>"})
            EXPECT_NE(std::string::npos, written.find(part)) << path << " " << part << "\n" << written;
        FreeformShape again(&scene, Parse(written));
        EXPECT_EQ(written, Write(again)) << path;

        Owner owner;
        auto* clone = dynamic_cast<FreeformShape*>(shape.Clone(&scene, &owner));
        ASSERT_NE(nullptr, clone);
        // The clone has its own id, so the id is set back to 1 before the texts are compared;
        // everything else, including the order of attributes and children, must match.
        XmlElement copy = Parse(Write(*clone));
        copy.SetAttribute("id", "1");
        EXPECT_EQ(written, copy.ToXml()) << path;
    }
}

} // namespace

// The sample's freeform is drawn inside its frame, where the connector ending
// on it meets its outline: every point of its curves lies in the unit box.
TEST_F(Freeforms, TheSampleFreeformStaysInsideItsFrame) {
    std::ifstream in(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "connectors.xml", std::ios::binary);
    const std::string description{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(scene.LoadDocumentXml(description, 0, 0));
    // Counted so that the test cannot pass by finding no freeform to check.
    int freeforms = 0;
    for (const auto& [id, item] : scene.GetActiveItems()) {
        auto* freeform = dynamic_cast<FreeformShape*>(item.get());
        if (!freeform)
            continue;
        ++freeforms;
        // The step 1/64 is exact in binary, so t reaches exactly 1.0 and both ends of a curve are
        // among its 65 samples.
        for (const S& s : freeform->GetSegments())
            for (double t = 0.0; t <= 1.0; t += 1.0 / 64) {
                P p = s.points.front();
                if (s.curve && s.points.size() == 4) {
                    // Cubic Bezier weights, which add up to 1. The middle points can lie further
                    // out than the curve: with v values 0, 1, 1, 0 the curve at t = 0.5 reaches
                    // only 0.375 + 0.375 = 0.75. That is why points on the curve are tested and
                    // not its control points.
                    const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * t * (1 - t) * (1 - t),
                                 c = 3 * t * t * (1 - t), d = t * t * t;
                    p.u = a * s.points[0].u + b * s.points[1].u + c * s.points[2].u + d * s.points[3].u;
                    p.v = a * s.points[0].v + b * s.points[1].v + c * s.points[2].v + d * s.points[3].v;
                }
                EXPECT_TRUE(p.u >= 0.0 && p.u <= 1.0 && p.v >= 0.0 && p.v <= 1.0)
                    << "item " << id << " at " << p.u << ", " << p.v;
            }
    }
    EXPECT_EQ(1, freeforms);
}
