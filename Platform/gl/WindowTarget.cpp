/*
 * Shows a window target's back buffer by blitting it onto the front one, under a StateGuard that
 * puts the caller's bindings, scissor test and colour mask back.
 */
#include "Platform/gl/WindowTarget.h"

#include "Platform/gl/Context.h"
#include "Platform/gl/StateGuard.h"

namespace Gl {

WindowTarget::WindowTarget(Context& context, int width, int height, const PixelFormatDescriptor& format)
    : RenderTarget(context, width, height, format, true) {}

void WindowTarget::SwapBuffers() {
    Context& context = GetContext();
    context.RequireCurrent();
    ++swaps_;
    if (!DoubleBuffered())
        return;
    const Functions& fn = context.Fn();
    StateGuard guard(fn);
    // Blits honour the scissor box and the colour mask; a swap does not.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    fn.BindFramebuffer(GL_FRAMEBUFFER, Framebuffer());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDrawBuffer(GL_COLOR_ATTACHMENT1);
    fn.BlitFramebuffer(0, 0, Width(), Height(), 0, 0, Width(), Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The draw buffer is state of the framebuffer object, which the guard does not save, so the
    // choice made by SetDrawBuffer is put back here.
    glDrawBuffer(DrawBuffer() == ColorBuffer::Front ? GL_COLOR_ATTACHMENT1 : GL_COLOR_ATTACHMENT0);
}

} // namespace Gl
