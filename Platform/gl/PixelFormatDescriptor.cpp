/*
 * Describes the pixel formats that targets can be built with. MakeFormat turns a few choices into
 * a full descriptor for both public functions. Without a display, OfferedPixelFormats returns an
 * empty list, while StandardPixelFormat still gives a format, without the GenericFormat flag.
 */
#include "Platform/gl/PixelFormatDescriptor.h"

#include "Platform/gl/Display.h"

namespace Gl {

namespace {

PixelFormatDescriptor MakeFormat(bool forBitmap, int colorBits, int depthBits, int stencilBits,
                                 bool software) {
    PixelFormatDescriptor d;
    d.flags = PixelFormatDescriptor::SupportOpenGL;
    d.flags |= forBitmap ? PixelFormatDescriptor::DrawToBitmap
                         : (PixelFormatDescriptor::DrawToWindow | PixelFormatDescriptor::DoubleBuffer);
    if (software)
        d.flags |= PixelFormatDescriptor::GenericFormat;
    d.pixelType = PixelFormatDescriptor::PixelType::Rgba;
    d.colorBits = colorBits;
    // Bytes in memory are blue, green, red (as in a DIB): red is the high byte.
    d.redBits = d.greenBits = d.blueBits = 8;
    d.redShift = 16;
    d.greenShift = 8;
    d.blueShift = 0;
    // The 8 alpha bits are part of the 32; with 24 colour bits the alpha fields stay 0.
    if (colorBits == 32) {
        d.alphaBits = 8;
        d.alphaShift = 24;
    }
    d.accumRedBits = d.accumGreenBits = d.accumBlueBits = d.accumAlphaBits = 32;
    d.accumBits = 128;
    d.depthBits = depthBits;
    d.stencilBits = stencilBits;
    return d;
}

} // namespace

std::vector<PixelFormatDescriptor> OfferedPixelFormats() {
    const Display* display = Display::Find();
    if (!display)
        return {};
    const bool software = display->Software();
    std::vector<PixelFormatDescriptor> list;
    // The loop order fixes the format numbers: window formats are 1 to 4 and bitmap formats 5 to
    // 8, so the bitmap format with 32 colour bits and 24 depth bits is number 7.
    for (bool forBitmap : {false, true})
        for (int colorBits : {24, 32}) {
            list.push_back(MakeFormat(forBitmap, colorBits, 24, 8, software));
            list.push_back(MakeFormat(forBitmap, colorBits, 32, 0, software));
        }
    return list;
}

PixelFormatDescriptor StandardPixelFormat(bool forBitmap, int colorBits) {
    const Display* display = Display::Find();
    return MakeFormat(forBitmap, colorBits, 24, 8, display && display->Software());
}

int ScreenColorBits() {
    return 32;
}

} // namespace Gl
