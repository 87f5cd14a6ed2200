#pragma once
#include "Server/model/DisplayItem.h"
#include "Server/model/Memento.h"
#include "Server/model/base/ColorHelpers.h"
#include "Server/model/services/Component.h"

#include <memory>

namespace DmData {

class Scene;
class SelectionHolder;

// The frame of an item as the handles see it: centre, the half-extent
// axes right, up and depth, and the unit normal. The front face lies at
// c - f.
struct ItemFrame {
    Vertex c, r, u, f, n;
};
// The frame of the item with the id; false when the scene has no such item.
bool FindItemFrame(const Scene* scene, int itemId, ItemFrame& frame);
// The selection a handle of the scene drags; null without a scene.
SelectionHolder* HandleSelectionOf(Scene* scene);

// A small square mark of a selected item, picked and dragged like an item.
// Each kind places itself on its item and gives one undoable step at the
// end of a drag.
class Handle : public DisplayItem {
public:
    Handle(int size, COLORREF outerColor);
    ~Handle() override;

    // Recomputed from the item when asked; unchanged once the item is gone.
    virtual Vertex& GetLocation();
    virtual void SetLocation(const Vertex& location);
    virtual void SetInnerColor(COLORREF color) { innerColor_ = color; }
    virtual void SetOuterColor(COLORREF color) { outerColor_ = color; }
    virtual COLORREF GetInnerColor() const { return innerColor_; }
    virtual COLORREF GetOuterColor() const { return outerColor_; }
    // The edge of the mark in pixels.
    virtual int GetScreenSize() const { return size_; }
    // d: the mark is drawn at window depth (d + 1) x 0.1, smaller in front.
    virtual double GetDrawDepth() const = 0;
    virtual bool IsVisible() const { return true; }

    bool IsPickable() const override { return true; }
    void CollectComponents(ComponentSet& components) override;

protected:
    Vertex location_;
    int size_;
    std::unique_ptr<DmRenderer::Component> component_;
    COLORREF innerColor_ = 0;
    COLORREF outerColor_;
};

// A corner or edge mark of an item inside a group; it cannot be dragged.
class ImmovableHandle : public Handle {
public:
    // Kinds 0-7: the corners and edge middles of the front face, clockwise
    // from the top-left.
    ImmovableHandle(Scene* scene, DisplayItem* item, int kind);

    Vertex& GetLocation() override;
    double GetDrawDepth() const override { return 0.1; }
    bool IsPickable() const override { return false; }

private:
    Scene* scene_;
    int itemId_;
    int kind_;
};

// Scales the selection by dragging a corner or edge of the item's front
// face (kinds 0-7) or its depth (8 front, 9 back). The drag previews live;
// the release records one "Resize Object" step unless the mouse came back
// to where it started.
class ResizeHandle : public Handle {
public:
    ResizeHandle(Scene* scene, DisplayItem* item, int kind);
    ~ResizeHandle() override;

    int GetKind() const { return kind_; }
    Vertex& GetLocation() override;
    double GetDrawDepth() const override;
    const Desktop::CursorShape* GetCursor(int unused) override;
    const Desktop::CursorShape* GetDragCursor(int unused) override;
    void BeginDrag(Desktop::Point point) override;
    void DragTo(Desktop::Point start, Desktop::Point current) override;
    void EndDrag(Desktop::Point start, Desktop::Point end) override;

    // The factor of one axis: how far the cursor is from the kept side (or
    // the centre, mode 3) against how far the start was, never below the
    // minimum. Mode 0 gives 0 (axis untouched).
    static double ScaleFactor(int mode, const Vertex& axis, const Vertex& extent, const Vertex& reference,
                              const Vertex& start, const Vertex& current, double minimum);

private:
    Scene* scene_;
    int itemId_;
    int kind_;
    int modes_[3];
    Vertex startPoint_;
    Vertex referencePoint_;
    Plane dragPlane_;
    std::unique_ptr<Memento> positionMemento_;
    bool dragged_ = false;
    int lastModes_[3] = {0, 0, 0};
    double lastFactors_[3] = {0.0, 0.0, 0.0};
};

} // namespace DmData
