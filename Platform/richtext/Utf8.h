#pragma once
#include <string>
#include <string_view>

namespace RichText {

// Decodes one character at text[pos], advancing pos; invalid UTF-8 bytes are
// taken as Windows-1252.
char32_t DecodeUtf8Lenient(std::string_view text, size_t& pos);

// The Unicode character of a Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);

// The value of a hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);

// Appends the UTF-8 form of c.
void AppendUtf8(std::string& out, char32_t c);

} // namespace RichText
