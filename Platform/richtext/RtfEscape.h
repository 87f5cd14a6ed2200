#pragma once
#include "Platform/richtext/Utf8.h"

#include <string>
#include <string_view>

namespace RichText {

// Makes UTF-8 text safe to paste into an RTF document: backslash and braces
// are escaped, every character outside ASCII becomes \uN? (UTF-16 units,
// signed, '?' as the fallback). Bytes that are not valid UTF-8 are read as
// Windows-1252.
std::string EscapeRtf(std::string_view text);

// Makes a font name safe for an RTF font table: as EscapeRtf, and the
// entry terminator ';' becomes \'3b.
std::string EscapeRtfFontName(std::string_view name);

} // namespace RichText
