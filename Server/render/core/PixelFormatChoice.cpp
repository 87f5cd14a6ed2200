/*
 * Ranks the pixel formats offered for a window or bitmap target and computes the colour table of a
 * palette format. RankPixelFormats passes each format to ScorePixelFormat, drops those that score
 * 0 and sorts the rest. BuildPalette stands apart and works from the bit counts and shifts of one
 * format.
 */
#include "Server/render/core/PixelFormatChoice.h"

#include <algorithm>

namespace DmRenderer {

using Format = Gl::PixelFormatDescriptor;

int ScorePixelFormat(const Format& f, int colourBits, bool forBitmap) {
    if (!f.Has(Format::SupportOpenGL) || f.colorBits != colourBits ||
        f.pixelType != Format::PixelType::Rgba ||
        !f.Has(forBitmap ? Format::DrawToBitmap : Format::DrawToWindow) || f.depthBits < 16)
        return 0;
    const int accelerated = (f.Has(Format::GenericFormat) && !f.Has(Format::GenericAccelerated)) ? 0 : 1;
    const int doubleBuffered = (!forBitmap && f.Has(Format::DoubleBuffer)) ? 1 : 0;
    // Once the minimum of 16 is met, fewer depth bits score higher: 16 bits give 112, 24 give 104.
    const int depthTerm = f.depthBits < 128 ? 128 - f.depthBits : 0;
    int accumTerm = 0;
    if (forBitmap && f.accumBits >= 16)
        accumTerm = f.accumBits < 128 ? 128 - f.accumBits : 1;
    // Each weight outranks all the terms after it: accumTerm and depthTerm reach at most 112,
    // which makes 28672 + 224 + 1, still below 32768. An accelerated, double-buffered window
    // format with 24 depth bits gets 65536 + 32768 + 208 + 1 = 98513.
    return 65536 * accelerated + 32768 * doubleBuffered + 256 * accumTerm + 2 * depthTerm + 1;
}

std::vector<ScoredPixelFormat> RankPixelFormats(const std::vector<Format>& formats, int colourBits,
                                                bool forBitmap) {
    if (!forBitmap)
        colourBits = Gl::ScreenColorBits();
    std::vector<ScoredPixelFormat> ranked;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const int score = ScorePixelFormat(formats[i], colourBits, forBitmap);
        if (score > 0)
            ranked.push_back({static_cast<int>(i) + 1, formats[i], score});
    }
    std::stable_sort(
        ranked.begin(), ranked.end(),
        [](const ScoredPixelFormat& a, const ScoredPixelFormat& b) { return a.score > b.score; });
    return ranked;
}

std::vector<PaletteEntry> BuildPalette(const Format& f) {
    if (f.colorBits < 1 || f.colorBits > 16)
        return {};
    auto channel = [](int i, int bits, int shift) -> std::uint8_t {
        // Without bits, max would be 0 and the division below would divide by zero.
        if (bits <= 0)
            return 0;
        const int max = (1 << bits) - 1;
        // With 3 bits and shift 0, entry 5 gives 5 * 255 / 7 = 182 and entry 7 gives 255.
        return static_cast<std::uint8_t>(((i >> shift) & max) * 255 / max);
    };
    std::vector<PaletteEntry> palette(std::size_t(1) << f.colorBits);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int n = static_cast<int>(i);
        palette[i] = {channel(n, f.redBits, f.redShift), channel(n, f.greenBits, f.greenShift),
                      channel(n, f.blueBits, f.blueShift), 0};
    }
    return palette;
}

} // namespace DmRenderer
