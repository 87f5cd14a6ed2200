/*
 * Runs an overlay on the shared renderer for as long as the state lasts: Enter starts it with this
 * object as the painter, each mouse move updates the geometry before asking for a redraw, and Exit
 * ends it.
 */
#include "Server/editor/states/SuperimposeState.h"

#include "Server/model/Context.h"
#include "Server/model/services/Renderer.h"

#include <GL/gl.h>

namespace DmView {

void SuperimposeState::Enter() {
    DmControl::Context& context = DmControl::Context::Instance();
    if (DmRenderer::Renderer* renderer = context.GetRenderer()) {
        // Stored before the overlay begins, because derived states flip y with it.
        viewportHeight_ = renderer->GetViewportSize().cy;
        renderer->BeginOverlay(context.GetScene(), this);
    }
}

void SuperimposeState::Exit() {
    if (DmRenderer::Renderer* renderer = DmControl::Context::Instance().GetRenderer())
        renderer->EndOverlay();
}

void SuperimposeState::OnMouseMove(unsigned flags, int x, int y) {
    const Desktop::Point point{x, y};
    Track(flags, point);
    if (DmRenderer::Renderer* renderer = DmControl::Context::Instance().GetRenderer())
        renderer->UpdateOverlay();
}

void SuperimposeState::SetPenFromBackground(std::uint32_t backgroundColour) {
    auto channel = [&](int shift) {
        const auto c = static_cast<GLubyte>((backgroundColour >> shift) & 0xFF);
        // Channel values 0, 100 and 200 become 255, 155 and 200, so the result is at least 128.
        return static_cast<GLubyte>(c < 128 ? 255 - c : c);
    };
    // COLORREF order: red in the low byte.
    glColor4ub(channel(0), channel(8), channel(16), 255);
}

} // namespace DmView
