// Shapes made by the render tests get the renderer's components, as the
// application's shapes do.
#include "Server/render/components/ShapeComponentFactory.h"

namespace {

struct Installed {
    Installed() { DmRenderer::ComponentFactory::SetBuiltIn(&factory); }
    DmRenderer::ShapeComponentFactory factory;
} installed;

} // namespace
