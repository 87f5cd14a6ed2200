#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Memento.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/services/Component.h"

#include <memory>

namespace DmData {

class Scene;

// The frame drawn around a selected item's front face, by which the whole
// selection is dragged: a plain drag records one "Move Object" step, a
// drag released with Ctrl leaves the originals and selects moved copies.
class MovementBar : public DisplayItem {
public:
    MovementBar(Scene* scene, DisplayItem* item);
    ~MovementBar() override;

    // The corners of the front face; false when the item is gone.
    virtual bool GetCorners(Vertex& a, Vertex& b, Vertex& c, Vertex& d);
    virtual double GetDrawDepth();
    virtual COLORREF GetColor();

    bool IsPickable() const override { return true; }
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void CollectComponents(ComponentSet& components) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;
    void CancelDrag() override;

    int GetItemId() const { return itemId_; }
    const Vertex& GetMovement() const { return movement_; }

private:
    bool IsGrouped() const;

    Scene* scene_;
    int itemId_;
    std::unique_ptr<DmRenderer::Component> component_;
    bool exists_ = false;
    Desktop::Point dragStart_{};
    Vertex movement_;
};

// The end of a drag that moved the whole selection by the movement: a copy
// with Ctrl, else the move recorded (nothing when it ended where it began);
// only the drag display ends when the item was not found.
void EndMoveDrag(Scene* scene, bool itemFound, Desktop::Point start, Desktop::Point end,
                 const Vertex& movement);

// Whether the user options move items in the screen plane (true without
// options).
bool MovesInScreenPlane(const Scene* scene);

} // namespace DmData
