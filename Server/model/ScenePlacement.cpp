// The scene's operations that turn window movements into 3D ones.
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/WindowHelpers.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DmData {

// Both window points are unprojected onto one and the same plane, and the movement is the
// difference of the two hits. The choice of plane therefore decides which 3D direction a pixel
// step stands for.
Vertex Scene::DragVector(const Position& position, Desktop::Point start, Desktop::Point end, bool constrain,
                         bool consultOption) {
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return Vertex();
    bool inViewPlane = true;
    if (consultOption) {
        DmControl::UserOptions* options = context_ ? context_->GetUserOptions() : nullptr;
        // When the option is consulted but there is no context or no options object, the item's
        // own plane is used.
        inViewPlane = options && options->IsScreenPlaneMovement();
    }
    const Plane plane = inViewPlane ? Plane(position.GetCenter(), renderer->GetDefaultViewPlane().normal)
                                    : position.GetPlane();
    // In the view plane the constraint can be applied to the pixels before unprojecting. A drag of
    // 30 across and 10 down keeps the 30 and drops the 10; equal amounts keep the vertical part.
    if (constrain && inViewPlane) {
        if (std::abs(end.x - start.x) > std::abs(end.y - start.y))
            end.y = start.y;
        else
            end.x = start.x;
    }
    Vertex v = renderer->UnprojectOntoPlane(end, plane) - renderer->UnprojectOntoPlane(start, plane);
    // In the item's own plane the window's axes say nothing about the item's directions, so the
    // finished vector is compared with the item's right and top axes and projected onto the
    // stronger one; a tie goes to top. The lines start at the zero vector because v is a
    // displacement, not a position.
    if (constrain && !inViewPlane) {
        const Line right(Vertex(), position.GetRightOffset());
        const Line top(Vertex(), position.GetTopOffset());
        v = std::abs(right.Parameter(v)) > std::abs(top.Parameter(v)) ? right.ClosestPoint(v)
                                                                      : top.ClosestPoint(v);
    }
    return v;
}

DisplayItem* Scene::ConnectableItemAt(Desktop::Point point) {
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return nullptr;
    // Hits that cannot take a connector are passed over rather than ending the search, so a
    // connectable item further along in the pick order is still found.
    for (const DmRenderer::PickRecord& record : renderer->Pick(this, point, true))
        if (record.item && record.item->CanConnect())
            return record.item;
    return nullptr;
}

Area* Scene::CreateConnectionAreaAt(Desktop::Point point, bool flag) {
    DisplayItem* item = ConnectableItemAt(point);
    return item ? item->CreateConnectionArea(point, flag) : nullptr;
}

Vertex Scene::NudgeVector(const Position& position, int dx, int dy, bool constrain, bool consultOption) {
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return Vertex();
    // The centre's own pixel serves as the start of a simulated drag, so nudges follow the same
    // plane and constraint rules as the mouse.
    const Desktop::Point from = renderer->Project(position.GetCenter());
    return DragVector(position, from, {from.x + dx, from.y + dy}, constrain, consultOption);
}

void Scene::InsertSlidesFrom(ItemSet& added, Scene& source) {
    // The user frame is turned by 12 degrees about X.
    static constexpr double UserFrameTilt = 0.20943951023931953; // pi / 15

    // Each slide is seen here as in its own scene: the two views as they are
    // drawn, roll and tilt turning each scene about its centre.
    const double turnDistance = DmRenderer::Renderer::EyeDistance(DmRenderer::Renderer::kDefaultDepth);
    // A point goes from the source's model space into view space and from there back into this
    // scene's model space. Both matrices use the same turn distance, so two equal cameras cancel
    // out and the slide keeps its place.
    Matrix inverse = GetCamera().GetTurnedModelViewMatrix(turnDistance);
    inverse.Invert();
    const Matrix sourceMatrix = source.GetCamera().GetTurnedModelViewMatrix(turnDistance);

    // Stays zero without a renderer; the slides then get only the camera change.
    Vertex offset;
    if (DmRenderer::Renderer* renderer = GetRenderer()) {
        const Desktop::Size size = renderer->GetViewportSize();
        const int w = size.cx, h = size.cy;
        // Window y grows downwards, so {0, h} is the bottom left corner. From the corners come the
        // centre c and the vectors r and u to the middles of the right and top edges.
        const Vertex bl = renderer->UnprojectAtDefaultDepth({0, h});
        const Vertex br = renderer->UnprojectAtDefaultDepth({w, h});
        const Vertex tr = renderer->UnprojectAtDefaultDepth({w, 0});
        const Vertex tl = renderer->UnprojectAtDefaultDepth({0, 0});
        const Vertex c = (bl + tr) / 2.0;
        const Vertex r = (tr + br) / 2.0 - c;
        const Vertex u = (tr + tl) / 2.0 - c;
        // The surface's axes scaled to the slide; without the presentation's
        // window-to-slide scale its own axes stand for the slide's.
        const DrawingSurface surface = renderer->GetDrawingSurface();
        Vertex a = surface.GetXAxis();
        Vertex b = surface.GetYAxis();
        double sx = 0.0, sy = 0.0;
        DmRenderer::PPTRenderer* presentation = context_ ? context_->GetPPTRenderer() : nullptr;
        if (presentation && presentation->GetWindowToSlideScale(sx, sy))
            surface.ScaleAxesToSlide(sx, sy, a, b);
        const Plane view = renderer->GetDefaultViewPlane();
        // r2 and u2 keep the window's directions but take the lengths of the surface axes. The
        // rays through the middles of the right and top edges are cut with planes at those
        // distances from c, and the depth of each cut is measured from the view plane.
        const Vertex r2 = r.WithLength(a.Length());
        const Vertex u2 = u.WithLength(b.Length());
        const double d1 = view.SignedDistance(renderer->UnprojectOntoPlane({w, h / 2}, Plane(c + r2, r2)));
        const double d2 = view.SignedDistance(renderer->UnprojectOntoPlane({w / 2, 0}, Plane(c + u2, u2)));
        // The smaller signed depth wins: 2 and 5 give 2, while -3 and -5 give -5.
        offset = view.normal * std::min(d1, d2);
        offset.RotateAbout(Line(Vertex(), a), -UserFrameTilt);
    }

    // The walk covers the source's active items, grouped slides included; each copy becomes a
    // top-level item here, and the source keeps its own.
    for (const auto& [id, item] : source.GetActiveItems()) {
        auto* from = dynamic_cast<Slide*>(item.get());
        if (!from)
            continue;
        auto* slide = new Slide(this);
        added.insert(slide);
        AddItem(slide);
        AddTopLevel(slide);
        slide->CopyPictureFields(*from);
        // The order matters: source view first, then the inverse of this one, and last the offset,
        // which is expressed in this scene's model space.
        slide->Transform(sourceMatrix);
        slide->Transform(inverse);
        slide->MoveBy(offset);
    }
}

bool Scene::GetScreenBounds(Desktop::Rect& bounds) const {
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return false;
    // The first point sets all four edges; starting from the zeros would pull the window's origin
    // into the bounds.
    bool found = false;
    int left = 0, right = 0, top = 0, bottom = 0;
    auto add = [&](const Vertex& v) {
        const Desktop::Point p = renderer->ProjectToScreen(v);
        if (!found) {
            left = right = p.x;
            top = bottom = p.y;
            found = true;
        } else {
            ExtendBounds(left, right, top, bottom, p.x, p.y);
        }
    };
    for (const auto& [id, item] : topLevelItems_) {
        if (!item)
            continue;
        // A connector is measured by its existing ends alone and never by a box, so one without
        // ends adds nothing.
        if (item->IsConnector()) {
            if (const auto* connector = dynamic_cast<const Connector*>(item))
                for (const auto& end : connector->GetEnds())
                    if (end)
                        add(end->GetPosition());
            continue;
        }
        const Vertex c = item->GetCenter();
        const Vertex r = item->GetRightAxis();
        const Vertex u = item->GetUpAxis();
        const Vertex d = item->GetDepthAxis();
        // The three bits of corner pick the signs of the axes: 5 is binary 101, giving +r, -u and
        // +d. All eight are projected, since turning the box can bring any of them to the edge.
        for (int corner = 0; corner < 8; ++corner)
            add(c + (corner & 1 ? r : -r) + (corner & 2 ? u : -u) + (corner & 4 ? d : -d));
    }
    // Without a point the caller's rectangle is left untouched.
    if (found)
        bounds = {left, top, right, bottom};
    return found;
}

// The stored offset is only read, so each further call pans the camera by it again.
void Scene::ApplyTargetOffset() {
    double x = 0.0, y = 0.0;
    GetTargetOffset(x, y);
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!GetAutosize() || (x == 0.0 && y == 0.0) || !renderer)
        return;
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        return;
    // The frame moved on the slide; the content follows it all the way, so
    // that the picture made again from the items stands where the frame is
    // (a part of the way would walk the picture back at every edit).
    const auto [dx, dy] = PPHelper::ConvertPointsToPixels(app, static_cast<float>(x), static_cast<float>(y));
    const Matrix& view = GetCamera().GetModelViewMatrix();
    // The pixel offset is laid out from the window's corner at the default depth. Casting to int
    // cuts fractions towards zero, so 10.7 would count as 10.
    Vertex from = renderer->UnprojectAtDefaultDepth({0, 0});
    Vertex to = renderer->UnprojectAtDefaultDepth({static_cast<int>(dx), static_cast<int>(dy)});
    // The camera is moved by a vector in view space, so both points are converted first;
    // subtracting them cancels the matrix's translation and leaves the pure movement.
    from.Transform(view);
    to.Transform(view);
    GetCamera().TranslateViewVertex(to - from);
}

} // namespace DmData
