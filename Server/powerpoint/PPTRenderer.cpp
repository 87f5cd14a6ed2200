/*
 * Defines a defaulted destructor and a Reset that does nothing.
 */
#include "Server/powerpoint/PPTRenderer.h"

namespace DmRenderer {

PPTRenderer::~PPTRenderer() = default;

void PPTRenderer::Reset() {}

} // namespace DmRenderer
