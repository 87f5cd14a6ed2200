#pragma once
#include "Server/model/base/Camera.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Vertex.h"
#include "Server/model/services/ControlState.h"

#include <memory>

namespace DmData {
class DisplayItem;
class Memento;
} // namespace DmData

namespace DmView {

// A press held past its drag timer, until the button is released: the
// renderer draws fast meanwhile, Esc cancels, and a change of the modifier
// keys re-applies the drag at once.
class DraggingState : public ControlState {
public:
    explicit DraggingState(Desktop::Point press);

    const Desktop::CursorShape* GetCursor() override { return cursor_; }
    void Enter() override;
    void Exit() override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    bool OnSysKeyDown(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnKeyUp(unsigned key, unsigned repeat, unsigned keyFlags) override;
    bool OnSysKeyUp(unsigned key, unsigned repeat, unsigned keyFlags) override;
    void OnEscape(int unused) override;

    virtual void Refresh();
    virtual void DragTo(Desktop::Point point) = 0;
    virtual bool IsButtonDown(unsigned flags) = 0;

protected:
    Desktop::Point start_;
    Desktop::Point current_;
    bool cancelled_ = false;
    const Desktop::CursorShape* cursor_ = nullptr;
};

// Moves the pressed item (or the selection, or a handle) the way the item
// moves itself.
class MovementDraggingState : public DraggingState {
public:
    MovementDraggingState(Desktop::Point press, DmData::DisplayItem* item);

    void Enter() override;
    void Exit() override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void DragTo(Desktop::Point point) override;
    void Refresh() override;
    bool IsButtonDown(unsigned flags) override { return (flags & MkLButton) != 0; }

protected:
    DmData::DisplayItem* item_;
};

// The same in the items' own planes instead of the screen's.
class RelativeMovementDraggingState : public MovementDraggingState {
public:
    using MovementDraggingState::MovementDraggingState;

    void Enter() override;
    void Exit() override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnUpdateModeButton(CommandUi& ui) override;
};

// Turns the selection: about an axis in the screen plane by the drag's
// length, or with Ctrl about the view axis by the angle swept round its
// centre; Shift rounds to 15 degrees.
class RotationDraggingState : public DraggingState {
public:
    explicit RotationDraggingState(Desktop::Point press);
    ~RotationDraggingState() override;

    void Enter() override;
    void Exit() override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnUpdateModeButton(CommandUi& ui) override;
    void DragTo(Desktop::Point point) override;
    void Refresh() override;
    bool IsButtonDown(unsigned flags) override { return (flags & MkLButton) != 0; }

    virtual void RestoreStart();
    virtual void ApplyRotation(Desktop::Point point);
    // The angle of p about c (client pixels, y down), from straight down
    // towards the right.
    virtual double AngleAt(Desktop::Point c, Desktop::Point p);

private:
    std::unique_ptr<DmData::Memento> startMemento_;
    DmData::Line axis_;
    double angle_ = 0.0;
    DmData::Vertex centre_;
    DmData::Vertex rightStep_;
    DmData::Vertex upStep_;
    Desktop::Point projectedCentre_;
    DmData::Line viewAxis_;
    double startAngle_ = 0.0;
};

// Pans the camera with the middle button: the scene point under the pointer
// follows it.
class CameraMovementDraggingState : public DraggingState {
public:
    explicit CameraMovementDraggingState(Desktop::Point press);

    void Enter() override;
    void Exit() override;
    void OnMButtonUp(unsigned flags, int x, int y) override;
    void DragTo(Desktop::Point point) override;
    bool IsButtonDown(unsigned flags) override { return (flags & MkMButton) != 0; }

private:
    DmData::Camera saved_;
};

} // namespace DmView
