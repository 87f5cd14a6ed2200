#pragma once
#include "Platform/gl/PixelFormatDescriptor.h"

#include <EGL/egl.h>

namespace Gl {

class Context;
class RenderTarget;

// A copy of what a render target's draw buffer and depth (and stencil)
// buffer hold, to be put back later: a picture drawn once and drawn over
// many times. It has the target's size and format as they were when it was
// made; Fits says whether it still matches.
//
// Save and Restore copy whole buffers whatever the scissor box, colour and
// depth write masks, and leave the caller's GL state as it was. The
// context must be current on the calling thread.
class BufferCopy {
public:
    explicit BufferCopy(RenderTarget& target);
    ~BufferCopy();
    BufferCopy(const BufferCopy&) = delete;
    BufferCopy& operator=(const BufferCopy&) = delete;

    // The target has the size and format the copy was made for.
    bool Fits(const RenderTarget& target) const;
    // Copies the target's draw buffer and depth buffer into the copy.
    void Save(const RenderTarget& target);
    // Copies them back into the target.
    void Restore(RenderTarget& target) const;

private:
    void Blit(unsigned from, unsigned to, const RenderTarget& target, bool saving) const;

    Context& context_;
    EGLContext owner_;
    PixelFormatDescriptor format_;
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

} // namespace Gl
