#pragma once
#include <cstdint>
#include <string>

namespace Magick {
class Image;
}

namespace DmRenderer {

// Initialises ImageMagick for the process the first time any thread calls
// it; later calls return at once. ImageMagick runs its work on the calling
// thread only: the rendering thread already keeps the processors busy, and
// its parallel loops slow down badly on a loaded machine.
void InitializeMagickOnce();

// An image of 8-bit pixels, rows top-down: blue, green, red (3 channels)
// and alpha (4 channels, 255 opaque). Throws Magick::Exception when
// ImageMagick refuses it.
Magick::Image MakeMagickImage(const std::uint8_t* pixels, int width, int height, int channels);

// The text shown for a failure inside ImageMagick, with its description.
std::string ImageMagickErrorMessage(const std::string& description);

} // namespace DmRenderer
