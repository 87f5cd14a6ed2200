/*
 * Shows a number the way a spreadsheet does, following a format code. FormatNumber picks the
 * code's section by the value's sign, and FormatSection passes date codes to FormatDate or splits
 * the section into a prefix, a digit pattern and a suffix. General handles numbers without a code
 * of their own. BuiltInFormat supplies codes for numeric ids, and its results can go straight into
 * FormatNumber. Nothing is kept between calls.
 */
#include "Platform/sheet/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace Sheet {

namespace {

// Decimals are chosen so that about 11 significant digits show: 1234.5 has log10 of about 3.09, so
// 10 - 3 = 7 decimals give "1234.5000000", which is trimmed to "1234.5". Zero is handled first
// because it has no logarithm.
std::string General(double v) {
    if (v == 0)
        return "0";
    char buf[64];
    const double a = std::fabs(v);
    if (a >= 1e11 || a < 1e-9)
        std::snprintf(buf, sizeof buf, "%.5E", v);
    else
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 10 - static_cast<int>(std::floor(std::log10(a)))),
                      v);
    std::string s = buf;
    // Trailing zeros of the fraction go, as a general number shows.
    if (s.find('.') != std::string::npos && s.find('E') == std::string::npos) {
        // The check for a point above keeps the zeros of a whole number such as 100.
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    return s;
}

// Quotes and backslashes are copied through, because FormatSection has to interpret them again. A
// semicolon inside quotes or after a backslash doesn't split. The list starts with one entry, so
// sections[0] exists even when the code is just ";".
std::vector<std::string> Sections(std::string_view code) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
        if (c == '\\' && i + 1 < code.size())
            out.back() += code[++i];
    }
    return out;
}

std::string WithGrouping(const std::string& digits) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        // A comma follows a digit when the count of digits still to come is a multiple of three,
        // but not zero: 1234567 gets them after 1 and 4. The input must be bare digits, since a
        // sign would be counted as one.
        if ((n - 1 - i) % 3 == 0 && i != n - 1)
            out += ',';
    }
    return out;
}

bool IsDateCode(const std::string& s) {
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '[') {
            // Bracketed parts are passed over so that the d of [Red] doesn't turn a number format
            // into a date.
            while (i < s.size() && s[i] != ']')
                ++i;
        } else if (!quoted && (c == 'y' || c == 'd' || c == 'h' || c == 's' || c == 'Y' || c == 'D'))
            return true;
    }
    return false;
}

std::string FormatDate(double serial, const std::string& code) {
    // Day numbers count from 1899-12-30.
    const double days = std::floor(serial);
    // 25569 is the day number of 1970-01-01, where time_t starts. Serial 25570.75 is floored to
    // 25570, one day later, so "m/d/yyyy" gives "1/2/1970". Using gmtime_r keeps the local time
    // zone from shifting the day.
    std::time_t t = static_cast<std::time_t>((days - 25569.0) * 86400.0);
    std::tm tm{};
    gmtime_r(&t, &tm);
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted) {
            out += c;
            ++i;
            continue;
        }
        if (c == '[') {
            while (i < code.size() && code[i] != ']')
                ++i;
            ++i;
            continue;
        }
        // The length of a run of the same letter, in either case, selects the form: "d" gives 2
        // and "dd" gives 02.
        size_t n = 1;
        while (i + n < code.size() && std::tolower(code[i + n]) == std::tolower(c))
            ++n;
        char buf[16];
        switch (std::tolower(c)) {
        case 'y':
            std::snprintf(buf, sizeof buf, n <= 2 ? "%02d" : "%04d",
                          n <= 2 ? tm.tm_year % 100 : tm.tm_year + 1900);
            out += buf;
            break;
        case 'm':
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", tm.tm_mon + 1);
            out += buf;
            break;
        case 'd':
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", tm.tm_mday);
            out += buf;
            break;
        case 'h':
        case 's':
            out += std::string(n, '0');
            break;
        case '\\':
            if (i + 1 < code.size())
                out += code[i + 1];
            // Steps over the backslash and the character it protects, whatever run length was
            // counted above.
            n = 2;
            break;
        default:
            out.append(n, c);
        }
        i += n;
    }
    return out;
}

// For -1234 and "#,##0 ;(#,##0)" the caller passes 1234 and "(#,##0)": the prefix is "(", the
// pattern "#,##0" and the suffix ")", giving "(1,234)".
std::string FormatSection(double v, const std::string& code) {
    if (IsDateCode(code))
        return FormatDate(v, code);
    // Split into literal text before and after the digit placeholders.
    std::string prefix, suffix, pattern;
    // The first literal after the pattern sets done, and placeholder characters after that are
    // plain text in the suffix.
    bool quoted = false, inPattern = false, done = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        std::string literal;
        if (quoted)
            literal = std::string(1, c);
        else if (c == '\\' && i + 1 < code.size())
            literal = std::string(1, code[++i]);
        else if (c == '[') {
            const size_t end = code.find(']', i);
            const std::string inside =
                code.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            // The sign lies between the $ and the hyphen, or runs to the bracket if there is no
            // hyphen. Other bracketed parts, such as colours, add no text.
            if (!inside.empty() && inside[0] == '$') // [$€-407]: a currency sign
                literal = inside.substr(1, inside.find('-') == std::string::npos ? std::string::npos
                                                                                 : inside.find('-') - 1);
            i = end == std::string::npos ? code.size() : end;
        } else if (c == '_' || c == '*') {
            ++i; // padding: a blank as wide as the next character
            literal.assign(c == '_' ? 1 : 0, ' ');
        } else if (!done && (c == '0' || c == '#' || c == '?' || c == '.' || (c == ',' && inPattern) ||
                             ((c == 'E' || c == 'e') && inPattern))) {
            inPattern = true;
            pattern += c;
            // The exponent's sign is taken along here, since on its own it would count as a
            // literal and end the pattern.
            if ((c == 'E' || c == 'e') && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-'))
                pattern += code[++i];
            continue;
        } else
            literal = std::string(1, c);
        if (inPattern)
            done = true;
        (done ? suffix : prefix) += literal;
    }
    // The sign itself stays in the text, so 0.256 with "0.0%" becomes 25.6 and shows as "25.6%".
    const bool percent = (prefix + suffix).find('%') != std::string::npos;
    if (percent)
        v *= 100;
    // A section without placeholders shows just its text, whatever the value is.
    if (pattern.empty())
        return prefix + suffix;
    const size_t e = pattern.find_first_of("Ee");
    const std::string mantissa = pattern.substr(0, e);
    const size_t dot = mantissa.find('.');
    int decimals = 0;
    if (dot != std::string::npos)
        for (size_t i = dot + 1; i < mantissa.size(); ++i)
            decimals += mantissa[i] == '0' || mantissa[i] == '#' || mantissa[i] == '?';
    // The largest double has 309 digits before the point, and snprintf cuts off whatever doesn't
    // fit.
    char buf[400];
    if (e != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.*E", decimals, v);
        return prefix + buf + suffix;
    }
    // Halves round away from zero, as a spreadsheet shows them (not to
    // even, as printf does), on the value's 15 significant digits.
    const double scale = std::pow(10.0, decimals);
    char digits15[64];
    // 1.005 with two decimals shows why this goes through text: 1.005 * 100 is 100.49999999999999
    // in binary, which would round down, but 15 digits print it as 100.5, which rounds to 101 and
    // gives 1.01.
    std::snprintf(digits15, sizeof digits15, "%.15g", std::fabs(v) * scale);
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::round(std::strtod(digits15, nullptr)) / scale);
    std::string number = buf;
    const size_t point = number.find('.');
    std::string whole = number.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : number.substr(point);
    const std::string integerPattern = mantissa.substr(0, dot);
    if (integerPattern.find(',') != std::string::npos)
        whole = WithGrouping(whole);
    // Without a 0 before the point, a zero whole part is left out: 0.5 with "#.00" shows as ".50".
    if (whole == "0" && integerPattern.find('0') == std::string::npos)
        whole.clear();
    // The rounded number decides, so -0.001 with "0.00" shows "0.00" without a minus. It is read
    // from number, not from whole, where grouping commas would stop the conversion.
    const bool negative = v < 0 && std::stod(number) != 0;
    // The minus goes before the prefix, so -5 with "$0" is "-$5".
    return (negative ? "-" : "") + prefix + whole + fraction + suffix;
}

} // namespace

std::string FormatNumber(double value, std::string_view code) {
    if (code.empty() || code == "General" || code == "@")
        return General(value);
    const std::vector<std::string> sections = Sections(code);
    // A section for negatives carries its own sign or parentheses, so it gets the value without
    // its minus.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return FormatSection(-value, sections[1]);
    if (value == 0 && sections.size() >= 3)
        return FormatSection(value, sections[2]);
    std::string first = sections[0];
    if (first == "General")
        return General(value);
    return FormatSection(value, first);
}

// An id that isn't listed, 0 among them, gives "General", which FormatNumber handles before it
// splits a code into sections, as it does the "@" of id 49.
std::string BuiltInFormat(int id) {
    switch (id) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
        return "#,##0";
    case 4:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 14:
        return "m/d/yyyy";
    case 15:
        return "d-mmm-yy";
    case 16:
        return "d-mmm";
    case 17:
        return "mmm-yy";
    case 22:
        return "m/d/yyyy h:mm";
    case 37:
        // The blank after the positive pattern takes the place of the closing parenthesis, so 1234
        // shows as "1,234 " and lines up with "(1,234)".
        return "#,##0 ;(#,##0)";
    case 38:
        return "#,##0 ;(#,##0)";
    case 39:
        return "#,##0.00;(#,##0.00)";
    case 40:
        return "#,##0.00;(#,##0.00)";
    case 48:
        return "##0.0E+0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

} // namespace Sheet
