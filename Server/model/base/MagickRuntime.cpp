/*
 * Starts ImageMagick once per process and builds its images from raw 8-bit pixels. MakeMagickImage
 * does not start the library itself, so InitializeMagickOnce must have run before it.
 */
#include "Server/model/base/MagickRuntime.h"

#include <Magick++.h>
#include <mutex>

namespace DmRenderer {

namespace {

static_assert(MAGICKCORE_QUANTUM_DEPTH == 16, "ImageMagick with 16-bit samples is assumed");

MagickCore::Quantum Scale(std::uint8_t v) {
    // 257 spreads 8 bits evenly over 16: 255 x 257 = 65535.
    return static_cast<MagickCore::Quantum>(v * 257);
}

} // namespace

void InitializeMagickOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Magick::InitializeMagick(nullptr);
        MagickCore::SetMagickResourceLimit(MagickCore::ThreadResource, 1);
    });
}

// Built through the pixel cache rather than ImageMagick's raw import, which
// aborts the process instead of throwing when a resource limit refuses the
// size.
Magick::Image MakeMagickImage(const std::uint8_t* pixels, int width, int height, int channels) {
    Magick::Image image(Magick::Geometry(static_cast<std::size_t>(width), static_cast<std::size_t>(height)),
                        Magick::Color(0, 0, 0));
    // Makes this image the sole owner of its pixels before they are changed directly.
    image.modifyImage();
    image.type(channels == 4 ? Magick::TrueColorMatteType : Magick::TrueColorType);
    Magick::Pixels view(image);
    Magick::PixelPacket* q =
        view.get(0, 0, static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i, pixels += channels, ++q) {
        q->blue = Scale(pixels[0]);
        q->green = Scale(pixels[1]);
        q->red = Scale(pixels[2]);
        // Opacity runs opposite to alpha: alpha 255 is stored as 0, fully opaque.
        q->opacity = channels == 4 ? Scale(static_cast<std::uint8_t>(255 - pixels[3])) : 0;
    }
    // Writes the edited pixels back to the image's cache; without it the changes could be lost.
    view.sync();
    return image;
}

std::string ImageMagickErrorMessage(const std::string& description) {
    return "Exception from ImageMagick package: " + description;
}

} // namespace DmRenderer
