/*
 * Turns pictures into GL textures in two stages. The pixel stage copies a bitmap into bottom-up
 * RGBA, can resample it or replace its alpha with a mask's grey level, and needs no GL context.
 * The texture stage checks the sizes and hands a pointer to one shared helper, which does the
 * upload. A picture without pixels passes through as an RgbaPixels of size zero and ends as
 * texture id 0, which DeleteTexture accepts too.
 */
#include "Server/render/images/Textures.h"

#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/services/TextTexture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace DmRenderer {

RgbaPixels LoadPictureBits(const GdiplusBitmap& picture) {
    RgbaPixels out;
    const int w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0)
        return out;
    const std::vector<std::uint8_t> bgra = picture.Pixels(); // rows top-down
    out.width = w;
    out.height = h;
    out.rgba.resize(bgra.size());
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        // The source is top-down and the result bottom-up, so rows are taken from the end: with h
        // = 3, row 0 reads source row 2 and row 2 reads source row 0.
        const std::uint8_t* src = bgra.data() + static_cast<std::size_t>(h - 1 - row) * rowBytes;
        std::uint8_t* dst = out.rgba.data() + static_cast<std::size_t>(row) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            dst[i] = src[i + 2];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i];
            dst[i + 3] = src[i + 3];
        }
    }
    return out;
}

RgbaPixels ScalePictureBits(const RgbaPixels& picture, int width, int height) {
    RgbaPixels out;
    if (picture.Empty() || width <= 0 || height <= 0)
        return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const double sx = static_cast<double>(picture.width) / width;
    const double sy = static_cast<double>(picture.height) / height;
    for (int row = 0; row < height; ++row) {
        // Pixel centres are matched, not corners: halving 4 rows gives sy = 2, so row 0 samples at
        // 0.5 * 2 - 0.5 = 0.5, midway between rows 0 and 1. When enlarging, the outermost samples
        // fall outside (2 rows to 4 give -0.25 and 1.25), and the clamp holds them on the edge
        // rows.
        const double fy = std::clamp((row + 0.5) * sy - 0.5, 0.0, picture.height - 1.0);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, picture.height - 1);
        const double ty = fy - y0;
        for (int column = 0; column < width; ++column) {
            const double fx = std::clamp((column + 0.5) * sx - 0.5, 0.0, picture.width - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, picture.width - 1);
            const double tx = fx - x0;
            const std::uint8_t *a = picture.At(y0, x0), *b = picture.At(y0, x1), *c = picture.At(y1, x0),
                               *d = picture.At(y1, x1);
            std::uint8_t* p = out.At(row, column);
            for (int k = 0; k < 4; ++k) {
                const double top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
                p[k] = static_cast<std::uint8_t>(std::lround(top + (bottom - top) * ty));
            }
        }
    }
    return out;
}

void ApplyMaskAlpha(RgbaPixels& pixels, const RgbaPixels& mask) {
    if (mask.Empty() || pixels.Empty())
        return;
    for (int i = 0; i < pixels.height; ++i) {
        // The product is taken in 64 bits so that large sizes do not overflow. As i stays below
        // the height, mi stays below the mask's: 5 rows over a 2-row mask give 0, 0, 0, 1, 1.
        const int mi = static_cast<int>(static_cast<long long>(i) * mask.height / pixels.height);
        for (int j = 0; j < pixels.width; ++j) {
            const int mj = static_cast<int>(static_cast<long long>(j) * mask.width / pixels.width);
            const std::uint8_t* m = mask.At(mi, mj);
            // The picture's former alpha is overwritten, not multiplied.
            pixels.At(i, j)[3] = static_cast<std::uint8_t>((m[0] + m[1] + m[2]) / 3);
        }
    }
}

namespace {

unsigned MakeTexture(int width, int height, GLenum format, int components, int alignment, const void* data,
                     float priority) {
    if (width <= 0 || height <= 0 || !data)
        return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, priority);
    // Rows of 3-byte pixels may be packed or padded: 5 pixels take 15 bytes with alignment 1 and
    // 16 with alignment 4. A wrong value would shear the picture and could read past the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // Scales pictures of any size to powers of two within the largest
    // texture size and builds every level.
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, data);
    // The alignment is state of the whole context, so it goes back to GL's default for later
    // uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

} // namespace

unsigned TextureFromPixels(const RgbaPixels& pixels, float priority) {
    // The upload reads width * height * 4 bytes from a bare pointer, so a shorter buffer is turned
    // away here.
    if (pixels.Empty() || pixels.rgba.size() < static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return 0;
    return MakeTexture(pixels.width, pixels.height, GL_RGBA, 4, 4, pixels.rgba.data(), priority);
}

unsigned TextureFromImage(int width, int height, const std::uint8_t* rgb, float priority) {
    return MakeTexture(width, height, GL_RGB, 3, 1, rgb, priority);
}

unsigned TextureFromBgr(int width, int height, const std::uint8_t* bgr, float priority) {
    return MakeTexture(width, height, GL_BGR, 3, 4, bgr, priority);
}

unsigned TextureFromBitmap(const TextTexture& bitmap, float priority) {
    if (bitmap.Empty() ||
        bitmap.Pixels().size() < static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 4)
        return 0;
    return MakeTexture(bitmap.Width(), bitmap.Height(), GL_RGBA, 4, 4, bitmap.Pixels().data(), priority);
}

unsigned MakeTextureFromPictures(float priority, const GdiplusBitmap* picture, const GdiplusBitmap* mask) {
    if (!picture)
        return 0;
    RgbaPixels pixels = LoadPictureBits(*picture);
    if (pixels.Empty())
        return 0;
    if (mask)
        ApplyMaskAlpha(pixels, LoadPictureBits(*mask));
    return TextureFromPixels(pixels, priority);
}

void DeleteTexture(unsigned& texture) {
    if (texture != 0) {
        const GLuint id = texture;
        glDeleteTextures(1, &id);
    }
    texture = 0;
}

} // namespace DmRenderer
