#pragma once
#include "Server/model/base/Vertex.h"
#include "Server/powerpoint/PptWrappers.h"

namespace DmData {

// A 3D rectangle onto which slide shapes are mapped: a slide point at
// relative (u, v) lies at origin + xAxis (2u - 1) + yAxis (1 - 2v), with
// u = (x - left) / width and v = (y - top) / height of the import
// rectangle.
class DrawingSurface {
public:
    // The half-axes run from the centre to the right and the top edge.
    DrawingSurface(const Vertex& origin, const Vertex& xAxis, const Vertex& yAxis);

    // depthOffset = normal × (depth × -0.5).
    void SetDepth(double depth);
    // The text factor the import gives every created item.
    void SetScale(double scale) { scale_ = scale; }
    void Translate(const Vertex& delta) { origin_ += delta; }

    const Vertex& GetOrigin() const { return origin_; }
    const Vertex& GetXAxis() const { return xAxis_; }
    const Vertex& GetYAxis() const { return yAxis_; }
    const Vertex& GetNormal() const { return normal_; }
    const Vertex& GetDepthOffset() const { return depthOffset_; }
    double GetScale() const { return scale_; }

    // The axes with their lengths divided by the window-to-slide factors;
    // false, the outputs untouched, without usable factors.
    bool ScaleAxesToSlide(double windowToSlideX, double windowToSlideY, Vertex& x, Vertex& y) const;

    // The part of the slide, in points, that maps onto the whole surface.
    void GetImportRect(float& left, float& top, float& width, float& height) const;
    void SetImportRect(float left, float top, float width, float height);
    // The relative coordinates of a slide point; the middle of the surface
    // along an axis of the import rectangle that has no extent.
    void ToRelative(float x, float y, double& u, double& v) const;
    // The scene point of relative coordinates.
    Vertex ToScene(double u, double v) const;

    bool GetConnectorsStraightened() const { return connectorsStraightened_; }
    void SetConnectorsStraightened(bool straightened) { connectorsStraightened_ = straightened; }

    // The end points of the shape's diagonal with its flips; whether it is
    // flipped vertically. Failures go to the caller.
    static bool GetShapeFlipsAndBounds(const PptShape& shape, float& x1, float& y1, float& x2, float& y2);

private:
    Vertex origin_;
    Vertex xAxis_;
    Vertex yAxis_;
    Vertex depthOffset_;
    Vertex normal_;
    float importLeft_ = 0.0f;
    float importTop_ = 0.0f;
    float importWidth_ = 0.0f;
    float importHeight_ = 0.0f;
    bool connectorsStraightened_ = false;
    double scale_ = 1.0;
};

} // namespace DmData
