/*
 * Checks the Vertex value type and its helpers: text and XML forms, conversions into and out of
 * point units, rotations, direction angles and arithmetic. Vertex components are floats, so
 * conversions and rotations mostly go through ExpectNear with a tolerance, while results that have
 * to be exact use EXPECT_EQ. The frame tests share one table of samples and send it there and
 * back, which catches a change made to one direction alone. XYZ, which computes in double, has a
 * test of its own.
 */
#include "Server/model/base/Vertex.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Matrix.h"
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using DmData::Pi;
using DmData::Vertex;

namespace {

// The tolerance grows with the expected vertex, not with the actual one: for (1000, -2000, 0.001)
// and 1e-4 it becomes 0.2, and that applies to the small z as well. The floor of 1 keeps it usable
// near the origin.
void ExpectNear(const Vertex& expected, const Vertex& actual, double tolerance = 1e-5) {
    // Relative to the largest component: rotations spread rounding errors.
    tolerance *= std::max({1.0f, std::fabs(expected.x), std::fabs(expected.y), std::fabs(expected.z)});
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

const Vertex samples[] = {
    {0, 0, 0}, {1, 2, 3}, {-4.25, 0.5, -22.727272}, {1000, -2000, 0.001}, {0.1, 0.2, 0.3}};

} // namespace

TEST(Vertex, ZeroVectorIsSafe) {
    Vertex v;
    // A zero vector has no direction to keep, so Normalize leaves it as it is instead of dividing
    // by 0, and SetLength falls back to the X axis.
    v.Normalize();
    EXPECT_EQ(Vertex(0, 0, 0), v);
    EXPECT_EQ(0.0, v.Length());
    v.SetLength(5);
    EXPECT_EQ(Vertex(5, 0, 0), v);

    Vertex w(3, 0, 4);
    EXPECT_EQ(5.0, w.Length());
    EXPECT_EQ(Vertex(6, 0, 8), w.WithLength(10));
    w.Normalize();
    ExpectNear(Vertex(0.6, 0, 0.8), w, 1e-7);
}

TEST(Vertex, TextForm) {
    Vertex v(1.5, -2, 3);
    EXPECT_EQ("1.500000,-2.000000,3.000000", v.ToString());

    struct Case {
        const char* text;
        bool ok;
        Vertex result;
    } cases[] = {
        {"1, 2, 3", true, {1, 2, 3}},
        {"1.25,\n-2,3e2", true, {1.25, -2, 300}},
        {"  4  5  6 ", true, {4, 5, 6}},
        {"a,b,c", true, {0, 0, 0}}, // pieces that are no number read as 0
        {"1,2", false, {}},
        {"1,2,3,4", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        // Three pieces are required, split at commas or whitespace. Starting from 7, 8, 9 shows
        // that a failed parse leaves the vertex untouched.
        Vertex w(7, 8, 9);
        EXPECT_EQ(c.ok, w.FromString(c.text)) << c.text;
        EXPECT_EQ(c.ok ? c.result : Vertex(7, 8, 9), w) << c.text;
    }
}

TEST(Vertex, PointFrameConversions) {
    // ToPoints multiplies by 44, adds 1000 to z if shifted, then negates z if reversed: z = 0
    // gives 0 * 44 + 1000 = 1000, and -1000 when reversed. FromPoints undoes the steps backwards,
    // so 0 comes back as (0 - 1000) / 44, about -22.727.
    EXPECT_EQ(Vertex(0, 0, -1000), Vertex().ToPoints(true, true));
    EXPECT_EQ(Vertex(0, 0, 1000), Vertex().ToPoints(false, true));
    EXPECT_EQ(Vertex(44, 88, -132), Vertex(1, 2, 3).ToPoints(true, false));
    EXPECT_EQ(Vertex(0, 0, static_cast<float>(-1000.0f / 44.0)), Vertex().FromPoints(true, true));
    EXPECT_EQ(Vertex(1, 2, -3), Vertex(44, 88, 132).FromPoints(true, false));

    for (const bool reverse : {false, true})
        for (const bool shift : {false, true})
            for (const Vertex& v : samples) {
                SCOPED_TRACE(testing::Message()
                             << v.ToString() << " reverse " << reverse << " shift " << shift);
                ExpectNear(v, v.ToPoints(reverse, shift).FromPoints(reverse, shift), 1e-4);
                // Near -22.7 neighbouring floats lie about 2e-6 apart, and the factor 44 turns
                // that into about 8e-5, so small samples need the wider 1e-4.
                ExpectNear(v, v.FromPoints(reverse, shift).ToPoints(reverse, shift), 1e-4);
            }
}

TEST(Vertex, UserFrameConversions) {
    Vertex read;
    ASSERT_TRUE(read.FromString("0,0,0"));
    ExpectNear(Vertex(0, 0, -22.727272727), read.FromUserPoints(true), 1e-6);

    // The user frame is the reversed point frame tilted by pi/15 about X.
    const Vertex up = Vertex(0, 1, 0).ToUserPoints(false);
    // pi/15 is 12 degrees, so (0, 44, 0) turns to y = 43.04 and z = 9.15. The positive z fixes the
    // sense of the tilt, which a round trip cannot show.
    ExpectNear(Vertex(0, 44 * std::cos(Pi / 15), 44 * std::sin(Pi / 15)), up, 1e-4);

    for (const bool shift : {false, true})
        for (const Vertex& v : samples) {
            SCOPED_TRACE(testing::Message() << v.ToString() << " shift " << shift);
            ExpectNear(v, v.ToUserPoints(shift).FromUserPoints(shift), 1e-4);
        }
}

TEST(Vertex, RotationsAreRightHandedAndAgreeWithMatrices) {
    struct Case {
        void (Vertex::*rotate)(double);
        void (DmData::Matrix::*matrixRotate)(double);
        // A positive quarter turn carries from onto to: Y to Z about X, Z to X about Y, X to Y
        // about Z.
        Vertex from, to;
    } cases[] = {
        {&Vertex::RotateX, &DmData::Matrix::RotateX, {0, 1, 0}, {0, 0, 1}},
        {&Vertex::RotateY, &DmData::Matrix::RotateY, {0, 0, 1}, {1, 0, 0}},
        {&Vertex::RotateZ, &DmData::Matrix::RotateZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Vertex v = c.from;
        (v.*c.rotate)(Pi / 2);
        ExpectNear(c.to, v, 1e-6);

        for (const double angle : {0.3, -1.7, 2 * Pi / 3}) {
            Vertex a(1.5, -2.25, 0.75);
            Vertex b = a;
            (a.*c.rotate)(angle);
            DmData::Matrix m;
            (m.*c.matrixRotate)(angle);
            b.Transform(m);
            // The comparison is exact, so the direct rotation and the matrix have to round alike
            // to the last bit.
            EXPECT_EQ(a, b) << angle;
        }
    }
}

TEST(Vertex, RotateAboutLine) {
    Vertex v(2, 0, 5);
    // The axis runs through x = 1 parallel to Z. The point sits 1 to its right, so half a turn
    // puts it 1 to the left, at x = 0, with z unchanged.
    v.RotateAbout(DmData::Line(Vertex(1, 0, 0), Vertex(1, 0, 1)), Pi);
    ExpectNear(Vertex(0, 0, 5), v);

    Vertex w(2, 0, 5);
    w.RotateAbout(DmData::Line(Vertex(1, 0, 0), Vertex(1, 0, 1)), Pi / 2);
    ExpectNear(Vertex(1, 1, 5), w);
}

TEST(Vertex, DirectionAngles) {
    struct Case {
        Vertex direction;
        // For a direction along Y the turn about Y is arbitrary but pinned to -pi/2, and the zero
        // vector reads like +Y.
        double aboutY, aboutX;
    } cases[] = {
        {{0, 0, 1}, 0, 0},
        {{1, 0, 0}, -Pi / 2, 0},
        {{-1, 0, 0}, Pi / 2, 0},
        {{0, 1, 0}, -Pi / 2, Pi / 2},
        {{0, -1, 0}, -Pi / 2, -Pi / 2},
        {{0, 0, -1}, Pi, 0},
        {{0, 0, 0}, -Pi / 2, Pi / 2},
    };
    for (const auto& c : cases) {
        double y = 99, x = 99;
        c.direction.GetDirectionAngles(y, x);
        EXPECT_NEAR(c.aboutY, y, 1e-7) << c.direction.ToString();
        EXPECT_NEAR(c.aboutX, x, 1e-7) << c.direction.ToString();
    }

    // The two rotations carry any direction onto +Z.
    for (const Vertex& d : {Vertex(1, 2, 3), Vertex(-3, 0.5, -2), Vertex(0.2, -4, 0.1)}) {
        double y = 0, x = 0;
        d.GetDirectionAngles(y, x);
        Vertex t = d;
        // The order matters: the turn about Y brings the direction into the YZ plane, where the
        // turn about X can finish it.
        t.RotateY(y);
        t.RotateX(x);
        ExpectNear(Vertex(0, 0, d.Length()), t, 1e-5);
    }
}

TEST(Vertex, Arithmetic) {
    const Vertex a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(Vertex(5, -3, 9), a + b);
    EXPECT_EQ(Vertex(-3, 7, -3), a - b);
    EXPECT_EQ(Vertex(-1, -2, -3), -a);
    EXPECT_EQ(Vertex(2, 4, 6), a * 2);
    EXPECT_EQ(Vertex(2, 4, 6), 2 * a);
    EXPECT_EQ(Vertex(0.5, 1, 1.5), a / 2);
    EXPECT_EQ(Vertex(4, -10, 18), DmData::MultiplyComponents(a, b));
    EXPECT_EQ(12.0, DmData::DotProduct(a, b));
    EXPECT_EQ(Vertex(27, 6, -13), DmData::CrossProduct(a, b));
    EXPECT_EQ(6.0, a.ComponentSum());
    EXPECT_EQ(5.0, DmData::VertexDistance(Vertex(1, 1, 1), Vertex(4, 5, 1)));
    Vertex c = a;
    EXPECT_EQ(Vertex(5, -3, 9), c += b);
    EXPECT_EQ(Vertex(5, -3, 9), c);
    EXPECT_EQ(Vertex(0, 0, 1), DmData::PlaneNormal(Vertex(0, 0, 0), Vertex(1, 0, 0), Vertex(0, 1, 0)));
    // Exact comparison: one unit in the last place differs.
    EXPECT_FALSE(Vertex(1, 2, 3) == Vertex(1, 2, std::nextafter(3.0f, 4.0f)));
}

TEST(Vertex, FirstDistinctVertices) {
    const Vertex a(1, 0, 0), b(0, 1, 0), c(0, 0, 1), d(1, 1, 1);
    using List = std::vector<Vertex>;
    // A positive count asks for exactly that many, in input order; with too few distinct ones the
    // result is empty, not shorter. A count of 0 or -1 returns every distinct vertex, and repeats
    // are dropped even when they are not adjacent.
    EXPECT_EQ((List{a, b, c}), DmData::FirstDistinctVertices({a, a, b, c, d}, 3));
    EXPECT_EQ(List{}, DmData::FirstDistinctVertices({a, a, b}, 3));
    EXPECT_EQ((List{a, b, d}), DmData::FirstDistinctVertices({a, b, a, d, b}, 0));
    EXPECT_EQ((List{a, b}), DmData::FirstDistinctVertices({a, b, a}, -1));
    EXPECT_EQ(List{}, DmData::FirstDistinctVertices({}, 0));
}

TEST(XYZ, ArithmeticAndRadians) {
    const DmData::XYZ a(90, 180, -45), b(1, 2, 3);
    const DmData::XYZ r = a.ToRadians();
    EXPECT_DOUBLE_EQ(Pi / 2, r.x);
    EXPECT_DOUBLE_EQ(Pi, r.y);
    EXPECT_DOUBLE_EQ(-Pi / 4, r.z);
    const DmData::XYZ s = DmData::AddXyz(a, b), d = DmData::SubtractXyz(a, b), m = DmData::ScaleXyz(b, 0.1);
    EXPECT_EQ(182.0, s.y);
    EXPECT_EQ(-48.0, d.z);
    EXPECT_EQ(0.1 * 3, m.z); // in double, not rounded to float
    DmData::XYZ p(44, 88, -22);
    DmData::ScaleFromPoints(p);
    EXPECT_EQ(1.0, p.x);
    EXPECT_EQ(2.0, p.y);
    EXPECT_EQ(-0.5, p.z);
}

TEST(Vertex, XmlForms) {
    struct Case {
        Vertex v;
        // The compact form packs three numbers of six decimals into one attribute. The full form
        // leaves zero components out and keeps values such as -1e-7, which six decimals would turn
        // to zero.
        bool compact;
        const char* xml;
    } cases[] = {
        {Vertex(0, 0, 0), true, "<Vertex/>"},
        {Vertex(0, 0, 0), false, "<Vertex/>"},
        {Vertex(1.5, -2, 0.1), true, R"(<Vertex vertex="1.500000,-2.000000,0.100000"/>)"},
        {Vertex(1.5, 0, 0.1), false, R"(<Vertex x="1.5" z="0.1"/>)"},
        {Vertex(0, -1e-7, 0), false, R"(<Vertex y="-1e-07"/>)"},
    };
    for (const Case& c : cases) {
        DmData::XmlDocument doc;
        doc.AppendChild(c.v.WriteXml(doc, "", c.compact));
        EXPECT_EQ(c.xml, doc.ToXml());
        DmData::XmlDocument back;
        ASSERT_TRUE(DmData::LoadXmlIntoDocument(back, doc.ToXml()));
        const Vertex read(back.DocumentElement());
        if (c.compact)
            ExpectNear(c.v, read, 1e-6);
        else
            EXPECT_EQ(c.v, read) << "the full form is exact";
    }
    DmData::XmlDocument doc;
    EXPECT_EQ("AreaVertex", Vertex(1, 2, 3).WriteXml(doc, "AreaVertex", true).Name());
}

TEST(Vertex, XmlReading) {
    // A vertex attribute with text takes precedence even if it cannot be parsed: '1,2' gives the
    // origin and x='9' is ignored. An empty one falls back to x, y and z, where missing or bad
    // numbers read as 0.
    struct Case {
        const char* xml;
        Vertex v;
    } cases[] = {
        {"<Vertex vertex='1, 2, 3' x='9'/>", Vertex(1, 2, 3)},
        {"<Vertex vertex='' x='4' y='5' z='6'/>", Vertex(4, 5, 6)},
        {"<Vertex x='4' z='bad'/>", Vertex(4, 0, 0)},
        {"<Vertex vertex='1,2' x='9'/>", Vertex(0, 0, 0)},
        {"<Vertex/>", Vertex(0, 0, 0)},
    };
    for (const Case& c : cases) {
        DmData::XmlDocument doc;
        ASSERT_TRUE(DmData::LoadXmlIntoDocument(doc, c.xml));
        EXPECT_EQ(c.v, Vertex(doc.DocumentElement())) << c.xml;
    }
    EXPECT_EQ(Vertex(0, 0, 0), Vertex(DmData::XmlElement()));
}
