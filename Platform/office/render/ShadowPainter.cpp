/*
 * Makes a soft shadow from a layer's alpha and paints it beneath the layer. ShadowOf copies the
 * alpha into a larger picture, blurs it with three rounds of BoxLine along rows and columns, and
 * colours the result. It reports through `grow` how far the picture was widened, and Draw
 * subtracts that from the shadow's offset so that both line up.
 */
#include "Platform/office/render/ShadowPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Office {

namespace {

// One pass of a running box blur of `radius` over a line of `n` alpha
// values `step` apart.
void BoxLine(std::uint8_t* line, int n, int step, int radius, std::vector<int>& scratch) {
    // The values are copied first because the line is overwritten in place while the window still
    // needs the old ones.
    scratch.assign(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        scratch[static_cast<size_t>(i)] = line[static_cast<ptrdiff_t>(i) * step];
    const int width = 2 * radius + 1;
    int sum = 0;
    // The window starts centred on the first value. Positions outside the line count as
    // transparent but still count in the width, so edges fade out.
    for (int i = -radius; i <= radius; ++i)
        sum += i >= 0 && i < n ? scratch[static_cast<size_t>(i)] : 0;
    for (int i = 0; i < n; ++i) {
        line[static_cast<ptrdiff_t>(i) * step] = static_cast<std::uint8_t>(sum / width);
        // Moving on by one drops the leftmost value and adds the next on the right, so the cost
        // per value does not depend on the radius.
        const int out = i - radius, in = i + radius + 1;
        sum -= out >= 0 ? scratch[static_cast<size_t>(out)] : 0;
        sum += in < n ? scratch[static_cast<size_t>(in)] : 0;
    }
}

} // namespace

QImage ShadowPainter::ShadowOf(const QImage& layer, const DrawingStyle::Shadow& shadow, int& grow) {
    // Three box passes come close to a Gaussian whose spread is half the
    // blur radius.
    const int radius = std::max(0, static_cast<int>(std::lround(shadow.blur / 2)));
    // Each pass spreads the alpha by one radius, so three need this margin to avoid clipping. A
    // blur of 6 gives radius 3 and grow 9, and a layer 100 wide becomes 118.
    grow = 3 * radius;
    QImage alpha(layer.width() + 2 * grow, layer.height() + 2 * grow, QImage::Format_Alpha8);
    alpha.fill(0);
    const QImage source = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* out = alpha.scanLine(y + grow) + grow;
        for (int x = 0; x < source.width(); ++x)
            out[x] = static_cast<std::uint8_t>(qAlpha(in[x]));
    }
    if (radius > 0) {
        std::vector<int> scratch;
        const int stride = static_cast<int>(alpha.bytesPerLine());
        for (int pass = 0; pass < 3; ++pass) {
            for (int y = 0; y < alpha.height(); ++y)
                BoxLine(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
            // A column is a line whose values lie one stride apart. The stride comes from
            // bytesPerLine, as rows may be padded beyond the width.
            for (int x = 0; x < alpha.width(); ++x)
                BoxLine(alpha.bits() + x, alpha.height(), stride, radius, scratch);
        }
    }
    // The colour over the coverage, the colour's own alpha on top.
    QImage out(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const QColor c = shadow.color;
    for (int y = 0; y < out.height(); ++y) {
        const std::uint8_t* a = alpha.constScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Scales the coverage by the colour's alpha: 200 with an alpha of 128 gives 200 * 128 /
        // 255 = 100. The format needs premultiplied values.
        for (int x = 0; x < out.width(); ++x)
            row[x] = qPremultiply(qRgba(c.red(), c.green(), c.blue(), a[x] * c.alpha() / 255));
    }
    return out;
}

void ShadowPainter::Draw(QPainter& painter, const QImage& layer, QPointF at,
                         const DrawingStyle::Shadow& shadow) {
    int grow = 0;
    const QImage cast = ShadowOf(layer, shadow, grow);
    // The layer's corner lies `grow` pixels inside the shadow picture. With dx = 4 and grow = 9
    // the picture starts 5 to the left, which puts the shadow 4 to the right of the layer.
    painter.drawImage(at + QPointF(shadow.dx - grow, shadow.dy - grow), cast);
    painter.drawImage(at, layer);
}

} // namespace Office
