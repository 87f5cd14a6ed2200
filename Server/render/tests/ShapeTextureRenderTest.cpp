// Offscreen renders of shapes with text textures and picture fills.
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/components/ShapeTextures.h"
#include "Server/render/tests/ShapeRenderFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using DmData::Vertex;
using DmRenderer::DeviceContext;

namespace {

using DmTest::kSize;

// A shape with text drawn as a texture, or a picture fill, and the pictures
// of its scene's store.
class TexturedShape : public DmTest::TestShape {
public:
    explicit TexturedShape(int kind) : TestShape(kind) {}

    bool HasText() override { return !rtf.empty(); }
    std::string GetRtf() const override { return rtf; }
    bool GetUseTextTexture() override { return useTextTexture; }
    bool IsTextEditing() const override { return editing; }
    double GetTextWidth() override { return 2.0; } // a 133 x 100 pixel bitmap
    double GetTextHeight() override { return 1.5; }
    double GetTextWrapWidth() override { return 2.3; }
    bool GetTextOffset(double& x, double& y) override {
        x = y = 0.0;
        return true;
    }
    bool GetVerticalAlignment(int& alignment) override {
        alignment = 1;
        return true;
    }
    double GetTextFactor() const override { return 1.0; }
    DmData::Color GetFontColor() override { return Properties().GetFontColor(); }
    std::string GetPictureId() override { return pictureId; }
    bool GetPictureWrap() override { return false; }

    DmRenderer::TextTexture* GetTextTexture() const override { return bitmap.get(); }
    void SetTextTexture(DmRenderer::TextTexture* b) override {
        if (b != bitmap.get())
            bitmap.reset(b);
    }
    const DmRenderer::GdiplusBitmap* FindStoredPicture(const std::string& name) const override {
        auto it = store.find(name);
        return it == store.end() ? nullptr : it->second.get();
    }

    std::string rtf;
    bool useTextTexture = true;
    bool editing = false;
    std::string pictureId;
    std::unique_ptr<DmRenderer::TextTexture> bitmap;
    std::map<std::string, std::unique_ptr<DmRenderer::GdiplusBitmap>> store;
};

std::string BlueH(const char* letters = "H") {
    return std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                       "\\pard\\qc\\f0\\fs96\\cf1\\b ") +
           letters + "}";
}

using DmTest::Rgb;

class ShapeTextureFixture : public DmTest::ShapeRenderFixture {
protected:
    // A green rectangle centred on pixel (48, 48), w x h pixels, facing the viewer.
    std::unique_ptr<TexturedShape> MakeShape(double w, double h) {
        auto shape = std::make_unique<TexturedShape>(5);
        shape->centre = origin + ex * 48 + ey * 48;
        shape->right = ex * (w / 2);
        shape->up = ey * (h / 2);
        shape->depth = Vertex(0, 0, -1) * (ex.Length() * 2);
        shape->Properties().SetFillColor(DmData::Color(DmData::MakeRgb(0, 255, 0)));
        return shape;
    }

    // Window pixel (x, y), y down.
    static Rgb PixelAt(const DeviceContext::Picture& p, int x, int y) {
        const std::uint8_t* px = p.bgr.data() + static_cast<std::size_t>(p.height - 1 - y) * p.Stride() +
                                 3 * static_cast<std::size_t>(x);
        return {px[2], px[1], px[0]};
    }
};

} // namespace

TEST_F(ShapeTextureFixture, TextTextureShowsTheTextOnTheFace) {
    auto shape = MakeShape(80, 60);
    shape->rtf = BlueH();
    renderer->AddItem(shape.get());
    const DeviceContext::Picture p = RenderIdle();
    ASSERT_TRUE(shape->bitmap) << "the shape keeps the bitmap";

    // The face (8..88 x 18..78) is green where there is no text; the blue
    // letter sits in its middle, nothing blue outside it.
    const Rgb corner = PixelAt(p, 14, 24);
    EXPECT_GT(corner.g, 220);
    EXPECT_LT(corner.b, 40);
    int count = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = PixelAt(p, x, y);
            if (c.b > 150 && c.g < 100) {
                ++count;
                sumX += x;
                sumY += y;
                EXPECT_TRUE(x > 10 && x < 86 && y > 20 && y < 76) << x << "," << y;
            }
        }
    }
    ASSERT_GT(count, 80);
    EXPECT_NEAR(sumX / count, 48, 5);
    EXPECT_NEAR(sumY / count, 48, 6);
    EXPECT_GT(PixelAt(p, 4, 4).r, 240) << "the background stays white";

    // A move keeps the bitmap; a change of the text draws a new one.
    const DmRenderer::TextTexture* first = shape->bitmap.get();
    shape->Notify(1);
    RenderIdle();
    EXPECT_EQ(shape->bitmap.get(), first);
    shape->rtf = BlueH("I");
    shape->Notify(0);
    const DeviceContext::Picture changed = RenderIdle();
    EXPECT_NE(shape->bitmap.get(), first);
    int narrower = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            narrower += PixelAt(changed, x, y).b > 150 && PixelAt(changed, x, y).g < 100;
    EXPECT_LT(narrower, count / 2) << "an I has less ink than an H";

    // While the text is edited in place, the face shows no text.
    shape->editing = true;
    shape->Notify(0);
    const DeviceContext::Picture editing = RenderIdle();
    EXPECT_GT(PixelAt(editing, 48, 48).g, 220);
    renderer->RemoveAllItems();
}

TEST_F(ShapeTextureFixture, APicturePassRedrawsTheBitmapEnlarged) {
    auto shape = MakeShape(80, 60);
    shape->rtf = BlueH();
    renderer->AddItem(shape.get());
    RenderIdle();
    ASSERT_TRUE(shape->bitmap);
    EXPECT_EQ(shape->bitmap->Width(), 133);
    // What a picture job does before its passes, with the rendering thread idle.
    renderer->Sync();
    DmRenderer::OpenGLRenderingThread* drawing = renderer->DrawingObject();
    drawing->SetTextTextureScale(2.0);
    drawing->SetRenderType(DmRenderer::kPassBestImage);
    ASSERT_TRUE(shape->bitmap);
    EXPECT_EQ(shape->bitmap->Width(), 266);
    EXPECT_EQ(shape->bitmap->Height(), 200);
    // Back in the window the next change draws it at screen size again.
    drawing->SetRenderType(DmRenderer::kPassRefined);
    shape->Notify(0);
    RenderIdle();
    EXPECT_EQ(shape->bitmap->Width(), 133);
    renderer->RemoveAllItems();
}

TEST_F(ShapeTextureFixture, TextTooCloseToTheFillTakesAContrastingColour) {
    // Dark blue text on a dark blue fill.
    auto shape = MakeShape(80, 60);
    shape->rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue100;}"
                 "\\pard\\qc\\f0\\fs96\\cf1\\b H}";
    shape->Properties().SetFillColor(DmData::Color(DmData::MakeRgb(0, 0, 128)));
    shape->Properties().SetFontColor(DmData::Color(DmData::MakeRgb(0, 0, 100)));
    renderer->Sync();
    auto lightPixels = [&](bool ensureContrast) {
        shape->Properties().SetEnsureTextContrast(ensureContrast);
        DmRenderer::ShapeTextures::BuildTextBitmap(*shape, *renderer->DrawingObject());
        int n = 0;
        const std::vector<std::uint8_t>& px = shape->bitmap->Pixels();
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += px[i] > 200 && px[i + 1] > 200 && px[i + 2] > 200;
        return n;
    };
    EXPECT_EQ(lightPixels(false), 0);
    EXPECT_GT(lightPixels(true), 200) << "the letter turns white";
    EXPECT_EQ(shape->rtf.find("blue255"), std::string::npos) << "the shape's own text is not changed";

    // A shape that does not use a text texture keeps no bitmap.
    shape->useTextTexture = false;
    DmRenderer::ShapeTextures::BuildTextBitmap(*shape, *renderer->DrawingObject());
    EXPECT_FALSE(shape->bitmap);
}

TEST_F(ShapeTextureFixture, PictureFillCoversTheFaceUpright) {
    // 8 x 8: the top half red, the bottom half blue (blue, green, red, alpha; rows top-down).
    std::vector<std::uint8_t> bgra(8 * 8 * 4, 255);
    for (int i = 0; i < 64; ++i) {
        bgra[static_cast<std::size_t>(i) * 4 + 1] = 0;
        bgra[static_cast<std::size_t>(i) * 4 + (i < 32 ? 0 : 2)] = 0;
    }
    auto a = MakeShape(60, 60);
    a->useTextTexture = false;
    a->pictureId = "stripes";
    a->store["stripes"] = DmRenderer::GdiplusBitmap::FromPixels(8, 8, bgra.data());
    auto missing = MakeShape(20, 20);
    missing->centre = missing->centre + ex * 36 + ey * 36;
    missing->pictureId = "gone";
    renderer->AddItem(a.get());
    renderer->AddItem(missing.get());
    const DeviceContext::Picture p = RenderIdle();
    const Rgb top = PixelAt(p, 48, 24), bottom = PixelAt(p, 48, 72);
    EXPECT_GT(top.r, 200);
    EXPECT_LT(top.b, 60);
    EXPECT_GT(bottom.b, 200);
    EXPECT_LT(bottom.r, 60);
    const Rgb plain = PixelAt(p, 84, 12);
    EXPECT_GT(plain.g, 220) << "a picture missing from the store leaves the fill";
    EXPECT_LT(plain.r, 40);
    renderer->Sync();
    EXPECT_EQ(renderer->DrawingObject()->GetTextures().Size(), 1u) << "only found pictures are cached";

    // With text drawn as a texture the front shows the text over the
    // picture and the back the picture alone: turned round, the blue letter
    // is gone from the red top half.
    a->rtf = BlueH();
    a->useTextTexture = true;
    a->Notify(0);
    auto blueInTopHalf = [&](const DeviceContext::Picture& p) {
        int n = 0;
        for (int y = 28; y < 46; ++y)
            for (int x = 24; x < 72; ++x)
                n += PixelAt(p, x, y).b > 150 && PixelAt(p, x, y).r < 100;
        return n;
    };
    const DeviceContext::Picture front = RenderIdle();
    EXPECT_GT(PixelAt(front, 22, 24).r, 200) << "the picture under the text";
    EXPECT_GT(blueInTopHalf(front), 20);
    a->depth = a->depth * -1.0; // turned half round about the up axis
    a->right = a->right * -1.0;
    a->Notify(0);
    const DeviceContext::Picture back = RenderIdle();
    EXPECT_GT(PixelAt(back, 48, 24).r, 200);
    EXPECT_GT(PixelAt(back, 48, 72).b, 200);
    EXPECT_EQ(blueInTopHalf(back), 0);
    EXPECT_EQ(renderer->DrawingObject()->GetTextures().Size(), 1u) << "the same picture's texture";

    // Without the picture fill no face keeps it.
    a->pictureId.clear();
    a->Notify(0);
    const DeviceContext::Picture bare = RenderIdle();
    EXPECT_GT(PixelAt(bare, 48, 24).g, 220);
    EXPECT_LT(PixelAt(bare, 48, 24).r, 40);
    renderer->RemoveAllItems();
}

TEST_F(ShapeTextureFixture, AResetBetweenEditsDropsPictureTextures) {
    // One colour, 4 x 4 (blue, green, red, alpha).
    auto solid = [](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        std::vector<std::uint8_t> bgra;
        for (int i = 0; i < 16; ++i)
            bgra.insert(bgra.end(), {b, g, r, 255});
        return DmRenderer::GdiplusBitmap::FromPixels(4, 4, bgra.data());
    };
    auto a = MakeShape(60, 60);
    a->useTextTexture = false;
    a->pictureId = "photo";
    a->store["photo"] = solid(0, 0, 255);
    renderer->AddItem(a.get());
    EXPECT_GT(PixelAt(RenderIdle(), 48, 48).r, 200);
    // The next edit's picture of the same name: the item is not told, the
    // reset between edits must let it show.
    a->store["photo"] = solid(255, 0, 0);
    renderer->Reset(false);
    const Rgb after = PixelAt(RenderIdle(), 48, 48);
    EXPECT_GT(after.b, 200);
    EXPECT_LT(after.r, 60);
    renderer->RemoveAllItems();
}

TEST_F(ShapeTextureFixture, GoldenTextTexture) {
    host.scene.ambientLight = 0.35;
    host.scene.lights[0].strength = 0.75;
    host.scene.lights[0].direction = Vertex(-0.4, 0.5, 1.0);
    auto shape = MakeShape(76, 56);
    shape->rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                 "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue120;}"
                 "\\pard\\qc\\f0\\fs40\\cf1\\b Dioramix\\b0\\par\\f1\\fs28\\cf2\\i text\\i0  \\ul texture}";
    shape->Properties().SetFillColor(DmData::Color(DmData::MakeRgb(250, 220, 120)));
    for (Vertex* axis : {&shape->right, &shape->up, &shape->depth}) {
        axis->RotateX(0.3);
        axis->RotateY(-0.4);
    }
    renderer->AddItem(shape.get());
    const DeviceContext::Picture p = RenderIdle(2);
    EXPECT_TRUE(DmTest::MatchesGolden(p, "text-texture", 96, 2.0));
    renderer->RemoveAllItems();
}
