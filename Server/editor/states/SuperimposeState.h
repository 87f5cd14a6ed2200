#pragma once
#include "Server/model/services/ControlState.h"
#include "Server/render/core/OpenGLRenderingThread.h"

namespace DmView {

// A state that draws feedback over the shown picture while the user drags:
// the renderer shows the scene once, then draws the overlay with
// exclusive-or so that each new overlay erases the last. Track updates the
// overlay's geometry on the user-interface thread before each update; the
// rendering thread reads it in DrawOverlay. Overlay coordinates count y up
// from the bottom of the viewport.
class SuperimposeState : public ControlState, public DmRenderer::OverlayPainter {
public:
    void Enter() override;
    void Exit() override;
    void OnMouseMove(unsigned flags, int x, int y) override;

    virtual void Track(unsigned flags, Desktop::Point point) = 0;

protected:
    // The pen: the background colour with every channel below 128 turned
    // to 255 minus it, so that the overlay shows on any background.
    static void SetPenFromBackground(std::uint32_t backgroundColour);

    int viewportHeight_ = 0;
};

} // namespace DmView
