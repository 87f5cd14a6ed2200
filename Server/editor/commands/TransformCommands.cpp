/*
 * Moves, turns, sizes and mirrors root items, and takes each change back in one of two ways.
 * Translation, rotation and flipping undo themselves by the opposite operation and ignore the
 * memento. Setting a centre, angles or a size, scaling and nudging store each item's position
 * beforehand and restore it. FaceForwardCmd keeps a richer memento and uses it for the change
 * itself as well. Vectors, scales and axes are read again at undo or redo, so they must be set
 * before the first run and then left alone.
 */
#include "Server/editor/commands/TransformCommands.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/base/Position.h"
#include "Server/model/services/Renderer.h"

namespace DmView {

namespace {

std::unique_ptr<DmData::Memento> PositionOf(DmData::DisplayItem* item) {
    return item->CreatePositionMemento();
}

// The cast is a type check: a null memento or one of another kind leaves the item where it is.
void RestorePosition(DmData::DisplayItem* item, DmData::Memento* memento) {
    if (dynamic_cast<DmData::PositionMemento*>(memento))
        item->RestorePositionMemento(memento);
}

} // namespace

SetCenterVertexCmd::SetCenterVertexCmd(DmData::SelectionHolder& selection, const DmData::Vertex& center)
    : RootCommand(selection), center_(center) {}

void SetCenterVertexCmd::ApplyToItem(DmData::DisplayItem* item) {
    // The move is the difference between target and present centre: an item at (5, 0, 0) with the
    // target (2, 1, 0) moves by (-3, 1, 0). Several items all land on the same point, so their
    // former places can be recovered only from the mementos.
    item->MoveBy(center_ - item->GetCenter());
}

void SetCenterVertexCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    RestorePosition(item, memento);
}

std::unique_ptr<DmData::Memento> SetCenterVertexCmd::TakeMemento(DmData::DisplayItem* item) {
    return PositionOf(item);
}

SetRotationCmd::SetRotationCmd(DmData::SelectionHolder& selection, double angleY, double angleX,
                               double angleZ)
    : RootCommand(selection), angleY_(angleY), angleX_(angleX), angleZ_(angleZ) {}

void SetRotationCmd::ApplyToItem(DmData::DisplayItem* item) {
    // The angles are absolute and replace the item's own, hence the stored position for undo.
    // Their order is Y, X, Z here and in the constructor, not X, Y, Z.
    item->SetRotation(angleY_, angleX_, angleZ_);
}

void SetRotationCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    RestorePosition(item, memento);
}

std::unique_ptr<DmData::Memento> SetRotationCmd::TakeMemento(DmData::DisplayItem* item) {
    return PositionOf(item);
}

SetSizeCmd::SetSizeCmd(DmData::SelectionHolder& selection, double width, double height, double depth)
    : RootCommand(selection), width_(width), height_(height), depth_(depth) {}

void SetSizeCmd::ApplyToItem(DmData::DisplayItem* item) {
    // Overwrites the old size, which survives only in the memento.
    item->SetSize(width_, height_, depth_);
}

void SetSizeCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    RestorePosition(item, memento);
}

std::unique_ptr<DmData::Memento> SetSizeCmd::TakeMemento(DmData::DisplayItem* item) {
    return PositionOf(item);
}

ResizeCmd::ResizeCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

// Modes and factors arrive in pairs, one pair per axis, and are stored in parallel arrays under
// the same index. Until this is called the modes are 0, which leaves the item unscaled.
void ResizeCmd::SetScale(int mode1, double factor1, int mode2, double factor2, int mode3, double factor3) {
    modes_[0] = mode1;
    modes_[1] = mode2;
    modes_[2] = mode3;
    factors_[0] = factor1;
    factors_[1] = factor2;
    factors_[2] = factor3;
}

void ResizeCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->Scale(modes_[0], factors_[0], modes_[1], factors_[1], modes_[2], factors_[2]);
}

// Goes back to the stored position instead of scaling by the reciprocal factors; a factor of 0
// would have none.
void ResizeCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    RestorePosition(item, memento);
}

std::unique_ptr<DmData::Memento> ResizeCmd::TakeMemento(DmData::DisplayItem* item) {
    return PositionOf(item);
}

TranslateCmd::TranslateCmd(DmData::SelectionHolder& selection, const DmData::Vertex& vector)
    : RootCommand(selection), vector_(vector) {}

// Undo negates the vector held at that moment, so changing it between Execute and undo would move
// the items back by a different distance.
void TranslateCmd::SetVector(const DmData::Vertex& vector) {
    vector_ = vector;
}

void TranslateCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->MoveBy(vector_);
}

void TranslateCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento*) {
    item->MoveBy(-vector_);
}

NudgeCmd::NudgeCmd(DmData::SelectionHolder& selection, int dx, int dy)
    : RootCommand(selection), dx_(dx), dy_(dy) {}

void NudgeCmd::Execute() {
    // Has to be read before the capture below fills the list. The positions after the nudge are
    // taken once, on the first run, and not again on a redo; with nothing captured before, there
    // is nothing to take.
    const bool firstRun = GetAfterMementos().empty();
    RootCommand::Execute();
    if (firstRun && !GetBeforeMementos().empty())
        CaptureAfter();
}

void NudgeCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->Nudge(dx_, dy_);
}

void NudgeCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    RestorePosition(item, memento);
}

std::unique_ptr<DmData::Memento> NudgeCmd::TakeMemento(DmData::DisplayItem* item) {
    return PositionOf(item);
}

RotateCmd::RotateCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

// Setting either kind of axis switches the mode, so the last call wins. The values of the other
// mode stay stored but unused.
void RotateCmd::SetRelativeAxis(const DmData::Vertex& pivotOffsets, const DmData::Vertex& axisWeights,
                                double angle) {
    lineMode_ = false;
    pivotOffsets_ = pivotOffsets;
    axisWeights_ = axisWeights;
    angle_ = angle;
}

void RotateCmd::SetAxis(const DmData::Line& line, double angle) {
    lineMode_ = true;
    line_ = line;
    angle_ = angle;
}

void RotateCmd::RotateItem(DmData::DisplayItem* item, double angle) {
    if (lineMode_) {
        item->RotateAbout(line_, angle);
        return;
    }
    const DmData::Vertex right = item->GetRightAxis();
    const DmData::Vertex up = item->GetUpAxis();
    // The pivot is measured along the depth axis, but the rotation axis below uses the negated
    // normal. Weights of (0, 1, 0) with zero offsets turn the item about its up axis through its
    // centre.
    const DmData::Vertex pivot = item->GetCenter() + pivotOffsets_.x * right + pivotOffsets_.y * up +
                                 pivotOffsets_.z * item->GetDepthAxis();
    const DmData::Vertex axis =
        axisWeights_.x * right + axisWeights_.y * up - axisWeights_.z * item->GetNormal();
    // With no axis the line would run from the pivot to itself and have no direction, so the item
    // is left alone.
    if (axis == DmData::Vertex(0, 0, 0))
        return;
    item->RotateAbout(DmData::Line(pivot, pivot + axis), angle);
}

void RotateCmd::ApplyToItem(DmData::DisplayItem* item) {
    RotateItem(item, angle_);
}

// In relative mode the line is worked out anew from the turned item. It is the same line as
// before, since a rotation leaves its own axis, and the pivot on it, in place; the negated angle
// therefore undoes the turn.
void RotateCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento*) {
    RotateItem(item, -angle_);
}

FaceForwardCmd::FaceForwardCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

void FaceForwardCmd::CaptureBefore() {
    // The view's directions are put into a Position so that its angles come from the same
    // calculation as the items' angles and can be combined with them. Without a scene or renderer
    // the view angles stay as they were, zero at first.
    if (DmRenderer::Renderer* renderer = GetScene() ? GetScene()->GetRenderer() : nullptr) {
        const DmRenderer::ViewCorners view = renderer->GetDefaultViewCorners();
        DmData::Position frame;
        frame.SetCenter(view.center);
        frame.SetRightOffset(view.right);
        frame.SetTopOffset(view.up);
        frame.SetFarOffset(view.normal);
        frame.GetRotationAngles(va_, vb_, vc_);
    }
    RootCommand::CaptureBefore();
}

std::unique_ptr<DmData::Memento> FaceForwardCmd::TakeMemento(DmData::DisplayItem* item) {
    auto memento = std::make_unique<FaceForwardMemento>();
    // The three lines run parallel to the world axes through the item's centre. Rotations about
    // them don't move the centre, so the lines stay valid through the whole series of turns.
    const DmData::Vertex c = item->GetCenter();
    memento->lineY = DmData::Line(c, c + DmData::Vertex(0, 1, 0));
    memento->lineX = DmData::Line(c, c + DmData::Vertex(1, 0, 0));
    memento->lineZ = DmData::Line(c, c + DmData::Vertex(0, 0, 1));
    DmData::Position position;
    item->GetPosition(position);
    position.GetRotationAngles(memento->a, memento->b, memento->c);
    memento->position = item->CreatePositionMemento();
    return memento;
}

// Works through the captured mementos instead of ApplyToItem, so items without a captured memento
// are not turned.
void FaceForwardCmd::Execute() {
    for (const auto& [item, memento] : GetBeforeMementos())
        ApplyMemento(item, memento.get());
}

// The first three turns take off the item's rotation, and the last three put on the view's, in
// reverse order and with opposite signs. If only the Y angles differ from zero, say 0.5 for the
// item and 0.2 for the view, the item turns by 0.5 and then by -0.2. An item already turned like
// the view gets six turns that cancel out.
void FaceForwardCmd::ApplyMemento(DmData::DisplayItem* item, DmData::Memento* memento) {
    auto* m = dynamic_cast<FaceForwardMemento*>(memento);
    if (!m)
        return;
    item->RotateAbout(m->lineY, m->a);
    item->RotateAbout(m->lineX, m->b);
    item->RotateAbout(m->lineZ, m->c);
    item->RotateAbout(m->lineZ, -vc_);
    item->RotateAbout(m->lineX, -vb_);
    item->RotateAbout(m->lineY, -va_);
}

void FaceForwardCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    auto* m = dynamic_cast<FaceForwardMemento*>(memento);
    if (!m)
        return;
    if (m->position) {
        item->RestorePositionMemento(m->position.get());
        return;
    }
    // Without a stored position the six turns are run backwards, last one first, each with its
    // sign reversed.
    item->RotateAbout(m->lineY, va_);
    item->RotateAbout(m->lineX, vb_);
    item->RotateAbout(m->lineZ, vc_);
    item->RotateAbout(m->lineZ, -m->c);
    item->RotateAbout(m->lineX, -m->b);
    item->RotateAbout(m->lineY, -m->a);
}

FlipCmd::FlipCmd(DmData::SelectionHolder& selection, bool horizontal)
    : RootCommand(selection), horizontal_(horizontal) {}

void FlipCmd::ApplyToItem(DmData::DisplayItem* item) {
    item->Flip(horizontal_);
}

// Mirroring twice in the same direction gives the starting state, so undo repeats the flip.
void FlipCmd::RestoreItem(DmData::DisplayItem* item, DmData::Memento*) {
    item->Flip(horizontal_);
}

} // namespace DmView
