/*
 * Makes zero-filled 24-bit pixel buffers with a matching header; CreateDib24 trims the width and
 * turns away impossible sizes before it calls the constructor, which checks nothing itself.
 */
#include "Server/model/base/Dib24.h"

#include <limits>
#include <new>

namespace DmData {

namespace {

// 75 dots per inch.
constexpr std::int32_t PelsPerMeter = 2952;

} // namespace

static_assert(sizeof(BitmapInfoHeader) == 40);

Dib24::Dib24(int width, int height) {
    header_.biSize = sizeof(BitmapInfoHeader);
    header_.biWidth = width;
    header_.biHeight = height;
    header_.biPlanes = 1;
    header_.biBitCount = 24;
    header_.biCompression = BI_RGB;
    header_.biSizeImage = static_cast<std::uint32_t>(static_cast<std::uint64_t>(width) * height * 3);
    header_.biXPelsPerMeter = PelsPerMeter;
    header_.biYPelsPerMeter = PelsPerMeter;
    bits_.assign(header_.biSizeImage, 0);
}

std::unique_ptr<Dib24> CreateDib24(int width, int height) {
    // Rounds down to a multiple of 4: 10 gives 8, while 3 gives 0 and is refused below.
    const int actualWidth = width - width % 4;
    if (actualWidth <= 0 || height <= 0)
        return nullptr;
    // Multiplied in 64 bits so that the limit test sees the true size: 40000 x 40000 x 3 is
    // 4,800,000,000, past the 32-bit range.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(actualWidth) * static_cast<std::uint64_t>(height) * 3;
    if (bytes > std::numeric_limits<std::int32_t>::max())
        return nullptr;
    try {
        return std::make_unique<Dib24>(actualWidth, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace DmData
