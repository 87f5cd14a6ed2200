#pragma once
#include "Platform/gl/AccumulationBuffer.h"
#include "Platform/gl/PixelFormatDescriptor.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Gl {

class Context;

// The colour buffers of a target. A single-buffered target has one buffer,
// named by both.
enum class ColorBuffer { Back, Front };

// An offscreen framebuffer object with a colour buffer (two for a double
// buffered target), a depth (and stencil) buffer as its pixel format says and,
// made on first use, a float accumulation buffer. Base of WindowTarget and
// BitmapTarget.
//
// Every operation needs the target's context current on the calling thread
// (Gl::Error otherwise). Operations other than Bind and SetDrawBuffer leave
// the caller's GL state as it was.
class RenderTarget {
public:
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const PixelFormatDescriptor& Format() const { return format_; }
    bool DoubleBuffered() const { return colour_[1] != colour_[0]; }
    Context& GetContext() const { return context_; }

    // Binds the target for drawing and reading; drawing goes to the buffer
    // chosen by SetDrawBuffer (the back buffer unless changed).
    void Bind();
    // Chooses the colour buffer drawing goes to, as glDrawBuffer(GL_FRONT or
    // GL_BACK) does for a window; binds the target.
    void SetDrawBuffer(ColorBuffer buffer);
    ColorBuffer DrawBuffer() const { return drawBuffer_; }

    // Gives the buffers a new size; their contents (and the accumulation
    // buffer's) are lost. Nothing happens when the size is the same. Gl::Error
    // when the size is out of range; the target keeps its old size then.
    void Resize(int width, int height);

    // Reads a colour buffer as 24-bit blue-green-red pixels, rows bottom-up
    // (the layout of a device-independent bitmap), `stride` bytes apart:
    // 3 × width, or 3 × width rounded up to 2, 4 or 8 bytes, or any multiple
    // of 3 not below 3 × width. Gl::Error for another stride.
    void ReadBgr(std::uint8_t* pixels, std::size_t stride, ColorBuffer buffer = ColorBuffer::Front) const;
    // The same into a new buffer with rows padded to 4 bytes.
    std::vector<std::uint8_t> ReadBgr(ColorBuffer buffer = ColorBuffer::Front) const;
    // Reads a colour buffer as red-green-blue-alpha bytes, rows bottom-up,
    // 4 × width bytes apart. A 24-bit target reads alpha 255.
    std::vector<std::uint8_t> ReadRgba(ColorBuffer buffer = ColorBuffer::Front) const;

    // The accumulation buffer of this target (made on first use, the size of
    // the target, cleared to 0).
    AccumulationBuffer& Accumulation();

    // GL names, for callers that draw the pixels elsewhere. The colour
    // textures' names change when the accumulation buffer sets a pass aside
    // without keeping the colour buffer (AccumulationBuffer::Colour).
    unsigned Framebuffer() const { return framebuffer_; }
    unsigned ColorTexture(ColorBuffer buffer) const { return colour_[buffer == ColorBuffer::Front ? 1 : 0]; }

    // The largest width and height a target can have in the current context.
    static int MaxSize(const Context& context);
    // The internal format of the depth (and stencil) buffer of a format; 0
    // for none.
    static GLenum DepthStorage(const PixelFormatDescriptor& format);

protected:
    // Raises Gl::Error when the format is not one a target of this kind can
    // have, the size is out of range or the framebuffer is incomplete.
    RenderTarget(Context& context, int width, int height, const PixelFormatDescriptor& format, bool window);
    void Allocate(int width, int height);

private:
    friend class AccumulationBuffer;
    // Puts `texture` (this target's size and colour format) in the back
    // buffer's place, and the front buffer's when it is the same; gives back
    // the texture it replaces.
    unsigned ExchangeBack(unsigned texture);
    void ReadPixels(void* pixels, GLenum format, int alignment, int rowLength, ColorBuffer buffer) const;

    Context& context_;
    EGLContext owner_;
    PixelFormatDescriptor format_;
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colour_[2] = {0, 0}; // back, front (the same texture when single-buffered)
    unsigned depth_ = 0;
    ColorBuffer drawBuffer_ = ColorBuffer::Back;
    std::unique_ptr<AccumulationBuffer> accumulation_;
};

} // namespace Gl
