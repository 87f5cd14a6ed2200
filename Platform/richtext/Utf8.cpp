/*
 * Turns UTF-8 bytes into code points and back, and reads hex digits. The decoder falls back to the
 * Windows-1252 mapping for a single byte when a sequence fails its checks, so a loop over the text
 * moves forward on malformed input too. No state is kept between calls; the caller holds the
 * position.
 */
#include "Platform/richtext/Utf8.h"

namespace RichText {

char32_t Cp1252ToUnicode(unsigned char b) {
    // Covers 0x80 to 0x9F, where Windows-1252 and Unicode differ; 0x81, 0x8D, 0x8F, 0x90 and 0x9D
    // map to themselves.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (b >= 0x80 && b < 0xA0)
        return high[b - 0x80];
    return b;
}

// Requires pos < s.size(), since the first byte is read unchecked.
char32_t DecodeUtf8Lenient(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    }
    // A len of 0 means a stray continuation byte or 0xF8 and above. The size test must precede the
    // loop, which reads up to len - 1 bytes ahead.
    bool ok = len > 0 && pos + len <= s.size();
    for (int i = 1; ok && i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        ok = (b & 0xC0) == 0x80;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        // Consumes just the lead byte, so the rest is decoded afresh: E2 82 41 gives U+00E2,
        // U+201A and 'A'.
        ++pos;
        return Cp1252ToUnicode(b0);
    }
    pos += len;
    return cp;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace RichText
