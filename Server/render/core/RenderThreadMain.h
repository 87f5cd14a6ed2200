#pragma once
#include <functional>
#include <memory>

namespace DmRenderer {

class OpenGLRenderingThread;
struct RenderMailbox;

// Makes the drawing object on the rendering thread.
using DrawingObjectFactory = std::function<std::unique_ptr<OpenGLRenderingThread>(RenderMailbox&)>;

// The rendering thread's procedure: makes the drawing object, publishes it
// in the mailbox, serves requests until Quit and draws the progressive
// passes of a render between them. Lowers its own priority first (best
// effort).
void RenderThreadMain(RenderMailbox& mailbox, const DrawingObjectFactory& makeDrawingObject);

} // namespace DmRenderer
