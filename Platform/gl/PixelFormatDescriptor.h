#pragma once
#include <cstdint>
#include <vector>

namespace Gl {

// What one pixel format of a target offers; a choice ranks these and a target
// is then built from the one chosen.
struct PixelFormatDescriptor {
    enum Flag : std::uint32_t {
        DrawToWindow = 1u << 0,
        DrawToBitmap = 1u << 1,
        SupportOpenGL = 1u << 2,
        DoubleBuffer = 1u << 3,
        GenericFormat = 1u << 4,      // drawn by the software implementation
        GenericAccelerated = 1u << 5, // ... with hardware help
        NeedPalette = 1u << 6,
    };
    enum class PixelType { Rgba, ColorIndex };

    std::uint32_t flags = 0;
    PixelType pixelType = PixelType::Rgba;
    int colorBits = 0; // red + green + blue (+ alpha for 32-bit formats)
    int redBits = 0, redShift = 0;
    int greenBits = 0, greenShift = 0;
    int blueBits = 0, blueShift = 0;
    int alphaBits = 0, alphaShift = 0;
    int accumBits = 0;
    int accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;

    bool Has(Flag f) const { return (flags & f) != 0; }
    bool operator==(const PixelFormatDescriptor&) const = default;
};

// The formats the targets of this machine can be built with, in a stable
// order (a format's index is its position + 1): window formats (double
// buffered) and bitmap formats, each with 24 and 32 colour bits and a depth
// buffer of 24 bits with 8 stencil bits or of 32 bits. Every format has the
// 128-bit float accumulation buffer. Software rendering shows as
// GenericFormat. Empty when no OpenGL display is available.
std::vector<PixelFormatDescriptor> OfferedPixelFormats();

// The standard format of a target: 24-bit depth, 8-bit stencil.
PixelFormatDescriptor StandardPixelFormat(bool forBitmap, int colorBits);

// Colour bits of the screen, the colour depth asked for by window targets.
int ScreenColorBits();

} // namespace Gl
