#include "Server/powerpoint/DrawingSurface.h"

namespace DmData {

DrawingSurface::DrawingSurface(const Vertex& origin, const Vertex& xAxis, const Vertex& yAxis)
    : origin_(origin), xAxis_(xAxis), yAxis_(yAxis), normal_(PlaneNormal(Vertex(), xAxis, yAxis)) {
    SetDepth(2.0);
}

void DrawingSurface::SetDepth(double depth) {
    depthOffset_ = normal_ * (depth * -0.5);
}

} // namespace DmData
