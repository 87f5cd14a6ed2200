#pragma once
#include "Server/model/base/Vertex.h"

namespace DmData {

// An infinite line: a point and a direction.
class Line {
public:
    Line() = default;
    // Through p1, with the unit direction from p1 to p2.
    Line(const Vertex& p1, const Vertex& p2);

    // The foot of the perpendicular from p.
    Vertex ClosestPoint(const Vertex& p) const;
    // t with ClosestPoint(p) = point + direction x t; 0 for a zero direction.
    double Parameter(const Vertex& p) const;
    double Distance(const Vertex& p) const;

    Vertex point;
    Vertex direction;
};

// The angle between the directions, in [0, pi]; with acute, in [0, pi/2].
double AngleBetweenLines(const Line& a, const Line& b, bool acute);

} // namespace DmData
