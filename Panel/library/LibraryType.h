#pragma once
#include <string>
#include <string_view>

namespace DioramixPanel {

// The type codes of index lines and item files: "S" 0, "IX" 1, "IXP" 2,
// "TX" 3, "TXP" 4, "P" 5, "L" 6, "LX" 7, "LXP" 8. Codes compare exactly;
// anything else reads as 0, and a number outside 1..8 writes as "S".
int ParseLibraryType(std::string_view code);
std::string FormatLibraryType(int type);

} // namespace DioramixPanel
