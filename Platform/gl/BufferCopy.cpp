/*
 * Keeps a second set of colour, depth and stencil storage beside a render target and copies
 * between the two by framebuffer blits. The constructor takes size and format from the target and
 * makes renderbuffers to match. Save and Restore check with Fits that the target they are given
 * still agrees, then share Blit, run in opposite directions. The colour copied is that of the
 * target's current draw buffer, so a change of draw buffer between Save and Restore changes where
 * it lands. The context must be current for construction, Save and Restore.
 */
#include "Platform/gl/BufferCopy.h"

#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/RenderTarget.h"
#include "Platform/gl/StateGuard.h"

namespace Gl {

BufferCopy::BufferCopy(RenderTarget& target)
    : context_(target.GetContext()), owner_(context_.Handle()), format_(target.Format()),
      width_(target.Width()), height_(target.Height()) {
    context_.RequireCurrent();
    const Functions& fn = context_.Fn();
    StateGuard guard(fn);
    // Old errors are drained first, or an earlier one could be taken for a failure of the
    // allocations below.
    while (glGetError() != GL_NO_ERROR) {
    }
    fn.GenFramebuffers(1, &framebuffer_);
    fn.GenRenderbuffers(1, &colour_);
    fn.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    fn.RenderbufferStorage(GL_RENDERBUFFER, format_.colorBits == 32 ? GL_RGBA8 : GL_RGB8, width_, height_);
    fn.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    fn.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // A format without depth storage leaves depth_ at 0, and that is what the later steps test to
    // skip depth and stencil.
    if (const GLenum depth = RenderTarget::DepthStorage(format_)) {
        fn.GenRenderbuffers(1, &depth_);
        fn.BindRenderbuffer(GL_RENDERBUFFER, depth_);
        fn.RenderbufferStorage(GL_RENDERBUFFER, depth, width_, height_);
        fn.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // Depth and stencil share one renderbuffer, attached at both points.
        if (format_.stencilBits)
            fn.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const bool outOfMemory = glGetError() == GL_OUT_OF_MEMORY;
    const GLenum status = fn.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // The destructor does not run when a constructor throws, so what was made has to be deleted
    // here.
    if (outOfMemory || status != GL_FRAMEBUFFER_COMPLETE) {
        fn.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fn.DeleteFramebuffers(1, &framebuffer_);
        fn.DeleteRenderbuffers(1, &colour_);
        if (depth_)
            fn.DeleteRenderbuffers(1, &depth_);
        throw Error(outOfMemory ? "Out of memory for a copy of a render target's buffers."
                                : "The driver cannot keep a copy of a render target's buffers.");
    }
}

BufferCopy::~BufferCopy() {
    // Without the context current here the objects go with the context.
    if (eglGetCurrentContext() != owner_)
        return;
    const Functions& fn = context_.Fn();
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    if (static_cast<unsigned>(draw) == framebuffer_)
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (static_cast<unsigned>(read) == framebuffer_)
        fn.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    fn.DeleteFramebuffers(1, &framebuffer_);
    fn.DeleteRenderbuffers(1, &colour_);
    if (depth_)
        fn.DeleteRenderbuffers(1, &depth_);
}

// Depth and stencil can be blitted only between equal formats, and the copy is pixel for pixel, so
// the size and all three bit counts must agree.
bool BufferCopy::Fits(const RenderTarget& target) const {
    return target.Width() == width_ && target.Height() == height_ &&
           target.Format().colorBits == format_.colorBits && target.Format().depthBits == format_.depthBits &&
           target.Format().stencilBits == format_.stencilBits;
}

void BufferCopy::Save(const RenderTarget& target) {
    if (!Fits(target))
        throw Error("A copy of a render target's buffers was kept for another size or format.");
    Blit(target.Framebuffer(), framebuffer_, target, true);
}

void BufferCopy::Restore(RenderTarget& target) const {
    if (!Fits(target))
        throw Error("A copy of a render target's buffers was kept for another size or format.");
    Blit(framebuffer_, target.Framebuffer(), target, false);
}

void BufferCopy::Blit(unsigned from, unsigned to, const RenderTarget& target, bool saving) const {
    context_.RequireCurrent();
    const Functions& fn = context_.Fn();
    StateGuard guard(fn);
    GLboolean depthMask = GL_TRUE;
    GLint stencilMask = 0;
    // These two masks are put back by hand at the end of the copy.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    // Blits honour the scissor box and the write masks; a copy does not.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    // A double-buffered target that draws to its front buffer has that picture in attachment 1;
    // otherwise attachment 0 is the one drawn.
    const GLenum drawn = target.DoubleBuffered() && target.DrawBuffer() == ColorBuffer::Front
                             ? GL_COLOR_ATTACHMENT1
                             : GL_COLOR_ATTACHMENT0;
    fn.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // The target's draw buffer is already the one drawn; the copy has one.
    if (saving)
        glReadBuffer(drawn);
    GLbitfield buffers = GL_COLOR_BUFFER_BIT;
    // Stencil lives in the depth renderbuffer, so it is copied only when there is one.
    if (depth_)
        buffers |= GL_DEPTH_BUFFER_BIT | (format_.stencilBits ? GL_STENCIL_BUFFER_BIT : 0);
    // Both rectangles are the same, so nothing is scaled; GL_NEAREST is the only filter allowed
    // once depth or stencil is included.
    fn.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, buffers, GL_NEAREST);
    // The read buffer belongs to the target's framebuffer object and would outlast this call, so
    // it goes back to attachment 0 while that framebuffer is still bound for reading.
    if (saving)
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDepthMask(depthMask);
    glStencilMask(static_cast<GLuint>(stencilMask));
}

} // namespace Gl
