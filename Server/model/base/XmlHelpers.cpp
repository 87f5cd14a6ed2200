/*
 * Converts attribute text to numbers, booleans, colours and triples, and back. The number and
 * boolean readers fetch the text and pass it to a parser that yields nothing on bad input, where
 * the caller's default steps in. Writers format the value and store it through SetAttribute once
 * Writable has refused a null element. The IfNot writers leave out a value that equals its
 * default, so reading must use the same default as writing. Text for a whole document is turned
 * into UTF-8 before it is parsed.
 */
#include "Server/model/base/XmlHelpers.h"

#include "Platform/richtext/Utf8.h"
#include "Server/model/base/CNumber.h"
#include "Server/model/base/TextHelpers.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace DmData {

namespace {

constexpr std::string_view Blanks = " \t\r\n";

// For " 12 " the first non-blank is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2. Text
// of blanks alone gives an empty view, which IsDecimalNumber refuses.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [+-] digits [. digits] [(e|E) [+-] digits], with digits on at least one
// side of the point.
bool IsDecimalNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass with 1 and "."
    // fails with 0.
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponent;
        // An exponent mark needs digits of its own: "1e" and "1e+" are refused.
        if (exponent == 0)
            return false;
    }
    // Anything left over, such as the "x10" of "0x10" or the ",5" of "1,5", makes the text
    // unreadable.
    return i == s.size();
}

XmlElement& Writable(XmlElement& element, std::string_view name) {
    if (!element)
        throw XmlError("XML: attribute \"" + std::string(name) + "\" written to a null element");
    return element;
}

} // namespace

std::optional<double> XmlTextToDouble(std::string_view text) {
    const std::string_view s = Trim(text);
    if (!IsDecimalNumber(s))
        return std::nullopt;
    const double v = StrToDouble(s);
    // The grammar sets no limit on the exponent, so "1e999" gets this far; an infinite result
    // counts as unreadable.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> XmlTextToInt(std::string_view text) {
    const std::optional<double> v = XmlTextToDouble(text);
    if (!v)
        return std::nullopt;
    // The default rounding mode rounds halves to even.
    const double r = std::nearbyint(*v);
    // The test uses the rounded value and comes before the cast, which is undefined outside the
    // int range. 2147483647.4 rounds to 2147483647 and passes; 2147483647.5 rounds to 2147483648
    // and is refused.
    if (r < static_cast<double>(INT_MIN) || r > static_cast<double>(INT_MAX))
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<bool> XmlTextToBool(std::string_view text) {
    const std::string_view s = Trim(text);
    if (XmlNameEqualsNoCase(s, "true"))
        return true;
    if (XmlNameEqualsNoCase(s, "false"))
        return false;
    const std::optional<double> v = XmlTextToDouble(s);
    if (!v)
        return std::nullopt;
    return *v != 0.0;
}

int GetAttributeInt(const XmlElement& element, std::string_view name, int defaultValue) {
    const std::optional<std::string_view> text = element.GetAttribute(name);
    if (!text)
        return defaultValue;
    return XmlTextToInt(*text).value_or(defaultValue);
}

double GetAttributeDouble(const XmlElement& element, std::string_view name, double defaultValue) {
    const std::optional<std::string_view> text = element.GetAttribute(name);
    if (!text)
        return defaultValue;
    return XmlTextToDouble(*text).value_or(defaultValue);
}

bool GetAttributeBool(const XmlElement& element, std::string_view name, bool defaultValue) {
    const std::optional<std::string_view> text = element.GetAttribute(name);
    if (!text)
        return defaultValue;
    return XmlTextToBool(*text).value_or(defaultValue);
}

std::string GetAttributeString(const XmlElement& element, std::string_view name,
                               std::string_view defaultValue) {
    const std::optional<std::string_view> text = element.GetAttribute(name);
    return std::string(text ? *text : defaultValue);
}

bool GetAttributeColor(const XmlElement& element, std::string_view name, COLORREF& color,
                       COLORREF defaultColor) {
    color = defaultColor;
    const std::string text = GetAttributeString(element, name, "");
    if (text.empty())
        return false;
    // Text that ParseColor cannot read gives black here, not defaultColor, and the result is still
    // true.
    color = ParseColor(text);
    return true;
}

void GetAttributeTriple(const XmlElement& element, std::string_view name, double& x, double& y, double& z) {
    ParseTriple(GetAttributeString(element, name, ""), x, y, z);
}

XYZ GetAttributeXyz(const XmlElement& element, std::string_view name) {
    // Starts at (0, 0, 0), which is what the caller gets when ParseTriple cannot read three
    // numbers.
    XYZ v;
    GetAttributeTriple(element, name, v.x, v.y, v.z);
    return v;
}

void SetAttributeInt(XmlElement& element, std::string_view name, int value) {
    Writable(element, name).SetAttribute(name, std::to_string(value));
}

void SetAttributeBool(XmlElement& element, std::string_view name, bool value) {
    Writable(element, name).SetAttribute(name, value ? "1" : "0");
}

void SetAttributeDouble(XmlElement& element, std::string_view name, double value) {
    Writable(element, name).SetAttribute(name, FormatShortest(value));
}

void SetAttributeFloat(XmlElement& element, std::string_view name, float value) {
    // The value must not be widened to double first: 0.1f gives "0.1", while its double value
    // would need many more digits.
    Writable(element, name).SetAttribute(name, FormatShortest(value));
}

void SetAttributeString(XmlElement& element, std::string_view name, std::string_view value) {
    Writable(element, name).SetAttribute(name, value);
}

void SetAttributeColor(XmlElement& element, std::string_view name, COLORREF color) {
    Writable(element, name).SetAttribute(name, FormatColor(color));
}

void SetAttributeTriple(XmlElement& element, std::string_view name, double x, double y, double z) {
    Writable(element, name).SetAttribute(name, FormatTriple(x, y, z));
}

void SetAttributeXyz(XmlElement& element, std::string_view name, const XYZ& value) {
    SetAttributeTriple(element, name, value.x, value.y, value.z);
}

// When the value equals the default nothing happens: an attribute already present stays, and a
// null element does not throw. The other IfNot writers work the same way.
void SetAttributeIntIfNot(XmlElement& element, std::string_view name, int value, int defaultValue) {
    if (value != defaultValue)
        SetAttributeInt(element, name, value);
}

void SetAttributeBoolIfNot(XmlElement& element, std::string_view name, bool value, bool defaultValue) {
    if (value != defaultValue)
        SetAttributeBool(element, name, value);
}

void SetAttributeDoubleIfNot(XmlElement& element, std::string_view name, double value, double defaultValue) {
    if (value < defaultValue || value > defaultValue)
        SetAttributeDouble(element, name, value);
}

void SetAttributeFloatIfNot(XmlElement& element, std::string_view name, float value, float defaultValue) {
    if (value < defaultValue || value > defaultValue)
        SetAttributeFloat(element, name, value);
}

void SetAttributeStringIfNot(XmlElement& element, std::string_view name, std::string_view value,
                             std::string_view defaultValue) {
    if (value != defaultValue)
        SetAttributeString(element, name, value);
}

std::string FormatColor(COLORREF color) {
    int r = 0, g = 0, b = 0;
    SplitRgb(color, r, g, b);
    // Two digits per channel keep the length at the seven characters ParseColor asks for: 0, 128,
    // 10 gives "#00800a".
    return FormatC("#%02x%02x%02x", r, g, b);
}

COLORREF ParseColor(std::string_view text) {
    if (text.size() == 7 && text[0] == '#') {
        unsigned channel[3];
        for (int i = 0; i < 3; ++i) {
            // strtol needs a terminated string, so the two digits are copied. In "#ff8000" the
            // pairs at 1, 3 and 5 are ff, 80 and 00, giving 255, 128 and 0.
            const char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], '\0'};
            channel[i] = static_cast<unsigned>(std::strtol(pair, nullptr, 16));
        }
        return MakeRgb(channel[0], channel[1], channel[2]);
    }
    const std::vector<std::string> parts = TokenizeString(text, ", \n", false);
    if (parts.size() == 3)
        return MakeRgb(static_cast<unsigned>(StrToInt(parts[0])), static_cast<unsigned>(StrToInt(parts[1])),
                       static_cast<unsigned>(StrToInt(parts[2])));
    return 0;
}

std::string Utf8FromLegacyText(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        ++pos;
    if (pos == text.size())
        return std::string(text);
    // The ASCII run is copied as it stands, and decoding begins at the first byte from 0x80 up,
    // with DecodeUtf8Lenient advancing pos. For the bytes 63 61 66 E9 the run is 3 bytes long and
    // E9 becomes C3 A9, so 4 bytes grow to 5.
    std::string out(text.substr(0, pos));
    out.reserve(text.size() + 16);
    while (pos < text.size())
        RichText::AppendUtf8(out, RichText::DecodeUtf8Lenient(text, pos));
    return out;
}

bool LoadXmlIntoDocument(XmlDocument& document, std::string_view text, std::string* error) {
    // A position in the error refers to the converted text, where a replaced byte takes two or
    // more, so the column can lie further right than in text.
    return document.LoadXml(Utf8FromLegacyText(text), error);
}

} // namespace DmData
