#include "Server/model/services/PPTRenderer.h"

namespace DmRenderer {

PPTRenderer::~PPTRenderer() = default;

void PPTRenderer::Reset() {}

} // namespace DmRenderer
