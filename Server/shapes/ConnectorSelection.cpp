/*
 * Gives a selected connector one handle per end and turns the drag of a handle into a recorded
 * command. While a handle is dragged the connector keeps its old ends; only the handle's own area
 * changes. On release, GetNewEnds gathers the areas of all handles, and EndDrag passes them to the
 * command history. BeginDrag must succeed first, because the later drag steps do nothing unless it
 * has set dragging_.
 */
#include "Server/shapes/ConnectorSelection.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/services/SelectionCommands.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"

namespace DmData {

namespace {
constexpr int ConnectorCursor = 165;
constexpr unsigned MoveConnectorText = 3016;

// Belonging to a group wins over attachment. Otherwise 255 is red for an attached end and 65280
// (0x00FF00) is green for a free one, as COLORREF holds red in the low byte.
COLORREF EndColor(const Area& end, bool grouped) {
    if (grouped)
        return 0x969696;
    return end.IsAttached() ? 255 : 65280;
}
} // namespace

// ---- ConnectorHandle ----

ConnectorHandle::ConnectorHandle(ConnectorSelection* selection, const Area& end, int endIndex, bool grouped)
    : Handle(3, EndColor(end, grouped)), selection_(selection), area_(end.Clone()), endIndex_(endIndex),
      grouped_(grouped) {}

// Switches the hover mark off, so that no item stays marked after its handle is gone.
ConnectorHandle::~ConnectorHandle() {
    SetHoverTarget(nullptr);
}

// The area is cloned so that each handle owns its own. The copy starts outside any drag, even if
// the source is in the middle of one.
void ConnectorHandle::Assign(const ConnectorHandle& other) {
    selection_ = other.selection_;
    area_ = other.area_ ? other.area_->Clone() : nullptr;
    endIndex_ = other.endIndex_;
    hoverTarget_ = other.hoverTarget_;
    grouped_ = other.grouped_;
    dragging_ = false;
}

// The old target is switched off before the new one is switched on, so passing the same item twice
// leaves it marked. Null only clears the mark.
void ConnectorHandle::SetHoverTarget(DisplayItem* target) {
    if (hoverTarget_)
        hoverTarget_->SetConnectorHover(false);
    hoverTarget_ = target;
    if (hoverTarget_)
        hoverTarget_->SetConnectorHover(true);
}

// During a drag the position comes from the handle's own area; otherwise it is read from the
// connector's current end, so the handle follows a connector that moves. If that end does not
// exist, the last known position is returned. The reference is to a member that the next call may
// overwrite.
Vertex& ConnectorHandle::GetLocation() {
    if (dragging_ && area_) {
        location_ = area_->GetPosition();
        return location_;
    }
    Connector* connector = selection_ ? selection_->GetConnector() : nullptr;
    if (connector && endIndex_ >= 0 && endIndex_ < static_cast<int>(connector->GetEnds().size()) &&
        connector->GetEnds()[static_cast<std::size_t>(endIndex_)])
        location_ = connector->GetEnds()[static_cast<std::size_t>(endIndex_)]->GetPosition();
    return location_;
}

const Desktop::CursorShape* ConnectorHandle::GetCursor(int) {
    return Desktop::LoadCursorShape(ConnectorCursor);
}

const Desktop::CursorShape* ConnectorHandle::GetDragCursor(int) {
    return Desktop::LoadCursorShape(ConnectorCursor);
}

void ConnectorHandle::BeginDrag(Desktop::Point) {
    Scene* scene = selection_ ? selection_->GetScene() : nullptr;
    DmRenderer::Renderer* renderer = scene ? scene->GetRenderer() : nullptr;
    Connector* connector = selection_ ? selection_->GetConnector() : nullptr;
    if (!renderer || !connector)
        return;
    const int height = renderer->GetViewportSize().cy;
    const DmRenderer::DepthPoint own = renderer->ProjectWithDepth(GetLocation());
    startDepth_ = own.depth;
    // The vertical coordinate is flipped to match the points that DragTo receives: at a height of
    // 600, a projected y of 150 becomes 450.
    ownStartPoint_ = {own.point.x, height - own.point.y};
    // The fixed point for Shift dragging: the first handle uses end 1, every other handle uses end
    // 0, even in a connector with more than two ends.
    const std::size_t other = endIndex_ == 0 ? 1 : 0;
    if (other < connector->GetEnds().size() && connector->GetEnds()[other]) {
        const DmRenderer::DepthPoint p =
            renderer->ProjectWithDepth(connector->GetEnds()[other]->GetPosition());
        otherEndPoint_ = {p.point.x, height - p.point.y};
    }
    dragging_ = true;
}

void ConnectorHandle::DragTo(Desktop::Point, Desktop::Point current) {
    Scene* scene = selection_ ? selection_->GetScene() : nullptr;
    DmRenderer::Renderer* renderer = scene ? scene->GetRenderer() : nullptr;
    if (!dragging_ || !renderer)
        return;
    Desktop::Point point = current;
    // The constraint is applied before the lookups below, so the marked item and the new area both
    // belong to the constrained point.
    if (Desktop::SystemKeyboard().IsShiftDown())
        point = ConstrainToLineDirection(otherEndPoint_, ownStartPoint_, point);
    SetHoverTarget(scene->ConnectableItemAt(point));
    std::unique_ptr<Area> end(scene->CreateConnectionAreaAt(point, Desktop::SystemKeyboard().IsAltDown()));
    // With nothing to connect to, the end becomes a free area under the pointer, at the depth the
    // handle had when the drag began.
    area_ = end ? std::move(end) : std::make_unique<Area>(*renderer, point, startDepth_);
}

void ConnectorHandle::EndDrag(Desktop::Point, Desktop::Point) {
    if (!dragging_)
        return;
    Scene* scene = selection_ ? selection_->GetScene() : nullptr;
    DmControl::Context* context = scene ? scene->GetContext() : nullptr;
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    SelectionCommands* commands = SelectionCommands::Get();
    // Must run before dragging_ is cleared, or GetNewEnds would return the connector's unchanged
    // ends. The selection is known to exist here, since BeginDrag sets dragging_ only after
    // finding its connector.
    std::vector<std::unique_ptr<Area>> ends = selection_->GetNewEnds();
    dragging_ = false;
    SetHoverTarget(nullptr);
    // Without a history or commands the drag is dropped and the connector keeps its ends.
    if (history && commands)
        history->ExecuteAndRecord(commands->MakeSetConnectorEnds(selection_->GetConnector(), std::move(ends)),
                                  MoveConnectorText);
}

// ---- ConnectorSelection ----

ConnectorSelection::ConnectorSelection(Scene* scene, Connector* connector)
    : scene_(scene), connector_(connector) {
    // A null connector leaves the selection without component or handles; GetItemId then gives -1
    // and GetNewEnds an empty list.
    if (!connector_)
        return;
    component_ = DmRenderer::ComponentFactory::Get().CreateConnectorSelectionComponent(this);
    const bool grouped = connector_->GetParentGroup() != -1;
    int index = 0;
    for (const auto& end : connector_->GetEnds())
        if (end)
            handles_.push_back(std::make_unique<ConnectorHandle>(this, *end, index++, grouped));
}

ConnectorSelection::~ConnectorSelection() = default;

DisplayItem* ConnectorSelection::GetItem() const {
    return connector_;
}

int ConnectorSelection::GetItemId() const {
    return connector_ ? connector_->GetId() : -1;
}

void ConnectorSelection::CollectComponents(ComponentSet& components) {
    if (component_)
        components.insert(component_.get());
    for (auto& handle : handles_)
        handle->CollectComponents(components);
}

// The areas remain owned by the handles. A later DragTo replaces the dragged handle's area, so
// these pointers must not be held across it.
std::vector<const Area*> ConnectorSelection::GetHandleAreas() const {
    std::vector<const Area*> areas;
    for (const auto& handle : handles_)
        areas.push_back(handle->GetArea());
    return areas;
}

// Returns clones that the caller owns. If any handle is being dragged, all ends come from the
// handles: dragging the second of three gives the first and third from their handles' copies and
// the second at its new place.
std::vector<std::unique_ptr<Area>> ConnectorSelection::GetNewEnds() const {
    std::vector<std::unique_ptr<Area>> ends;
    bool dragging = false;
    for (const auto& handle : handles_)
        dragging = dragging || handle->IsDragging();
    if (dragging) {
        for (const auto& handle : handles_)
            if (handle->GetArea())
                ends.push_back(handle->GetArea()->Clone());
    } else if (connector_) {
        for (const auto& end : connector_->GetEnds())
            if (end)
                ends.push_back(end->Clone());
    }
    return ends;
}

} // namespace DmData
