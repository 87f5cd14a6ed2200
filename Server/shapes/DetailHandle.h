#pragma once
#include "Server/model/Handle.h"

namespace DmData {

class ShapeObjBase;

// Drags one adjustment point of a shape within the shape's adjustment
// plane; one "Adjust Object" step when the mouse moved.
class DetailHandle : public Handle {
public:
    DetailHandle(Scene* scene, ShapeObjBase* shape, int adjustmentIndex);

    int GetAdjustmentIndex() const { return adjustmentIndex_; }
    // Unchanged once the shape is gone or has no such adjustment.
    Vertex& GetLocation() override;
    double GetDrawDepth() const override { return 0.2; }
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;

private:
    // The shape when it exists and has the adjustment.
    ShapeObjBase* FindShape() const;

    Scene* scene_;
    int shapeId_;
    int adjustmentIndex_;
    ShapeObjBase* shape_ = nullptr;
    Plane dragPlane_;
    Line guides_[3];
    double lengths_[3] = {0.0, 0.0, 0.0};
    double start_[3] = {0.0, 0.0, 0.0};
};

} // namespace DmData
