// Text bitmaps and the pixel rules of picture textures.
#include "Server/render/text/TextBitmap.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/images/Textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace DmRenderer;

namespace {

// Checks the step from a text area or a picture to finished bitmap pixels, first the arithmetic
// and then whole images. The rule tests feed numbers to MulDiv, ComputeTextBitmapGeometry and
// ComputeTextBitmapRange, and hand-made pixels to ApplyMaskAlpha and LoadPictureBits. The last two
// tests run MakeTextBitmap on a request that they change between calls, so a field set earlier
// stays in force for later bitmaps. Results are RGBA with row 0 at the bottom, which is why high
// row numbers mean the top of the text.
const char* const kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 Line one\\par Line two}";

// The quotient is rounded to the nearest whole number: 10 * 96 / 72 = 13.33 gives 13, and 3 / 2 =
// 1.5 gives 2. The sign is that of the exact quotient, so -3 / -2 also gives 2. A zero divisor and
// a result too large for an int, such as 2^30 * 8, both yield -1, which a caller can't tell from a
// true -1.
TEST(TextBitmapRules, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {10, 96, 72, 13}, {1, 1, 2, 1},  {-1, 1, 2, -1},      {3, 1, 2, 2},         {-3, 1, -2, 2},
        {7, 0, 5, 0},     {5, 3, 0, -1}, {1 << 30, 8, 1, -1}, {1440, 96, 1440, 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(TextBitmapRules, SizeComesFromTheTextAreaOrThePicture) {
    // The requests get just the pointer from get(), so this owner has to outlive the loop.
    const auto picture =
        GdiplusBitmap::FromPixels(40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 255).data());
    struct Case {
        const char* what;
        bool withPicture, withText, picturePass;
        double width, height, textWidth;
        int w, h, tw;
        double zoom;
        bool valid;
    } cases[] = {
        // 1 unit = 50 whole points = 67 pixels at 96 dpi.
        {"text", false, true, false, 1.0, 0.5, 0.7, 67, 33, 47, 1.5, true},
        {"no text, no picture", false, false, false, 1.0, 0.5, 0.7, 67, 33, 47, 1.5, true},
        {"text in a picture pass", false, true, true, 1.0, 0.5, 0.7, 134, 66, 94, 3.0, true},
        {"picture with text", true, true, false, 1.0, 0.5, 0.7, 67, 33, 47, 1.5, true},
        {"picture alone", true, false, false, 1.0, 0.5, 0.7, 40, 30, 0, 1.5, true},
        {"picture alone in a picture pass", true, false, true, 1.0, 0.5, 0.7, 40, 30, 0, 1.5, true},
        {"empty area", false, true, false, 0.0, 0.5, 0.7, 0, 33, 47, 1.5, false},
        {"no number", false, true, false, std::nan(""), 0.5, 0.7, 0, 0, 0, 1.0, false},
        {"absurd", false, true, false, 1.0e7, 1.0e7, 1.0, 0, 0, 0, 1.0, false},
    };
    // Half a unit is 25 points or 33.33 pixels, hence 33, and 0.7 units come to 47. A picture pass
    // doubles the rounded pixels, 67 to 134, where rounding 100 points afresh would give 133; the
    // zoom doubles too, 1.5 to 3.0. A picture without text keeps its own 40 x 30 and the plain
    // zoom in both passes.
    for (const Case& c : cases) {
        TextBitmapRequest r;
        r.picture = c.withPicture ? picture.get() : nullptr;
        r.rtf = c.withText ? kRtf : "";
        r.textScale = 1.5;
        r.width = c.width;
        r.height = c.height;
        r.textWidth = c.textWidth;
        r.picturePass = c.picturePass;
        r.pictureScale = 2.0;
        const TextBitmapGeometry g = ComputeTextBitmapGeometry(r, 40, 30, 96);
        EXPECT_EQ(g.valid, c.valid) << c.what;
        // For an invalid request only the flag is compared; the sizes in those rows of the table
        // are not checked.
        if (!c.valid)
            continue;
        EXPECT_EQ(g.width, c.w) << c.what;
        EXPECT_EQ(g.height, c.h) << c.what;
        EXPECT_EQ(g.textWidth, c.tw) << c.what;
        EXPECT_DOUBLE_EQ(g.zoom, c.zoom) << c.what;
    }
}

TEST(TextBitmapRules, RangeCentresTheTextWidthAndPlacesItVertically) {
    TextBitmapGeometry g;
    g.width = 96; // 1440 twips
    g.height = 48;
    g.textWidth = 64; // 960 twips
    g.zoom = 2.0;
    struct Case {
        int valign;
        double marginLeft, marginTop;
        int left, top, right;
    } cases[] = {
        {0, 0, 0, 240, 0, 1200},      // top
        {1, 0, 0, 240, 210, 1200},    // (720 - 300) / 2
        {2, 0, 0, 240, 420, 1200},    // 720 - 300: the last line at the bottom
        {0, 3.0, 1.5, 330, 45, 1200}, // margins zoomed: 6 and 3 pixels
        {7, 0, 0, 240, 0, 1200},      // unknown alignments are top
    };
    for (const Case& c : cases) {
        // The 20 is the text's height in pixels, 300 twips at 15 twips to the pixel. A text width
        // of 960 within 1440 leaves 240 on either side, hence left 240 and right 1200. The left
        // margin moves just the left edge, by 3.0 * 2.0 = 6 pixels or 90 twips to 330, so it
        // narrows the range instead of shifting it.
        const TextBitmapRange r = ComputeTextBitmapRange(g, 20, c.marginLeft, c.marginTop, c.valign, 96);
        EXPECT_EQ(r.left, c.left) << c.valign;
        EXPECT_EQ(r.top, c.top) << c.valign;
        EXPECT_EQ(r.right, c.right) << c.valign;
        // The bottom follows neither the alignment nor the margin, and lies beyond the bitmap's
        // height of 720 twips.
        EXPECT_EQ(r.bottom, 1440) << c.valign;
    }
}

TEST(TextureRules, MaskGreyLevelBecomesAlphaByNearestSampling) {
    RgbaPixels picture{4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)};
    // A 2 x 1 mask: left black-ish, right a grey whose channel mean rounds down.
    RgbaPixels mask{2, 1, {30, 31, 32, 0, 255, 254, 254, 9}};
    ApplyMaskAlpha(picture, mask);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const std::uint8_t* p = picture.At(row, column);
            // Columns 0 and 1 sample the left mask pixel, whose mean is 31, and columns 2 and 3
            // the right one, 763 / 3 = 254.33 cut to 254. The mask's single row serves both
            // picture rows, and its own alpha values 0 and 9 play no part.
            EXPECT_EQ(p[3], column < 2 ? 31 : 254) << row << "," << column;
            EXPECT_EQ(p[0], 200) << "colour untouched";
        }
    }
    // An empty mask (unreadable) leaves the picture's own alpha.
    RgbaPixels kept{1, 1, {1, 2, 3, 77}};
    ApplyMaskAlpha(kept, RgbaPixels{});
    EXPECT_EQ(kept.At(0, 0)[3], 77);
}

TEST(TextureRules, PictureBitsAreRgbaBottomUpWithTheirOwnAlpha) {
    // Top row blue, half transparent; bottom row red, opaque (BGRA input, top-down).
    const std::uint8_t bgra[] = {255, 0, 0, 128, 255, 0, 0, 128, 0, 0, 255, 255, 0, 0, 255, 255};
    const auto picture = GdiplusBitmap::FromPixels(2, 2, bgra);
    ASSERT_TRUE(picture);
    const RgbaPixels bits = LoadPictureBits(*picture);
    ASSERT_EQ(bits.width, 2);
    ASSERT_EQ(bits.height, 2);
    const std::uint8_t* bottom = bits.At(0, 0);
    const std::uint8_t* top = bits.At(1, 1);
    EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}),
              (std::vector<int>{255, 0, 0, 255}));
    // Blue stays at 255 although the pixel is half transparent, so colours are not multiplied by
    // alpha.
    EXPECT_EQ(top[2], 255);
    EXPECT_EQ(top[0], 0);
    EXPECT_NEAR(top[3], 128, 1);
}

// Rows of the bitmap (bottom-up) that hold any pixel darker than the fill.
std::pair<int, int> InkRows(const TextTexture& t) {
    // Both stay -1 when no pixel is dark. The scan runs from the bottom up: the first inked row
    // fixes lowest, and later ones overwrite highest.
    int lowest = -1, highest = -1;
    for (int row = 0; row < t.Height(); ++row) {
        for (int column = 0; column < t.Width(); ++column) {
            const std::uint8_t* p =
                t.Pixels().data() + (static_cast<std::size_t>(row) * t.Width() + column) * 4;
            // Green alone stands for brightness, which works for dark text on a fill whose green
            // is 128 or more.
            if (p[1] < 128) {
                if (lowest < 0)
                    lowest = row;
                highest = row;
            }
        }
    }
    return {lowest, highest};
}

TEST(TextBitmap, TextOverTheFillIsOpaqueAndFollowsTheAlignment) {
    TextBitmapRequest r;
    r.rtf = kRtf;
    // A white fill keeps the background from counting as ink in InkRows.
    r.colour = 0xFFFFFF;
    r.width = 2.0; // 133 x 100 pixels
    r.height = 1.5;
    r.textWidth = 1.8;
    r.verticalAlignment = 0;
    const auto top = MakeTextBitmap(r);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Width(), 133);
    EXPECT_EQ(top->Height(), 100);
    for (std::size_t i = 3; i < top->Pixels().size(); i += 4)
        ASSERT_EQ(top->Pixels()[i], 255);
    const auto [topLow, topHigh] = InkRows(*top);
    // Row 99 is the top one, so the ink has to reach one of the rows 93 to 99.
    EXPECT_GT(topHigh, 100 - 8) << "the first line starts at the top (rows are bottom-up)";

    r.verticalAlignment = 2;
    const auto bottom = MakeTextBitmap(r);
    ASSERT_TRUE(bottom);
    const auto [bottomLow, bottomHigh] = InkRows(*bottom);
    EXPECT_LT(bottomLow, 8) << "the last line ends at the bottom";
    EXPECT_EQ(bottomHigh - bottomLow, topHigh - topLow) << "the same two lines";

    // A picture pass draws a larger bitmap with larger text.
    r.picturePass = true;
    // The alignment is still 2 here. Sizes double after rounding, 133 to 266, whereas 200 points
    // converted directly would give 267.
    r.pictureScale = 2.0;
    const auto large = MakeTextBitmap(r);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Width(), 266);
    EXPECT_EQ(large->Height(), 200);
    const auto [largeLow, largeHigh] = InkRows(*large);
    // Letters drawn at twice the size need not cover exactly twice the rows, hence the tolerance
    // of 4.
    EXPECT_NEAR(largeHigh - largeLow, 2 * (topHigh - topLow), 4);
}

TEST(TextBitmap, APictureIsDrawnUnderTheTextAndBadSizesGiveNone) {
    // 2 x 2: top row green, bottom row blue.
    const std::uint8_t bgra[] = {0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const auto picture = GdiplusBitmap::FromPixels(2, 2, bgra);
    TextBitmapRequest r;
    r.picture = picture.get();
    const auto plain = MakeTextBitmap(r);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Width(), 2);
    const std::uint8_t* firstRow = plain->Pixels().data();
    EXPECT_EQ(firstRow[2], 255) << "the bottom row comes first and is blue";

    r.rtf = kRtf;
    r.width = 1.0;
    r.height = 1.0;
    r.textWidth = 1.0;
    const auto withText = MakeTextBitmap(r);
    ASSERT_TRUE(withText);
    EXPECT_EQ(withText->Width(), 67) << "stretched to the text area";
    // Row 66, column 66 is the last pixel of the 67 x 67 bitmap.
    const std::uint8_t* corner = withText->Pixels().data() + (static_cast<std::size_t>(66) * 67 + 66) * 4;
    EXPECT_GT(corner[1], 200) << "top right is green";

    // The picture and the text are still set, so the size alone makes the request fail; the result
    // is then an empty pointer.
    r.width = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(MakeTextBitmap(r));
    r.width = -1.0;
    EXPECT_FALSE(MakeTextBitmap(r));
}

} // namespace
