/*
 * Checks how UTF-8 text is escaped for RTF and how broken UTF-8 is decoded, with the second test
 * also watching the decoder's position, because a bad lead byte must use up one byte.
 */
#include "Platform/richtext/RtfEscape.h"

#include <gtest/gtest.h>

TEST(RtfEscape, EscapesControlCharactersAndNonAscii) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"\\par injected", "\\\\par injected"},
        {"caf\xC3\xA9", "caf\\u233?"},               // U+00E9
        {"\xE2\x82\xAC", "\\u8364?"},                // euro sign
        {"\xEF\xBF\xBD", "\\u-3?"},                  // U+FFFD: signed 16-bit
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"}, // U+1F600 as a surrogate pair
        {"\x80", "\\u8364?"},                        // invalid UTF-8 read as Windows-1252
        {"\xE9t\xE9", "\\u233?t\\u233?"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, RichText::EscapeRtf(c.in)) << c.in;
}

TEST(RtfEscape, RejectsOverlongAndTruncatedSequences) {
    size_t pos = 0;
    EXPECT_EQ(char32_t(0xC0), RichText::DecodeUtf8Lenient("\xC0\xAF", pos)); // overlong '/'
    EXPECT_EQ(1u, pos);
    pos = 0;
    EXPECT_EQ(char32_t(0xE2), RichText::DecodeUtf8Lenient("\xE2\x82", pos)); // truncated
    EXPECT_EQ(1u, pos);
}
