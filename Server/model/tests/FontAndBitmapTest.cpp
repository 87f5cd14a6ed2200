/*
 * Checks the conversion between CHARFORMAT and LOGFONT in both directions and the creation of
 * 24-bit bitmaps. The font tests turn on units: yHeight counts twentieths of a point, while
 * lfHeight is a negative pixel height at a given resolution. Targets are filled with junk first
 * where a converter has to clear what it does not set.
 */
#include "Server/model/base/Dib24.h"
#include "Server/model/base/FontHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

using DmData::CHARFORMAT;
using DmData::LOGFONT;

TEST(FontHelpers, CharFormatToLogFontAndBack) {
    CHARFORMAT cf;
    cf.cbSize = DmData::CharFormatSize;
    cf.dwEffects = DmData::CFE_BOLD | DmData::CFE_UNDERLINE;
    cf.yHeight = 360; // 18 points
    cf.bCharSet = 0;
    cf.bPitchAndFamily = 0x22;
    std::strcpy(cf.szFaceName, "Arial");

    LOGFONT lf;
    lf.lfWidth = 77; // cleared
    DmData::CharFormatToLogFont(lf, cf, 96);
    // 360 twentieths are 18 points, and 18 * 96 / 72 gives 24 pixels.
    EXPECT_EQ(-24, lf.lfHeight);
    EXPECT_EQ(0, lf.lfWidth);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(0, lf.lfItalic);
    EXPECT_EQ(1, lf.lfUnderline);
    EXPECT_EQ(0, lf.lfStrikeOut);
    EXPECT_EQ(0x22, lf.lfPitchAndFamily);
    EXPECT_STREQ("Arial", lf.lfFaceName);

    CHARFORMAT back;
    back.crTextColor = 0x123456; // cleared
    DmData::LogFontToCharFormat(back, lf, 96);
    EXPECT_EQ(60u, back.cbSize);
    EXPECT_EQ(0xA800000Fu, back.dwMask);
    EXPECT_EQ(360, back.yHeight);
    EXPECT_EQ(DmData::CFE_BOLD | DmData::CFE_UNDERLINE, back.dwEffects);
    EXPECT_EQ(0u, back.crTextColor);
    EXPECT_EQ(0x22, back.bPitchAndFamily);
    EXPECT_STREQ("Arial", back.szFaceName);
}

TEST(FontHelpers, EffectsAndSizesAtOtherResolutions) {
    // The height is pixels * 1440 / dpi: 16 at 96 gives 240, 10 at 72 gives 200. A weight counts
    // as bold from 600 on.
    struct Case {
        int weight, italic, dpi, lfHeight, yHeight;
        std::uint32_t effects;
    } cases[] = {
        {599, 1, 96, -16, 240, DmData::CFE_ITALIC},
        {600, 2, 96, -16, 240, DmData::CFE_BOLD}, // only exactly 1 counts as set
        {400, 0, 72, -10, 200, 0},
        {400, 0, 120, -13, 156, 0}, // 156.0 truncated
        {400, 0, 0, -13, 0, 0},     // no resolution: no size instead of a division by zero
    };
    for (const auto& c : cases) {
        LOGFONT lf;
        lf.lfWeight = c.weight;
        lf.lfItalic = static_cast<std::uint8_t>(c.italic);
        lf.lfHeight = c.lfHeight;
        CHARFORMAT cf;
        DmData::LogFontToCharFormat(cf, lf, c.dpi);
        EXPECT_EQ(c.yHeight, cf.yHeight) << c.lfHeight << " at " << c.dpi;
        EXPECT_EQ(c.effects, cf.dwEffects) << c.weight;
    }
}

TEST(FontHelpers, FaceNamesAreAlwaysTerminated) {
    LOGFONT lf;
    // The name fills its field to the last byte. The converter must stop at the field's end, keep
    // 31 characters and add the zero itself.
    std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName); // no terminating zero
    CHARFORMAT cf;
    DmData::LogFontToCharFormat(cf, lf, 96);
    EXPECT_EQ(std::string(31, 'x'), cf.szFaceName);

    std::memset(cf.szFaceName, 'y', sizeof cf.szFaceName);
    DmData::CharFormatToLogFont(lf, cf, 96);
    EXPECT_EQ(std::string(31, 'y'), lf.lfFaceName);
}

TEST(Dib24, WidthIsAMultipleOfFour) {
    // 1023 is rounded down to 1020. A row then takes 1020 * 3 = 3060 bytes, a multiple of four, so
    // rows need no padding.
    const auto dib = DmData::CreateDib24(1023, 7);
    ASSERT_TRUE(dib);
    EXPECT_EQ(1020, dib->Width());
    EXPECT_EQ(7, dib->Height());
    const DmData::BitmapInfoHeader& h = dib->Header();
    EXPECT_EQ(40u, h.biSize);
    EXPECT_EQ(1020, h.biWidth);
    EXPECT_EQ(7, h.biHeight); // positive: rows bottom-up
    EXPECT_EQ(1, h.biPlanes);
    EXPECT_EQ(24, h.biBitCount);
    EXPECT_EQ(DmData::BI_RGB, h.biCompression);
    EXPECT_EQ(1020u * 7 * 3, h.biSizeImage);
    EXPECT_EQ(2952, h.biXPelsPerMeter);
    EXPECT_EQ(2952, h.biYPelsPerMeter);
    EXPECT_EQ(3060u, dib->RowBytes());
    EXPECT_EQ(h.biSizeImage, dib->SizeBytes());
    // Touches the last byte that SizeBytes promises.
    dib->Bits()[dib->SizeBytes() - 1] = 0xFF;
}

TEST(Dib24, ImpossibleSizesGiveNone) {
    // A width of 3 rounds down to 0. The last size would need 30,000,000,000 bytes, more than the
    // 32-bit size field can hold.
    for (const auto& [w, h] : {std::pair{3, 10}, {0, 10}, {-8, 10}, {8, 0}, {8, -1}, {100000, 100000}})
        EXPECT_FALSE(DmData::CreateDib24(w, h)) << w << " x " << h;
    EXPECT_TRUE(DmData::CreateDib24(4, 1));
}
