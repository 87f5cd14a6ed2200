/*
 * Plain angle and drag geometry in radians, with no state kept between calls. The two point
 * functions return a new end point relative to a fixed first point: one turns the drag to a
 * stepped angle, the other holds it to a given slope.
 */
#include "Server/model/base/AngleMath.h"

#include <cmath>
#include <cstdlib>

namespace DmData {

int PositiveModulo(int a, int b) {
    if (b == 0)
        return 0;
    const int r = a % b;
    // The remainder takes the sign of a, so with b = 3, -7 gives -1 and then 2.
    return r < 0 ? r + b : r;
}

double WrapAngle(double angle) {
    const double r = std::fmod(angle, TwoPi);
    return r < 0.0 ? r + TwoPi : r;
}

double AngleDifference(double a, double b) {
    // Counts the turn upwards from a to b: 350 to 10 degrees gives -340, then 20.
    const double d = WrapAngle(b) - WrapAngle(a);
    return d < 0.0 ? d + TwoPi : d;
}

double RoundToStep(double value, double step) {
    const double h = step * 0.5;
    // Halves round away from zero on both sides: with step 5, 7.5 gives 10 and -7.5 gives -10.
    if (value > 0.0)
        return value - (std::fmod(value + h, step) - h);
    return value - (h + std::fmod(value - h, step));
}

double AngleOf(double dx, double dy) {
    if (dx == 0.0)
        return dy >= 0.0 ? Pi / 2.0 : -Pi / 2.0;
    const double a = std::atan(dy / dx);
    if (dx > 0.0)
        return a;
    // Straight left (dy = 0) yields -Pi, not Pi.
    return dy > 0.0 ? a + Pi : a - Pi;
}

Desktop::Point SnapDirection(Desktop::Point origin, Desktop::Point point, double step) {
    const double dx = static_cast<double>(point.x) - origin.x;
    const double dy = static_cast<double>(point.y) - origin.y;
    const double angle = RoundToStep(AngleOf(dx, dy), step);
    const double r = std::sqrt(dx * dx + dy * dy);
    // The casts cut towards zero, so the snapped point can lie slightly nearer the origin.
    return {origin.x + static_cast<int>(r * std::cos(angle)),
            origin.y + static_cast<int>(r * std::sin(angle))};
}

Desktop::Point ConstrainToLineDirection(Desktop::Point a, Desktop::Point b, Desktop::Point c) {
    if (a == b)
        return a;
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    long long ex = 0;
    long long ey = 0;
    // The longer axis is the divisor, which cannot be zero once a and b differ. The other offset
    // takes its sign from c's side: a (0,0), b (10,5), c (20,-3) gives (20,-10).
    if (std::llabs(dy) < std::llabs(dx)) {
        ex = static_cast<long long>(c.x) - a.x;
        ey = std::llabs(ex * dy / dx);
        if (c.y < a.y)
            ey = -ey;
    } else {
        ey = static_cast<long long>(c.y) - a.y;
        ex = std::llabs(ey * dx / dy);
        if (c.x < a.x)
            ex = -ex;
    }
    return {static_cast<int>(a.x + ex), static_cast<int>(a.y + ey)};
}

double EllipsePerimeter(double a, double b) {
    // Ramanujan's approximation from the semi-axes; exact for a circle.
    return Pi * (3.0 * (a + b) - std::sqrt((a + 3.0 * b) * (3.0 * a + b)));
}

} // namespace DmData
