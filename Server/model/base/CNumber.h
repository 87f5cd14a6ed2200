#pragma once
#include <string>
#include <string_view>

// Number text in the C locale, whatever locale the process runs in: the
// decimal separator is always the point.
namespace DmData {

// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The "%f" text of a value: six decimals, e.g. "1.500000"; a value that
// rounds to zero is "0.000000", never "-0.000000".
std::string FormatFixed(double value);

// The shortest text that reads back to the same value ("0.1", "1",
// "1e+300"); for a float, to the same single-precision value.
std::string FormatShortest(double value);
std::string FormatShortest(float value);

// strtod in the C locale: reads the longest number at the start of text
// (after leading blanks). Returns 0 and consumed = 0 when there is none.
double StrToDouble(std::string_view text, size_t* consumed = nullptr);

// atoi in the C locale: leading blanks, an optional sign and decimal
// digits; 0 when there are none. Values beyond int are clamped.
int StrToInt(std::string_view text);

} // namespace DmData
