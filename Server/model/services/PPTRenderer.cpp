/*
 * Inert base behaviour: Reset keeps no state, and the scale query fails.
 */
#include "Server/model/services/PPTRenderer.h"

namespace DmRenderer {

PPTRenderer::~PPTRenderer() = default;

void PPTRenderer::Reset() {}

bool PPTRenderer::GetWindowToSlideScale(double&, double&) {
    return false;
}

} // namespace DmRenderer
