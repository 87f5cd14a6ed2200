/*
 * Rewrites text as plain ASCII RTF, one decoded character at a time; EscapeRtfFontName makes a
 * second pass over EscapeRtf's output.
 */
#include "Platform/richtext/RtfEscape.h"
#include "Platform/richtext/Utf8.h"

namespace RichText {

namespace {

// RTF reads the number as signed 16 bits: 8226 stays as it is, 65533 becomes -3.
void AppendUnit(std::string& out, unsigned unit) {
    const int value = unit > 32767 ? static_cast<int>(unit) - 65536 : static_cast<int>(unit);
    out += "\\u";
    out += std::to_string(value);
    out += '?';
}

} // namespace

std::string EscapeRtf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = DecodeUtf8Lenient(text, pos);
        if (cp == U'\\' || cp == U'{' || cp == U'}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            AppendUnit(out, static_cast<unsigned>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + static_cast<unsigned>(v >> 10));
            AppendUnit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
    }
    return out;
}

std::string EscapeRtfFontName(std::string_view name) {
    std::string out;
    // Replacing after the escaping keeps the new backslash from being doubled.
    for (char c : EscapeRtf(name)) {
        if (c == ';')
            out += "\\'3b";
        else
            out += c;
    }
    return out;
}

} // namespace RichText
