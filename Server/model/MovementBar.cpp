/*
 * Turns mouse drags on a frame into moves of the whole selection. BeginDrag records the start,
 * each DragTo replaces the previous movement with a new one, and EndDrag hands the last total to
 * EndMoveDrag, which records or copies. The item is kept by id and looked up in the scene when
 * needed, so the bar holds no pointer to it.
 */
#include "Server/model/MovementBar.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/shapes/SelectionDrag.h"

namespace DmData {

namespace {
constexpr int HoverCursor = 174;
constexpr int HoverRelativeCursor = 287;
constexpr int DragCursor = 175;
constexpr int DragRelativeCursor = 273;
constexpr int CopyCursor = 188;
constexpr int CopyObjectText = 3014;
} // namespace

void EndMoveDrag(Scene* scene, bool itemFound, Desktop::Point start, Desktop::Point end,
                 const Vertex& movement) {
    SelectionHolder* selection = DragSelectionOf(scene);
    if (!selection)
        return;
    // BeginDrag starts the drag display even when the item is missing, so it has to be ended on
    // this path too.
    if (!itemFound) {
        selection->EndDragDisplay();
        return;
    }
    EndSelectionDrag(*selection, start, end, movement, CopyObjectText);
}

bool MovesInScreenPlane(const Scene* scene) {
    DmControl::Context* context = scene ? scene->GetContext() : nullptr;
    DmControl::UserOptions* options = context ? context->GetUserOptions() : nullptr;
    return !options || options->IsScreenPlaneMovement();
}

// The factory receives this bar while it is still being constructed: scene_ and itemId_ are
// already set, but the drag fields declared after component_ are not. A null item gives the id -1.
MovementBar::MovementBar(Scene* scene, DisplayItem* item)
    : scene_(scene), itemId_(item ? item->GetId() : -1),
      component_(DmRenderer::ComponentFactory::Get().CreateMovementBarComponent(this)) {}

MovementBar::~MovementBar() = default;

bool MovementBar::IsGrouped() const {
    DisplayItem* item = scene_ ? scene_->FindItem(itemId_) : nullptr;
    return item && item->IsInGroup();
}

bool MovementBar::GetCorners(Vertex& a, Vertex& b, Vertex& c, Vertex& d) {
    DisplayItem* item = scene_ ? scene_->FindItem(itemId_) : nullptr;
    if (!item)
        return false;
    const Vertex r = item->GetRightAxis();
    const Vertex u = item->GetUpAxis();
    // The front face lies against the depth axis, and the axes act as half extents. With centre
    // (0,0,0), right (2,0,0), up (0,1,0) and depth (0,0,3), a is (-2,1,-3) and c is (2,-1,-3).
    const Vertex front = item->GetCenter() - item->GetDepthAxis();
    a = front - r + u;
    b = front - r - u;
    c = front + r - u;
    d = front + r + u;
    return true;
}

double MovementBar::GetDrawDepth() {
    return IsGrouped() ? 0.75 : 0.7;
}

COLORREF MovementBar::GetColor() {
    return IsGrouped() ? 0x808080 : 0;
}

const Desktop::CursorShape* MovementBar::GetCursor(int) {
    // Ctrl takes precedence over the movement mode, because a drag released with it copies.
    if (Desktop::SystemKeyboard().IsControlDown())
        return Desktop::LoadCursorShape(CopyCursor);
    return Desktop::LoadCursorShape(MovesInScreenPlane(scene_) ? HoverCursor : HoverRelativeCursor);
}

const Desktop::CursorShape* MovementBar::GetDragCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return Desktop::LoadCursorShape(CopyCursor);
    return Desktop::LoadCursorShape(MovesInScreenPlane(scene_) ? DragCursor : DragRelativeCursor);
}

void MovementBar::CollectComponents(ComponentSet& components) {
    if (component_)
        components.insert(component_.get());
}

void MovementBar::BeginDrag(Desktop::Point point) {
    // Kept for the whole drag: when false, DragTo does nothing and EndDrag only ends the display.
    exists_ = scene_ && scene_->FindItem(itemId_);
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->BeginDragDisplay();
    if (exists_) {
        dragStart_ = point;
        movement_ = Vertex();
    }
}

void MovementBar::DragTo(Desktop::Point, Desktop::Point current) {
    DisplayItem* item = scene_ ? scene_->FindItem(itemId_) : nullptr;
    SelectionHolder* selection = DragSelectionOf(scene_);
    if (!exists_ || !item || !selection)
        return;
    // Taking back the last movement first makes GetPosition return the place where the drag began,
    // which is what dragStart_ belongs to. If the last movement was 5 and the new one is 8, the
    // selection goes back 5 and forward 8, ending 8 from its start and not 13.
    selection->MoveBy(-movement_);
    Position position;
    item->GetPosition(position);
    movement_ =
        scene_->DragVector(position, dragStart_, current, Desktop::SystemKeyboard().IsShiftDown(), true);
    selection->MoveBy(movement_);
}

void MovementBar::EndDrag(Desktop::Point start, Desktop::Point end) {
    EndMoveDrag(scene_, exists_, start, end, movement_);
}

void MovementBar::CancelDrag() {
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->EndDragDisplay();
}

} // namespace DmData
