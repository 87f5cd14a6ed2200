#include "Platform/richtext/RichTextRasterizer.h"
#include "Platform/richtext/RtfReader.h"
#include "Platform/richtext/ScaledFont.h"

#include <gtest/gtest.h>

#include <string>

using namespace RichText;

namespace {

constexpr COLORREF White = 0xFFFFFF;

Document Rtf(const std::string& body, const std::string& face = "Arial") {
    return ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 " + face +
                   ";}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\f0\\fs48 " +
                   body + "}");
}

// The box of the pixels that differ from the background colour (or, for a
// transparent picture, that have any opacity).
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right and bottom inclusive
    int count = 0;
    bool Empty() const { return count == 0; }
    int CentreX() const { return (left + right) / 2; }
};

InkBox Ink(const RgbaImage& image, std::optional<COLORREF> background) {
    InkBox box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            const bool ink = background
                                 ? (p[0] != (*background & 0xFF) || p[1] != ((*background >> 8) & 0xFF) ||
                                    p[2] != ((*background >> 16) & 0xFF) || p[3] != 255)
                                 : p[3] != 0;
            if (!ink)
                continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(RichTextRasterizer, BoldRedWordLandsWhereTheLayoutPutsIt) {
    // 24 pt at 96 dpi: a 32-pixel em, ascent 29.
    const RgbaImage image = RichTextRasterizer::Rasterize(Rtf("\\cf1\\b Word"), 200, 60, 96, White);
    const ScaledFont bold = ScaledFont::Open({"Arial", 700, false}, 24, 96);
    const int ascent = bold.GetTextMetrics().ascent;
    const int width = bold.GetTextExtent(std::string_view("Word")).width;
    const int capHeight = bold.GetOutlineTextMetrics().capEmHeight;

    const InkBox box = Ink(image, White);
    ASSERT_FALSE(box.Empty());
    EXPECT_LE(box.left, 2);
    EXPECT_NEAR(box.right, width, 3);
    EXPECT_NEAR(box.top, ascent - capHeight, 2);
    EXPECT_NEAR(box.bottom, ascent, 2); // no descenders in "Word"

    // Fully covered pixels are the run's colour; bold strokes have some.
    int solid = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (p[0] == 255 && p[1] == 0 && p[2] == 0)
                ++solid;
            EXPECT_GE(p[0], p[1]) << "only red ink over white at " << x << "," << y;
        }
    }
    EXPECT_GT(solid, 60);

    // The regular weight is thinner: less ink in the same box.
    const InkBox regular = Ink(RichTextRasterizer::Rasterize(Rtf("\\cf1 Word"), 200, 60, 96, White), White);
    EXPECT_LT(regular.count, box.count);
}

TEST(RichTextRasterizer, AlignmentMovesTheInk) {
    const int width = 300;
    struct Case {
        const char* control;
        int expectedCentre; // -1: near the left, 0: the middle, 1: near the right
    } cases[] = {{"\\ql", -1}, {"\\qc", 0}, {"\\qr", 1}, {"\\qj", -1}};
    for (const Case& c : cases) {
        const RgbaImage image =
            RichTextRasterizer::Rasterize(Rtf(std::string(c.control) + " Hello"), width, 50, 96, White);
        const InkBox box = Ink(image, White);
        ASSERT_FALSE(box.Empty()) << c.control;
        const int half = (box.right - box.left) / 2;
        const int expected = c.expectedCentre < 0    ? half
                             : c.expectedCentre == 0 ? width / 2
                                                     : width - 1 - half;
        EXPECT_NEAR(box.CentreX(), expected, 4) << c.control;
    }
}

TEST(RichTextRasterizer, TransparentBackgroundKeepsAlphaZeroOutsideTheInk) {
    const RgbaImage image = RichTextRasterizer::Rasterize(Rtf("\\cf2 Ink"), 120, 50, 96, std::nullopt);
    const InkBox box = Ink(image, std::nullopt);
    ASSERT_FALSE(box.Empty());
    int partial = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (x < box.left || x > box.right || y < box.top || y > box.bottom) {
                ASSERT_EQ(p[3], 0) << x << "," << y;
            } else if (p[3] != 0) {
                // Edges are blue at a lower opacity, never darkened towards black.
                EXPECT_EQ(p[0], 0);
                EXPECT_EQ(p[1], 0);
                EXPECT_EQ(p[2], 255);
                partial += p[3] < 255;
            }
        }
    }
    EXPECT_GT(partial, 0) << "antialiased edges";
}

TEST(RichTextRasterizer, MissingFontFallsBackAndEmptyTextDrawsNothing) {
    const RgbaImage fallback =
        RichTextRasterizer::Rasterize(Rtf("Stand-in", "No Such Face Anywhere"), 200, 50, 96, White);
    EXPECT_FALSE(Ink(fallback, White).Empty());

    const RgbaImage blank = RichTextRasterizer::Rasterize(Rtf(""), 64, 32, 96, 0x336699);
    EXPECT_TRUE(Ink(blank, 0x336699).Empty());
    const RgbaImage clear = RichTextRasterizer::Rasterize(Document(), 64, 32, 96, std::nullopt);
    EXPECT_TRUE(Ink(clear, std::nullopt).Empty());

    // No size at all is no picture, not a crash.
    EXPECT_TRUE(RichTextRasterizer::Rasterize(Rtf("x"), 0, -5, 96, White).pixels.empty());
}

TEST(RichTextRasterizer, UnderlineRunsBelowTheBaselineUnderTheWholeWord) {
    const RgbaImage plain = RichTextRasterizer::Rasterize(Rtf("mm mm"), 200, 50, 96, White);
    const RgbaImage under = RichTextRasterizer::Rasterize(Rtf("\\ul mm mm"), 200, 50, 96, White);
    const InkBox a = Ink(plain, White), b = Ink(under, White);
    EXPECT_GT(b.bottom, a.bottom); // "m" has no descender; the underline lies lower
    // The underline row is inked across the gap between the words as well.
    int row = b.bottom;
    int inked = 0;
    for (int x = b.left; x <= b.right; ++x)
        inked += under.At(x, row)[1] < 128;
    EXPECT_GT(inked, (b.right - b.left) * 3 / 4);
}

TEST(RichTextRasterizer, WrapsAtTheAreaAndCutsInkOutsideIt) {
    // Two words that do not fit side by side in 120 pixels.
    const Document doc = Rtf("Alpha Omega");
    RgbaImage image(200, 120, White, 255);
    const int height = RichTextRasterizer::Draw(doc, 96, {20, 10, 140, 60}, image);
    EXPECT_GT(height, 60); // two lines of 37 pixels
    const InkBox box = Ink(image, White);
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 20);
    EXPECT_LT(box.right, 140);
    EXPECT_GE(box.top, 10);
    EXPECT_LT(box.bottom, 60); // the second line is cut at the area's bottom
    EXPECT_GT(box.bottom, 50); // but its top part shows
}

} // namespace
