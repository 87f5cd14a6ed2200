#include "Server/editor/dialogs/HlsColor.h"

#include <gtest/gtest.h>

using namespace DmControl;

namespace {

TEST(HlsColor, PrimariesAndGreys) {
    struct Case {
        std::uint32_t color;
        double h, s, l;
    };
    const Case cases[] = {
        {0x0000FF, 0, 240, 120},   // red
        {0x00FF00, 80, 240, 120},  // green
        {0xFF0000, 160, 240, 120}, // blue
        {0x808080, 0, 0, 120.47},  // grey: no hue, no saturation
        {0xFFFFFF, 0, 0, 240},
    };
    for (const Case& c : cases) {
        double h, s, l;
        RgbToHls(c.color, h, s, l);
        EXPECT_NEAR(h, c.h, 0.01) << std::hex << c.color;
        EXPECT_NEAR(s, c.s, 0.01) << std::hex << c.color;
        EXPECT_NEAR(l, c.l, 0.01) << std::hex << c.color;
    }
}

TEST(HlsColor, BytesKeepHueBelow240) {
    // Red with a trace of blue: its hue is just under 240 and rounds to it.
    std::uint8_t h, s, l;
    RgbToHlsBytes(0x0100FF, h, s, l);
    EXPECT_EQ(h, 239);
    EXPECT_EQ(s, 240);
    EXPECT_EQ(l, 120);
}

TEST(HlsColor, RoundTripsThroughHls) {
    for (std::uint32_t color : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x336699u, 0xC0C0C0u, 0x102030u}) {
        double h, s, l;
        RgbToHls(color, h, s, l);
        const std::uint32_t back = HlsToRgb(h, s, l);
        // Channels are truncated on the way back: at most one step lower.
        for (int shift : {0, 8, 16}) {
            const int want = color >> shift & 0xFF, got = back >> shift & 0xFF;
            EXPECT_LE(want - got, 1) << std::hex << color;
            EXPECT_GE(want - got, 0) << std::hex << color;
        }
    }
    // Without saturation every channel is the luminosity.
    EXPECT_EQ(HlsToRgb(100, 0, 60), 0x3F3F3Fu);
}

} // namespace
