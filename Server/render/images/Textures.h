#pragma once
#include <cstdint>
#include <vector>

namespace DmRenderer {

class GdiplusBitmap;
class TextTexture;

// Red, green, blue, alpha pixels with rows bottom-up, as textures take them.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int row, int column) {
        return rgba.data() + (static_cast<std::size_t>(row) * width + column) * 4;
    }
    const std::uint8_t* At(int row, int column) const {
        return rgba.data() + (static_cast<std::size_t>(row) * width + column) * 4;
    }
};

// The picture's pixels at its own size, rows bottom-up, with the picture's
// own opacity (opaque for pictures without an alpha channel).
RgbaPixels LoadPictureBits(const GdiplusBitmap& picture);

// The picture's pixels resampled (bilinear) to width x height.
RgbaPixels ScalePictureBits(const RgbaPixels& picture, int width, int height);

// Gives every pixel the grey level of a mask picture as its opacity: pixel
// (row i, column j) takes the mask pixel at row i * mh / h and column
// j * mw / w (nearest, rounded down) and its alpha becomes (R + G + B) / 3,
// rounded down. An empty mask changes nothing.
void ApplyMaskAlpha(RgbaPixels& pixels, const RgbaPixels& mask);

// Texture makers for the rendering thread (GL context current). Each makes
// a linear-filtered, mipmapped GL_TEXTURE_2D with the priority, leaves it
// unbound and returns its id; 0 for an empty picture.
unsigned TextureFromPixels(const RgbaPixels& pixels, float priority);
// 24-bit pixels in red, green, blue order, rows bottom-up and packed.
unsigned TextureFromImage(int width, int height, const std::uint8_t* rgb, float priority);
// 24-bit pixels in blue, green, red order, rows bottom-up and padded to 4
// bytes.
unsigned TextureFromBgr(int width, int height, const std::uint8_t* bgr, float priority);
unsigned TextureFromBitmap(const TextTexture& bitmap, float priority);
// A picture with an optional mask picture as its opacity; 0 without a
// picture. A mask that cannot be read is left out.
unsigned MakeTextureFromPictures(float priority, const GdiplusBitmap* picture, const GdiplusBitmap* mask);

// Deletes a texture made here (rendering thread); the id becomes 0.
void DeleteTexture(unsigned& texture);

} // namespace DmRenderer
