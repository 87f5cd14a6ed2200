#pragma once
#include "Server/model/base/Vertex.h"

#include <vector>

namespace DmRenderer {

// A point of a shape's outline in the unit square: x from 0 (left) to 1
// (right), y from 0 (bottom) to 1 (top). Points may lie outside the square.
struct OutlinePoint {
    double x = 0.0;
    double y = 0.0;
};

inline bool operator==(const OutlinePoint& a, const OutlinePoint& b) {
    return a.x == b.x && a.y == b.y;
}

// One segment of a freeform path: straight through its points, or the
// Bezier curve of its control points. Points are in the unit square.
struct FreeformSegment {
    bool curved = false;
    std::vector<OutlinePoint> points;
};

// What the outline of a freeform shape is built from.
struct FreeformPath {
    std::vector<FreeformSegment> segments;
    // The path's vertices in world space, for its orientation.
    std::vector<DmData::Vertex> vertices;
    bool closed = false;
};

} // namespace DmRenderer
