/*
 * Turns a window rectangle into five inward-facing planes and tests spheres against them.
 * SetScreenRect must run first: it unprojects the corners at two depths to build the planes and
 * keeps the corners and the renderer's address for GetExtentAt. The renderer therefore has to
 * outlive the region's use.
 */
#include "Server/render/core/ClippingRegion.h"

#include "Server/render/core/OpenGLRenderingThread.h"

#include <algorithm>

namespace DmRenderer {

void ClippingRegion::SetScreenRect(const OpenGLRenderingThread& renderer, Desktop::Point corner,
                                   Desktop::Point opposite) {
    renderer_ = &renderer;
    // Corners (300, 50) and (100, 200) give left 100, right 300, top 50 and bottom 200.
    const int left = std::min(corner.x, opposite.x), right = std::max(corner.x, opposite.x);
    const int top = std::min(corner.y, opposite.y), bottom = std::max(corner.y, opposite.y);
    topLeft_ = {left, top};
    topRight_ = {right, top};
    bottomLeft_ = {left, bottom};
    bottomRight_ = {right, bottom};

    nearPlane_ = renderer.GetViewPlane(0.0);
    nearPlane_.normal = -nearPlane_.normal;
    const DmData::Vertex tl = renderer.UnprojectOntoPlane(topLeft_, nearPlane_);
    const DmData::Vertex tr = renderer.UnprojectOntoPlane(topRight_, nearPlane_);
    const DmData::Vertex bl = renderer.UnprojectOntoPlane(bottomLeft_, nearPlane_);
    const DmData::Vertex br = renderer.UnprojectOntoPlane(bottomRight_, nearPlane_);

    // A helper one normal's length further in, giving each edge plane its third point. It is not
    // kept, so the region has no far limit.
    const DmData::Plane farPlane(nearPlane_.point + nearPlane_.normal, nearPlane_.normal);
    const DmData::Vertex tlFar = renderer.UnprojectOntoPlane(topLeft_, farPlane);
    const DmData::Vertex blFar = renderer.UnprojectOntoPlane(bottomLeft_, farPlane);
    const DmData::Vertex brFar = renderer.UnprojectOntoPlane(bottomRight_, farPlane);

    // The order of the three points decides which way a normal faces; exchanging two would turn
    // the plane outwards.
    leftPlane_ = DmData::Plane(tl, bl, blFar);
    rightPlane_ = DmData::Plane(br, tr, brFar);
    topPlane_ = DmData::Plane(tr, tl, tlFar);
    bottomPlane_ = DmData::Plane(bl, br, brFar);
    valid_ = true;
}

bool ClippingRegion::ContainsSphere(const DmData::Vertex& centre, double radius) const {
    if (!valid_)
        return false;
    for (const DmData::Plane* p : {&nearPlane_, &leftPlane_, &rightPlane_, &topPlane_, &bottomPlane_}) {
        // A sphere fails only when wholly behind one plane: with radius 2, a distance of -1.5
        // passes and -2.5 fails.
        if (p->SignedDistance(centre) < -radius)
            return false;
    }
    return true;
}

bool ClippingRegion::IsBeyondNearPlane(const DmData::Vertex& centre, double radius) const {
    return valid_ && nearPlane_.SignedDistance(centre) >= -radius;
}

void ClippingRegion::GetExtentAt(const DmData::Vertex& v, double& width, double& height) const {
    // The outputs are left untouched here, so callers should set them beforehand.
    if (!valid_ || !renderer_)
        return;
    const DmData::Plane through(v, nearPlane_.normal);
    const DmData::Vertex tl = renderer_->UnprojectOntoPlane(topLeft_, through);
    width = DmData::VertexDistance(tl, renderer_->UnprojectOntoPlane(topRight_, through));
    height = DmData::VertexDistance(tl, renderer_->UnprojectOntoPlane(bottomLeft_, through));
}

} // namespace DmRenderer
