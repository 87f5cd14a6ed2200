/*
 * Reads an amount of money out of text by the marks of a CurrencyFormat, which can be taken from
 * the C locale. Parsing peels the text from the outside in: blanks, parentheses, then sign and
 * symbol at either end, until only the number should be left. That rest is rewritten as plain
 * digits for strtod, and any character that does not fit rejects the whole text.
 */
#include "Server/charting/CurrencyText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace DmData {

namespace {

// An empty prefix does not match, so a format without a separator or symbol just has that step
// passed over.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Changes the text only on a match, and then trims it again, so that the next mark is found in "-
// $ 5" too.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!StartsWith(text, prefix))
        return false;
    text.remove_prefix(prefix.size());
    text = TrimBlanks(text);
    return true;
}

bool TakeSuffix(std::string_view& text, std::string_view suffix) {
    if (suffix.empty() || text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return false;
    text.remove_suffix(suffix.size());
    text = TrimBlanks(text);
    return true;
}

std::string LocaleText(const char* text, const char* fallback) {
    return text && *text ? std::string(text) : std::string(fallback);
}

} // namespace

// Reads the C locale that is current in the process. In the plain "C" locale the monetary fields
// and the thousands separator are empty, and the fallbacks give "$", "." and ",".
CurrencyFormat CurrencyFormat::FromUserLocale() {
    CurrencyFormat format;
    const std::lconv* conv = std::localeconv();
    if (!conv)
        return format;
    format.symbol = LocaleText(conv->currency_symbol, "$");
    // The inner string lives until the end of the full expression, so its c_str() is still valid
    // while the outer call copies it.
    format.decimal = LocaleText(conv->mon_decimal_point, LocaleText(conv->decimal_point, ".").c_str());
    format.thousands = LocaleText(conv->mon_thousands_sep, LocaleText(conv->thousands_sep, ",").c_str());
    // One mark can't serve as both. With "," as decimal sign and no separator in the locale, the
    // fallback "," would clash, so the separator is dropped.
    if (format.thousands == format.decimal)
        format.thousands.clear();
    return format;
}

std::optional<double> ParseCurrencyAmount(std::string_view text, const CurrencyFormat& format) {
    text = TrimBlanks(text);
    bool negative = false;
    // Parentheses mean a negative amount: "(12)" gives -12. As the sign is then settled, a minus
    // inside is not taken below, and "(-12)" is rejected.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = TrimBlanks(text.substr(1, text.size() - 2));
    }
    // Two passes let sign and symbol come in either order: "-$5" loses both in the first, while
    // "$-5" loses the symbol in the first and the minus in the second. A plus ends its pass early,
    // so the symbol of "+$5" is taken in the next.
    for (int pass = 0; pass < 2; ++pass) {
        if (!negative && (TakePrefix(text, "-") || TakeSuffix(text, "-")))
            negative = true;
        else if (TakePrefix(text, "+"))
            continue;
        TakePrefix(text, format.symbol) || TakeSuffix(text, format.symbol);
    }
    // Digits with thousands separators between groups, then the decimal
    // sign and more digits.
    std::string plain;
    bool digits = false;
    bool decimalSeen = false;
    while (!text.empty()) {
        const char c = text.front();
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            digits = true;
            text.remove_prefix(1);
        } else if (!decimalSeen && StartsWith(text, format.decimal)) {
            plain.push_back('.');
            decimalSeen = true;
            text.remove_prefix(format.decimal.size());
        } else if (!decimalSeen && digits && StartsWith(text, format.thousands)) {
            // A separator needs a digit on each side and must come before the decimal sign, so
            // "1,,2" and "12," are rejected with the default format. The size of the groups is not
            // checked.
            text.remove_prefix(format.thousands.size());
            if (text.empty() || text.front() < '0' || text.front() > '9')
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // Catches text with no digit at all, such as an empty one, a lone symbol or a lone decimal
    // sign.
    if (!digits)
        return std::nullopt;
    const double value = std::strtod(plain.c_str(), nullptr);
    // So many digits that the value overflows a double give infinity, which counts as no amount.
    if (!std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace DmData
