/*
 * Does component-wise arithmetic on XYZ values; results come back as new objects, except in
 * ScaleFromPoints, which changes its argument, so calling it twice divides twice.
 */
#include "Server/model/base/XYZ.h"

#include "Server/model/base/AngleMath.h"

namespace DmData {

XYZ XYZ::ToRadians() const {
    return {x * DegToRad, y * DegToRad, z * DegToRad};
}

XYZ AddXyz(const XYZ& a, const XYZ& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

XYZ SubtractXyz(const XYZ& a, const XYZ& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

XYZ ScaleXyz(const XYZ& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

void ScaleFromPoints(XYZ& v) {
    v.x /= 44.0;
    v.y /= 44.0;
    v.z /= 44.0;
}

} // namespace DmData
