#pragma once
#include "Server/model/base/ColorHelpers.h"

#include <vector>

namespace DmData {

// The RGB values of the presentation's colour scheme, one per scheme entry
// of the current slide's master in scheme order, shared by the whole
// process. Empty until the presentation link reads the scheme and fills it.
// Safe to use from any thread.
class SchemeColorTable {
public:
    // The entry of a 1-based index. False, rgb untouched, for an index of 0
    // or less, beyond the table, or while the table is empty.
    static bool GetSchemeColorRgb(int index, COLORREF& rgb);
    // Replaces the whole table (the presentation link calls it when it has
    // read the scheme).
    static void SetSchemeColors(std::vector<COLORREF> colors);
    static std::vector<COLORREF> GetSchemeColors();
    static void Clear();
};

} // namespace DmData
