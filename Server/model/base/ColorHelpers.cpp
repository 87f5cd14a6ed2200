/*
 * Does arithmetic on packed colours one channel at a time. Lightening and darkening are blends
 * towards white and black, so BlendChannel alone sets the rounding and wrapping for them.
 */
#include "Server/model/base/ColorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DmData {

namespace {

int Channel(COLORREF c, int shift) {
    return static_cast<int>((c >> shift) & 0xFFu);
}

// For t = 0.5, a = 255 and b = 0 the result is 127. For t = 2, a = 200 and b = 100 the sum is 300,
// which wraps to 44. The range test is written negated because a comparison with NaN is false, so
// NaN also takes the early return.
unsigned BlendChannel(int a, int b, double t) {
    const double v = std::trunc(t * a + (1.0 - t) * b);
    // Out-of-range factors wrap like the integer conversion would; values
    // beyond any integer (or NaN) give 0 instead of undefined behaviour.
    if (!(std::fabs(v) < 9.0e15))
        return 0;
    return static_cast<unsigned>(static_cast<long long>(v) & 0xFF);
}

} // namespace

void SplitRgb(COLORREF color, int& red, int& green, int& blue) {
    red = Channel(color, 0);
    green = Channel(color, 8);
    blue = Channel(color, 16);
}

COLORREF BlendRgb(COLORREF a, COLORREF b, double t) {
    return MakeRgb(BlendChannel(Channel(a, 0), Channel(b, 0), t),
                   BlendChannel(Channel(a, 8), Channel(b, 8), t),
                   BlendChannel(Channel(a, 16), Channel(b, 16), t));
}

COLORREF LightenRgb(COLORREF c, double t) {
    return BlendRgb(0xFFFFFFu, c, t);
}

COLORREF DarkenRgb(COLORREF c, double t) {
    return BlendRgb(0u, c, t);
}

// A grey of 127 sums to 381 and gets white; 128 sums to 384 and gets black.
COLORREF ContrastingRgb(COLORREF c) {
    return Channel(c, 0) + Channel(c, 8) + Channel(c, 16) < 382 ? 0xFFFFFFu : 0u;
}

int RgbDistance(COLORREF a, COLORREF b) {
    return std::abs(Channel(a, 0) - Channel(b, 0)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 16) - Channel(b, 16));
}

int RgbMaxChannelDistance(COLORREF a, COLORREF b) {
    return std::max({std::abs(Channel(a, 0) - Channel(b, 0)), std::abs(Channel(a, 8) - Channel(b, 8)),
                     std::abs(Channel(a, 16) - Channel(b, 16))});
}

} // namespace DmData
