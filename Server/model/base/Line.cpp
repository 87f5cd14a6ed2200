/*
 * Measures points against an infinite line and the angle between two lines; ClosestPoint and
 * Distance both build on Parameter.
 */
#include "Server/model/base/Line.h"

#include "Server/model/base/AngleMath.h"

#include <cmath>

namespace DmData {

Line::Line(const Vertex& p1, const Vertex& p2) : point(p1), direction(p2 - p1) {
    direction.Normalize();
}

Vertex Line::ClosestPoint(const Vertex& p) const {
    return point + direction * Parameter(p);
}

double Line::Parameter(const Vertex& p) const {
    const double d = DotProduct(direction, direction);
    if (d == 0.0)
        return 0.0;
    // Dividing by d keeps this right when direction, a public member, is not of unit length.
    return DotProduct(p - point, direction) / d;
}

double Line::Distance(const Vertex& p) const {
    return (p - ClosestPoint(p)).Length();
}

double AngleBetweenLines(const Line& a, const Line& b, bool acute) {
    double x = DotProduct(a.direction, b.direction);
    // Rounding can push the product of unit vectors just past 1, where acos gives NaN.
    if (x > 1.0)
        return 0.0;
    if (x < -1.0)
        x = -1.0;
    double angle = std::acos(x);
    if (acute && angle > Pi / 2.0)
        angle = Pi - angle;
    return angle;
}

} // namespace DmData
