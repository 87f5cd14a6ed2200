/*
 * Places the marks and resize handles of an item and turns a handle drag into a scaling of the
 * scene's selection. The item is looked up by id whenever a location or drag step needs it, so the
 * geometry follows its present frame. BeginDrag records the positions and the reference geometry,
 * DragTo goes back to those positions before it applies new factors, and EndDrag goes back once
 * more and passes the last factors to Resize. DragTo and EndDrag therefore rely on state that
 * BeginDrag has set.
 */
#include "Server/model/Handle.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/SelectionDrag.h"

#include <algorithm>
#include <cmath>

namespace DmData {

// Returns false without touching the frame when the scene or the item is absent, so callers must
// check the result before using it.
bool FindItemFrame(const Scene* scene, int itemId, ItemFrame& frame) {
    DisplayItem* item = scene ? scene->FindItem(itemId) : nullptr;
    if (!item)
        return false;
    frame.c = item->GetCenter();
    frame.r = item->GetRightAxis();
    frame.u = item->GetUpAxis();
    frame.f = item->GetDepthAxis();
    frame.n = item->GetNormal();
    return true;
}

SelectionHolder* HandleSelectionOf(Scene* scene) {
    return DragSelectionOf(scene);
}

namespace {

// The corners and edge middles of the front face, clockwise from the
// top-left (kinds 0-7).
Vertex FrontFaceMark(const ItemFrame& fr, int kind) {
    static const int signs[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    const int k = std::clamp(kind, 0, 7);
    // The axes are half extents, so kind 2 with signs {1, 1} gives c - f + r + u, the top right
    // corner of the front.
    return fr.c - fr.f + signs[k][0] * fr.r + signs[k][1] * fr.u;
}

} // namespace

// ---- Handle ----

Handle::Handle(int size, COLORREF outerColor)
    : size_(size), component_(DmRenderer::ComponentFactory::Get().CreateHandleComponent(this)),
      outerColor_(outerColor) {}

Handle::~Handle() = default;

Vertex& Handle::GetLocation() {
    return location_;
}

void Handle::SetLocation(const Vertex& location) {
    location_ = location;
}

void Handle::CollectComponents(ComponentSet& components) {
    if (component_)
        components.insert(component_.get());
}

// ---- ImmovableHandle ----

ImmovableHandle::ImmovableHandle(Scene* scene, DisplayItem* item, int kind)
    : Handle(3, 0x969696), scene_(scene), itemId_(item ? item->GetId() : -1), kind_(kind) {}

Vertex& ImmovableHandle::GetLocation() {
    ItemFrame fr;
    // Without an item the last computed location stands.
    if (!FindItemFrame(scene_, itemId_, fr))
        return location_;
    location_ = FrontFaceMark(fr, kind_);
    return location_;
}

// ---- ResizeHandle ----

namespace {

// x, y and z modes and the hover cursor per kind.
struct ResizeKind {
    // Mode 0 leaves an axis alone, 1 holds its positive end, 2 its negative end and 3 its centre.
    int modes[3];
    int cursor;
};
constexpr ResizeKind resizeKinds[10] = {
    {{1, 2, 0}, 172}, {{0, 2, 0}, 171}, {{2, 2, 0}, 169}, {{2, 0, 0}, 170}, {{2, 1, 0}, 172},
    {{0, 1, 0}, 171}, {{1, 1, 0}, 169}, {{1, 0, 0}, 170}, {{0, 0, 1}, 180}, {{0, 0, 2}, 180},
};
constexpr int ResizeDragCursor = 165;
constexpr double MinimumExtent = 0.01;

const ResizeKind& KindOf(int kind) {
    return resizeKinds[std::clamp(kind, 0, 9)];
}

DmRenderer::Renderer* RendererOf(Scene* scene) {
    return scene ? scene->GetRenderer() : nullptr;
}

} // namespace

ResizeHandle::ResizeHandle(Scene* scene, DisplayItem* item, int kind)
    : Handle(3, kind >= 8 ? 255 : 0xFFFFFF), scene_(scene), itemId_(item ? item->GetId() : -1), kind_(kind) {
    std::copy(std::begin(KindOf(kind).modes), std::end(KindOf(kind).modes), modes_);
}

ResizeHandle::~ResizeHandle() = default;

Vertex& ResizeHandle::GetLocation() {
    ItemFrame fr;
    if (!FindItemFrame(scene_, itemId_, fr))
        return location_;
    // f runs against n, so this offset puts kind 8 just in front of the front face and kind 9 just
    // behind the back face.
    const Vertex n = fr.n.WithLength(0.05);
    if (kind_ == 8)
        location_ = fr.c + fr.u - fr.r / 2.0 - fr.f + n;
    else if (kind_ == 9)
        location_ = fr.c + fr.u - fr.r / 2.0 + fr.f - n;
    else
        location_ = FrontFaceMark(fr, kind_);
    return location_;
}

double ResizeHandle::GetDrawDepth() const {
    if (kind_ == 8)
        return 0.5;
    if (kind_ == 9)
        return 0.509;
    // Kinds 0-7 get 0.501 to 0.508, between the two depth handles, so no two kinds share a depth.
    return 0.501 + 0.001 * kind_;
}

const Desktop::CursorShape* ResizeHandle::GetCursor(int) {
    return Desktop::LoadCursorShape(KindOf(kind_).cursor);
}

const Desktop::CursorShape* ResizeHandle::GetDragCursor(int) {
    return Desktop::LoadCursorShape(ResizeDragCursor);
}

// Divides the distance of the current point from the fixed end by that of the start point. With
// mode 2, reference 0 and extent 2 the origin is -2; a drag from 2 to 4 gives 6 / 4 = 1.5.
double ResizeHandle::ScaleFactor(int mode, const Vertex& axis, const Vertex& extent, const Vertex& reference,
                                 const Vertex& start, const Vertex& current, double minimum) {
    if (mode == 0)
        return 0.0;
    Vertex direction = axis;
    direction.Normalize();
    Vertex origin = reference;
    if (mode == 1) {
        origin = reference + extent;
        direction = -direction;
    } else if (mode == 2) {
        origin = reference - extent;
    }
    const Line measure(origin, origin + direction);
    const double s = measure.Parameter(start);
    double t = measure.Parameter(current);
    // Past a fixed end the distance stops at the minimum, so the item cannot turn over. About the
    // centre either side counts, and half the minimum applies because only half the extent is
    // measured.
    t = mode == 3 ? std::max(std::fabs(t), minimum / 2.0) : std::max(t, minimum);
    // A start point level with the origin would divide by zero; the size is kept instead.
    if (s == 0.0)
        return 1.0;
    return std::fabs(t / s);
}

void ResizeHandle::BeginDrag(Desktop::Point point) {
    SelectionHolder* selection = HandleSelectionOf(scene_);
    positionMemento_ = selection ? selection->CreatePositionMemento() : nullptr;
    dragged_ = false;
    ItemFrame fr;
    if (!FindItemFrame(scene_, itemId_, fr))
        return;
    if (kind_ < 8) {
        // Measures from the handle's exact place, not from the mouse point, which may lie slightly
        // beside it.
        startPoint_ = GetLocation();
        referencePoint_ = fr.c - fr.f;
        dragPlane_ = Plane(referencePoint_, fr.n);
        return;
    }
    const Vertex a = kind_ == 8 ? -fr.f : fr.f;
    DmRenderer::Renderer* renderer = RendererOf(scene_);
    startPoint_ = renderer ? renderer->UnprojectOntoPlane(point, Plane(fr.c + a, fr.n)) : fr.c + a;
    // Goes back from the grabbed face to mid-depth, so that adding or subtracting f in ScaleFactor
    // reaches the two faces. The drag plane is square to the up axis and thus contains the depth
    // direction.
    referencePoint_ = startPoint_ - a;
    dragPlane_ = Plane(referencePoint_, fr.u);
}

void ResizeHandle::DragTo(Desktop::Point, Desktop::Point current) {
    ItemFrame fr;
    SelectionHolder* selection = HandleSelectionOf(scene_);
    DmRenderer::Renderer* renderer = RendererOf(scene_);
    if (!selection || !renderer || !FindItemFrame(scene_, itemId_, fr))
        return;
    // Factors are relative to the start of the drag, so the earlier step must be undone first or
    // the scalings would multiply. The frame is read again because the restore changes it.
    if (dragged_ && positionMemento_) {
        selection->SetMuted(true);
        selection->RestorePositionMemento(positionMemento_.get());
        selection->SetMuted(false);
        FindItemFrame(scene_, itemId_, fr);
    }
    const Vertex q = renderer->UnprojectOntoPlane(current, dragPlane_);
    int modes[3] = {modes_[0], modes_[1], modes_[2]};
    const Desktop::Keyboard& keys = Desktop::SystemKeyboard();
    // Control makes the active axes scale about the centre; axes with mode 0 stay out.
    if (keys.IsControlDown())
        for (int& mode : modes)
            if (mode != 0)
                mode = 3;
    double fx = ScaleFactor(modes[0], fr.r, fr.r, referencePoint_, startPoint_, q, MinimumExtent);
    double fy = ScaleFactor(modes[1], fr.u, fr.u, referencePoint_, startPoint_, q, MinimumExtent);
    const double fz = ScaleFactor(modes[2], -fr.n, fr.f, referencePoint_, startPoint_, q, MinimumExtent);
    // Only corner handles have both modes set. Factors 1.2 and 1.5 both become 1.5, which keeps
    // the proportions of the face.
    if (keys.IsShiftDown() && modes[0] != 0 && modes[1] != 0)
        fx = fy = std::max(fx, fy);
    selection->Scale(modes[0], fx, modes[1], fy, modes[2], fz);
    std::copy(std::begin(modes), std::end(modes), lastModes_);
    lastFactors_[0] = fx;
    lastFactors_[1] = fy;
    lastFactors_[2] = fz;
    dragged_ = true;
}

void ResizeHandle::EndDrag(Desktop::Point start, Desktop::Point end) {
    SelectionHolder* selection = HandleSelectionOf(scene_);
    if (!dragged_ || !selection)
        return;
    // Puts the starting positions back so that Resize applies the whole change once, from the last
    // DragTo's modes and factors. When the drag ends on its starting point, only the restore takes
    // place.
    if (positionMemento_) {
        selection->SetMuted(true);
        selection->RestorePositionMemento(positionMemento_.get());
        selection->SetMuted(false);
    }
    dragged_ = false;
    if (!(start == end))
        selection->Resize(lastModes_[0], lastFactors_[0], lastModes_[1], lastFactors_[1], lastModes_[2],
                          lastFactors_[2]);
}

} // namespace DmData
