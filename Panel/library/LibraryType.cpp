/*
 * Converts between type codes and numbers through one table, in which a code's position is its
 * number.
 */
#include "Panel/library/LibraryType.h"

#include <array>

namespace DioramixPanel {

namespace {
constexpr std::array<const char*, 9> Codes = {"S", "IX", "IXP", "TX", "TXP", "P", "L", "LX", "LXP"};
}

int ParseLibraryType(std::string_view code) {
    // Starts at 1 because "S" gives 0 anyway, the same as an unknown code.
    for (int i = 1; i < static_cast<int>(Codes.size()); ++i)
        if (code == Codes[i])
            return i;
    return 0;
}

std::string FormatLibraryType(int type) {
    if (type < 1 || type >= static_cast<int>(Codes.size()))
        return Codes[0];
    return Codes[type];
}

} // namespace DioramixPanel
