/*
 * Pins down a text form for bytes in which the letters A to P stand for the half-bytes 0 to 15,
 * and checks that reading undoes writing and that malformed text gives no value.
 */
#include "Server/editor/frame/CommandBarsText.h"

#include <gtest/gtest.h>

using DmView::CommandBarsBytesToText;
using DmView::CommandBarsTextToBytes;

TEST(CommandBarsText, TwoLettersPerByteLowHalfFirst) {
    // The low half of 0x3C is 12, the letter M, and the high half is 3, the letter D.
    EXPECT_EQ(CommandBarsBytesToText({0x3C}), "MD");
    EXPECT_EQ(CommandBarsBytesToText({0x00, 0xFF}), "AAPP");
    EXPECT_EQ(CommandBarsTextToBytes("MD"), std::vector<std::uint8_t>{0x3C});
}

TEST(CommandBarsText, EveryByteSurvivesTheRoundTrip) {
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<std::uint8_t>(b));
    const std::string text = CommandBarsBytesToText(all);
    EXPECT_EQ(text.size(), 512u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos);
    EXPECT_EQ(CommandBarsTextToBytes(text), all);
}

TEST(CommandBarsText, EmptyOrOddTextIsIgnored) {
    EXPECT_FALSE(CommandBarsTextToBytes(""));
    EXPECT_FALSE(CommandBarsTextToBytes("MDA"));
}
