#pragma once
#include <cstdint>

namespace DmData {

// A colour packed 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeRgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

void SplitRgb(COLORREF color, int& red, int& green, int& blue);

// Per channel t x a + (1 - t) x b, truncated towards zero; each channel
// keeps its low 8 bits (no clamping).
COLORREF BlendRgb(COLORREF a, COLORREF b, double t);
COLORREF LightenRgb(COLORREF c, double t);
COLORREF DarkenRgb(COLORREF c, double t);
// White for dark colours (channel sum below 382), else black.
COLORREF ContrastingRgb(COLORREF c);
// Sum of the channel differences, 0 to 765.
int RgbDistance(COLORREF a, COLORREF b);
// Largest channel difference, 0 to 255.
int RgbMaxChannelDistance(COLORREF a, COLORREF b);

} // namespace DmData
