/*
 * Runs mouse drags as states of the editor: Enter prepares, moves go through OnMouseMove to the
 * state's DragTo, and a button release or Escape returns to the ready state. The base class tracks
 * the press point, the last point and whether the drag was cancelled. Item and camera drags work
 * in increments from the last point, while a rotation restores the start positions and turns anew
 * from the press. Key changes call Refresh, so that modifiers take effect without a mouse move.
 */
#include "Server/editor/states/DraggingStates.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/editor/commands/MoveCameraCmd.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/CommandUi.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/Renderer.h"

#include <cmath>
#include <numbers>

namespace DmView {

namespace {

constexpr int kDraggingRenderMode = 5;
constexpr int kIdleRenderMode = 4;
constexpr int kSlideSidewaysCommand = 40018;
constexpr int kRotateObjectsCommand = 40266;
constexpr int kRotateCursor = 167;
constexpr int kCameraCursor = 286;
constexpr unsigned kMoveCameraText = 3058;
// Radians of turn per pixel dragged.
constexpr double kRadiansPerPixel = 0.02;
// The window depth at which the screen steps of a rotation are measured.
constexpr double kStepDepth = 0.955;

DmControl::Context& Ctx() {
    return DmControl::Context::Instance();
}

void SetRenderMode(int mode) {
    if (EditorView* view = Ctx().GetView())
        view->SetRenderMode(mode);
}

} // namespace

DraggingState::DraggingState(Desktop::Point press) : start_(press), current_(press) {}

void DraggingState::Enter() {
    SetRenderMode(kDraggingRenderMode);
    cancelled_ = false;
}

void DraggingState::Exit() {
    SetRenderMode(kIdleRenderMode);
    // A click without movement, a drag that returns to its press point and a cancelled drag do not
    // mark the document as modified.
    if (current_ != start_ && !cancelled_)
        Ctx().SetModified(true);
    Ctx().UpdateAllViews();
}

void DraggingState::OnMouseMove(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    // The release may have happened where this window did not see it. The drag then ends as a
    // normal one, not as a cancelled one.
    if (!IsButtonDown(flags)) {
        Ctx().EnterReadyState(0);
        return;
    }
    if (point == current_)
        return;
    // DragTo runs before current_ changes, because the item and camera drags read current_ as the
    // previous position.
    DragTo(point);
    current_ = point;
    Ctx().UpdateAllViews();
}

void DraggingState::OnKeyDown(unsigned, unsigned, unsigned keyFlags) {
    // Automatic repeats of a held key are ignored, as they change no modifier.
    if (!WasKeyDown(keyFlags))
        Refresh();
}

bool DraggingState::OnSysKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) {
    OnKeyDown(key, repeat, keyFlags);
    return true;
}

void DraggingState::OnKeyUp(unsigned, unsigned, unsigned) {
    Refresh();
}

bool DraggingState::OnSysKeyUp(unsigned key, unsigned repeat, unsigned keyFlags) {
    OnKeyUp(key, repeat, keyFlags);
    return true;
}

void DraggingState::OnEscape(int) {
    // Set before the change of state, because the Exit methods read it to choose between keeping
    // and undoing.
    cancelled_ = true;
    Ctx().EnterReadyState(0);
}

void DraggingState::Refresh() {
    Ctx().UpdateAllViews();
}

MovementDraggingState::MovementDraggingState(Desktop::Point press, DmData::DisplayItem* item)
    : DraggingState(press), item_(item) {
    cursor_ = item_->GetDragCursor(0);
}

void MovementDraggingState::Enter() {
    item_->BeginDrag(start_);
    DraggingState::Enter();
}

void MovementDraggingState::Exit() {
    if (cancelled_) {
        // The item is first dragged back from the last point to the press point, then told to
        // cancel. current_ itself is not reset.
        item_->DragTo(current_, start_);
        item_->CancelDrag();
    } else {
        item_->EndDrag(start_, current_);
    }
    DraggingState::Exit();
}

void MovementDraggingState::OnLButtonUp(unsigned, int, int) {
    Ctx().EnterReadyState(0);
}

void MovementDraggingState::DragTo(Desktop::Point point) {
    item_->DragTo(current_, point);
    cursor_ = item_->GetDragCursor(0);
}

void MovementDraggingState::Refresh() {
    // The same point is passed twice, so the pointer adds no movement; the item is called because
    // a key has changed.
    item_->DragTo(current_, current_);
    cursor_ = item_->GetDragCursor(0);
    Ctx().UpdateAllViews();
}

void RelativeMovementDraggingState::Enter() {
    // Switched off before the base class starts the drag, so that BeginDrag already runs with the
    // option off.
    if (DmControl::UserOptions* options = Ctx().GetUserOptions())
        options->SetScreenPlaneMovement(false);
    MovementDraggingState::Enter();
    cursor_ = item_->GetDragCursor(0);
}

void RelativeMovementDraggingState::Exit() {
    if (DmControl::UserOptions* options = Ctx().GetUserOptions())
        options->SetScreenPlaneMovement(true);
    MovementDraggingState::Exit();
}

void RelativeMovementDraggingState::OnLButtonUp(unsigned, int, int) {
    Ctx().EnterReadyState(1);
}

void RelativeMovementDraggingState::OnUpdateModeButton(CommandUi& ui) {
    // Called for one button at a time; every button but the sideways one is unchecked.
    ui.SetCheck(ui.GetId() == kSlideSidewaysCommand);
}

RotationDraggingState::RotationDraggingState(Desktop::Point press) : DraggingState(press) {
    cursor_ = Desktop::LoadCursorShape(kRotateCursor);
}

RotationDraggingState::~RotationDraggingState() = default;

void RotationDraggingState::Enter() {
    DmData::SelectionHolder* selection = Ctx().GetSelection();
    DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    // Without a selection or a renderer no start positions are saved, and RestoreStart then has
    // nothing to do.
    if (selection && renderer) {
        startMemento_ = selection->CreatePositionMemento();
        if (auto* position = dynamic_cast<DmData::PositionMemento*>(startMemento_.get()))
            position->SetNotifyHint(true);
        centre_ = selection->GetCenter();
        const Desktop::Point projected = renderer->Project(centre_);
        // Projected y counts from the bottom and mouse y from the top. In a viewport 600 pixels
        // high, a projected y of 100 becomes 500.
        projectedCentre_ = {projected.x, renderer->GetViewportSize().cy - projected.y};
        const DmData::Vertex p0 = renderer->UnprojectAtDefaultDepth(start_);
        // The second point lies ten pixels right of the press and the third ten pixels above it,
        // as mouse y grows downwards. The distance gives only a direction, since ApplyRotation
        // sets the lengths anew.
        const DmData::Vertex p1 = renderer->Unproject({start_.x + 10, start_.y}, kStepDepth);
        const DmData::Vertex p2 = renderer->Unproject({start_.x, start_.y - 10}, kStepDepth);
        rightStep_ = p1 - p0;
        upStep_ = p2 - p0;
        viewAxis_ = DmData::Line(centre_, centre_ + DmData::PlaneNormal(p0, p1, p2));
        startAngle_ = AngleAt(projectedCentre_, start_);
    }
    DraggingState::Enter();
}

void RotationDraggingState::Exit() {
    if (cancelled_)
        RestoreStart();
    else if (angle_ != 0.0)
        if (DmData::SelectionHolder* selection = Ctx().GetSelection())
            selection->Rotate(axis_, angle_);
    DraggingState::Exit();
}

void RotationDraggingState::OnLButtonUp(unsigned, int, int) {
    Ctx().EnterReadyState(2);
}

void RotationDraggingState::OnUpdateModeButton(CommandUi& ui) {
    ui.SetCheck(ui.GetId() == kRotateObjectsCommand);
}

void RotationDraggingState::DragTo(Desktop::Point point) {
    // The angle is measured from the press, so earlier turns must be undone first. Drags of 10 and
    // then 20 pixels would otherwise add 0.2 and 0.4 radians.
    RestoreStart();
    ApplyRotation(point);
}

void RotationDraggingState::Refresh() {
    RestoreStart();
    ApplyRotation(current_);
    Ctx().UpdateAllViews();
}

void RotationDraggingState::RestoreStart() {
    if (startMemento_)
        if (DmData::SelectionHolder* selection = Ctx().GetSelection())
            selection->RestorePositionMemento(startMemento_.get());
}

double RotationDraggingState::AngleAt(Desktop::Point c, Desktop::Point p) {
    return DmData::AngleOf(p.y - c.y, p.x - c.x);
}

void RotationDraggingState::ApplyRotation(Desktop::Point point) {
    if (point == start_)
        return;
    const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
    // With Control the selection turns about the view axis, following the pointer around the
    // projected centre: from 30 to 75 degrees is a turn of 45.
    if (keys.IsControlDown()) {
        axis_ = viewAxis_;
        angle_ = AngleAt(projectedCentre_, point) - startAngle_;
    } else {
        int dx = point.x - start_.x;
        int dy = point.y - start_.y;
        if (keys.IsShiftDown()) {
            // Shift keeps the larger direction only; when both are equal, the vertical one stays.
            if (std::abs(dx) > std::abs(dy))
                dy = 0;
            else
                dx = 0;
        }
        // Moving sideways turns about the screen's upward direction, moving up or down about its
        // rightward one. The signs of dx and dy go into the axis, so the angle below is never
        // negative.
        const DmData::Vertex direction = rightStep_.WithLength(dy) + upStep_.WithLength(dx);
        axis_ = DmData::Line(centre_, centre_ + direction);
        angle_ = (std::abs(dx) + std::abs(dy)) * kRadiansPerPixel;
    }
    // Shift also limits the angle to steps of 15 degrees. A sideways drag of 30 pixels gives 0.6
    // radians, about 34 degrees, which becomes 30.
    if (keys.IsShiftDown())
        angle_ = DmData::RoundToStep(angle_, std::numbers::pi / 12);
    if (DmData::SelectionHolder* selection = Ctx().GetSelection())
        selection->RotateAbout(axis_, angle_);
}

CameraMovementDraggingState::CameraMovementDraggingState(Desktop::Point press) : DraggingState(press) {
    cursor_ = Desktop::LoadCursorShape(kCameraCursor);
}

void CameraMovementDraggingState::Enter() {
    // This copy serves both endings: Escape puts it back, and a completed move hands it to the
    // history command.
    if (DmData::Scene* scene = Ctx().GetScene())
        saved_ = scene->GetCamera();
    DraggingState::Enter();
}

void CameraMovementDraggingState::Exit() {
    DmData::Scene* scene = Ctx().GetScene();
    if (scene && cancelled_) {
        scene->GetCamera() = saved_;
    } else if (scene && current_ != start_) {
        // The camera has already moved during the drag, so the command carries the camera from
        // before it.
        Ctx().GetHistory()->RecordAndCaptureBefore(std::make_unique<MoveCameraCmd>(saved_), kMoveCameraText);
    }
    DraggingState::Exit();
}

void CameraMovementDraggingState::OnMButtonUp(unsigned, int, int) {
    Ctx().EnterReadyState(0);
}

void CameraMovementDraggingState::DragTo(Desktop::Point point) {
    DmRenderer::Renderer* renderer = Ctx().GetRenderer();
    DmData::Scene* scene = Ctx().GetScene();
    if (!renderer || !scene)
        return;
    // Both points are unprojected with the same camera, before it moves; their difference is the
    // distance dragged.
    DmData::Vertex a = renderer->UnprojectAtDefaultDepth(current_);
    DmData::Vertex b = renderer->UnprojectAtDefaultDepth(point);
    const DmData::Matrix modelView = scene->GetCamera().GetModelViewMatrix();
    // TranslateViewVertex is given a movement in view coordinates, so both points are transformed
    // before subtracting.
    a.Transform(modelView);
    b.Transform(modelView);
    scene->GetCamera().TranslateViewVertex(b - a);
}

} // namespace DmView
