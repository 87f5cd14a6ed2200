/*
 * Checks the placement of an item, held as a centre and three offsets that reach from it to the
 * right, top and far sides, so each offset is half a side. Internal lengths are points divided by
 * 44, and the user's frame is tilted about the X axis against the internal axes. The cases cover
 * reading and writing the XML forms, scaling, sizing and turning, and the order of transformation
 * steps. When an element holds several forms, "position" goes before "location", and "location"
 * before "center".
 */
#include "Server/model/base/Position.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace DmData;

namespace {

// The tilt in radians between the user's frame and the internal axes. An item with no user
// rotation has its top offset along (0, cos T, sin T).
constexpr double T = UserFrameTilt;

void ExpectNear(const Vertex& expected, const Vertex& actual, double tolerance = 1e-4) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Comparing all three offsets as well as the centre covers size and rotation too. The trace marks
// failures that come from comparing whole positions.
void ExpectNear(const Position& expected, const Position& actual, double tolerance = 1e-4) {
    SCOPED_TRACE("position");
    ExpectNear(expected.GetCenter(), actual.GetCenter(), tolerance);
    ExpectNear(expected.GetRightOffset(), actual.GetRightOffset(), tolerance);
    ExpectNear(expected.GetTopOffset(), actual.GetTopOffset(), tolerance);
    ExpectNear(expected.GetFarOffset(), actual.GetFarOffset(), tolerance);
}

// The start position is taken by value and read over, so whatever the element leaves out shows up
// as the start's own value, and the caller's object stays as it was.
Position Read(const std::string& xml, Position start = Position()) {
    XmlDocument doc;
    EXPECT_TRUE(LoadXmlIntoDocument(doc, xml)) << xml;
    start.ReadXml(doc.DocumentElement());
    return start;
}

// A user-made position: centre and size in points, angles in degrees.
Position FromUser(Vertex center, Vertex size, double ay, double ax, double az) {
    Position p;
    // The angles go in as ay, ax, az, the turn about Y first; GetUserRotationAngles gives them
    // back in that order, in radians.
    p.SetFromUser(center, size, ay * DegToRad, ax * DegToRad, az * DegToRad);
    return p;
}

// The centre of an item without coordinates, in internal units: 1000 points / 44 is about 22.73,
// on the negative Z side.
const Vertex UserOrigin(0, 0, -1000.0 / 44.0);

} // namespace

TEST(Position, NoCoordinatesGiveTheDefaultItem) {
    // Empty attributes must count as missing ones, so both elements give the same item.
    for (const char* xml : {"<Position/>", "<Position position='' location='' center=''/>"}) {
        const Position p = Read(xml);
        ExpectNear(UserOrigin, p.GetCenter());
        // Twice the half side is the whole side: 100 points / 44 = 2.27 units.
        EXPECT_NEAR(100.0 / 44.0, 2 * p.GetRightOffset().Length(), 1e-5);
        EXPECT_NEAR(100.0 / 44.0, 2 * p.GetTopOffset().Length(), 1e-5);
        EXPECT_NEAR(100.0 / 44.0, 2 * p.GetFarOffset().Length(), 1e-5);
        double a[3];
        p.GetUserRotationAngles(a[0], a[1], a[2]);
        for (double v : a)
            EXPECT_NEAR(0.0, v, 1e-6);
    }
}

TEST(Position, WrittenElementReadsBackThroughEachForm) {
    const Position samples[] = {
        FromUser(Vertex(0, 0, 0), Vertex(100, 100, 100), 0, 0, 0),
        FromUser(Vertex(120, -40, 33), Vertex(200, 50, 10), 10, 20, 30),
        FromUser(Vertex(-300, 250, -80), Vertex(44, 88, 132), -35, 60, -170),
    };
    for (const Position& p : samples) {
        XmlDocument doc;
        XmlElement e = doc.AppendChild(p.WriteXml(doc));
        EXPECT_EQ("Position", e.Name());
        // "size" is not in this list because it is left out when all sides have the default
        // length.
        for (const char* always :
             {"position", "rotation", "location", "center", "rightOffset", "topOffset", "farOffset"})
            EXPECT_TRUE(e.HasAttribute(always)) << always;

        // "position" is read first; spoil the other forms to prove it.
        XmlDocument copy;
        ASSERT_TRUE(LoadXmlIntoDocument(copy, doc.ToXml()));
        XmlElement c = copy.DocumentElement();
        c.SetAttribute("location", "9,9,9");
        c.SetAttribute("center", "9,9,9");
        Position user;
        user.ReadXml(c);
        ExpectNear(p, user);

        // Without "position": the location form with the rotation matrix.
        ASSERT_TRUE(LoadXmlIntoDocument(copy, doc.ToXml()));
        // Loading again replaces the tree and drops the spoiled values, so the root element has to
        // be fetched anew.
        c = copy.DocumentElement();
        c.Raw().remove_attribute("position");
        c.SetAttribute("center", "9,9,9");
        Position location;
        location.ReadXml(c);
        ExpectNear(p, location);

        // The centre form alone is exact up to six decimals.
        ASSERT_TRUE(LoadXmlIntoDocument(copy, doc.ToXml()));
        c = copy.DocumentElement();
        c.Raw().remove_attribute("position");
        c.Raw().remove_attribute("location");
        Position centre;
        centre.ReadXml(c);
        // Closer than the other two forms, because the centre and offsets are written in internal
        // units and need no conversion from points and angles.
        ExpectNear(p, centre, 1e-6);
    }
}

TEST(Position, DefaultSizeIsLeftOut) {
    XmlDocument doc;
    // Half of 100 points in internal units, so the three sides come out at exactly the default
    // length.
    const double half = 50.0 / 44.0;
    Position p;
    p.SetRightOffset(Vertex(half, 0, 0));
    p.SetTopOffset(Vertex(0, half, 0));
    p.SetFarOffset(Vertex(0, 0, -half));
    XmlElement e = p.WriteXml(doc);
    // The streamed text is evaluated only when the check fails, so the missing attribute is not
    // dereferenced on success.
    EXPECT_FALSE(e.HasAttribute("size")) << *e.GetAttribute("size");
    // Axis-aligned internally is turned against the user frame.
    EXPECT_TRUE(e.HasAttribute("rotationMatrix"));

    // Half the default height: 2 * 25 / 44 units * 44 = 50 points. One side that differs is enough
    // to have all three written.
    p.SetTopOffset(Vertex(0, 0.5 * half, 0));
    e = p.WriteXml(doc);
    EXPECT_EQ("100.000000,50.000000,100.000000", *e.GetAttribute("size"));
}

TEST(Position, CentreFormKeepsWhatIsMissing) {
    Position start;
    start.SetCenter(Vertex(9, 9, 9));
    start.SetFarOffset(Vertex(0, 0, -7));
    // These numbers are taken as internal units, neither divided by 44 nor turned. The far offset
    // is missing and stays at the start's -7.
    const Position p = Read("<Position center='1,2,3' rightOffset='4,0,0' topOffset='0,5,0'/>", start);
    EXPECT_EQ(Vertex(1, 2, 3), p.GetCenter());
    EXPECT_EQ(Vertex(4, 0, 0), p.GetRightOffset());
    EXPECT_EQ(Vertex(0, 5, 0), p.GetTopOffset());
    EXPECT_EQ(Vertex(0, 0, -7), p.GetFarOffset());
    // Size, rotation and transformations are not read in this form.
    const Position q = Read("<Position center='1,2,3' size='440,440,440' rotation='90,0,0'>"
                            "<Transformation><Scale factor='3'/></Transformation></Position>",
                            start);
    // Had the size been read, 440 points would give a half side of 440 / 44 / 2 = 5, and the scale
    // step would make it 15.
    EXPECT_EQ(Vertex(0, 0, -7), q.GetFarOffset());
}

TEST(Position, RotationUnits) {
    struct Case {
        const char* units;
        bool radians;
    } cases[] = {{nullptr, false}, {"degrees", false}, {"radians", true}, {"RADIANS", true}, {"rad", false}};
    for (const Case& c : cases) {
        std::string xml = "<Position position='0,0,0' rotation='0.5,0.25,-1'";
        if (c.units)
            xml += std::string(" rotationUnits='") + c.units + "'";
        const Position p = Read(xml + "/>");
        double a[3];
        p.GetUserRotationAngles(a[0], a[1], a[2]);
        // The angles always come back in radians, so values given in degrees are converted before
        // comparing.
        const double f = c.radians ? 1.0 : DegToRad;
        EXPECT_NEAR(0.5 * f, a[0], 1e-5) << xml;
        EXPECT_NEAR(0.25 * f, a[1], 1e-5) << xml;
        EXPECT_NEAR(-1.0 * f, a[2], 1e-5) << xml;
    }
}

TEST(Position, LocationWithoutMatrixIsTurnedIntoTheUserFrame) {
    const Position p = Read("<Position location='44,0,-1000' size='88,44,22'/>");
    // 44 points to the right make 1 unit, and a location z of -1000 points comes out at internal
    // 0.
    ExpectNear(Vertex(1, 0, 0), p.GetCenter());
    // 88 points / 44 / 2 = 1. In the same way 44 gives the 0.5 and 22 the 0.25 below, with those
    // two offsets turned by the tilt.
    ExpectNear(Vertex(1, 0, 0), p.GetRightOffset());
    ExpectNear(Vertex(0, 0.5 * std::cos(T), 0.5 * std::sin(T)), p.GetTopOffset());
    ExpectNear(Vertex(0, 0.25 * std::sin(T), -0.25 * std::cos(T)), p.GetFarOffset());
    double a[3];
    // The tilt belongs to the user's frame, so seen from there the item is not turned at all.
    p.GetUserRotationAngles(a[0], a[1], a[2]);
    for (double v : a)
        EXPECT_NEAR(0.0, v, 1e-6);
}

TEST(Position, UnreadableTextFallsBack) {
    Position start;
    start.SetCenter(Vertex(3, 4, 5));
    // A centre that does not parse keeps the previous centre; a bad size
    // gives a flat item; bad angles give no rotation; bad numbers in the
    // older form use their defaults.
    const Position p = Read(
        "<Position position='abc' size='1,2' rotation='x,y,z'><Transformation>"
        "<Scale factor='big'/><Rotate axis='nonsense' angle='90'/><Unknown/></Transformation></Position>",
        start);
    EXPECT_EQ(Vertex(3, 4, 5), p.GetCenter());
    // Two numbers do not make a size, and the 1 and 2 are not used for the sides they could have
    // filled.
    EXPECT_EQ(0.0, p.GetRightOffset().Length());
    EXPECT_EQ(0.0, p.GetTopOffset().Length());
}

TEST(Position, ScaleAxisModes) {
    const Vertex offset(1, 2, 0);
    struct Case {
        int mode;
        Vertex result, centre;
    } cases[] = {
        {0, Vertex(1, 2, 0), Vertex(10, 10, 10)},
        {1, Vertex(2, 4, 0), Vertex(9, 8, 10)},
        {2, Vertex(2, 4, 0), Vertex(11, 12, 10)},
        {7, Vertex(2, 4, 0), Vertex(10, 10, 10)},
    };
    for (const Case& c : cases) {
        Position p;
        p.SetCenter(Vertex(10, 10, 10));
        // The scaled offset is returned, while the centre is moved in place. The factor 2
        // lengthens the offset by (1, 2, 0). Mode 1 moves the centre back by that much, so the end
        // at centre plus offset stays at (11, 12, 10); mode 2 moves it forward and keeps the
        // opposite end at (9, 8, 10). Mode 0 ignores the factor, and 7 scales about a fixed
        // centre.
        EXPECT_EQ(c.result, p.ScaleAxis(offset, c.mode, 2.0)) << c.mode;
        EXPECT_EQ(c.centre, p.GetCenter()) << c.mode;
    }
    Position p;
    p.SetRightOffset(Vertex(1, 0, 0));
    p.SetTopOffset(Vertex(0, 1, 0));
    // Pairs of mode and factor for right, top and far. Right grows from 1 to 3 and the centre
    // moves by -2, so the right side stays at x = 1. Mode 0 ignores the 5 for the top, and the far
    // offset is zero, so its factor of 4 moves nothing.
    p.ScaleAnchored(1, 3.0, 0, 5.0, 2, 4.0);
    EXPECT_EQ(Vertex(3, 0, 0), p.GetRightOffset());
    EXPECT_EQ(Vertex(0, 1, 0), p.GetTopOffset());
    EXPECT_EQ(Vertex(-2, 0, 0), p.GetCenter());
}

TEST(Position, SetSize) {
    Position p;
    p.SetTopOffset(Vertex(0, 3, 0));
    // Takes whole sides and sets half of each, keeping the direction of an offset that has one:
    // the top goes from 3 to 10 / 2 = 5. A zero far offset gets the negative Z direction.
    p.SetSize(4, 10, 6);
    EXPECT_EQ(Vertex(2, 0, 0), p.GetRightOffset()) << "a zero offset becomes an X vector";
    EXPECT_EQ(Vertex(0, 5, 0), p.GetTopOffset());
    EXPECT_EQ(Vertex(0, 0, -3), p.GetFarOffset());
    // Sets width and height only; the depth from the call before must survive.
    p.SetSize2D(8, 2);
    EXPECT_EQ(Vertex(4, 0, 0), p.GetRightOffset());
    EXPECT_EQ(Vertex(0, 1, 0), p.GetTopOffset());
    EXPECT_EQ(Vertex(0, 0, -3), p.GetFarOffset());
}

TEST(Position, RotationAngles) {
    Position p;
    p.SetRightOffset(Vertex(2, 0, 0));
    p.SetTopOffset(Vertex(0, 3, 0));
    p.SetFarOffset(Vertex(0, 0, -1));
    // Zero angles line the item up with the user's frame and not with the internal axes, so the
    // top offset tilts while its length stays 3.
    p.SetRotationAngles(0, 0, 0);
    ExpectNear(Vertex(2, 0, 0), p.GetRightOffset());
    ExpectNear(Vertex(0, 3 * std::cos(T), 3 * std::sin(T)), p.GetTopOffset());

    // Angles may come back as another value for the same turn: 120 degrees about Y reads as 120 -
    // 360 = -240.
    struct Case {
        double set[3], get[3];
    } cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{120, -60, -100}, {-240, -60, -100}},
        {{-45, 0, 0}, {-45, 0, 0}},
        {{0, 0, 170}, {0, 0, 170}},
    };
    for (const Case& c : cases) {
        // Each row starts from the offsets the row before left behind. The angles are absolute, so
        // turns must not add up and the lengths must not drift.
        p.SetRotationAngles(c.set[0] * DegToRad, c.set[1] * DegToRad, c.set[2] * DegToRad);
        EXPECT_NEAR(2.0, p.GetRightOffset().Length(), 1e-5);
        double a[3];
        p.GetUserRotationAngles(a[0], a[1], a[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.get[i], a[i] * RadToDeg, 1e-3) << c.set[0] << "," << c.set[1] << "," << c.set[2];
    }

    // The rotation matrix carries the offsets onto the positive axes.
    p.SetRotationAngles(0.3, -0.7, 1.1);
    Vertex r = p.GetRightOffset(), u = p.GetTopOffset();
    const Matrix m = p.GetRotationMatrix();
    r.Transform(m);
    u.Transform(m);
    ExpectNear(Vertex(2, 0, 0), r);
    ExpectNear(Vertex(0, 3, 0), u);
}

TEST(Position, GeometryOperations) {
    Position p;
    p.SetCenter(Vertex(1, 1, 1));
    p.SetRightOffset(Vertex(1, 0, 0));
    p.SetTopOffset(Vertex(0, 2, 0));
    p.SetFarOffset(Vertex(0, 0, -3));
    // Unit length, and pointing to the near side, against the far offset.
    EXPECT_EQ(Vertex(0, 0, 1), p.GetNormal());
    EXPECT_EQ(Vertex(1, 2, -3), p.GetCornerOffset());
    std::vector<Vertex> corners{Vertex(7, 7, 7)};
    // Appends eight corners after what the vector already holds. The first is the centre plus all
    // three offsets, (1+1, 1+2, 1-3), and the last is the centre minus all three.
    p.GetCorners(corners);
    ASSERT_EQ(9u, corners.size());
    EXPECT_EQ(Vertex(2, 3, -2), corners[1]);
    EXPECT_EQ(Vertex(0, -1, 4), corners[8]);

    // A quarter turn about the Z axis through the origin.
    Position q = p;
    q.RotateAbout(Line(Vertex(0, 0, 0), Vertex(0, 0, 1)), Pi / 2);
    // The line runs through the origin and not through the item, so the centre travels too: (1, 1)
    // goes to (-1, 1) in X and Y.
    ExpectNear(Vertex(-1, 1, 1), q.GetCenter());
    ExpectNear(Vertex(0, 1, 0), q.GetRightOffset());
    ExpectNear(Vertex(-2, 0, 0), q.GetTopOffset());

    // A matrix moves the centre and turns the offsets, like RotateAbout.
    Matrix m;
    m.RotateZ(Pi / 2);
    // Applied after the turn: (1, 1, 1) goes to (-1, 1, 1) and then to (4, 1, 1). The other order
    // would end at (-1, 6, 1). The offsets are directions and take no part in the move.
    m.Translate(5, 0, 0);
    Position t = p;
    t.Transform(m);
    ExpectNear(Vertex(4, 1, 1), t.GetCenter());
    ExpectNear(q.GetRightOffset(), t.GetRightOffset());
}

TEST(Position, TransformationStepsApplyInOrder) {
    // Scale first, then a quarter turn about the item's own depth axis.
    const Position scaled = Read("<Position position='0,0,0'><Transformation><Scale factor='2'/>"
                                 "<rotate axis='Z' angle='90'/></Transformation></Position>");
    const Position plain = Read("<Position position='0,0,0'/>");
    EXPECT_NEAR(2 * plain.GetRightOffset().Length(), scaled.GetRightOffset().Length(), 1e-5);
    // The cosine between the turned right offset and the plain top offset, without its sign: 1
    // means they are parallel, so the quarter turn is shown without fixing its direction.
    EXPECT_NEAR(1.0,
                std::fabs(DotProduct(scaled.GetRightOffset(), plain.GetTopOffset())) /
                    (scaled.GetRightOffset().Length() * plain.GetTopOffset().Length()),
                1e-5);
    ExpectNear(plain.GetCenter(), scaled.GetCenter());

    // A move followed by a turn about an absolute origin differs from the
    // reverse order.
    const Position p = Read("<Position><Transformation>"
                            "<Translate vertex='44,0,0' relative='0'/>"
                            "<Rotate axis='0,0,1' angle='1.5707963267948966' angularUnits='radians'>"
                            "<RotationOrigin vertex='0,0,-1000' relative='0'/></Rotate>"
                            "</Transformation></Position>");
    // The move brings the centre from x = 0 to 1, and the turn takes that to y = 1. The other way
    // round, the turn would leave the centre on the axis and the item would end at x = 1.
    ExpectNear(Vertex(0, 1, UserOrigin.z), p.GetCenter());

    // A relative move runs along the item's own axes.
    const Position moved = Read("<Position position='0,0,0' rotation='0,0,90'><Transformation>"
                                "<Translate vertex='44,0,0'/></Transformation></Position>");
    const Position unmoved = Read("<Position position='0,0,0' rotation='0,0,90'/>");
    // 44 points are 1 unit along the item's own right offset. The unmoved twin supplies that
    // direction, so the check does not depend on how the tilt and the 90 degrees combine.
    ExpectNear(unmoved.GetCenter() + unmoved.GetRightOffset().WithLength(1), moved.GetCenter());

    // A relative origin is measured from the centre: a half turn about Y
    // through a point 44 points to the right moves the centre by 2 units.
    const Position turned = Read("<Position position='0,0,0' rotation='0,0,0'><Transformation>"
                                 "<Rotate axis='y' angle='180'><RotationOrigin vertex='44,0,0'/></Rotate>"
                                 "</Transformation></Position>");
    ExpectNear(plain.GetCenter() + Vertex(2, 0, 0), turned.GetCenter());
}
