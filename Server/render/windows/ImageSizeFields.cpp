/*
 * Turns the two size texts into integers and scales one side when the other changes, without any
 * window. Read is the common first step of both Leave methods and of Accept, and it overwrites
 * width and height as it goes. A side must therefore be saved before Read if its old value is
 * needed afterwards. resultWidth and resultHeight change only in Accept.
 */
#include "Server/render/windows/ImageSizeFields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace DmRenderer {

namespace {

// side × changed / old, truncated toward zero and kept inside int.
int Scale(int side, int changed, int old) {
    // With side 600, changed 400 and old 800 this gives 300; 2.5 becomes 2 and -2.5 becomes -2.
    // Working in double avoids int overflow in the product. old must not be 0, which both callers
    // check.
    const double scaled = std::trunc(static_cast<double>(changed) / old * side);
    // Converting a double outside the range of int is undefined behaviour, so both limits are
    // tested before the cast.
    if (scaled >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

} // namespace

bool ImageSizeFields::ParseInteger(const std::string& text, int& value) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // std::from_chars accepts a minus sign but not a plus sign, so the plus is skipped here.
    if (*first == '+')
        ++first;
    int parsed = 0;
    const auto [ptr, ec] = std::from_chars(first, last, parsed);
    // The ptr test refuses trailing characters, as in "12a"; ec reports text without digits and
    // values too large for int.
    if (ec != std::errc() || ptr != last)
        return false;
    value = parsed;
    return true;
}

bool ImageSizeFields::Read(const Controls& controls, Field* bad) {
    if (bad)
        *bad = Field::None;
    if (!ParseInteger(controls.width, width)) {
        if (bad)
            *bad = Field::Width;
        return false;
    }
    if (!ParseInteger(controls.height, height)) {
        if (bad)
            *bad = Field::Height;
        return false;
    }
    keepAspectRatio = controls.keepAspectRatio;
    return true;
}

ImageSizeFields::Controls ImageSizeFields::Write() const {
    return {std::to_string(width), std::to_string(height), keepAspectRatio};
}

bool ImageSizeFields::LeaveWidth(const Controls& controls, Field* bad) {
    const int oldWidth = width;
    if (!Read(controls, bad))
        return false;
    if (keepAspectRatio && oldWidth != 0)
        height = Scale(height, width, oldWidth);
    return true;
}

bool ImageSizeFields::LeaveHeight(const Controls& controls, Field* bad) {
    const int oldHeight = height;
    if (!Read(controls, bad))
        return false;
    if (keepAspectRatio && oldHeight != 0)
        width = Scale(width, height, oldHeight);
    return true;
}

bool ImageSizeFields::Accept(const Controls& controls, Field* bad) {
    if (!Read(controls, bad))
        return false;
    resultWidth = width;
    resultHeight = height;
    return true;
}

} // namespace DmRenderer
