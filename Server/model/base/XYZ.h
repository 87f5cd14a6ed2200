#pragma once

namespace DmData {

// A triple of doubles for settings that are not positions: spacings, item
// rotations in degrees, catalogue points.
class XYZ {
public:
    constexpr XYZ() = default;
    constexpr XYZ(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    // A copy with each component converted from degrees to radians.
    XYZ ToRadians() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

XYZ AddXyz(const XYZ& a, const XYZ& b);
XYZ SubtractXyz(const XYZ& a, const XYZ& b);
XYZ ScaleXyz(const XYZ& v, double s);

// Divides the three components by 44 (points to internal units) in place.
void ScaleFromPoints(XYZ& v);

} // namespace DmData
