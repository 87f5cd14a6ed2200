#pragma once
#include <string>
#include <string_view>

namespace Office {

// Format and size of a picture file, read from its header.
struct ImageInfo {
    std::string extension; // png, bmp, gif, jpeg
    int width = 0;         // pixels
    int height = 0;
    double dpiX = 96, dpiY = 96;

    double WidthPoints() const { return width * 72.0 / dpiX; }
    double HeightPoints() const { return height * 72.0 / dpiY; }
};

// False when the bytes are not a PNG, BMP, GIF or JPEG file with a sane size.
bool ReadImageInfo(std::string_view bytes, ImageInfo& info);

} // namespace Office
