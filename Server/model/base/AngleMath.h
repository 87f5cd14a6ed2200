#pragma once
#include "Platform/desktop/Geometry.h"

#include <numbers>

namespace DmData {

inline constexpr double Pi = std::numbers::pi;
inline constexpr double DegToRad = Pi * (1.0 / 180.0);
inline constexpr double RadToDeg = 180.0 / Pi;
inline constexpr double TwoPi = Pi + Pi;

// The tilt of the user frame against the point frame about X: pi/15.
inline constexpr double UserFrameTilt = Pi * 0.06666666666666667;

// The angle step of snapped rotations and directions: 15 degrees.
inline constexpr double SnapAngleStep = Pi / 12.0;

// a mod b, in [0, b) for positive b.
int PositiveModulo(int a, int b);

// The angle reduced into [0, 2 pi).
double WrapAngle(double angle);

// The counter-clockwise turn from a to b, in [0, 2 pi).
double AngleDifference(double a, double b);

// The value rounded to the nearest multiple of step, halves away from zero.
double RoundToStep(double value, double step);

// The direction angle of (dx, dy), in [-pi, pi).
double AngleOf(double dx, double dy);

// The point at the same distance from origin as point, with its direction
// rounded to a multiple of step.
Desktop::Point SnapDirection(Desktop::Point origin, Desktop::Point point, double step);

// The point reached from a along the diagonal through a with the slope of
// a to b, following c along the dominant axis and on c's side of a.
Desktop::Point ConstrainToLineDirection(Desktop::Point a, Desktop::Point b, Desktop::Point c);

// Approximate perimeter of an ellipse with semi-axes a and b.
double EllipsePerimeter(double a, double b);

} // namespace DmData
