/*
 * Converts between packed colours and hue, saturation and luminosity by way of fractions from 0 to
 * 1, scaled by 240 at the edges. Pure green, 0x0000FF00, becomes hue 80, saturation 240,
 * luminosity 120, and HlsToRgb turns that back into the same colour.
 */
#include "Server/editor/dialogs/HlsColor.h"

#include <algorithm>

namespace DmControl {

void RgbToHls(std::uint32_t color, double& hue, double& saturation, double& luminosity) {
    const double r = (color & 0xFF) / 255.0;
    const double g = (color >> 8 & 0xFF) / 255.0;
    const double b = (color >> 16 & 0xFF) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    double l = (max + min) / 2;
    double h = 0, s = 0;
    // Greys keep hue and saturation 0, which also avoids dividing by a zero difference.
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        if (r == max)
            h = (g - b) / d;
        else if (g != max)
            h = (r - g) / d + 4;
        else
            h = (b - r) / d + 2;
        h /= 6;
        // Reds that lean to blue come out negative: r 1, g 0, b 0.5 gives -1/12, which wraps to
        // 11/12, or hue 220.
        if (h < 0)
            h += 1;
    }
    hue = h * 240;
    saturation = s * 240;
    luminosity = l * 240;
}

void RgbToHlsBytes(std::uint32_t color, std::uint8_t& hue, std::uint8_t& saturation,
                   std::uint8_t& luminosity) {
    double h, s, l;
    RgbToHls(color, h, s, l);
    const auto round = [](double v) { return static_cast<int>(v + 0.5); };
    // A hue of 239.6 rounds to 240 and is held at 239.
    hue = static_cast<std::uint8_t>(std::min(round(h), 239));
    saturation = static_cast<std::uint8_t>(std::min(round(s), 240));
    luminosity = static_cast<std::uint8_t>(std::min(round(l), 240));
}

double HueToRgb(double m1, double m2, double t) {
    // HlsToRgb shifts the hue by a third either way, so one wrap is enough for hues from 0 to 240.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return m1 + (m2 - m1) * 6 * t;
    if (2 * t < 1)
        return m2;
    if (3 * t < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
}

std::uint32_t HlsToRgb(double hue, double saturation, double luminosity) {
    const double s = saturation / 240, l = luminosity / 240;
    double r = l, g = l, b = l;
    if (s != 0) {
        const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
        const double m1 = 2 * l - m2;
        const double h = hue / 240;
        r = HueToRgb(m1, m2, h + 1.0 / 3);
        g = HueToRgb(m1, m2, h);
        b = HueToRgb(m1, m2, h - 1.0 / 3);
    }
    // Fractions are cut, not rounded: 0.999 gives 254.
    const auto channel = [](double v) { return static_cast<std::uint32_t>(v * 255) & 0xFF; };
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}

} // namespace DmControl
