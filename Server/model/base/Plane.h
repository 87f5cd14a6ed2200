#pragma once
#include "Server/model/base/Vertex.h"

namespace DmData {

class Line;

// A plane: a point on it and its normal.
class Plane {
public:
    Plane() = default;
    // The normal is normalised.
    Plane(const Vertex& point, const Vertex& normal);
    // Through three points: the first is the point, PlaneNormal the normal.
    Plane(const Vertex& p1, const Vertex& p2, const Vertex& p3);

    // Where the line meets the plane; the line's point when it is parallel.
    Vertex Intersect(const Line& line) const;
    // The plane constant -(normal . point).
    double GetOffset() const;
    // Positive on the side the normal points to; 0 for a zero normal.
    double SignedDistance(const Vertex& p) const;

    Vertex point;
    Vertex normal;
};

} // namespace DmData
