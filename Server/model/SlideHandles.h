#pragma once
#include "Server/model/Handle.h"

namespace DmData {

// Pushes the selection into or out of the scene: along the item's normal,
// or along the viewing depth when items move in the screen plane or the
// item faces the viewer. Ends like the movement bar.
class SlideMovementHandle : public Handle {
public:
    SlideMovementHandle(Scene* scene, DisplayItem* item);

    Vertex& GetLocation() override;
    double GetDrawDepth() const override { return 0.6; }
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;

    const Line& GetMoveLine() const { return moveLine_; }

private:
    Scene* scene_;
    int itemId_;
    bool exists_ = false;
    Vertex movement_;
    Vertex startPoint_;
    Plane movePlane_;
    Line moveLine_;
};

// Turns the selection about one of the item's own axes: kind 0 its right
// axis (mark above the top edge), 1 its up axis (right of the right edge),
// 2 its normal (beyond the top-right corner). With Ctrl the axis passes
// through the opposite edge or corner instead of the centre; with Shift the
// angle snaps to 15 degrees. One "Rotate Object" step per drag.
class SlideRotationHandle : public Handle {
public:
    SlideRotationHandle(Scene* scene, DisplayItem* item, int kind);
    ~SlideRotationHandle() override;

    virtual Vertex GetAxisEnd();
    virtual Vertex GetKindOffset();
    // Through the point, facing along the viewing ray through it.
    virtual Plane MakeDragPlane(const Plane& reference, const Vertex& point);
    virtual void ApplyRotation(bool aboutCentre, double angle);

    int GetKind() const { return kind_; }
    double GetAngle() const { return angle_; }
    Vertex& GetLocation() override;
    double GetDrawDepth() const override { return 0.4; }
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;

private:
    Scene* scene_;
    int itemId_;
    int kind_;
    std::unique_ptr<Memento> positionMemento_;
    bool aboutCentre_ = true;
    Vertex centre_;
    Vertex altCentre_;
    Vertex localPivot_;
    Vertex altLocalPivot_;
    Vertex signNormal_;
    Vertex localAxis_;
    Desktop::Point startPoint_{};
    double angle_ = 0.0;
    Plane dragPlane_;
    Plane altDragPlane_;
};

} // namespace DmData
