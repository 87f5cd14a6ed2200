/*
 * Checks how connectors and the areas they end in behave: geometry, binding to shapes, movement,
 * cloning, preview lines and XML. Tests in the Connectors fixture build shapes and connectors by
 * hand in a bare scene. Those in Descriptions load whole documents into the context's scene, so
 * that binding by id and error reports take part. A recurring pattern is to write an object, read
 * the result and write it again, expecting the same text, because damaged or unknown input has to
 * survive a save. Positions are compared exactly where the arithmetic allows it and with a
 * tolerance elsewhere.
 */
#include "Server/shapes/Connector.h"

#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/Reporter.h"
#include "Server/model/Scene.h"
#include "Server/model/SceneDocumentXml.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/model/tests/support/ContextDoubles.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/SlideArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

using namespace DmData;

namespace {

constexpr int kRectangle = 5;
constexpr int kFrontSite = 4; // a flat kind's front-face centre, with the face as outline

// Takes ownership of the clones handed to it, so they are freed at the end of the test without
// entering the scene.
class KeepingOwner : public ItemOwner {
public:
    void AddItem(DisplayItem* item) override { items.emplace_back(item); }
    std::vector<std::unique_ptr<DisplayItem>> items;
};

// Builds a position from full sizes by halving them into offsets from the centre. The far side
// lies towards negative z, so a box of depth 0.5 at the origin has its front face at z = 0.25.
Position Box(Vertex centre, double w, double h, double d) {
    Position p;
    p.SetCenter(centre);
    p.SetRightOffset(Vertex(w / 2, 0, 0));
    p.SetTopOffset(Vertex(0, h / 2, 0));
    p.SetFarOffset(Vertex(0, 0, -d / 2));
    return p;
}

XmlElement Parse(const std::string& xml) {
    XmlDocument document;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // the XML is printed to identify the failing case.
    EXPECT_TRUE(document.LoadXml(xml)) << xml;
    return document.DocumentElement();
}

// For values that went through XML text, a rotation or a pixel mapping, where the last digits can
// differ.
void ExpectNear(const Vertex& expected, const Vertex& actual, double tolerance = 1e-4) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// A file that cannot be opened gives an empty string, so the failure shows up in the test that
// loads it.
std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::filesystem::path(DM_TESTDATA) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Connectors : ::testing::Test {
    Scene scene{false};

    ShapeObj* AddShape(Vertex centre) {
        // The shape has to be entered in both of the scene's lists; a test that deletes one takes
        // it out of both first.
        auto* shape = new ShapeObj(&scene, kRectangle);
        shape->SetPosition(Box(centre, 2, 2, 0.5));
        scene.AddItem(shape);
        scene.AddTopLevel(shape);
        return shape;
    }
    Connector* AddConnector(int type, const std::vector<const Area*>& ends) {
        auto* connector = new Connector(&scene, type, ends);
        scene.AddItem(connector);
        scene.AddTopLevel(connector);
        return connector;
    }
};

// ---- end areas ----

TEST_F(Connectors, AnAreaReadsTheSameInEachOfItsUnitSystems) {
    ShapeObj* shape = AddShape(Vertex(1, 2, 3));
    ShapeArea bound(shape, kFrontSite);
    ASSERT_EQ(4u, bound.GetPoints().size());
    XmlDocument document;
    // The written element carries the same area in several unit systems side by side. Each case
    // below strips all but one, so the reader has to rebuild everything from what remains.
    const std::string written = bound.WriteXml(document).FirstChild(Area::ElementName).ToXml();

    struct Case {
        const char* keep;               // the attribute naming the unit system
        std::vector<const char*> drop;  // the other systems' attributes
        std::vector<const char*> drops; // ... and outline children
    } cases[] = {
        {"position",
         {"location", "projectionOffset", "center", "projectionVertex"},
         {"AreaVertex", "Vertex"}},
        {"location", {"position", "projection", "center", "projectionVertex"}, {"Point", "Vertex"}},
        {"center", {"position", "projection", "location", "projectionOffset"}, {"Point", "AreaVertex"}},
    };
    for (const Case& c : cases) {
        XmlElement element = Parse(written);
        for (const char* name : c.drop)
            element.Raw().remove_attribute(name);
        for (const char* name : c.drops)
            while (element.Raw().remove_child(name)) {
            }
        const Area read(element);
        ExpectNear(bound.GetPosition(), read.GetPosition());
        ExpectNear(bound.GetLocation(), read.GetLocation());
        ASSERT_EQ(4u, read.GetPoints().size()) << c.keep;
        for (std::size_t i = 0; i < 4; ++i)
            ExpectNear(bound.GetPoints()[i], read.GetPoints()[i]);
        // Four outline points are enough for a plane, whichever unit system they were read from.
        EXPECT_TRUE(read.HasProjectionPlane()) << c.keep;
    }
}

TEST_F(Connectors, AnAreaWithoutCoordinatesIsTheUserOrigin) {
    const Area empty(Parse("<Area/>"));
    // Missing coordinates are not damage: the area takes the origin of user points, converted,
    // rather than the plain zero vertex that damaged input gives.
    EXPECT_EQ(Vertex().FromUserPoints(true), empty.GetPosition());
    EXPECT_EQ(empty.GetPosition(), empty.GetLocation());
    EXPECT_FALSE(empty.IsDamaged());

    // A single outline point cannot define a plane.
    const Area onePoint(Parse("<Area center='1,2,3'><Vertex x='1'/></Area>"));
    EXPECT_EQ(Vertex(1, 2, 3), onePoint.GetPosition());
    EXPECT_FALSE(onePoint.HasProjectionPlane());
}

TEST_F(Connectors, AnUnchangedAreaIsWrittenBackAsItWasRead) {
    const std::string xml =
        "<Area center='1,2,3' projectionVertex='1,2,4' note='kept'><Vertex x='1'/></Area>";
    Area area(Parse(xml));
    XmlDocument document;
    // The expected text is parsed and written too, so that differences in quoting do not count.
    // The unknown note attribute shows that the element is kept and not rebuilt.
    EXPECT_EQ(Parse(xml).ToXml(), area.WriteXml(document).ToXml());
    // A move makes the stored text stale, so the coordinates are written anew: x goes from 1 to 2,
    // with six decimals.
    area.MoveBy(Vertex(1, 0, 0));
    const std::string moved = area.WriteXml(document).ToXml();
    EXPECT_NE(std::string::npos, moved.find("center=\"2.000000,2.000000,3.000000\"")) << moved;
}

TEST_F(Connectors, DamagedCoordinatesLeaveTheAreaAtTheOriginAndAreKept) {
    // One bad number condemns the whole area. The last two inputs have a readable centre, yet a
    // bad projection vertex or outline point still marks them as damaged and leaves no outline.
    for (const char* xml : {"<Area center='nan,0,0'/>", "<Area center='1e30,0,0'/>",
                            "<Area center='0,0,0' projectionVertex='0,inf,0'/>",
                            "<Area center='0,0,0'><Vertex x='1e300'/></Area>"}) {
        Area area(Parse(xml));
        EXPECT_TRUE(area.IsDamaged()) << xml;
        EXPECT_EQ(Vertex(), area.GetPosition()) << xml;
        EXPECT_TRUE(area.GetPoints().empty()) << xml;
        XmlDocument document;
        // The input is written back unaltered, so loading and saving a damaged description loses
        // nothing.
        EXPECT_EQ(Parse(xml).ToXml(), area.WriteXml(document).ToXml());
    }
}

TEST_F(Connectors, WhatTheReaderDoesNotKnowIsWrittenBackAsRead) {
    // The unknown element stands between the two ends, which checks that the reader carries on
    // past it and still finds both.
    Connector connector(&scene, Parse("<Connector id='3' glow='soft'><Area center='0,0,0'/><Bevel depth='2'>"
                                      "<Edge/></Bevel><Area center='1,0,0'/></Connector>"));
    XmlDocument document;
    const std::string written = connector.WriteXml(document).ToXml();
    for (const char* part : {"glow=\"soft\"", "<Bevel depth=\"2\">", "<Edge/>"})
        EXPECT_NE(std::string::npos, written.find(part)) << part << "\n" << written;
    EXPECT_EQ(2u, connector.GetEnds().size());
    XmlDocument again;
    // A second trip must reproduce the first result exactly, or the text would drift with each
    // save.
    EXPECT_EQ(written, Connector(&scene, Parse(written)).WriteXml(again).ToXml());

    KeepingOwner owner;
    DisplayItem* clone = connector.Clone(&scene, &owner);
    ASSERT_NE(nullptr, clone);
    XmlDocument copyDocument;
    XmlElement copy = clone->WriteXml(copyDocument);
    // A clone receives an id of its own, so the original's is put back before the texts are
    // compared.
    copy.SetAttribute("id", "3");
    EXPECT_EQ(written, copy.ToXml());
}

TEST_F(Connectors, AShapeAreaProjectsAwayFromTheCentre) {
    auto* freeform = new FreeformShape(&scene, Parse("<Freeform id='9' segmentString='0.5,0.5,l,1,1,-,'/>"));
    freeform->SetPosition(Box(Vertex(0, 0, 0), 4, 2, 1));
    scene.AddItem(freeform);
    const ShapeArea centre(freeform, 0);
    // A site at the centre has no direction away from it, so the shape's normal serves instead.
    EXPECT_EQ(freeform->GetNormal(), centre.GetLocation() - centre.GetPosition());
    const ShapeArea corner(freeform, 1); // offset s = (2, 1, 0) from the centre
    EXPECT_EQ(Vertex(2, 1, 0), corner.GetPosition());
    EXPECT_EQ(Vertex(4, 2, 0), corner.GetLocation()); // centre + 2s
}

TEST_F(Connectors, AttachedEndsFollowTheirShapeAndIgnoreConnectorMoves) {
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    // The two numbers are fractions across the surface, the second counted from the top: 1.0 gives
    // x = 1 and 0.0 gives y = 1, while 0.5 would give y = 0.
    const Area free(DrawingSurface(Vertex(), Vertex(1, 0, 0), Vertex(0, 1, 0)), 1.0, 0.0); // (1, 1, 0)
    const ShapeArea bound(a, kFrontSite);
    Connector* connector = AddConnector(1, {&bound, &free});
    const Vertex before = connector->GetEnds()[0]->GetPosition();

    connector->MoveBy(Vertex(0, 0, 5));
    // The bound end ignores the move because its shape has not moved; the free end goes from (1,
    // 1, 0) to (1, 1, 5).
    EXPECT_EQ(before, connector->GetEnds()[0]->GetPosition());
    EXPECT_EQ(Vertex(1, 1, 5), connector->GetEnds()[1]->GetPosition());

    a->MoveBy(Vertex(3, 0, 0));
    EXPECT_EQ(before + Vertex(3, 0, 0), connector->GetEnds()[0]->GetPosition());

    // Removed from the scene, the shape no longer holds the end.
    a->RemoveFromScene(false);
    EXPECT_FALSE(connector->GetEnds()[0]->IsAttached());
    // Once detached, the end stays where the shape last put it and moves with the connector like a
    // free one: 3 in x from the shape, then 1 in y from the connector.
    connector->MoveBy(Vertex(0, 1, 0));
    EXPECT_EQ(before + Vertex(3, 1, 0), connector->GetEnds()[0]->GetPosition());
    a->RestoreToScene(false);
}

TEST_F(Connectors, AnEndOutlivesItsShapeAndKeepsItsPlace) {
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    auto end = std::make_unique<ShapeArea>(a, 0);
    const Vertex place = end->GetPosition();
    // The scene must let go of the shape in both lists before it is deleted, or it would keep a
    // dangling pointer.
    scene.EraseActive(a);
    scene.EraseTopLevel(a);
    delete a;
    EXPECT_FALSE(end->IsAttached());
    // The end outlives the shape, so it has to drop its pointer and rely on its own copy of the
    // position.
    EXPECT_EQ(nullptr, end->GetShape());
    EXPECT_EQ(place, end->GetPosition());
}

TEST_F(Connectors, SlideAreasMapTheirRectangleCentre) {
    // A picture of 400 x 100 pixels on the plane z = 0, one pixel a
    // hundredth of a unit, origin at the picture's bottom-left corner.
    auto* slide = new Slide(&scene);
    scene.AddItem(slide);
    scene.AddTopLevel(slide);
    XmlDocument document;
    XmlElement element = slide->WriteXml(document);
    element.SetAttribute("width", "400");
    element.SetAttribute("height", "100");
    // The picture's pixel size is brought in through a second slide, read from edited XML, whose
    // picture fields are then copied over.
    Slide sized(&scene, element);
    slide->CopyPictureFields(sized);
    slide->SetPosition(Box(Vertex(2, 0.5, 0), 4, 1, 0));

    // The area reaches 25 pixels to each side of the given point, with y counted upwards: 100
    // gives 75 to 125, and 60 gives 35 to 85. At a hundredth of a unit per pixel the centre is (1,
    // 0.6).
    SlideArea area(slide, 100, 60);
    EXPECT_EQ(75, area.GetLeft());
    EXPECT_EQ(85, area.GetTop());
    EXPECT_EQ(125, area.GetRight());
    EXPECT_EQ(35, area.GetBottom());
    ExpectNear(Vertex(1, 0.6, 0), area.GetPosition());
    // The location stands off the slide by the right half-axis' length.
    ExpectNear(Vertex(1, 0.6, 0) + slide->GetNormal() * 2, area.GetLocation());
    EXPECT_TRUE(area.HasProjectionPlane());
    const std::vector<Vertex>& corners = area.GetPoints();
    ASSERT_EQ(4u, corners.size());
    // The outline starts at the bottom left, pixels (75, 35), and its third corner is the opposite
    // one, (125, 85).
    ExpectNear(Vertex(0.75, 0.35, 0), corners[0]);
    ExpectNear(Vertex(1.25, 0.85, 0), corners[2]);

    area.SetRect(0, 10, 5, 20);
    EXPECT_NEAR(0.02, area.GetPosition().x, 1e-6); // (0 + 5) / 2, truncated
}

// ---- connectors ----

TEST_F(Connectors, SpansArea) {
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    ShapeObj* b = AddShape(Vertex(5, 0, 0));
    ShapeObj* turned = AddShape(Vertex(0, 5, 0));
    // A turn about the vertical axis tilts this front face out of the plane of the other two.
    turned->RotateAbout(Line(Vertex(0, 5, 0), Vertex(0, 6, 0)), 0.3);
    const Area p, q, r;
    const ShapeArea fa(a, kFrontSite), fb(b, kFrontSite), ft(turned, kFrontSite), ea(a, 0);
    struct Case {
        int type;
        std::vector<const Area*> ends;
        bool spans;
    } cases[] = {
        {3, {&p, &q}, true},    {1, {&fa, &fb}, false}, {2, {&p, &q, &r}, false}, {4, {}, false},
        {4, {&p}, false},       {4, {&p, &q}, false},   {4, {&p, &q, &r}, true},  {4, {&fa, &fb}, true},
        {4, {&fa, &ft}, false}, {4, {&fa, &p}, false},  {4, {&ea, &fb}, false}, // an edge site has no
                                                                                // outline, so no plane
    };
    for (const Case& c : cases) {
        const Connector connector(&scene, c.type, c.ends);
        EXPECT_EQ(c.spans, connector.SpansArea()) << c.type << " " << c.ends.size();
    }
}

TEST_F(Connectors, ToolsSetTheArrowheads) {
    // Read from the scene, because the last command is expected to leave the default arrowheads
    // alone.
    const int defaultBegin = scene.GetDefaultConnectorProperties().GetBeginArrowheadStyle();
    const int defaultEnd = scene.GetDefaultConnectorProperties().GetEndArrowheadStyle();
    struct Case {
        int command, begin, end;
    } cases[] = {{34101, 1, 1}, {34102, 1, 2}, {34103, 2, 2},
                 {34104, 1, 4}, {34105, 4, 4}, {34106, defaultBegin, defaultEnd}};
    for (const Case& c : cases) {
        auto connector = Connector::FromTool(&scene, c.command, {});
        EXPECT_EQ(4, connector->GetType());
        EXPECT_EQ(c.begin, connector->GetBeginArrowheadStyle()) << c.command;
        EXPECT_EQ(c.end, connector->GetEndArrowheadStyle()) << c.command;
    }
    EXPECT_EQ(3.0, Connector(&scene, 2, {}).GetLineWidth()); // a fan with a line is drawn 3 wide
}

TEST_F(Connectors, RotationTurnsFreeEndsOnlyInsideAGroup) {
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    const ShapeArea bound(a, 0);
    const Area free(DrawingSurface(Vertex(), Vertex(1, 0, 0), Vertex(0, 1, 0)), 1.0, 0.5); // (1, 0, 0)
    Connector* connector = AddConnector(1, {&bound, &free});
    const Line zAxis(Vertex(), Vertex(0, 0, 1));

    connector->RotateAbout(zAxis, std::numbers::pi / 2);
    // Outside a group the free end stays put. The next turn proves it again: had this one counted,
    // the end would finish at (-1, 0, 0) and not at (0, 1, 0).
    EXPECT_EQ(Vertex(1, 0, 0), connector->GetEnds()[1]->GetPosition());

    connector->SetParentGroup(7);
    // Even in a group a bound end is left alone, as its shape decides where it is.
    const Vertex attached = connector->GetEnds()[0]->GetPosition();
    connector->RotateAbout(zAxis, std::numbers::pi / 2);
    ExpectNear(Vertex(0, 1, 0), connector->GetEnds()[1]->GetPosition());
    EXPECT_EQ(attached, connector->GetEnds()[0]->GetPosition());
}

TEST_F(Connectors, ACloneKeepsTheGeometryButNoBinding) {
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    const ShapeArea bound(a, kFrontSite);
    const Area free;
    Connector* connector = AddConnector(4, {&bound, &free});
    connector->SetLineWidth(6.0);
    KeepingOwner owner;
    auto* clone = dynamic_cast<Connector*>(connector->Clone(&scene, &owner));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(connector->GetId(), clone->GetId());
    EXPECT_EQ(6.0, clone->GetLineWidth());
    ASSERT_EQ(2u, clone->GetEnds().size());
    // The copied end has the position and the four outline points but is a plain area, so moving
    // the shape afterwards separates it from the original's end.
    EXPECT_EQ(connector->GetEnds()[0]->GetPosition(), clone->GetEnds()[0]->GetPosition());
    EXPECT_EQ(4u, clone->GetEnds()[0]->GetPoints().size());
    EXPECT_EQ(nullptr, dynamic_cast<const ShapeArea*>(clone->GetEnds()[0].get()));
    a->MoveBy(Vertex(1, 0, 0));
    EXPECT_NE(connector->GetEnds()[0]->GetPosition(), clone->GetEnds()[0]->GetPosition());
}

TEST_F(Connectors, CentreAndCentroid) {
    Connector none(&scene, 4, {});
    // With no ends both averages fall back to the origin, which avoids a division by zero.
    EXPECT_EQ(Vertex(), none.GetCenter());
    EXPECT_EQ(Vertex(), ComputeAreasCentroid(none.GetEnds()));
    ShapeObj* a = AddShape(Vertex(0, 0, 0));
    const ShapeArea front(a, kFrontSite);
    const Area origin;
    Connector two(&scene, 4, {&front, &origin});
    // The centre averages the ends' positions, whereas the centroid averages their locations, the
    // projected points.
    EXPECT_EQ((front.GetPosition() + origin.GetPosition()) / 2, two.GetCenter());
    EXPECT_EQ((front.GetLocation() + origin.GetLocation()) / 2, ComputeAreasCentroid(two.GetEnds()));
}

TEST(ConnectorFunctions, PreviewLines) {
    using Lines = std::vector<std::pair<Desktop::Point, Desktop::Point>>;
    const std::vector<Desktop::Point> three{{0, 0}, {3, 0}, {0, 3}};
    // A single point has nothing to be joined to, and an unknown type draws nothing.
    EXPECT_TRUE(ConnectorPreviewLines(1, {{0, 0}}).empty());
    EXPECT_TRUE(ConnectorPreviewLines(5, three).empty());
    // Type 1 joins each point to the next, while type 2 joins the first point to each of the
    // others.
    EXPECT_EQ((Lines{{{0, 0}, {3, 0}}, {{3, 0}, {0, 3}}}), ConnectorPreviewLines(1, three));
    EXPECT_EQ((Lines{{{0, 0}, {3, 0}}, {{0, 0}, {0, 3}}}), ConnectorPreviewLines(2, three));
    // Types 3 and 4 draw from each point to the mean, in whole pixels truncated towards zero: 3 /
    // 2 gives 1, and -3 / 2 gives -1 rather than -2.
    EXPECT_EQ((Lines{{{0, 0}, {1, 0}}, {{3, 0}, {1, 0}}}), ConnectorPreviewLines(3, {{0, 0}, {3, 0}}));
    EXPECT_EQ((Lines{{{-3, 0}, {-1, 0}}, {{0, 0}, {-1, 0}}}), ConnectorPreviewLines(4, {{-3, 0}, {0, 0}}));
}

TEST(ConnectorFunctions, PresentationArrowheads) {
    // The values 0 and 7 lie just outside the range 1 to 6 and fall back to 2.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 2}, {0, 2}};
    for (const auto& [style, mapped] : cases)
        EXPECT_EQ(mapped, MapPowerPointArrowheadStyle(style)) << style;
}

// ---- XML ----

TEST_F(Connectors, DefaultsWriteOnlyTheIdAndTypeFourIsTheDefault) {
    Connector connector(&scene, 4, {});
    scene.GetDefaultConnectorProperties(); // established: written as they are
    XmlDocument document;
    XmlElement element = connector.WriteXml(document);
    // The display properties are taken out so that the comparison shows what else is written: the
    // id alone, with type 4 left implicit.
    element.Raw().remove_child("DisplayProperties");
    EXPECT_EQ("<Connector id=\"" + std::to_string(connector.GetId()) + "\"/>", element.ToXml());
    const Connector read(&scene, Parse("<connector id='4'/>"));
    EXPECT_EQ(4, read.GetType());
    // No group is expressed as -1.
    EXPECT_EQ(-1, read.GetParentGroup());
}

// The scene of a description without the shapes' positions and the
// geometry of ends bound to shapes, which follow those positions: what
// connectors and freeforms write of their own.
std::string WithoutShapeGeometry(const std::string& description) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(description));
    const XmlElement scene = document.DocumentElement().FirstChild("Scene");
    for (const XmlElement& item : scene.ChildElements()) {
        item.Raw().remove_child("Position");
        for (const XmlElement& end : item.ChildElements())
            if (end.NameIs(ShapeArea::ElementName))
                end.Raw().remove_child(Area::ElementName);
    }
    return scene.ToXml();
}

struct Descriptions : ::testing::Test {
    // Must stay the first member: the two references below are taken from the context this fixture
    // sets up, and members are initialised in order of declaration.
    DmTest::ContextFixture fixture;
    Scene& scene = *DmControl::Context::Instance().GetScene();
    DmControl::Reporter& reporter = *DmControl::Context::Instance().GetReporter();

    // Null both for an unknown id and for an item of another type.
    template <typename T> T* Item(int id) { return dynamic_cast<T*>(scene.FindItem(id)); }
};

TEST_F(Descriptions, ConnectorsAndFreeformsSurviveSaveAndLoad) {
    ASSERT_TRUE(scene.LoadDocumentXml(ReadTestData("connectors.xml"), 0, 0));
    EXPECT_TRUE(reporter.GetMessages().empty());
    auto* chain = Item<Connector>(10);
    ASSERT_NE(nullptr, chain);
    ASSERT_EQ(3u, chain->GetEnds().size());
    EXPECT_TRUE(chain->GetEnds()[0]->IsAttached());
    EXPECT_TRUE(chain->GetEnds()[2]->IsAttached());
    EXPECT_FALSE(chain->GetEnds()[1]->IsAttached());
    // The ends follow the shapes they were bound to in the description.
    const Vertex before = chain->GetEnds()[0]->GetPosition();
    Item<ShapeObj>(1)->MoveBy(Vertex(1, 0, 0));
    EXPECT_EQ(before + Vertex(1, 0, 0), chain->GetEnds()[0]->GetPosition());
    // The shape is moved back so that the saved text and the final comparison refer to the
    // original place.
    Item<ShapeObj>(1)->MoveBy(Vertex(-1, 0, 0));

    auto* hub = Item<Connector>(11);
    ASSERT_NE(nullptr, hub);
    EXPECT_TRUE(hub->SpansArea());
    ASSERT_NE(nullptr, Item<FreeformShape>(12));
    EXPECT_EQ(4u, Item<FreeformShape>(12)->GetNodes().size());

    const std::string first = scene.SaveDocumentXml({});
    // Loading replaces the items, so pointers obtained earlier must not be used from here on; the
    // last check looks its connector up again.
    ASSERT_TRUE(scene.LoadDocumentXml(first, 0, 0));
    const std::string second = scene.SaveDocumentXml({});
    // Shape positions and bound geometry are left out of the exact comparison; the check at the
    // end covers one bound end with a tolerance.
    EXPECT_EQ(WithoutShapeGeometry(first), WithoutShapeGeometry(second));
    EXPECT_TRUE(reporter.GetMessages().empty());
    // Bound ends come back where the shapes put them.
    ExpectNear(before, Item<Connector>(10)->GetEnds()[0]->GetPosition());
}

TEST_F(Descriptions, BadConnectorsAndFreeformsAreReportedKeptAndWrittenBack) {
    const std::string text = ReadTestData("damaged-connectors.xml");
    ASSERT_TRUE(scene.LoadDocumentXml(text, 0, 0));
    const std::vector<std::string> messages = reporter.GetMessages();
    // The messages are searched for rather than compared as a list, so their order and any further
    // ones do not matter.
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(),
                                        DmControl::LoadResourceString(MsgUnresolvedConnectorEnds)));
    EXPECT_NE(messages.end(),
              std::find(messages.begin(), messages.end(), DmControl::LoadResourceString(MsgDamagedPaths)));
    // The good items load whole beside the bad ones.
    ASSERT_NE(nullptr, Item<ShapeObj>(1));
    ASSERT_NE(nullptr, Item<Connector>(2));
    EXPECT_TRUE(Item<Connector>(2)->GetEnds()[0]->IsAttached());
    // An end naming a missing item stays free where it was saved.
    auto* orphan = Item<Connector>(3);
    ASSERT_NE(nullptr, orphan);
    EXPECT_FALSE(orphan->GetEnds()[0]->IsAttached());
    // With nothing to bind to, the end keeps the coordinates saved with it.
    EXPECT_EQ(Vertex(4, 5, 6), orphan->GetEnds()[0]->GetPosition());

    // Everything the description held is written back.
    const std::string saved = scene.SaveDocumentXml({});
    // These fragments include a segment string that breaks off after one number, a point string
    // with an odd count of values, a nan, a coordinate of 1e30 and an unknown connector type. Each
    // must appear in the saved text exactly as given.
    for (const char* piece : {"shapeID=\"99\"", "<Mystery a=\"1\"", "segmentString=\"0,0,l,1,1,-,0.5,\"",
                              "pointString=\"0,0,1\"", "segmentString=\"0,0,l,nan,1,-,\"",
                              "center=\"1e30,0,0\"", "<Connector id=\"5\" type=\"9\"", "<Freeform id=\"8\""})
        EXPECT_NE(std::string::npos, saved.find(piece)) << piece << "\n" << saved;
    reporter.Clear();
    ASSERT_TRUE(scene.LoadDocumentXml(saved, 0, 0));
    // Saving what was saved must change nothing more, so damaged items stay as they are over
    // repeated saves.
    EXPECT_EQ(WithoutShapeGeometry(saved), WithoutShapeGeometry(scene.SaveDocumentXml({})));
}

} // namespace
