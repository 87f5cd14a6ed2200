#include "Server/model/base/CNumber.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string_view>

namespace DmData {

namespace {

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Switches the calling thread to the C locale for its lifetime.
class CLocaleScope {
public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

} // namespace

std::string FormatC(const char* format, ...) {
    CLocaleScope scope;
    char small[128];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatFixed(double value) {
    // Large enough for DBL_MAX with six decimals.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return FormatC("%f", value);
    // Negative zero, and a negative value that rounds to zero, are written as
    // zero: the text then reads back and is written again the same.
    if (buf[0] == '-' && std::string_view(buf + 1, r.ptr) == "0.000000")
        return "0.000000";
    return std::string(buf, r.ptr);
}

std::string FormatShortest(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string FormatShortest(float value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

namespace {

// The C library's parsers need a terminated string; numbers in our texts are
// short, so they are copied to the stack.
class Terminated {
public:
    explicit Terminated(std::string_view text) {
        if (text.size() < sizeof small_) {
            text.copy(small_, text.size());
            small_[text.size()] = '\0';
            s_ = small_;
        } else {
            large_.assign(text);
            s_ = large_.c_str();
        }
    }
    Terminated(const Terminated&) = delete;
    Terminated& operator=(const Terminated&) = delete;
    const char* CStr() const { return s_; }

private:
    char small_[64];
    std::string large_;
    const char* s_;
};

} // namespace

double StrToDouble(std::string_view text, size_t* consumed) {
    const Terminated terminated(text);
    const char* s = terminated.CStr();
    char* end = nullptr;
    const double v = strtod_l(s, &end, CLocale());
    if (consumed)
        *consumed = static_cast<size_t>(end - s);
    return v;
}

int StrToInt(std::string_view text) {
    const Terminated terminated(text);
    const long long v = strtoll_l(terminated.CStr(), nullptr, 10, CLocale());
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace DmData
