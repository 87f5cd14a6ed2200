/*
 * Makes a text texture in memory: a background of one colour or a scaled picture, with RTF text
 * printed over it. MakeTextBitmap first has ComputeTextBitmapGeometry fix the pixel size and zoom
 * and gives up if that size is unusable, then paints the background, loads and scales the text,
 * and asks ComputeTextBitmapRange where it goes. The range needs the height of the scaled text, so
 * it cannot be worked out together with the geometry. Drawing is top-down; the finished rows are
 * turned bottom-up.
 */
#include "Server/render/text/TextBitmap.h"

#include "Platform/richtext/RichTextRasterizer.h"
#include "Server/model/base/GdiplusHelpers.h"
#include "Server/model/services/TextTexture.h"
#include "Server/render/images/Textures.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace DmRenderer {

namespace {

constexpr double PointsPerUnit = 50.42;
// The two limits work together: 16384 by 4096 pixels just fits, 16384 by 4097 does not.
constexpr int MaxSide = 16384;
constexpr long long MaxPixels = 64LL * 1024 * 1024;

// The whole part of a length, or nothing when it is not a sensible number.
bool WholePart(double v, int& out) {
    // The bound keeps the cast to int defined. On failure out stays as it was, so a caller can
    // preset a default.
    if (!std::isfinite(v) || std::fabs(v) > 1.0e9)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Scaled(int v, double factor, int& out) {
    return WholePart(v * factor, out);
}

} // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    const long long p = static_cast<long long>(a) * b;
    long long q = p / c;
    const long long r = p % c;
    // The division cuts towards zero, so a remainder of half the divisor or more moves the
    // quotient one step outwards: -7 x 1 / 2 gives -3, remainder -1, and ends at -4.
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(q);
}

TextBitmapGeometry ComputeTextBitmapGeometry(const TextBitmapRequest& request, int pictureWidth,
                                             int pictureHeight, int dpi) {
    TextBitmapGeometry g;
    const bool hasText = !request.rtf.empty();
    if (!request.picture || hasText) {
        int w = 0, tw = 0, h = 0;
        if (!WholePart(request.width * PointsPerUnit, w) ||
            !WholePart(request.textWidth * PointsPerUnit, tw) ||
            !WholePart(request.height * PointsPerUnit, h))
            return g;
        // The points are already whole here: 2 units make 100.84, cut to 100 points, which is 133
        // pixels at 96 dpi.
        g.width = MulDiv(w, dpi, 72);
        g.textWidth = MulDiv(tw, dpi, 72);
        g.height = MulDiv(h, dpi, 72);
    } else {
        g.width = pictureWidth;
        g.height = pictureHeight;
        g.textWidth = 0;
    }
    double m = 1.0;
    if (hasText && request.picturePass) {
        m = request.pictureScale;
        // Enlarging works on the rounded pixel sizes; a failure returns with valid still false.
        if (!Scaled(g.width, m, g.width) || !Scaled(g.height, m, g.height) ||
            !Scaled(g.textWidth, m, g.textWidth))
            return g;
    }
    g.zoom = m * request.textScale;
    g.valid = g.width > 0 && g.height > 0 && g.width <= MaxSide && g.height <= MaxSide &&
              static_cast<long long>(g.width) * g.height <= MaxPixels && std::isfinite(g.zoom);
    return g;
}

TextBitmapRange ComputeTextBitmapRange(const TextBitmapGeometry& g, int textHeight, double marginLeft,
                                       double marginTop, int verticalAlignment, int dpi) {
    const int textHeightTwips = MulDiv(textHeight, 1440, dpi);
    const int box = MulDiv(g.height, 1440, dpi);
    int offset = 0;
    // The offset goes negative when the text is taller than the bitmap, so middle and bottom
    // alignment then start it above the top edge.
    if (verticalAlignment == 1)
        offset = (box - textHeightTwips) / 2;
    else if (verticalAlignment == 2)
        offset = box - textHeightTwips;
    const int wt = MulDiv(g.width, 1440, dpi);
    const int twt = MulDiv(g.textWidth, 1440, dpi);
    int left = 0, top = 0;
    WholePart(g.zoom * marginLeft, left);
    WholePart(g.zoom * marginTop, top);
    TextBitmapRange r;
    r.left = (wt - twt) / 2 + MulDiv(left, 1440, dpi);
    r.top = MulDiv(top, 1440, dpi) + offset;
    r.right = (wt + twt) / 2;
    // Twice the height leaves room for text that runs past the lower edge.
    r.bottom = 2 * box;
    return r;
}

std::unique_ptr<TextTexture> MakeTextBitmap(const TextBitmapRequest& request, int dpi) {
    if (dpi <= 0)
        dpi = 96;
    const int pw = request.picture ? request.picture->Width() : 0;
    const int ph = request.picture ? request.picture->Height() : 0;
    const TextBitmapGeometry g = ComputeTextBitmapGeometry(request, pw, ph, dpi);
    if (!g.valid)
        return nullptr;

    // Top-down while drawing.
    RichText::RgbaImage image(g.width, g.height, request.colour, 255);
    if (request.picture) {
        const RgbaPixels picture = ScalePictureBits(LoadPictureBits(*request.picture), g.width, g.height);
        // A picture that yields no pixels leaves the colour fill in place.
        if (!picture.Empty()) {
            // Row 0 of the image takes the picture's last row, which turns it upright for the
            // top-down drawing.
            for (int y = 0; y < g.height; ++y)
                std::copy_n(picture.At(g.height - 1 - y, 0), static_cast<std::size_t>(g.width) * 4,
                            image.At(0, y));
        }
    }

    if (!request.rtf.empty()) {
        DmData::TextBox box;
        if (box.Create()) {
            box.SetDpi(dpi);
            box.SetFormatWidth(g.textWidth);
            box.SetRtf(request.rtf);
            box.RemovePlaceholderPrefix();
            // Scaling has to come before the extent is read below, or the vertical alignment would
            // use the height of the unscaled text.
            box.ScaleFontSizes(g.zoom);
            const TextBitmapRange r =
                ComputeTextBitmapRange(g, box.GetTextExtent().height, request.marginLeft, request.marginTop,
                                       request.verticalAlignment, dpi);
            const RichText::Rect area{MulDiv(r.left, dpi, 1440), MulDiv(r.top, dpi, 1440),
                                      MulDiv(r.right, dpi, 1440), MulDiv(r.bottom, dpi, 1440)};
            RichText::RichTextRasterizer::Draw(box.GetDocument(), dpi, area, image);
        }
    }

    // Opaque, rows bottom-up.
    std::vector<std::uint8_t> rgba(image.pixels.size());
    const std::size_t rowBytes = static_cast<std::size_t>(g.width) * 4;
    for (int y = 0; y < g.height; ++y) {
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(g.height - 1 - y) * rowBytes;
        std::copy_n(image.At(0, y), rowBytes, dst);
        for (std::size_t i = 3; i < rowBytes; i += 4)
            dst[i] = 255;
    }
    return std::make_unique<TextTexture>(g.width, g.height, std::move(rgba));
}

} // namespace DmRenderer
