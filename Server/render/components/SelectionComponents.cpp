/*
 * Draws selection aids as OpenGL lines and octagons, in two steps on two threads.
 * PrepareOnUiThread reads the model object and stores plain values in copy_ under lock_; Refresh
 * takes them under the same lock and computes the geometry that Draw then sends. After that the
 * model object serves Draw only as the identity to register in the pick passes. Screen passes draw
 * in colour, pick passes draw bare shapes, and a connector selection draws nothing for picking.
 */
#include "Server/render/components/SelectionComponents.h"

#include "Server/model/Handle.h"
#include "Server/model/MovementBar.h"
#include "Server/model/SlideHandles.h"
#include "Server/render/core/OpenGLRenderingThread.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ConnectorSelection.h"

#include <GL/gl.h>

namespace DmRenderer {

namespace {

// The depth parameter of a slide's rotation handle.
constexpr double kRotationHandleDepth = 0.4;

// Tests a range, so it relies on the order of the pass constants: a pass numbered between these
// two counts as a screen pass.
bool IsScreenPass(int passType) {
    return passType >= kPassRefined && passType <= kPassCameraMove;
}

bool IsPickPass(int passType) {
    return passType == kPassPick || passType == kPassPickFlagged;
}

void Loop(GLenum mode, const HandleOctagon& octagon) {
    glBegin(mode);
    for (const DmData::Vertex& v : octagon)
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}

} // namespace

bool IsSelectionPass(int passType) {
    return passType > kPassAnimatedMask;
}

// ---- HandleMark ----

HandleMark::Copy HandleMark::Of(DmData::Handle& handle) {
    // The values follow the member order of Copy, so the outer colour becomes the fill and the
    // inner one the outline. Reordering the two colours there would swap them without an error.
    return {handle.GetLocation(), handle.GetScreenSize(), handle.GetOuterColor(), handle.GetInnerColor()};
}

bool HandleMark::Build(const OpenGLRenderingThread& thread, const DmData::Vertex& point, const Copy& copy) {
    // The half size is an integer division: size 3 passes 1 and 3, size 4 passes 2 and 4.
    octagon_ = BuildHandleOctagon(thread, point, copy.size / 2, copy.size);
    fill_ = copy.fill;
    outline_ = copy.outline;
    // A radius of 0 tests the point alone, not the octagon's extent. Octagon and colours are
    // stored whatever the answer.
    return thread.IsSphereVisible(point, 0.0);
}

void HandleMark::Draw(OpenGLRenderingThread& thread) const {
    DrawHandleOctagon(thread, octagon_, fill_, outline_);
}

void HandleMark::DrawShape() const {
    Loop(GL_POLYGON, octagon_);
}

// ---- HandleComponent ----

HandleComponent::HandleComponent(DmData::Handle& handle) : SelectionComponent(&handle), handle_(handle) {}

void HandleComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    Copy c;
    c.visible = handle_.IsVisible();
    // A hidden handle leaves look and depth at their defaults; Refresh checks visible before it
    // reads them.
    if (c.visible) {
        c.look = HandleMark::Of(handle_);
        c.depth = handle_.GetDrawDepth();
    }
    // Locked only after the model has been read, so the rendering thread waits for no more than
    // one assignment.
    std::lock_guard hold(lock_);
    copy_ = c;
}

bool HandleComponent::Refresh(OpenGLRenderingThread& thread) {
    ClearDirty();
    Copy c;
    {
        std::lock_guard hold(lock_);
        c = copy_;
    }
    if (!c.visible) {
        // mark_ keeps its earlier octagon here; shown_ alone keeps it from being drawn.
        shown_ = false;
        return true;
    }
    shown_ = mark_.Build(thread, thread.MoveToDepth(c.look.location, c.depth), c.look);
    return true;
}

bool HandleComponent::IsDrawnInPass(int passType) const {
    return IsSelectionPass(passType) && shown_;
}

void HandleComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (IsScreenPass(passType)) {
        mark_.Draw(thread);
    } else if (IsPickPass(passType)) {
        // Registered before the shape, so that the geometry that follows belongs to this handle.
        thread.RegisterPickable(&handle_);
        mark_.DrawShape();
    }
}

// ---- MovementBarComponent ----

MovementBarComponent::MovementBarComponent(DmData::MovementBar& bar) : SelectionComponent(&bar), bar_(bar) {}

void MovementBarComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    Copy c;
    c.colour = bar_.GetColor();
    c.depth = bar_.GetDrawDepth();
    c.hasCorners = bar_.GetCorners(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
    // The lock must cover the read of the old corners as well as the write. Colour and depth are
    // taken fresh even when the corners are kept.
    std::lock_guard hold(lock_);
    // A bar whose item is gone keeps the corners it had.
    if (!c.hasCorners)
        c.corners = copy_.corners, c.hasCorners = copy_.hasCorners;
    copy_ = c;
}

bool MovementBarComponent::Refresh(OpenGLRenderingThread& thread) {
    ClearDirty();
    Copy c;
    {
        std::lock_guard hold(lock_);
        c = copy_;
    }
    colour_ = c.colour;
    // Until corners have been read once, hasCorners_ stays false and Draw returns at once. Nothing
    // clears it afterwards.
    if (c.hasCorners) {
        for (std::size_t i = 0; i < 4; ++i)
            corners_[i] = thread.MoveToDepth(c.corners[i], c.depth);
        hasCorners_ = true;
    }
    return true;
}

void MovementBarComponent::DrawLoop() const {
    glBegin(GL_LINE_LOOP);
    for (const DmData::Vertex& v : corners_)
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}

void MovementBarComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (!hasCorners_)
        return;
    if (IsScreenPass(passType)) {
        glEnable(GL_LINE_STIPPLE);
        // 0x5555 alternates set and clear bits and the factor stretches each to five pixels: five
        // drawn, five left out.
        glLineStipple(5, 0x5555);
        glLineWidth(2.0f);
        thread.SetColor(colour_, 1.0);
        DrawLoop();
        // Line width and stipple are global GL state, so they are put back for whatever is drawn
        // next.
        glLineWidth(1.0f);
        glDisable(GL_LINE_STIPPLE);
    } else if (IsPickPass(passType)) {
        thread.RegisterPickable(&bar_);
        // Drawn without the stipple, so the gaps between the dashes can be hit too.
        glLineWidth(2.0f);
        DrawLoop();
        glLineWidth(1.0f);
    }
}

// ---- RotationHandleComponent ----

RotationHandleComponent::RotationHandleComponent(DmData::SlideRotationHandle& handle)
    : SelectionComponent(&handle), handle_(handle) {}

void RotationHandleComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    const Copy c{HandleMark::Of(handle_), handle_.GetAxisEnd()};
    std::lock_guard hold(lock_);
    copy_ = c;
}

bool RotationHandleComponent::Refresh(OpenGLRenderingThread& thread) {
    ClearDirty();
    Copy c;
    {
        std::lock_guard hold(lock_);
        c = copy_;
    }
    // Handle and pivot share one depth, which keeps the line level: (1 + 0.4) x 0.1 gives window
    // depth 0.14 for both.
    point_ = thread.MoveToDepth(c.look.location, kRotationHandleDepth);
    pivot_ = thread.MoveToDepth(c.pivot, kRotationHandleDepth);
    handleVisible_ = mark_.Build(thread, point_, c.look);
    // The line stays while either end point is in view, so it can be drawn without its handle.
    lineVisible_ = handleVisible_ || thread.IsSphereVisible(pivot_, 0.0);
    return true;
}

bool RotationHandleComponent::IsDrawnInPass(int passType) const {
    return IsSelectionPass(passType) && (handleVisible_ || lineVisible_);
}

void RotationHandleComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (IsPickPass(passType)) {
        thread.RegisterPickable(&handle_);
        // The line is left out for picking; only the octagon can be hit.
        if (handleVisible_)
            mark_.DrawShape();
    } else if (IsScreenPass(passType)) {
        if (lineVisible_) {
            // Build sets the outline colour even when the handle is out of view, so it is valid
            // for a line drawn alone.
            thread.SetColor(mark_.GetOutline(), 1.0);
            glBegin(GL_LINES);
            glVertex3d(point_.x, point_.y, point_.z);
            glVertex3d(pivot_.x, pivot_.y, pivot_.z);
            glEnd();
        }
        if (handleVisible_)
            mark_.Draw(thread);
    }
}

// ---- ConnectorSelectionComponent ----

ConnectorSelectionComponent::ConnectorSelectionComponent(DmData::ConnectorSelection& selection)
    : SelectionComponent(&selection), selection_(selection) {}

void ConnectorSelectionComponent::PrepareOnUiThread(OpenGLRenderingThread&) {
    Copy c;
    // Without a connector the type stays 0, for which PathSegments returns no lines; the end areas
    // are still copied and outlined.
    if (const DmData::Connector* connector = selection_.GetConnector()) {
        c.type = connector->GetType();
        c.spansArea = connector->SpansArea();
    }
    // While a handle is dragged these are the handles' areas.
    for (const auto& end : selection_.GetNewEnds())
        if (end)
            c.ends.push_back({end->GetPosition(), end->GetLocation(), end->GetPoints()});
    std::lock_guard hold(lock_);
    copy_ = std::move(c);
}

void ConnectorSelectionComponent::ClearEnds() {
    ends_.clear();
}

bool ConnectorSelectionComponent::Refresh(OpenGLRenderingThread&) {
    ClearDirty();
    ClearEnds();
    {
        // The ends are copied, not moved out, so that a later frame can refresh from the same
        // copy.
        std::lock_guard hold(lock_);
        type_ = copy_.type;
        spansArea_ = copy_.spansArea;
        ends_ = copy_.ends;
    }
    hub_ = DmData::Vertex();
    if (spansArea_ && !ends_.empty()) {
        // The hub is the mean of the end locations: ends at x = 0 and x = 4 add 0/2 + 4/2 = 2. The
        // check for empty ends keeps n above zero.
        const double n = static_cast<double>(ends_.size());
        for (const End& end : ends_)
            hub_ += end.location / n;
    }
    return true;
}

// For ends A, B, C, type 2 gives a star from the first end (A-B, A-C). Otherwise an area-spanning
// connector joins each end to the hub, and the rest form a chain (A-B, B-C). A single end yields a
// line only in the hub case.
std::vector<DmData::Vertex> ConnectorSelectionComponent::PathSegments() const {
    std::vector<DmData::Vertex> lines;
    if (ends_.empty() || type_ < 1 || type_ > 4)
        return lines;
    if (type_ == 2) {
        for (std::size_t i = 1; i < ends_.size(); ++i)
            lines.insert(lines.end(), {ends_[0].position, ends_[i].position});
    } else if (spansArea_) {
        for (const End& end : ends_)
            lines.insert(lines.end(), {end.position, hub_});
    } else {
        for (std::size_t i = 1; i < ends_.size(); ++i)
            lines.insert(lines.end(), {ends_[i - 1].position, ends_[i].position});
    }
    return lines;
}

void ConnectorSelectionComponent::DrawPath(OpenGLRenderingThread&) const {
    const std::vector<DmData::Vertex> lines = PathSegments();
    glBegin(GL_LINES);
    for (const DmData::Vertex& v : lines)
        glVertex3d(v.x, v.y, v.z);
    glEnd();
}

void ConnectorSelectionComponent::DrawEndMarkers(OpenGLRenderingThread& thread) const {
    for (const End& end : ends_)
        thread.LineLoop(end.points);
}

void ConnectorSelectionComponent::Draw(OpenGLRenderingThread& thread, int passType) {
    if (!IsScreenPass(passType))
        return;
    // Without the depth test the path shows through items in front of it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_STIPPLE);
    thread.SetColor(DmData::MakeRgb(0, 0, 0), 1.0);
    glLineStipple(4, 0xAAAA);
    DrawPath(thread);
    thread.SetColor(DmData::MakeRgb(255, 0, 0), 1.0);
    glLineStipple(2, 0xAAAA);
    glLineWidth(3.0f);
    DrawEndMarkers(thread);
    glLineWidth(1.0f);
    glDisable(GL_LINE_STIPPLE);
    // Depth testing is switched on, not restored to a saved state, so callers must not count on it
    // staying off.
    glEnable(GL_DEPTH_TEST);
}

} // namespace DmRenderer
