#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace DmData {

// The header of a device-independent bitmap.
struct BitmapInfoHeader {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};

inline constexpr std::uint32_t BI_RGB = 0;

// A 24-bit bitmap: rows bottom-up, pixels blue, green, red. Its width is a
// multiple of 4, so rows of 3 x width bytes need no padding.
class Dib24 {
public:
    Dib24(int width, int height);

    int Width() const { return header_.biWidth; }
    int Height() const { return header_.biHeight; }
    const BitmapInfoHeader& Header() const { return header_; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(Width()) * 3; }
    std::uint8_t* Bits() { return bits_.data(); }
    const std::uint8_t* Bits() const { return bits_.data(); }
    std::size_t SizeBytes() const { return bits_.size(); }

private:
    BitmapInfoHeader header_;
    std::vector<std::uint8_t> bits_;
};

// A bitmap for the requested size with the width reduced to a multiple of
// 4 (the height is kept); its Width and Height give the actual size. Null
// when no bitmap can be made of that size. The pixels start black.
std::unique_ptr<Dib24> CreateDib24(int width, int height);

} // namespace DmData
