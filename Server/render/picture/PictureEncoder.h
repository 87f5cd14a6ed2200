#pragma once
#include "Server/render/picture/PictureFrame.h"

#include <cstdint>
#include <vector>

namespace DmRenderer {

// Picture files made from frames, byte for byte as ImageMagick's coders
// write them, without the round trip through ImageMagick's pixel cache.

// A "BMP" file: 24 bits per pixel, or 32 with the alpha of a see-through
// frame. Throws std::bad_alloc only.
std::vector<std::uint8_t> EncodeBmp(const PictureFrame& frame);

// An animated "GIF" file of all frames, which share one palette of at most
// colours entries, chosen once for the whole sequence (no dithering). When a
// frame has transparent pixels one entry is kept for them. delay is in
// hundredths of a second; disposal is the GIF disposal method. The palette
// is chosen by ImageMagick; Magick::Exception when it fails or the frames
// differ in size.
std::vector<std::uint8_t> EncodeAnimatedGif(const std::vector<PictureFrame>& frames, int colours, int delay,
                                            int disposal);

} // namespace DmRenderer
