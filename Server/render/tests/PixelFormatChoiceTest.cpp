/*
 * Checks how pixel formats are scored, ranked and turned into a palette, mostly with descriptors
 * built by hand. A format that can't be used scores 0 and is left out of the ranking, which puts
 * the highest score first and numbers formats from 1. Windows and bitmaps are judged by different
 * rules, so the cases state which one is wanted. One test ranks the formats of the real display
 * instead, and is skipped or fails where none are offered.
 */
#include "Server/render/core/PixelFormatChoice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using DmRenderer::BuildPalette;
using DmRenderer::PaletteEntry;
using DmRenderer::RankPixelFormats;
using DmRenderer::ScorePixelFormat;
using F = Gl::PixelFormatDescriptor;

namespace {

constexpr std::uint32_t kOpenGl = F::SupportOpenGL;
constexpr std::uint32_t kWindow = F::DrawToWindow;
constexpr std::uint32_t kBitmap = F::DrawToBitmap;
constexpr std::uint32_t kDouble = F::DoubleBuffer;
constexpr std::uint32_t kGeneric = F::GenericFormat;
constexpr std::uint32_t kGenericAccelerated = F::GenericAccelerated;

// Fields not set here, such as the pixel type and stencil bits, keep the descriptor's defaults.
// The default of 24 colour bits matches what the scoring test asks for.
F Format(std::uint32_t flags, int depth, int accum = 0, int colour = 24) {
    F f;
    f.flags = flags;
    f.colorBits = colour;
    f.depthBits = depth;
    f.accumBits = accum;
    return f;
}

} // namespace

// A usable format starts at 1 and gains 2 x (128 - depth bits), so 24 bits give 208 and 16 bits
// give 224: shallower is better, down to the minimum of 16. Acceleration adds 65536. Double
// buffering adds 32768 for windows only. For bitmaps only, accumulation adds 256 x (128 - bits),
// so 64 bits give 256 x 64, while 128 or more still give 256 x 1.
TEST(PixelFormatChoice, ScoresByAccelerationBufferingAccumulationAndDepth) {
    struct Case {
        const char* what;
        F format;
        bool forBitmap;
        // The sums are written out by term. No lower term can overtake a higher one: depth gives
        // at most 224, less than the smallest accumulation gain of 256, and the largest of those,
        // 256 x 112 = 28672, stays below 65536.
        int score;
    } cases[] = {
        {"hardware double-buffered window", Format(kOpenGl | kWindow | kDouble, 24), false,
         65536 + 32768 + 208 + 1},
        {"software double-buffered window", Format(kOpenGl | kWindow | kDouble | kGeneric, 32), false,
         32768 + 192 + 1},
        {"generic accelerated counts as hardware",
         Format(kOpenGl | kWindow | kGeneric | kGenericAccelerated, 16), false, 65536 + 224 + 1},
        {"a window gains nothing from accumulation", Format(kOpenGl | kWindow | kGeneric, 32, 64), false,
         193},
        {"a bitmap gains nothing from double buffering", Format(kOpenGl | kBitmap | kDouble | kGeneric, 32),
         true, 193},
        {"bitmap with 64 accumulation bits", Format(kOpenGl | kBitmap | kGeneric, 32, 64), true,
         256 * 64 + 193},
        {"accumulation below 16 bits counts nothing", Format(kOpenGl | kBitmap | kGeneric, 32, 15), true,
         193},
        {"16 accumulation bits", Format(kOpenGl | kBitmap | kGeneric, 32, 16), true, 256 * 112 + 193},
        {"128 accumulation bits earn 1", Format(kOpenGl | kBitmap | kGeneric, 32, 128), true, 256 + 193},
        {"more than 128 accumulation bits earn 1", Format(kOpenGl | kBitmap | kGeneric, 32, 256), true,
         256 + 193},
        {"16 depth bits", Format(kOpenGl | kBitmap | kGeneric, 16), true, 225},
        {"128 depth bits earn nothing", Format(kOpenGl | kBitmap | kGeneric, 128), true, 1},
        {"no OpenGL", Format(kWindow | kDouble, 24), false, 0},
        {"other colour bits", Format(kOpenGl | kWindow, 24, 0, 32), false, 0},
        {"window format for a bitmap", Format(kOpenGl | kWindow, 24), true, 0},
        {"bitmap format for a window", Format(kOpenGl | kBitmap, 24), false, 0},
        {"15 depth bits", Format(kOpenGl | kWindow, 15), false, 0},
        {"no depth buffer", Format(kOpenGl | kBitmap, 0, 64), true, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.score, ScorePixelFormat(c.format, 24, c.forBitmap)) << c.what;

    // Apart from its pixel type this format would score 65536 + 208 + 1, so the 0 comes from
    // colour indexing alone.
    F colourIndex = Format(kOpenGl | kWindow, 24);
    colourIndex.pixelType = F::PixelType::ColorIndex;
    EXPECT_EQ(0, ScorePixelFormat(colourIndex, 24, false));
}

TEST(PixelFormatChoice, RanksBestFirstWithOneBasedIndices) {
    struct Case {
        const char* what;
        std::vector<F> formats;
        bool forBitmap;
        // Formats 1 and 3 of the first case both score 193, so {2, 1, 3} also requires ties to
        // keep the order of the list.
        std::vector<int> order; // indices, best first
    } cases[] = {
        {"acceleration outweighs depth",
         {Format(kOpenGl | kBitmap | kGeneric, 32), Format(kOpenGl | kBitmap, 16),
          Format(kOpenGl | kBitmap | kGeneric, 32)},
         true,
         {2, 1, 3}},
        {"double buffering wins for windows",
         {Format(kOpenGl | kWindow, 24, 0, 32), Format(kOpenGl | kWindow | kDouble, 24, 0, 32)},
         false,
         {2, 1}},
        {"a bitmap prefers an accumulation buffer",
         {Format(kOpenGl | kBitmap, 16), Format(kOpenGl | kBitmap, 32, 64)},
         true,
         {2, 1}},
        {"shallow depth buffers are never chosen",
         {Format(kOpenGl | kBitmap, 8), Format(kOpenGl | kBitmap, 15)},
         true,
         {}},
        {"a window asks for the screen's colour bits",
         {Format(kOpenGl | kWindow | kDouble, 24, 0, 24), Format(kOpenGl | kWindow, 24, 0, 32)},
         false,
         {2}},
    };
    for (const auto& c : cases) {
        // The 24 counts for bitmaps only. Windows go by the screen, so their cases expect one with
        // 32 colour bits, and the last case drops the 24-bit format despite its double buffer.
        const auto ranked = RankPixelFormats(c.formats, 24, c.forBitmap);
        std::vector<int> order;
        for (const auto& r : ranked) {
            order.push_back(r.index);
            // Indices start at 1, hence the - 1 to get back to the vector.
            EXPECT_EQ(c.formats[r.index - 1], r.descriptor) << c.what;
            EXPECT_GT(r.score, 0) << c.what;
        }
        // Comparing whole lists also catches unusable formats that were not dropped.
        EXPECT_EQ(c.order, order) << c.what;
    }
}

TEST(PixelFormatChoice, ChoosesFromTheFormatsThisMachineOffers) {
    const auto offered = Gl::OfferedPixelFormats();
    if (offered.empty()) {
        const char* ci = std::getenv("CI");
        // On a CI machine a missing display is a failure, since a skip there could go unnoticed.
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "no OpenGL display: no pixel formats offered";
        GTEST_SKIP() << "No OpenGL display here: no pixel formats offered.";
    }
    // Asks for 8 colour bits, yet the winner must have the screen's, which shows that the argument
    // is ignored for windows.
    const auto window = RankPixelFormats(offered, 8, false);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window[0].descriptor.Has(F::DoubleBuffer));
    EXPECT_EQ(Gl::ScreenColorBits(), window[0].descriptor.colorBits);
    // A 16-bit depth buffer would score higher with otherwise equal features, so this also depends
    // on what the display offers.
    EXPECT_EQ(24, window[0].descriptor.depthBits);
    EXPECT_EQ(8, window[0].descriptor.stencilBits);

    const auto bitmap = RankPixelFormats(offered, 24, true);
    ASSERT_FALSE(bitmap.empty());
    EXPECT_TRUE(bitmap[0].descriptor.Has(F::DrawToBitmap));
    EXPECT_EQ(24, bitmap[0].descriptor.colorBits);
    EXPECT_EQ(24, bitmap[0].descriptor.depthBits);
    // 128 bits earn the smallest accumulation gain, so this format leads only if no equally
    // accelerated one offers between 16 and 127.
    EXPECT_EQ(128, bitmap[0].descriptor.accumBits);
    EXPECT_TRUE(RankPixelFormats(offered, 16, true).empty()); // no 16-bit bitmaps
}

TEST(PixelFormatChoice, BuildsPaletteFromShiftsAndBitCounts) {
    F f = Format(kOpenGl | kWindow | F::NeedPalette, 16, 0, 8);
    // Red takes bits 0 to 2, green bits 3 to 5 and blue bits 6 and 7, which together fill the
    // 8-bit index.
    f.redBits = 3, f.redShift = 0;
    f.greenBits = 3, f.greenShift = 3;
    f.blueBits = 2, f.blueShift = 6;
    const auto palette = BuildPalette(f);
    // One entry for each value of 8 colour bits: 2 to the power of 8.
    ASSERT_EQ(256u, palette.size());
    EXPECT_EQ((PaletteEntry{0, 0, 0, 0}), palette[0]);
    // All channels are at their maximum here, and scaling by 255 / maximum makes 7 of 7 and 3 of 3
    // both exactly 255. In the mixed entry below, 5 x 255 / 7 = 182.1 becomes 182.
    EXPECT_EQ((PaletteEntry{255, 255, 255, 0}), palette[255]);
    // 0b01'000'101: red 5 of 7, green 0, blue 1 of 3, each truncated.
    EXPECT_EQ((PaletteEntry{182, 0, 85, 0}), palette[0b01000101]);

    f.blueBits = 0; // a channel without bits stays black instead of dividing by zero
    EXPECT_EQ(0, BuildPalette(f)[255].blue);
    // NeedPalette is still set, so the colour depth alone makes the palette empty.
    f.colorBits = 24;
    EXPECT_TRUE(BuildPalette(f).empty());
}
