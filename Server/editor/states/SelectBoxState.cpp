/*
 * Turns a mouse drag into a selection rectangle on the screen. Each Track call rebuilds the
 * overlay box from the anchor and the pointer, and DrawOverlay strokes that box as a stippled
 * loop. The release does not use the stored box: it builds a clipping region from the two raw
 * mouse points, toggles the matching items and leaves the state.
 */
#include "Server/editor/states/SelectBoxState.h"

#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/render/core/ClippingRegion.h"
#include "Server/render/core/OpenGLRenderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace DmView {

SelectBoxState::SelectBoxState(Desktop::Point anchor) : anchor_(anchor) {}

void SelectBoxState::Track(unsigned, Desktop::Point point) {
    // Mouse points count y down, so both are flipped before sorting. In a viewport 240 high, an
    // anchor at y 200 and a pointer at y 50 become 40 and 190, so top_ is 40, the lower edge on
    // screen.
    const int ay = viewportHeight_ - anchor_.y;
    const int py = viewportHeight_ - point.y;
    left_ = std::min(anchor_.x, point.x);
    right_ = std::max(anchor_.x, point.x);
    top_ = std::min(ay, py);
    bottom_ = std::max(ay, py);
}

void SelectBoxState::DrawOverlay(std::uint32_t backgroundColour) {
    glLoadIdentity();
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(4, 0xAAAA);
    SetPenFromBackground(backgroundColour);
    glBegin(GL_LINE_LOOP);
    glVertex2i(left_, top_);
    glVertex2i(right_, top_);
    glVertex2i(right_, bottom_);
    glVertex2i(left_, bottom_);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

void SelectBoxState::OnLButtonUp(unsigned, int x, int y) {
    const Desktop::Point point{x, y};
    DmControl::Context& context = DmControl::Context::Instance();
    auto* renderer = dynamic_cast<DmRenderer::OpenGLRenderer*>(context.GetRenderer());
    // A release on the anchor itself is a click without a box and toggles nothing. The calls after
    // this block still run, so the drag state is left either way.
    if (point != anchor_ && renderer && renderer->DrawingObject()) {
        DmRenderer::ClippingRegion region;
        region.SetScreenRect(*renderer->DrawingObject(), anchor_, point);
        DmData::SelectionHolder* selection = context.GetSelection();
        // Toggling changes nothing of the scene's top level; walk a copy.
        std::vector<DmData::DisplayItem*> topLevel;
        for (const auto& entry : context.GetScene()->GetTopLevelItems())
            topLevel.push_back(entry.second);
        for (DmData::DisplayItem* item : topLevel)
            if (region.ContainsSphere(item->GetCenter(), 0.0))
                selection->ToggleItem(item);
    }
    context.UpdateAllViews();
    context.EnterReadyState(0);
}

} // namespace DmView
