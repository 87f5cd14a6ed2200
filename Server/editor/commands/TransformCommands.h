#pragma once
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Vertex.h"

namespace DmView {

// Moves the root items so that each centre lands on the target.
class SetCenterVertexCmd : public RootCommand {
public:
    SetCenterVertexCmd(DmData::SelectionHolder& selection, const DmData::Vertex& center);

    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    DmData::Vertex center_;
};

// Sets the rotation angles (radians) of the root items.
class SetRotationCmd : public RootCommand {
public:
    SetRotationCmd(DmData::SelectionHolder& selection, double angleY, double angleX, double angleZ);

    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    double angleY_, angleX_, angleZ_;
};

// Sets the size of the root items.
class SetSizeCmd : public RootCommand {
public:
    SetSizeCmd(DmData::SelectionHolder& selection, double width, double height, double depth);

    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    double width_, height_, depth_;
};

// Scales the root items per axis (right, up, depth). Modes: 0 leaves the
// axis, 1 keeps the positive face, 2 the negative face.
class ResizeCmd : public RootCommand {
public:
    explicit ResizeCmd(DmData::SelectionHolder& selection);

    virtual void SetScale(int mode1, double factor1, int mode2, double factor2, int mode3, double factor3);
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    int modes_[3] = {0, 0, 0};
    double factors_[3] = {1.0, 1.0, 1.0};
};

// Moves the root items by a vector; undo moves them back by its negation.
class TranslateCmd : public RootCommand {
public:
    TranslateCmd(DmData::SelectionHolder& selection, const DmData::Vertex& vector);

    virtual void SetVector(const DmData::Vertex& vector);
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

private:
    DmData::Vertex vector_;
};

// Nudges the root items by a pixel-like offset. The step depends on where
// an item stands in the view, so a nudge back would not land where the item
// was: undo and redo restore the positions taken around the first run.
class NudgeCmd : public RootCommand {
public:
    NudgeCmd(DmData::SelectionHolder& selection, int dx, int dy);

    void Execute() override;
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    int dx_, dy_;
};

// Rotates the root items about a fixed line (line mode) or about an axis
// of each item's own (relative mode).
class RotateCmd : public RootCommand {
public:
    explicit RotateCmd(DmData::SelectionHolder& selection);

    // Relative mode: the pivot is the centre plus the offsets along the
    // item's right, up and depth axes; the axis is weighted from its right
    // and up axes and its negated normal.
    virtual void SetRelativeAxis(const DmData::Vertex& pivotOffsets, const DmData::Vertex& axisWeights,
                                 double angle);
    virtual void SetAxis(const DmData::Line& line, double angle);
    virtual void RotateItem(DmData::DisplayItem* item, double angle);
    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

private:
    bool lineMode_ = false;
    DmData::Line line_;
    DmData::Vertex pivotOffsets_;
    DmData::Vertex axisWeights_;
    double angle_ = 0.0;
};

// Turns the root items to face the viewer: each item's own rotation is
// undone, then the default view's rotation applied.
class FaceForwardCmd : public RootCommand {
public:
    // Lines through the item's centre along Y, X and Z, and its rotation
    // angles, at capture time.
    class FaceForwardMemento : public DmData::Memento {
    public:
        DmData::Line lineY, lineX, lineZ;
        double a = 0.0, b = 0.0, c = 0.0;
        // The position itself, so that undo returns to it exactly.
        std::unique_ptr<DmData::Memento> position;
    };

    explicit FaceForwardCmd(DmData::SelectionHolder& selection);

    void CaptureBefore() override;
    void Execute() override;
    virtual void ApplyMemento(DmData::DisplayItem* item, DmData::Memento* memento);
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;

private:
    double va_ = 0.0, vb_ = 0.0, vc_ = 0.0;
};

// Mirrors the root items horizontally or vertically; its own undo.
class FlipCmd : public RootCommand {
public:
    FlipCmd(DmData::SelectionHolder& selection, bool horizontal);

    void ApplyToItem(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

private:
    bool horizontal_;
};

} // namespace DmView
