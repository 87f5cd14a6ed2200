/*
 * Implements the mouse handles that push a selection in depth or turn it about one of its item's
 * own axes. A drag runs BeginDrag, then DragTo for the mouse moves, then EndDrag or CancelDrag.
 * BeginDrag fixes planes, lines and pivots from the item's frame at that moment, and DragTo
 * measures against them. It works out the total change since the start and replaces the previous
 * one, so rounding errors don't add up. Both handles keep the item's id and look the item up again
 * when they need it.
 */
#include "Server/model/SlideHandles.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/MovementBar.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/AngleMath.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/services/SelectionCommands.h"
#include "Server/shapes/SelectionDrag.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace DmData {

namespace {
constexpr int RotateObjectText = 3017;
} // namespace

// ---- SlideMovementHandle ----

SlideMovementHandle::SlideMovementHandle(Scene* scene, DisplayItem* item)
    : Handle(4, 0xFFFF00), scene_(scene), itemId_(item ? item->GetId() : -1) {}

// When the item can't be found, the location from the last successful call is returned.
Vertex& SlideMovementHandle::GetLocation() {
    ItemFrame fr;
    if (FindItemFrame(scene_, itemId_, fr))
        location_ = fr.c - fr.f;
    return location_;
}

const Desktop::CursorShape* SlideMovementHandle::GetCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return Desktop::LoadCursorShape(188);
    return Desktop::LoadCursorShape(MovesInScreenPlane(scene_) ? 177 : 289);
}

const Desktop::CursorShape* SlideMovementHandle::GetDragCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return Desktop::LoadCursorShape(188);
    return Desktop::LoadCursorShape(MovesInScreenPlane(scene_) ? 176 : 274);
}

void SlideMovementHandle::BeginDrag(Desktop::Point point) {
    ItemFrame fr;
    exists_ = FindItemFrame(scene_, itemId_, fr);
    // Comes before the checks below, so the drag display is on even when exists_ ends up false;
    // CancelDrag ends it without looking at exists_.
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->BeginDragDisplay();
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!exists_ || !renderer) {
        exists_ = false;
        return;
    }
    movement_ = Vertex();
    startPoint_ = renderer->UnprojectOntoPlane(point, Plane(fr.c - fr.f, fr.n));
    const DmRenderer::ViewCorners view = renderer->GetDefaultViewCorners();
    // The normal is used when a step of fr.n moves the projected point by more than one pixel in x
    // or y. From (100, 100) to (100, 103) counts; to (101, 100) doesn't, as the mouse would have
    // almost no length on screen to follow.
    bool alongNormal = false;
    if (!MovesInScreenPlane(scene_)) {
        const Desktop::Point a = renderer->Project(startPoint_);
        const Desktop::Point b = renderer->Project(startPoint_ + fr.n);
        alongNormal = std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1;
    }
    if (alongNormal) {
        // With fr.u as its normal, the plane contains the line along fr.n as long as the two are
        // perpendicular, so DragTo can drop the mouse point onto that line.
        movePlane_ = Plane(startPoint_, fr.u);
        moveLine_ = Line(startPoint_, startPoint_ + fr.n);
    } else {
        movePlane_ = Plane(startPoint_, view.up);
        moveLine_ = Line(startPoint_, startPoint_ - view.normal);
    }
}

void SlideMovementHandle::DragTo(Desktop::Point, Desktop::Point current) {
    SelectionHolder* selection = DragSelectionOf(scene_);
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!exists_ || !selection || !renderer)
        return;
    // movement_ is the whole shift since BeginDrag, so the old one is taken back first. If it
    // grows from 2 to 3 along the line, the selection ends up 3 from its start, not 5.
    selection->MoveBy(-movement_);
    const Vertex p = renderer->UnprojectOntoPlane(current, movePlane_);
    movement_ = moveLine_.ClosestPoint(p) - startPoint_;
    selection->MoveBy(movement_);
}

void SlideMovementHandle::EndDrag(Desktop::Point start, Desktop::Point end) {
    EndMoveDrag(scene_, exists_, start, end, movement_);
}

void SlideMovementHandle::CancelDrag() {
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->EndDragDisplay();
}

// ---- SlideRotationHandle ----

namespace {

// Per kind: hover cursor, alternative local pivot, local axis (right, up,
// depth weights).
struct RotationKind {
    int cursor;
    Vertex altPivot;
    Vertex axis;
};

const RotationKind& RotationKindOf(int kind) {
    static const RotationKind kinds[3] = {
        {179, Vertex(0, -1, 0), Vertex(1, 0, 0)},
        {178, Vertex(-1, 0, 0), Vertex(0, 1, 0)},
        {290, Vertex(-1, -1, 0), Vertex(0, 0, 1)},
    };
    return kinds[kind >= 0 && kind <= 2 ? kind : 0];
}

constexpr int RotationDragCursor = 167;

} // namespace

SlideRotationHandle::SlideRotationHandle(Scene* scene, DisplayItem* item, int kind)
    : Handle(3, 65280), scene_(scene), itemId_(item ? item->GetId() : -1), kind_(kind) {
    component_ = DmRenderer::ComponentFactory::Get().CreateRotationHandleComponent(this);
}

SlideRotationHandle::~SlideRotationHandle() = default;

Vertex SlideRotationHandle::GetKindOffset() {
    ItemFrame fr;
    if (!FindItemFrame(scene_, itemId_, fr))
        return Vertex();
    switch (kind_) {
    case 0:
        return fr.u;
    case 1:
        return fr.r;
    case 2:
        return fr.u + fr.r;
    default:
        return Vertex();
    }
}

Vertex SlideRotationHandle::GetAxisEnd() {
    ItemFrame fr;
    if (!FindItemFrame(scene_, itemId_, fr))
        return Vertex();
    return fr.c + GetKindOffset();
}

Vertex& SlideRotationHandle::GetLocation() {
    ItemFrame fr;
    if (!FindItemFrame(scene_, itemId_, fr))
        return location_;
    // The mark sits 0.25 beyond the edge or corner whatever the item's size: with perpendicular
    // fr.r and fr.u of lengths 3 and 4, kind 2 has an offset of 5 and the mark lies 5.25 from the
    // centre.
    const Vertex offset = GetKindOffset();
    location_ = fr.c + offset.WithLength(offset.Length() + 0.25);
    return location_;
}

const Desktop::CursorShape* SlideRotationHandle::GetCursor(int) {
    return Desktop::LoadCursorShape(RotationKindOf(kind_).cursor);
}

const Desktop::CursorShape* SlideRotationHandle::GetDragCursor(int) {
    return Desktop::LoadCursorShape(RotationDragCursor);
}

Plane SlideRotationHandle::MakeDragPlane(const Plane& reference, const Vertex& point) {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer)
        return Plane(point, reference.normal);
    const Desktop::Point window = renderer->Project(point);
    const Vertex nearPoint = renderer->Unproject(window, 0.0);
    Vertex d = renderer->Unproject(window, 1.0) - nearPoint;
    d.Normalize();
    // The near end of the ray tells on which side of the reference plane the viewer is. The sign
    // is picked so that the new normal points to the same side as the reference normal.
    return Plane(point, reference.SignedDistance(nearPoint) >= 0.0 ? -d : d);
}

void SlideRotationHandle::ApplyRotation(bool aboutCentre, double angle) {
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->RotateAboutLocalAxis(aboutCentre ? localPivot_ : altLocalPivot_, localAxis_, angle);
}

void SlideRotationHandle::BeginDrag(Desktop::Point point) {
    ItemFrame fr;
    SelectionHolder* selection = DragSelectionOf(scene_);
    DisplayItem* item = scene_ ? scene_->FindItem(itemId_) : nullptr;
    // Returning here makes no memento, and without one DragTo, EndDrag and CancelDrag do nothing.
    if (!item || !selection || !FindItemFrame(scene_, itemId_, fr))
        return;
    positionMemento_ = selection->CreatePositionMemento();
    const RotationKind& k = RotationKindOf(kind_);
    centre_ = fr.c;
    localPivot_ = Vertex();
    altLocalPivot_ = k.altPivot;
    localAxis_ = k.axis;
    // The table's pivot is in units of fr.r and fr.u: kind 0 has (0, -1, 0), so this centre
    // becomes fr.c - fr.u, on the edge opposite the mark.
    altCentre_ = fr.c + altLocalPivot_.x * fr.r + altLocalPivot_.y * fr.u;
    // For kind 0 the reference plane spans fr.u and fr.n, for kind 1 fr.n and fr.r. The order of
    // the points sets the direction of its normal, which signNormal_ depends on, so swapping two
    // of them would reverse the turn.
    Plane reference;
    if (kind_ == 0)
        reference = Plane(fr.c, fr.c - fr.u, fr.c + fr.n);
    else if (kind_ == 1)
        reference = Plane(fr.c, fr.c + fr.n, fr.c - fr.r);
    else
        reference = item->GetPlane();
    dragPlane_ = MakeDragPlane(reference, centre_);
    altDragPlane_ = MakeDragPlane(reference, altCentre_);
    startPoint_ = point;
    signNormal_ = -reference.normal;
    aboutCentre_ = true;
    angle_ = 0.0;
}

void SlideRotationHandle::DragTo(Desktop::Point, Desktop::Point current) {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    SelectionHolder* selection = DragSelectionOf(scene_);
    if (!positionMemento_ || !renderer || !selection)
        return;
    const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
    aboutCentre_ = !keys.IsControlDown();
    const Vertex& centre = aboutCentre_ ? centre_ : altCentre_;
    const Plane& plane = aboutCentre_ ? dragPlane_ : altDragPlane_;
    const Vertex a = renderer->UnprojectOntoPlane(startPoint_, plane);
    const Vertex b = renderer->UnprojectOntoPlane(current, plane);
    angle_ = AngleBetweenLines(Line(centre, a), Line(centre, b), false);
    // The sign of the angle comes from the side on which the mouse lies of the plane through the
    // centre, signNormal_ and the start point.
    if (Plane(centre, centre + signNormal_, a).SignedDistance(b) < 0.0)
        angle_ = -angle_;
    if (keys.IsShiftDown())
        angle_ = RoundToStep(angle_, std::numbers::pi / 12.0);
    // Each move starts again from the memento, because angle_ is the full angle since BeginDrag.
    // Muting keeps the jump back to the start pose from being announced; the rotation itself runs
    // unmuted.
    selection->SetMuted(true);
    selection->RestorePositionMemento(positionMemento_.get());
    selection->SetMuted(false);
    ApplyRotation(aboutCentre_, angle_);
}

void SlideRotationHandle::CancelDrag() {
    if (!positionMemento_)
        return;
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->RestorePositionMemento(positionMemento_.get());
    positionMemento_.reset();
}

void SlideRotationHandle::EndDrag(Desktop::Point, Desktop::Point) {
    if (!positionMemento_)
        return;
    // Puts the start pose back before the command runs, or the command would turn the already
    // turned selection a second time. scene_ isn't null here, because BeginDrag makes a memento
    // only after finding the item through it.
    CancelDrag();
    SelectionHolder* selection = DragSelectionOf(scene_);
    DmControl::Context* context = scene_->GetContext();
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    SelectionCommands* commands = SelectionCommands::Get();
    // Without a history or commands the rotation is applied directly and records no undo step.
    if (selection && history && commands)
        history->ExecuteAndRecord(commands->MakeRotateLocal(*selection,
                                                            aboutCentre_ ? localPivot_ : altLocalPivot_,
                                                            localAxis_, angle_),
                                  RotateObjectText);
    else
        ApplyRotation(aboutCentre_, angle_);
}

} // namespace DmData
