#pragma once
#include "Platform/gl/PixelFormatDescriptor.h"

#include <cstdint>
#include <vector>

namespace DmRenderer {

// A pixel format with its 1-based index in the list offered and its score for
// one request; score 0 means unusable.
struct ScoredPixelFormat {
    int index = 0;
    Gl::PixelFormatDescriptor descriptor;
    int score = 0;
};

// The score of a format for a window or bitmap target of the given colour
// bits: 0 unless it supports OpenGL, is RGBA with exactly those colour bits,
// draws to that kind of target and has at least 16 depth bits; otherwise
// 65536 × accelerated + 32768 × double-buffered (windows only)
// + 256 × accumulation term (bitmaps only) + 2 × depth term + 1.
int ScorePixelFormat(const Gl::PixelFormatDescriptor& format, int colourBits, bool forBitmap);

// The usable formats of a list, best first; formats with equal scores keep
// their order. A window target asks for the screen's colour bits whatever
// colourBits says. The caller tries them in this order and keeps the first
// with which a target can be built.
std::vector<ScoredPixelFormat> RankPixelFormats(const std::vector<Gl::PixelFormatDescriptor>& formats,
                                                int colourBits, bool forBitmap);

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

// The palette of a palette format: 2^colorBits entries, each channel of entry
// i taken from i by the format's shift and bit count and spread over 0..255.
// A channel without bits is 0. Empty for colour bits outside 1..16.
std::vector<PaletteEntry> BuildPalette(const Gl::PixelFormatDescriptor& format);

} // namespace DmRenderer
