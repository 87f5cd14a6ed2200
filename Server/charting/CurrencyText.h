#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace DmData {

// How a locale writes money: its currency sign, thousands separator and
// decimal sign.
struct CurrencyFormat {
    std::string symbol = "$";
    std::string thousands = ",";
    std::string decimal = ".";

    // The user's locale (LC_MONETARY, with LC_NUMERIC as fallback).
    static CurrencyFormat FromUserLocale();
};

// The amount of a text such as "$1,234.50", "-12" or "(3.5)" in the format;
// nothing when the text is not an amount. Blanks around the parts and the
// sign before or after the number are allowed; a trailing percent is not.
std::optional<double> ParseCurrencyAmount(std::string_view text, const CurrencyFormat& format);

} // namespace DmData
