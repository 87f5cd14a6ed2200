/*
 * Turns list numbers into Roman numerals or repeated letters.
 */
#include "Server/model/base/ListNumbering.h"

namespace DmData {

std::string RomanNumeral(unsigned n) {
    static const struct {
        unsigned value;
        const char* text;
    } steps[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                 {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    // Greedy from the largest step, with subtractive pairs as steps: 1994 gives M, CM, XC, IV.
    for (const auto& s : steps)
        while (n >= s.value) {
            text += s.text;
            n -= s.value;
        }
    return text;
}

std::string AlphabeticLabel(unsigned n) {
    if (n == 0)
        return {};
    // 28 gives 27 / 26 + 1 = 2 letters with offset 1: BB.
    return std::string((n - 1) / 26 + 1, static_cast<char>('A' + (n - 1) % 26));
}

} // namespace DmData
