// The scene's operations that turn window movements into 3D ones.
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Line.h"
#include "Server/model/services/Renderer.h"

#include <cmath>
#include <cstdlib>

namespace DmData {

Vertex Scene::DragVector(const Position& position, Desktop::Point start, Desktop::Point end, bool constrain,
                         bool consultOption) {
    DmRenderer::Renderer* renderer = GetRenderer();
    if (!renderer)
        return Vertex();
    bool inViewPlane = true;
    if (consultOption) {
        DmControl::UserOptions* options = context_ ? context_->GetUserOptions() : nullptr;
        inViewPlane = options && options->IsScreenPlaneMovement();
    }
    const Plane plane = inViewPlane ? Plane(position.GetCenter(), renderer->GetDefaultViewPlane().normal)
                                    : position.GetPlane();
    if (constrain && inViewPlane) {
        if (std::abs(end.x - start.x) > std::abs(end.y - start.y))
            end.y = start.y;
        else
            end.x = start.x;
    }
    Vertex v = renderer->UnprojectOntoPlane(end, plane) - renderer->UnprojectOntoPlane(start, plane);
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
    const Desktop::Point from = renderer->Project(position.GetCenter());
    return DragVector(position, from, {from.x + dx, from.y + dy}, constrain, consultOption);
}

} // namespace DmData
