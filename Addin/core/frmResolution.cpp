/*
 * Converts picture resolutions between the stored pixels per 1000 points and the text a user edits
 * in pixels per inch or centimetre. LoadFrom fills the three members from the settings, ShowValues
 * turns them into `texts`, the handlers read the texts back through ParseValues, and SaveTo writes
 * the members out. The conversions use exact integer fractions, and two decimals are fine enough
 * that a text made from a value reads back as that value. The texts carry no unit, so UseMetric
 * must still hold the unit they were written in when they are parsed.
 */
#include "Addin/core/frmResolution.h"

#include "Addin/core/SettingsStore.h"

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace DioramixAddIn {

namespace {

// Unit factors as fractions: 72 / 1000 per inch, 28.35 / 1000 per centimetre.
struct Fraction {
    // 128 bits keep the products exact: 30 digits times 100000 is about 10^35, below the limit of
    // about 1.7 * 10^38.
    __int128 num, den;
};
Fraction Factor(bool metric) {
    return metric ? Fraction{2835, 100000} : Fraction{72, 1000};
}

// a / b rounded to the nearest integer, a half to the even neighbour (b > 0).
__int128 RoundHalfEven(__int128 a, __int128 b) {
    __int128 q = a / b, r = a % b;
    // Division truncates towards zero, so a negative remainder is shifted to make q the floor: -5
    // / 2 becomes q = -3, r = 1, and the tie then moves the odd q to -2.
    if (r < 0) {
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && (q % 2 != 0)))
        ++q;
    return q;
}

} // namespace

// `texts` stays empty until ShowValues runs, and ParseValues refuses empty texts, so show the
// values before calling OnOK or OnUnitsChange.
frmResolution::frmResolution(std::string decimalSeparator) : separator_(std::move(decimalSeparator)) {
    Reset();
}

void frmResolution::Reset() {
    DraftQualityResolution_PixelsPer1000Points = Defaults[Draft];
    BestQualityResolution_PixelsPer1000Points = Defaults[Best];
    BestAnimationQualityResolution_PixelsPer1000Points = Defaults[Animation];
}

std::int16_t& frmResolution::Member(int i) {
    return i == Draft  ? DraftQualityResolution_PixelsPer1000Points
           : i == Best ? BestQualityResolution_PixelsPer1000Points
                       : BestAnimationQualityResolution_PixelsPer1000Points;
}

double frmResolution::GetUnitFactor() const {
    return UseMetric ? 28.35 / 1000 : 72.0 / 1000;
}

std::string frmResolution::FormatValue(std::int16_t value) const {
    // value * factor in hundredths, exactly, a half away from zero as the
    // "0.00" pattern rounds.
    const Fraction f = Factor(UseMetric);
    // 700 in centimetres gives scaled = 198450000, then (2 * 198450000 + 100000) / 200000 = 1985,
    // shown as 19.85 for the exact 19.845.
    const __int128 scaled = value * f.num * 100;
    const __int128 mag = scaled < 0 ? -scaled : scaled;
    __int128 hundredths = (2 * mag + f.den) / (2 * f.den);
    const bool negative = scaled < 0 && hundredths != 0;
    const long long whole = static_cast<long long>(hundredths / 100);
    const int frac = static_cast<int>(hundredths % 100);
    std::string out = negative ? "-" : "";
    out += std::to_string(whole) + separator_;
    out += static_cast<char>('0' + frac / 10);
    out += static_cast<char>('0' + frac % 10);
    return out;
}

std::optional<std::int16_t> frmResolution::ParseValue(const std::string& raw) const {
    // A decimal number in the user's format: sign, digits, the decimal separator, digits.
    size_t i = 0, end = raw.size();
    while (i < end && std::isspace(static_cast<unsigned char>(raw[i])))
        ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(raw[end - 1])))
        --end;
    bool negative = false;
    if (i < end && (raw[i] == '-' || raw[i] == '+'))
        negative = raw[i++] == '-';
    __int128 digits = 0, scale = 1;
    int count = 0;
    bool point = false;
    for (; i < end; ++i) {
        // The separator may be several bytes long and is taken once; a second one falls through to
        // the digit test and is refused. With ".", both "5." and ".5" pass, but "." alone has no
        // digit.
        if (!point && !separator_.empty() && raw.compare(i, separator_.size(), separator_) == 0) {
            point = true;
            i += separator_.size() - 1;
            continue;
        }
        const char c = raw[i];
        if (c < '0' || c > '9' || ++count > 30)
            return std::nullopt;
        digits = digits * 10 + (c - '0');
        if (point)
            scale *= 10;
    }
    if (count == 0)
        return std::nullopt;
    if (negative)
        digits = -digits;
    // "100" in inches gives 100 * 1000 / (1 * 72) = 1388.9, so 1389.
    const Fraction f = Factor(UseMetric);
    // text / factor = digits / scale * den / num
    const __int128 q = RoundHalfEven(digits * f.den, scale * f.num);
    if (q < -32768 || q > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(q);
}

void frmResolution::ShowValues() {
    for (int i = 0; i < 3; ++i)
        texts[i] = FormatValue(Member(i));
}

bool frmResolution::ParseValues() {
    for (int i = 0; i < 3; ++i) {
        const auto v = ParseValue(texts[i]);
        // A resolution of 0 or less makes no picture: refused like a wrong text.
        if (!v || *v <= 0)
            return false;
        Member(i) = *v;
    }
    return true;
}

bool frmResolution::OnUnitsChange(int index) {
    // The texts are read in the old unit before UseMetric changes; otherwise 50.40 per inch would
    // be taken as 50.40 per centimetre.
    if (!ParseValues())
        return false;
    UseMetric = index == 1;
    ShowValues();
    return true;
}

void frmResolution::OnResetValues() {
    Reset();
    ShowValues();
}

bool frmResolution::OnOK() {
    if (!ParseValues())
        return false;
    SaveValues = true;
    return true;
}

void frmResolution::LoadFrom(const SettingsStore& store, bool metricLocale) {
    const char* keys[3] = {Setting::DraftResolution, Setting::BestResolution, Setting::AnimationResolution};
    for (int i = 0; i < 3; ++i) {
        const std::string text = store.GetSetting(Setting::App, Setting::Public, keys[i]);
        // A damaged value (not a number, or no usable resolution) keeps the default.
        if (const auto v = ParseInt16(text); v && *v > 0)
            Member(i) = *v;
    }
    const std::string metric = store.GetSetting(Setting::App, Setting::Public, Setting::UseMetric);
    // No stored unit follows the locale; a stored text that cannot be read means inches.
    UseMetric = metric.empty() ? metricLocale : ParseBool(metric).value_or(false);
}

bool frmResolution::SaveTo(SettingsStore& store) const {
    const char* keys[3] = {Setting::DraftResolution, Setting::BestResolution, Setting::AnimationResolution};
    const std::int16_t values[3] = {DraftQualityResolution_PixelsPer1000Points,
                                    BestQualityResolution_PixelsPer1000Points,
                                    BestAnimationQualityResolution_PixelsPer1000Points};
    // Stops at the first failure; values written before it stay in the store.
    for (int i = 0; i < 3; ++i)
        if (!store.SaveSetting(Setting::App, Setting::Public, keys[i], std::to_string(values[i])))
            return false;
    return store.SaveSetting(Setting::App, Setting::Public, Setting::UseMetric, BoolText(UseMetric));
}

bool IsMetricLocale() {
    // The first variable that is set and not empty decides, so LC_ALL=C gives inches whatever LANG
    // says. "en_US.UTF-8" has region US and gives false, "de_DE" gives true.
    for (const char* var : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v)
            continue;
        const std::string name(v);
        const std::string region = name.size() >= 5 && name[2] == '_' ? name.substr(3, 2) : "";
        if (region.empty())
            return false; // C, POSIX: inches, as the program's own default
        return !(region == "US" || region == "LR" || region == "MM");
    }
    return false;
}

} // namespace DioramixAddIn
