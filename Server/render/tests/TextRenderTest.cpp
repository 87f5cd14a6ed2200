// Offscreen renders of shapes with 3D text.
#include "Server/model/base/MagickRuntime.h"
#include "Server/model/base/Position.h"
#include "Server/render/tests/RenderTestSupport.h"
#include "Server/render/tests/ShapeRenderSupport.h"
#include "Server/shapes/ShapeObj.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using DmData::Vertex;
using DmRenderer::DeviceContext;
using DmRenderer::OpenGLRenderer;

namespace {

// The pixel positions in the tests rest on this size: (80, 60) is the middle of the window, so a y
// of 60 means the same height whether y counts up or down.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr double kDepth = 0.9; // window depth of the shapes' centres

struct Rgb {
    int r, g, b;
};

class TextRenderFixture : public GlTest::GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // The base fixture may skip or fail, and then nothing below may run. gtest still calls
        // TearDown in that case, which is why TearDown tests renderer before using it.
        if (IsSkipped() || HasFatalFailure())
            return;
        host.scene.ambientLight = 0.35;
        host.scene.lights[0].strength = 0.75;
        host.scene.lights[0].direction = Vertex(-0.4, 0.5, 1.0);
        OpenGLRenderer::Setup setup;
        setup.host = &host;
        renderer = std::make_unique<OpenGLRenderer>(setup);
        // The white background matters to DarkPixels: with white or absent fills, the text is the
        // only thing dark enough to be counted.
        renderer->Attach(&dc, DmData::MakeRgb(255, 255, 255), false, 32, kWidth, kHeight);
        renderer->SetViewport(&scene, kWidth, kHeight, kWidth, kHeight);
        // Window y runs down, so (0, kHeight) is the bottom left corner. Dividing the two edges by
        // the pixel counts makes ex and ey the world steps of one pixel right and one pixel up at
        // this depth.
        const Vertex o = renderer->Unproject({0, kHeight}, kDepth);
        ex = (renderer->Unproject({kWidth, kHeight}, kDepth) - o) / kWidth;
        ey = (renderer->Unproject({0, 0}, kDepth) - o) / kHeight;
        origin = o;
    }
    // The renderer was given raw pointers to the shapes, so it has to drop its items before the
    // shapes are destroyed.
    void TearDown() override {
        if (renderer)
            renderer->RemoveAllItems();
        shapes.clear();
        renderer.reset();
    }

    // Maps a pixel, y up, to the world point at kDepth: At(80, 60) lies half way along both window
    // edges.
    Vertex At(double x, double y) const { return origin + ex * x + ey * y; }

    // A shape centred on pixel (x, y) (y up), w x h pixels, d pixels deep,
    // turned about the horizontal and the vertical axis, whose text is drawn
    // one pixel per point.
    DmData::ShapeObj& AddShape(int kind, double x, double y, double w, double h, double d,
                               const std::string& rtf, double turnX = 0, double turnY = 0) {
        auto shape = std::make_unique<DmData::ShapeObj>(&scene, kind);
        // The offsets run from the centre to the sides, hence the halves: a width of 120 gives 60
        // pixel steps. Depth has no pixel step of its own and borrows the length of ex.
        Vertex right = ex * (w / 2), up = ey * (h / 2), far = Vertex(0, 0, -1) * (ex.Length() * d / 2);
        // All three axes take the same turns in the same order, which keeps them at right angles
        // to each other.
        for (Vertex* axis : {&right, &up, &far}) {
            axis->RotateX(turnX);
            axis->RotateY(turnY);
        }
        DmData::Position p;
        p.SetCenter(At(x, y));
        p.SetRightOffset(right);
        p.SetTopOffset(up);
        p.SetFarOffset(far);
        shape->SetPosition(p);
        // At factor 1 a world unit holds 44 points, so a point is factor / 44 units. With this
        // factor that is the length of ex, one pixel.
        shape->SetTextFactor(44.0 * ex.Length());
        shape->SetRtf(rtf);
        renderer->AddItem(shape.get());
        shapes.push_back(std::move(shape));
        // The reference stays good when the vector grows, since the vector moves pointers and not
        // shapes. It ends with shapes.clear().
        return *shapes.back();
    }

    // Renders in mode 4 and returns the picture once two more presents have been counted. The
    // count is read before Render so that an early present is not missed. After 20000 waits of at
    // least a millisecond it gives up, which fails the test but still returns a picture.
    DeviceContext::Picture RenderIdle() {
        const long before = dc.PresentCount();
        renderer->Render(&scene, 0, 4);
        for (int i = 0; i < 20000 && dc.PresentCount() < before + 2; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        renderer->Sync();
        EXPECT_GE(dc.PresentCount(), before + 2);
        return dc.GetPicture();
    }

    // Pixels (y up) in the rectangle darker than the level in every channel.
    static int DarkPixels(const DeviceContext::Picture& p, int x0, int y0, int x1, int y1, int level = 80) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* px =
                    p.bgr.data() + static_cast<std::size_t>(y) * p.Stride() + 3 * static_cast<std::size_t>(x);
                // One bright channel is enough to rule a pixel out, so pure red or blue is not
                // dark. The upper bounds x1 and y1 are exclusive.
                n += px[0] < level && px[1] < level && px[2] < level ? 1 : 0;
            }
        return n;
    }

    // Members are destroyed in reverse order, so host, dc and scene, whose addresses the renderer
    // is given, outlive it.
    DmTest::TestHost host;
    DeviceContext dc{DeviceContext::Kind::Window, kWidth, kHeight};
    DmData::Scene scene{true};
    Vertex origin, ex, ey;
    std::unique_ptr<OpenGLRenderer> renderer;
    std::vector<std::unique_ptr<DmData::ShapeObj>> shapes;
};

// The body follows the font table directly, so it may start with a colour table of its own. \f0
// selects Arial, and \fs counts half points: \fs40 is 20 points.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}" + body + "}";
}

TEST_F(TextRenderFixture, TextShowsInTheAlignedPartOfItsShape) {
    // Black text on a white rectangle 120 x 80 pixels around (80, 60).
    struct Case {
        const char* name;
        int alignment;
        bool top;
    };
    for (const Case& c : {Case{"top", 0, true}, Case{"bottom", 2, false}}) {
        SCOPED_TRACE(c.name);
        DmData::ShapeObj& shape = AddShape(5, 80, 60, 120, 80, 4, Rtf("\\qc\\f0\\fs40 HIH\\par"));
        shape.SetFillColor(DmData::Color(DmData::MakeRgb(255, 255, 255)));
        shape.SetVerticalAlignment(c.alignment);
        const DeviceContext::Picture p = RenderIdle();
        // The shape covers x 20 to 140 and y 20 to 100, so y 60 splits it into two halves. A 20
        // point line fits into one of them, which lets the test demand zero dark pixels in the
        // other.
        const int upper = DarkPixels(p, 20, 60, 140, 100), lower = DarkPixels(p, 20, 20, 140, 60);
        EXPECT_GT(c.top ? upper : lower, 60) << "the letters are drawn";
        EXPECT_EQ(0, c.top ? lower : upper);
        EXPECT_EQ(0, DarkPixels(p, 0, 0, 40, 120)) << "centred: nothing dark near the left edge";
        // Without this the next case would draw its shape over this one and count the letters of
        // both.
        renderer->RemoveAllItems();
        shapes.clear();
    }
}

TEST_F(TextRenderFixture, TextStaysOpaqueOnATransparentShape) {
    DmData::ShapeObj& shape = AddShape(5, 80, 60, 120, 80, 4, Rtf("\\qc\\f0\\fs48 HIH\\par"));
    shape.SetFillColor(DmData::Color(DmData::MakeRgb(255, 255, 255)));
    shape.SetTransparency(0.2);
    const DeviceContext::Picture p = RenderIdle();
    // The level of 30 is what tests opacity: black blended over white at 80 percent would give 51
    // and not count.
    EXPECT_GT(DarkPixels(p, 20, 20, 140, 100, 30), 60);
}

TEST_F(TextRenderFixture, WhileTheCameraMovesTextureFontsShowTheText) {
    // With texture fonts and transparency on, the camera-move pass draws the
    // text on its own, after the opaque shapes, from the quick-text atlas.
    host.options.textureFonts = true;
    host.options.transparency = true;
    DmData::ShapeObj& shape = AddShape(5, 80, 60, 120, 80, 4, Rtf("\\qc\\f0\\fs48 HIH\\par"));
    shape.SetFillColor(DmData::Color(DmData::MakeRgb(255, 255, 255)));
    // A camera-move render is checked after its first present, so RenderIdle, which waits for two,
    // is not used. The ASSERT_GT below keeps the test from judging a picture that was never drawn.
    const long before = dc.PresentCount();
    renderer->Render(&scene, 0, DmRenderer::kModeCameraMove);
    renderer->Sync();
    ASSERT_GT(dc.PresentCount(), before);
    const DeviceContext::Picture p = dc.GetPicture();
    EXPECT_GT(DarkPixels(p, 20, 40, 140, 80), 60);
    EXPECT_EQ(0, DarkPixels(p, 20, 85, 140, 100)) << "nothing above the line";
    EXPECT_EQ(0, DarkPixels(p, 20, 40, 55, 80)) << "centred: nothing left of the first letter";
}

TEST_F(TextRenderFixture, AnOpaqueShapeFarFromTheEyeLeavesItsTextOut) {
    // The same rectangle and text moved along the lines of sight to 150
    // units from the eye: they cover the same pixels.
    const Vertex eye = renderer->DrawingObject()->GetEye();
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        DmData::ShapeObj& shape = AddShape(5, 80, 60, 120, 80, 4, Rtf("\\qc\\f0\\fs48 HIH\\par"));
        shape.SetFillColor(DmData::Color(DmData::MakeRgb(255, 255, 255)));
        if (transparent)
            shape.SetTransparency(0.9);
        DmData::Position p;
        shape.GetPosition(p);
        // Scaling the centre's distance, the three offsets and the text factor by one ratio keeps
        // the size on screen. At a distance of 10 the ratio would be 15. A difference in the
        // result therefore comes from distance or transparency, not from smaller letters.
        const double ratio = 150.0 / (p.GetCenter() - eye).Length();
        p.SetCenter(eye + (p.GetCenter() - eye) * ratio);
        p.SetRightOffset(p.GetRightOffset() * ratio);
        p.SetTopOffset(p.GetTopOffset() * ratio);
        p.SetFarOffset(p.GetFarOffset() * ratio);
        shape.SetPosition(p);
        shape.SetTextFactor(shape.GetTextFactor() * ratio);
        const DeviceContext::Picture picture = RenderIdle();
        const int dark = DarkPixels(picture, 20, 20, 140, 100, 30);
        if (transparent)
            EXPECT_GT(dark, 60);
        else
            EXPECT_EQ(0, dark);
        renderer->RemoveAllItems();
        shapes.clear();
    }
}

TEST_F(TextRenderFixture, PickingATextBoxHitsTheHalfOfTheCharacterUnderThePoint) {
    // "MW" at 40 points, one pixel per point, centred on (80, 60): M spans
    // about x 45 to 78, W 78 to 116. A text box without fill shows only its
    // text.
    DmData::ShapeObj& box = AddShape(3, 80, 60, 140, 90, 6, Rtf("\\qc\\f0\\fs80 MW\\par"));
    // No fonts are made while picking, so the text must have been drawn once before Pick can find
    // its characters.
    RenderIdle();
    struct Case {
        int x;
        int character;
        bool trailing;
    };
    // The middle of M is near x 61 and that of W near 97. So 70 falls in the second half of M, 88
    // in the first half of W and 110 in its second.
    for (const Case& c : {Case{70, 0, true}, Case{88, 1, false}, Case{110, 1, true}}) {
        SCOPED_TRACE(c.x);
        const std::vector<DmRenderer::PickRecord> hits = renderer->Pick(&scene, {c.x, 60}, false);
        bool found = false;
        for (const DmRenderer::PickRecord& r : hits) {
            // Records without a character index say nothing about the text. The found flag makes
            // the test fail if no record is left, instead of passing without a check.
            if (r.item != &box || !r.hasSubIndex)
                continue;
            found = true;
            EXPECT_EQ(c.character, r.subIndex);
            EXPECT_EQ(c.trailing, r.trailingHalf);
        }
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(renderer->Pick(&scene, {20, 60}, false).empty()) << "beside the text the box is empty";
}

TEST_F(TextRenderFixture, TextIsOpaqueInASeeThroughPicture) {
    // Letters over a filled rectangle (left) and in a text box without fill
    // (right). The mask passes must draw the text black like the shapes, in
    // whatever colour it is.
    DmRenderer::InitializeMagickOnce();
    DeviceContext bitmap{DeviceContext::Kind::Bitmap, kWidth, kHeight};
    renderer->Detach(false);
    renderer->Attach(&bitmap, DmData::MakeRgb(255, 255, 255), true, 24, kWidth, kHeight);
    // The bitmap has the size of the window, so origin, ex and ey from SetUp still place the
    // shapes correctly.
    renderer->SetViewport(&scene, kWidth, kHeight, kWidth, kHeight);
    const std::string file = ::testing::TempDir() + "dm-see-through-text.bmp";
    struct Case {
        const char* name;
        const char* colour; // of the colour table
    };
    for (const Case& c :
         {Case{"white", "\\red255\\green255\\blue255"}, Case{"grey", "\\red128\\green128\\blue128"},
          Case{"blue", "\\red0\\green0\\blue255"}}) {
        SCOPED_TRACE(c.name);
        // The empty first entry of the colour table is number 0, so \cf1 picks the colour under
        // test.
        const std::string rtf =
            Rtf(std::string("{\\colortbl;") + c.colour + ";}\\qc\\f0\\cf1\\b\\fs56 HH\\par");
        DmData::ShapeObj& filled = AddShape(5, 40, 60, 70, 80, 4, rtf);
        filled.SetFillColor(DmData::Color(DmData::MakeRgb(200, 60, 30)));
        AddShape(3, 120, 60, 70, 80, 4, rtf);
        int type = 0;
        bool complete = false;
        ASSERT_TRUE(renderer->GenerateImage(file, false, &scene, 0, false, nullptr, kWidth, kHeight, false,
                                            {}, true, type, complete));
        Magick::Image image(file);
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kWidth) * kHeight);
        // The map "A" with CharPixel writes one byte per pixel, which is why the buffer holds
        // exactly width times height bytes.
        image.write(0, 0, kWidth, kHeight, "A", Magick::CharPixel, alpha.data());
        // Window pixels, y down; inside each shape, clear of its edges.
        auto count = [&](int x0, int x1, auto&& test) {
            int n = 0;
            for (int y = 30; y < 90; ++y)
                for (int x = x0; x < x1; ++x)
                    n += test(alpha[static_cast<std::size_t>(y) * kWidth + x]) ? 1 : 0;
            return n;
        };
        EXPECT_EQ(0, count(10, 70, [](int a) { return a < 255; })) << "no hole in the rectangle";
        // Alpha must be 0 or 255 here, so even the edges of letters may not be partly see-through.
        EXPECT_EQ(0, count(90, 150, [](int a) { return a > 0 && a < 255; })) << "no half see-through text";
        EXPECT_GT(count(90, 150, [](int a) { return a == 255; }), 150) << "the letters are opaque";
        renderer->RemoveAllItems();
        shapes.clear();
    }
    std::remove(file.c_str());
    renderer->Detach(false); // before the bitmap goes
}

// The title is bold at 28 points in colour 1; \b0 ends the bold before the 16 point line in colour
// 2. The box is turned about both axes, so the depth of the letters shows in the picture as well
// as their faces.
TEST_F(TextRenderFixture, GoldenTextBox) {
    // A text box of two paragraphs: a large centred title and a smaller
    // right-aligned line, extruded through the box.
    AddShape(3, 80, 60, 140, 90, 16,
             Rtf("{\\colortbl;\\red30\\green60\\blue160;\\red160\\green40\\blue30;}"
                 "\\qc\\f0\\cf1\\b\\fs56 Title\\par\\qr\\b0\\cf2\\fs32 right side\\par"),
             0.25, -0.35);
    const DeviceContext::Picture p = RenderIdle();
    EXPECT_TRUE(DmTest::MatchesGolden(p, "text-box", 96, 1.5));
}

} // namespace
