/*
 * Answers where a line meets a plane and how far a point lies from it, both through dot products
 * with the normal.
 */
#include "Server/model/base/Plane.h"

#include "Server/model/base/Line.h"

namespace DmData {

Plane::Plane(const Vertex& point_, const Vertex& normal_) : point(point_), normal(normal_) {
    normal.Normalize();
}

Plane::Plane(const Vertex& p1, const Vertex& p2, const Vertex& p3)
    : point(p1), normal(PlaneNormal(p1, p2, p3)) {}

Vertex Plane::Intersect(const Line& line) const {
    const double denominator = DotProduct(normal, line.direction);
    if (denominator == 0.0)
        return line.point;
    // For normal (0,0,1), a plane at height 2 and a line from height 5 along +Z, t is (5 - 2) / 1
    // = 3, giving height 2.
    const double t = (DotProduct(normal, line.point) + GetOffset()) / denominator;
    return line.point - line.direction * t;
}

double Plane::GetOffset() const {
    return -DotProduct(normal, point);
}

double Plane::SignedDistance(const Vertex& p) const {
    const double len = normal.Length();
    if (len == 0.0)
        return 0.0;
    return DotProduct(normal, p - point) / len;
}

} // namespace DmData
