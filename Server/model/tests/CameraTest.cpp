/*
 * Checks how a camera's roll, tilt, perspective and model-view matrix behave in memory and as XML
 * attributes. One helper writes a camera, parses the text and reads it back, while the other reads
 * hand-written XML. Both read into a camera that already holds other values, so an attribute
 * missing from the XML must come out as its default and not as a leftover.
 */
#include "Server/model/base/Camera.h"

#include "Server/model/base/AngleMath.h"
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <array>

using namespace DmData;

namespace {

Camera RoundTrip(const Camera& camera, std::string* xml = nullptr) {
    XmlDocument doc;
    doc.AppendChild(camera.WriteXml(doc, "Camera"));
    if (xml)
        *xml = doc.ToXml();
    XmlDocument back;
    EXPECT_TRUE(LoadXmlIntoDocument(back, doc.ToXml()));
    Camera read;
    // Without this leftover, a ReadXml that skipped absent attributes would still pass the reset
    // camera's round trip.
    read.SetRoll(99);
    read.ReadXml(back.DocumentElement());
    return read;
}

Camera Read(const std::string& xml) {
    XmlDocument doc;
    EXPECT_TRUE(LoadXmlIntoDocument(doc, xml)) << xml;
    Camera c;
    c.SetTilt(45);
    c.SetPerspective(1, 2);
    c.ReadXml(doc.DocumentElement());
    return c;
}

} // namespace

TEST(Camera, ResetCameraWritesNoAttributes) {
    std::string xml;
    const Camera reset;
    EXPECT_TRUE(CamerasEqual(reset, RoundTrip(reset, &xml)));
    EXPECT_EQ("<Camera/>", xml);
}

TEST(Camera, RoundTrip) {
    Camera c;
    c.SetRoll(12.5f);
    c.SetTilt(-0.1f);
    c.SetPerspective(-5, 10);
    c.TranslateView(1, 2, 3);
    std::string xml;
    const Camera back = RoundTrip(c, &xml);
    // The angles appear in short form, "-0.1" and not the longer expansion of the float. The
    // matrix has six decimals, and the translation 1,2,3 lands in elements 12 to 14.
    EXPECT_EQ(R"(<Camera roll="12.5" tilt="-0.1" perspectiveX="-5" perspectiveY="10" )"
              R"(modelViewMatrix="1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,)"
              R"(0.000000,0.000000,1.000000,0.000000,1.000000,2.000000,3.000000,1.000000"/>)",
              xml);
    EXPECT_TRUE(CamerasEqual(c, back));
}

// An unreadable number such as roll='abc' counts as 0, while blanks around ' -5 ' are accepted.
TEST(Camera, ReadingResetsFirst) {
    struct Case {
        const char* xml;
        float roll, tilt;
        double px, py;
    } cases[] = {
        {"<Camera/>", 0, 0, 0, 0},
        {"<Camera roll='30' perspectiveY='5'/>", 30, 0, 0, 5},
        {"<Camera roll='abc' tilt='1e2' perspectiveX=' -5 '/>", 0, 100, -5, 0},
        {"<Camera tilt='0.1'/>", 0, 0.1f, 0, 0},
    };
    for (const Case& c : cases) {
        const Camera cam = Read(c.xml);
        EXPECT_EQ(c.roll, cam.GetRoll()) << c.xml;
        EXPECT_EQ(c.tilt, cam.GetTilt()) << c.xml;
        double px = 7, py = 7;
        cam.GetPerspective(px, py);
        EXPECT_EQ(c.px, px) << c.xml;
        EXPECT_EQ(c.py, py) << c.xml;
        EXPECT_EQ(Matrix(), cam.GetModelViewMatrix()) << c.xml;
    }
}

TEST(Camera, MatrixOfNineOrSixteenValues) {
    Camera c = Read("<Camera modelViewMatrix='1,2,3,4,5,6,7,8,9'/>");
    std::array<double, 16> m;
    c.GetModelViewElements(m);
    // Nine values are the upper-left 3x3 part: a 0 is put after each group of three, and 0,0,0,1
    // closes the matrix.
    EXPECT_EQ((std::array<double, 16>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1}), m);

    c = Read("<Camera modelViewMatrix='1,0,0,0,0,1,0,0,0,0,1,0,4,5,6,1'/>");
    c.GetModelViewElements(m);
    EXPECT_EQ(4.0, m[12]);
    // A value list of the wrong length, or without numbers, leaves the identity matrix and not a
    // partly filled one.
    for (const char* bad : {"1,2,3", "garbage", ""}) {
        c = Read(std::string("<Camera modelViewMatrix='") + bad + "'/>");
        EXPECT_EQ(Matrix(), c.GetModelViewMatrix()) << bad;
    }
}

TEST(Camera, AnglesPerspectiveAndMoves) {
    Camera c;
    c.SetTilt(90);
    c.SetRoll(-180);
    EXPECT_NEAR(Pi / 2, c.GetTiltRadians(), 1e-7);
    EXPECT_NEAR(-Pi, c.GetRollRadians(), 1e-7);

    Camera other;
    other.SetPerspective(5, 10);
    other.SetRoll(3);
    c.CopyPerspective(other);
    double x = 0, y = 0;
    c.GetPerspective(x, y);
    EXPECT_EQ(5.0, x);
    EXPECT_EQ(10.0, y);
    // Still the camera's own roll, not the 3 of the source: CopyPerspective takes over the
    // perspective pair without the angles.
    EXPECT_EQ(-180.0f, c.GetRoll());

    const Camera before = c;
    c.RotateViewX(0.3);
    c.RotateViewX(-0.3);
    std::array<double, 16> a, b;
    c.GetModelViewElements(a);
    before.GetModelViewElements(b);
    // Two opposite rotations cancel up to rounding, so the elements are compared with a tolerance.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(b[i], a[i], 1e-6);

    c.Reset();
    EXPECT_TRUE(CamerasEqual(Camera(), c));
    c.TranslateViewVertex(Vertex(1, 2, 3));
    EXPECT_FALSE(CamerasEqual(Camera(), c));
}
