#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/model/base/Plane.h"

namespace DmRenderer {

class OpenGLRenderingThread;

// The part of the view volume behind a rectangle of the window: a near plane
// and one plane through each edge of the rectangle, every normal facing
// inwards. Built through the drawing object's projection and valid only
// while that projection is.
class ClippingRegion {
public:
    virtual ~ClippingRegion() = default;

    // Corners are window points (x right, y down) in either order.
    virtual void SetScreenRect(const OpenGLRenderingThread& renderer, Desktop::Point corner,
                               Desktop::Point opposite);
    // False while not valid.
    virtual bool ContainsSphere(const DmData::Vertex& centre, double radius) const;
    virtual bool IsBeyondNearPlane(const DmData::Vertex& centre, double radius) const;
    // The world width and height the rectangle covers in the plane through
    // the vertex parallel to the near plane; nothing while not valid.
    virtual void GetExtentAt(const DmData::Vertex& v, double& width, double& height) const;

    bool IsValid() const { return valid_; }
    const DmData::Plane& NearPlane() const { return nearPlane_; }
    const DmData::Plane& LeftPlane() const { return leftPlane_; }
    const DmData::Plane& RightPlane() const { return rightPlane_; }
    const DmData::Plane& TopPlane() const { return topPlane_; }
    const DmData::Plane& BottomPlane() const { return bottomPlane_; }

private:
    DmData::Plane nearPlane_, leftPlane_, rightPlane_, topPlane_, bottomPlane_;
    Desktop::Point topLeft_, topRight_, bottomLeft_, bottomRight_;
    bool valid_ = false;
    const OpenGLRenderingThread* renderer_ = nullptr;
};

} // namespace DmRenderer
