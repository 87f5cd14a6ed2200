#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace DmData {

// Cuts the token before the first separator character off text, with the
// separator after it; without keepEmpty, further separators at the start
// of the rest go as well.
std::string NextToken(std::string& text, std::string_view separators, bool keepEmpty);

// The tokens of text in order. Empty tokens are kept only with keepEmpty;
// a trailing separator never yields a final empty token.
std::vector<std::string> TokenizeString(std::string_view text, std::string_view separators, bool keepEmpty);

// Clipboard text under a named format (see Platform/desktop/Clipboard.h).
// PutClipboardText with emptyFirst replaces the clipboard's content,
// otherwise it adds one more format.
bool PutClipboardText(std::string_view text, std::string_view format, bool emptyFirst);
bool SetClipboardText(std::string_view text, std::string_view format);
bool AddClipboardText(std::string_view text, std::string_view format);
// Up to the first zero byte; empty when the clipboard holds no such data.
std::string GetClipboardText(std::string_view format);
std::string GetClipboardRtf();

// A one-paragraph, centred RTF document of plain UTF-8 text in a font.
// family is an RTF family word such as "swiss"; text and face are escaped
// here, so callers pass them unescaped.
std::string BuildRtf(std::string_view text, std::string_view family, std::string_view face, int pointSize);

// "1, 2, 3" <-> {1, 2, 3}; a token that is no number reads as 0.
std::vector<int> ParseIntList(std::string_view text);
std::string FormatIntList(const std::vector<int>& values);

// Exactly three numbers separated by commas, blanks or newlines; on failure
// x, y and z are untouched.
bool ParseTriple(std::string_view text, double& x, double& y, double& z);
// "%f,%f,%f".
std::string FormatTriple(double x, double y, double z);

// Spreadsheet column letters: 1 A, 26 Z, 27 AA; 0 gives "", a negative
// number its decimal text.
std::string ColumnLabel(int n);

} // namespace DmData
