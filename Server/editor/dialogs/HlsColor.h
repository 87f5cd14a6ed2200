#pragma once
#include <cstdint>

// Conversions between colours (0x00BBGGRR) and hue, luminosity and
// saturation on the 0..240 scale of the colour dialog.
namespace DmControl {

void RgbToHls(std::uint32_t color, double& hue, double& saturation, double& luminosity);
// Rounded; hue at most 239, saturation and luminosity at most 240.
void RgbToHlsBytes(std::uint32_t color, std::uint8_t& hue, std::uint8_t& saturation,
                   std::uint8_t& luminosity);
std::uint32_t HlsToRgb(double hue, double saturation, double luminosity);
// One channel of HlsToRgb; t is a hue fraction.
double HueToRgb(double m1, double m2, double t);

} // namespace DmControl
