/*
 * Lets the user drag one adjustment point of a shape. The handle turns the adjustment's fractions
 * of the shape's box into a point in space, and a drag turns mouse movement back into fractions.
 * The shape is looked up by id outside a drag; BeginDrag caches its pointer, axes and starting
 * values, DragTo writes a new value per mouse move, and EndDrag drops the pointer and records the
 * whole drag as one history step. DragTo and EndDrag do nothing unless BeginDrag found a shape.
 */
#include "Server/shapes/DetailHandle.h"

#include "Platform/desktop/CursorShape.h"
#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/services/SelectionCommands.h"
#include "Server/shapes/ShapeObj.h"

namespace DmData {

namespace {
constexpr int DetailCursor = 168;
constexpr unsigned AdjustObjectText = 3024;
} // namespace

// Keeps the id, not the pointer, so a shape deleted later is simply not found. A null shape gives
// -1.
DetailHandle::DetailHandle(Scene* scene, ShapeObjBase* shape, int adjustmentIndex)
    : Handle(4, 0x00FFFF), scene_(scene), shapeId_(shape ? shape->GetId() : -1),
      adjustmentIndex_(adjustmentIndex) {}

ShapeObjBase* DetailHandle::FindShape() const {
    auto* shape = dynamic_cast<ShapeObjBase*>(scene_ ? scene_->FindItem(shapeId_) : nullptr);
    if (!shape || adjustmentIndex_ < 0)
        return nullptr;
    // A change of kind can leave fewer adjustments than handles.
    if (auto* catalogue = dynamic_cast<ShapeObj*>(shape))
        if (adjustmentIndex_ >= catalogue->GetAdjustments().GetCount())
            return nullptr;
    return shape;
}

// Fractions 0 to 1 map to -1 to +1 times an axis, so the axes act as half extents: h = 0.75 lies
// half a right axis from the centre. v counts down from the top, hence 1 - 2v. Flips mirror h and
// v here because the stored adjustment ignores them.
Vertex& DetailHandle::GetLocation() {
    ShapeObjBase* shape = FindShape();
    if (!shape)
        return location_;
    double h = 0.0, v = 0.0, d = 0.0;
    shape->GetAdjustment(adjustmentIndex_, h, v, d);
    if (shape->GetHorizontalFlip())
        h = 1.0 - h;
    if (shape->GetVerticalFlip())
        v = 1.0 - v;
    location_ = shape->GetCenter() + shape->GetRightAxis() * (2 * h - 1) + shape->GetUpAxis() * (1 - 2 * v) +
                shape->GetDepthAxis() * (2 * d - 1);
    return location_;
}

const Desktop::CursorShape* DetailHandle::GetCursor(int) {
    return Desktop::LoadCursorShape(DetailCursor);
}

const Desktop::CursorShape* DetailHandle::GetDragCursor(int) {
    return Desktop::LoadCursorShape(DetailCursor);
}

void DetailHandle::BeginDrag(Desktop::Point) {
    shape_ = FindShape();
    if (!shape_)
        return;
    // The plane and axes are frozen for the whole drag; start_ keeps the old values for the
    // history step.
    dragPlane_ = shape_->GetAdjustmentPlane();
    const Vertex axes[3] = {shape_->GetRightAxis(), shape_->GetUpAxis(), shape_->GetDepthAxis()};
    for (int i = 0; i < 3; ++i) {
        lengths_[i] = axes[i].Length();
        guides_[i] = Line(Vertex(), axes[i].WithLength(1.0));
    }
    shape_->GetAdjustment(adjustmentIndex_, start_[0], start_[1], start_[2]);
}

void DetailHandle::DragTo(Desktop::Point, Desktop::Point current) {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!shape_ || !renderer)
        return;
    // The movement is measured from the adjustment's present location, not from the drag's start,
    // so each call applies just the remaining distance.
    const Vertex moved = renderer->UnprojectOntoPlane(current, dragPlane_) - GetLocation();
    double step[3];
    // A flat axis has length zero and takes no step, which avoids a division by zero.
    for (int i = 0; i < 3; ++i)
        step[i] = lengths_[i] == 0.0 ? 0.0 : guides_[i].Parameter(moved) / lengths_[i];
    if (shape_->GetHorizontalFlip())
        step[0] = -step[0];
    if (shape_->GetVerticalFlip())
        step[1] = -step[1];
    double h = 0.0, v = 0.0, d = 0.0;
    shape_->GetAdjustment(adjustmentIndex_, h, v, d);
    // A step is in half extents while a fraction spans two of them, hence the halving: with a
    // right axis of length 3, moving 1.5 gives step 0.5 and adds 0.25 to h. v is subtracted
    // because it grows downwards.
    shape_->SetAdjustment(adjustmentIndex_, h + step[0] / 2, v - step[1] / 2, d + step[2] / 2, false);
}

void DetailHandle::EndDrag(Desktop::Point start, Desktop::Point end) {
    ShapeObjBase* shape = shape_;
    // Cleared before the early returns so that each of them also ends the drag.
    shape_ = nullptr;
    if (!shape || start == end)
        return;
    // FindShape returns null without a scene, so a cached shape implies scene_ is set.
    DmControl::Context* context = scene_->GetContext();
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    SelectionCommands* commands = SelectionCommands::Get();
    if (!history || !commands)
        return;
    XYZ now;
    shape->GetAdjustment(adjustmentIndex_, now.x, now.y, now.z);
    history->RecordAndCaptureBefore(
        commands->MakeSetAdjustment(shape, adjustmentIndex_, XYZ(start_[0], start_[1], start_[2]), now),
        AdjustObjectText);
}

} // namespace DmData
