/*
 * Draws single lines of text through real OpenGL into an offscreen bitmap and checks the pixels
 * read back. OneLine lays out a centred line by hand, DrawFaceOn renders it with a plain
 * orthographic view, and the tests look for the shape and colour of the letters. Everything that
 * touches OpenGL runs inside OnGlThread, which supplies the context.
 */
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/render/text/TextRenderer.h"
#include "Server/shapes/FontCache.h"
#include "Server/shapes/TextBlock.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using GlTest::GlFixture;
using GlTest::OnGlThread;

namespace {

int ArialNumber() {
    DmData::FontCacheEntry e;
    e.faceName = "Arial";
    e.ToLogFont();
    return DmData::GetCachedFontMetrics(e);
}

DmData::TextBlock OneLine(const std::u32string& text, DmData::COLORREF color, double size) {
    DmData::TextBlock b;
    b.width = 4.0;
    DmData::TextBlock::LineLayout line;
    line.startsParagraph = line.endsParagraph = true;
    line.alignment = 3;
    line.descent = size * 0.2;
    line.lineHeight = line.advance = size * 1.2;
    // Each character carries its own colour, font number and size, so the line itself has none.
    for (char32_t c : text)
        line.characters.push_back({c, color, ArialNumber(), size, 0.0});
    b.lines.push_back(line);
    b.height = line.advance;
    b.isEmpty = false;
    return b;
}

// Draws a block face-on (the text plane facing the eye) into a 160 x 80
// bitmap showing x -2..2, y -1..1 in world units; returns RGBA rows bottom-up.
std::vector<std::uint8_t> DrawFaceOn(Gl::Context& c, const DmData::TextBlock& block, double depth) {
    const int w = 160, h = 80;
    Gl::BitmapTarget target(c, w, h);
    target.Bind();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is 4 by 2 units on 160 by 80 pixels, 40 pixels per unit both ways. At 44 points per
    // unit, 48 point text is about 44 pixels to the em.
    glOrtho(-2, 2, -1, 1, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    DmRenderer::TextRenderer text;
    text.SetWindowTarget(false);
    DmData::DisplayProperties props(0);
    text.DrawTextOnFace({4, false}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, depth, block, 1.0, props);
    glFinish();
    auto rgba = target.ReadRgba();
    // The fonts go while the context they were made in is still at hand.
    text.DeleteFonts();
    return rgba;
}

} // namespace

using TextRendererGlTest = GlFixture;

TEST_F(TextRendererGlTest, TextReadsUprightAndUnmirroredFromTheFront) {
    OnGlThread([](Gl::Context& c) {
        const int w = 160, h = 80;
        const auto rgba = DrawFaceOn(c, OneLine(U"L", DmData::MakeRgb(255, 255, 255), 48), 0.0);
        // The box starts inside out, so the first ink pixel sets all four sides. With no ink x1 -
        // x0 is -161 and the first assertion fails.
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        auto ink = [&](int x, int y) { return rgba[4 * (y * w + x)] > 128; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y))
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        ASSERT_GT(x1 - x0, 5);
        ASSERT_GT(y1 - y0, 10);
        // The stem stands on the left; the foot runs along the bottom.
        EXPECT_TRUE(ink(x0 + 1, y1 - 1));
        // Rows run bottom-up, so y1 is the top. Mirrored text would have its stem here.
        EXPECT_FALSE(ink(x1 - 1, y1 - 1));
        EXPECT_TRUE(ink(x1 - 1, y0 + 1));
    });
}

TEST_F(TextRendererGlTest, ThickTextShowsItsFaceInTheTextColour) {
    OnGlThread([](Gl::Context& c) {
        const auto rgba = DrawFaceOn(c, OneLine(U"I", DmData::MakeRgb(200, 0, 0), 60), 0.3);
        // Where the stem is, the face colour shows, not the lighter sides.
        int red = 0, other = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            // Black is the background.
            if (rgba[i] == 0 && rgba[i + 1] == 0)
                continue;
            (rgba[i] >= 198 && rgba[i] <= 202 && rgba[i + 1] <= 2 ? red : other)++;
        }
        EXPECT_GT(red, 50);
        // Blended edge pixels count as other, so a few are allowed: with 100 red ones, up to 19.
        EXPECT_LT(other, red / 5);
    });
}
