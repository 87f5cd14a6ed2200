/*
 * Checks the arithmetic on packed RGB values and the labels of numbered lists, using tables of
 * literal results. The colour cases fix the byte order, the truncation of fractions and the
 * threshold between black and white. The numbering cases cover zero and the points where a label
 * changes its form.
 */
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/base/ListNumbering.h"

#include <gtest/gtest.h>

#include <cmath>

using DmData::COLORREF;
using DmData::MakeRgb;

namespace {

const COLORREF black = 0, white = 0xFFFFFF;

} // namespace

TEST(ColorHelpers, RedIsInTheLowByte) {
    EXPECT_EQ(0x0000FFu, MakeRgb(255, 0, 0));
    EXPECT_EQ(0x563412u, MakeRgb(0x12, 0x34, 0x56));
    int r = 0, g = 0, b = 0;
    DmData::SplitRgb(0x00563412, r, g, b);
    EXPECT_EQ(0x12, r);
    EXPECT_EQ(0x34, g);
    EXPECT_EQ(0x56, b);
}

TEST(ColorHelpers, Blending) {
    struct Case {
        const char* what;
        COLORREF result, expected;
    } cases[] = {
        {"red/blue half", DmData::BlendRgb(MakeRgb(255, 0, 0), MakeRgb(0, 0, 255), 0.5),
         MakeRgb(127, 0, 127)},
        {"lighten black fully", DmData::LightenRgb(black, 1), white},
        {"lighten by 0", DmData::LightenRgb(MakeRgb(200, 100, 50), 0), MakeRgb(200, 100, 50)},
        {"lighten half", DmData::LightenRgb(MakeRgb(200, 100, 50), 0.5), MakeRgb(227, 177, 152)},
        {"darken fully", DmData::DarkenRgb(MakeRgb(12, 200, 99), 1), black},
        {"darken by 0", DmData::DarkenRgb(MakeRgb(12, 200, 99), 0), MakeRgb(12, 200, 99)},
        {"darken half", DmData::DarkenRgb(MakeRgb(200, 100, 50), 0.5), MakeRgb(100, 50, 25)},
        // No clamping: channels keep their low 8 bits.
        {"overshoot", DmData::BlendRgb(white, black, 1.5), MakeRgb(382 & 0xFF, 382 & 0xFF, 382 & 0xFF)},
        {"undershoot", DmData::BlendRgb(black, MakeRgb(100, 0, 0), 2), MakeRgb(-100 & 0xFF, 0, 0)},
        {"nan", DmData::BlendRgb(white, black, std::nan("")), black},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
}

// The two greys differ by one in a single channel and lie on either side of the threshold: a
// channel sum of 382 is the first to get black.
TEST(ColorHelpers, ContrastAndDistance) {
    EXPECT_EQ(white, DmData::ContrastingRgb(MakeRgb(127, 127, 127))); // sum 381
    EXPECT_EQ(black, DmData::ContrastingRgb(MakeRgb(128, 127, 127))); // sum 382
    EXPECT_EQ(white, DmData::ContrastingRgb(black));
    EXPECT_EQ(black, DmData::ContrastingRgb(white));

    EXPECT_EQ(765, DmData::RgbDistance(black, white));
    // The channel differences are 30, 10 and 20: this distance is their sum, and the next check
    // takes the largest.
    EXPECT_EQ(60, DmData::RgbDistance(MakeRgb(10, 20, 30), MakeRgb(40, 10, 50)));
    EXPECT_EQ(30, DmData::RgbMaxChannelDistance(MakeRgb(10, 20, 30), MakeRgb(40, 10, 50)));
    EXPECT_EQ(255, DmData::RgbMaxChannelDistance(black, MakeRgb(0, 0, 255)));
    EXPECT_EQ(0, DmData::RgbDistance(0xFF123456, 0x00123456)); // the high byte is not a channel
}

// Letters repeat after Z instead of counting on as AB: 53 is 52 past A, so the letter is 52 % 26 =
// 0, an A, written 52 / 26 + 1 = 3 times. Roman numerals go past 3999 by adding another M.
TEST(ListNumbering, RomanAndAlphabetic) {
    struct Case {
        unsigned n;
        const char *roman, *alpha;
    } cases[] = {
        {0, "", ""},
        {1, "I", "A"},
        {4, "IV", "D"},
        {9, "IX", "I"},
        {14, "XIV", "N"},
        {26, "XXVI", "Z"},
        {27, "XXVII", "AA"},
        {28, "XXVIII", "BB"},
        {52, "LII", "ZZ"},
        {53, "LIII", "AAA"},
        {1994, "MCMXCIV", nullptr},
        {3999, "MMMCMXCIX", nullptr},
        {4000, "MMMM", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.roman, DmData::RomanNumeral(c.n)) << c.n;
        // A null label marks large numbers for which just the Roman form is checked.
        if (c.alpha) {
            EXPECT_EQ(c.alpha, DmData::AlphabeticLabel(c.n)) << c.n;
        }
    }
}
