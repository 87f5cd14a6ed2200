#pragma once
#include "Server/model/base/Vertex.h"

namespace DmData {

// A 3D rectangle onto which slide shapes are mapped: a slide point at
// relative (u, v) lies at origin + xAxis (2u - 1) + yAxis (1 - 2v).
class DrawingSurface {
public:
    // The half-axes run from the centre to the right and the top edge.
    DrawingSurface(const Vertex& origin, const Vertex& xAxis, const Vertex& yAxis);

    // depthOffset = normal × (depth × -0.5).
    void SetDepth(double depth);

    const Vertex& GetOrigin() const { return origin_; }
    const Vertex& GetXAxis() const { return xAxis_; }
    const Vertex& GetYAxis() const { return yAxis_; }
    const Vertex& GetNormal() const { return normal_; }
    const Vertex& GetDepthOffset() const { return depthOffset_; }
    double GetScale() const { return scale_; }

private:
    Vertex origin_;
    Vertex xAxis_;
    Vertex yAxis_;
    Vertex depthOffset_;
    Vertex normal_;
    double scale_ = 1.0;
};

} // namespace DmData
