/*
 * Lets OpenGL draw into textures instead of a window: a framebuffer object holds one or two colour
 * textures and, when the format asks for depth, a renderbuffer. The constructor checks the format,
 * creates the object names and lets Allocate give them storage and attach them; Resize runs
 * Allocate again on the same names. Attachment 0 is the back buffer, or the only one, and
 * attachment 1 the front buffer of a double-buffered target. The reading methods end in
 * ReadPixels, which copies a whole buffer to the caller's memory. Drawing and reading need the
 * context current; the destructor copes without it.
 */
#include "Platform/gl/RenderTarget.h"

#include "Platform/gl/AccumulationBuffer.h"
#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/StateGuard.h"

#include <algorithm>
#include <string>

namespace Gl {

namespace {

void CheckFormat(const PixelFormatDescriptor& f, bool window) {
    using F = PixelFormatDescriptor;
    const char* kind = window ? "window" : "bitmap";
    // Throws and so never returns: the checks run in order and the first one broken supplies the
    // message.
    auto fail = [&](const std::string& why) {
        throw Error(std::string("A ") + kind + " target cannot have this pixel format: " + why + ".");
    };
    if (!f.Has(F::SupportOpenGL))
        fail("it does not support OpenGL");
    if (!f.Has(window ? F::DrawToWindow : F::DrawToBitmap))
        fail(window ? "it does not draw to a window" : "it does not draw to a bitmap");
    if (f.pixelType != F::PixelType::Rgba || f.Has(F::NeedPalette))
        fail("only RGBA formats without a palette are offered");
    if (f.colorBits != 24 && f.colorBits != 32)
        fail(std::to_string(f.colorBits) + " colour bits (24 or 32 are offered)");
    if (f.depthBits != 0 && f.depthBits != 16 && f.depthBits != 24 && f.depthBits != 32)
        fail(std::to_string(f.depthBits) + " depth bits (16, 24 or 32 are offered)");
    // Stencil shares storage with depth, so 8 stencil bits with 16 depth bits are refused, while 0
    // stencil bits pass with every depth accepted above.
    if (f.stencilBits != 0 && (f.stencilBits != 8 || f.depthBits < 24))
        fail(std::to_string(f.stencilBits) + " stencil bits with " + std::to_string(f.depthBits) +
             " depth bits (8 stencil bits come with 24 or 32 depth bits)");
}

// A single-buffered target has no attachment 1, so there front and back both mean attachment 0.
GLenum Attachment(ColorBuffer b, bool doubleBuffered) {
    return (b == ColorBuffer::Front && doubleBuffered) ? GL_COLOR_ATTACHMENT1 : GL_COLOR_ATTACHMENT0;
}

} // namespace

// Returns 0 for a format without depth; Allocate does not ask in that case, because no
// renderbuffer was created.
GLenum RenderTarget::DepthStorage(const PixelFormatDescriptor& f) {
    switch (f.depthBits) {
    case 16:
        return GL_DEPTH_COMPONENT16;
    case 24:
        return f.stencilBits ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    case 32:
        return f.stencilBits ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
    default:
        return 0;
    }
}

// A target must fit as a texture, as a renderbuffer and as a viewport, so the smallest limit
// counts: 16384, 8192 and a viewport of 32768 x 32768 give 8192.
int RenderTarget::MaxSize(const Context& context) {
    context.RequireCurrent();
    GLint texture = 0, renderbuffer = 0, viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    return std::min({texture, renderbuffer, viewport[0], viewport[1]});
}

RenderTarget::RenderTarget(Context& context, int width, int height, const PixelFormatDescriptor& format,
                           bool window)
    : context_(context), owner_(context.Handle()), format_(format) {
    context_.RequireCurrent();
    // Checked before any GL object is created, so a refused format leaves nothing to release.
    CheckFormat(format, window);
    const Functions& fn = context_.Fn();
    StateGuard guard(fn);
    fn.GenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &colour_[0]);
    // With one buffer both entries name the same texture, which is why the delete calls pass a
    // count of 1 in that case.
    colour_[1] = colour_[0];
    if (window && format.Has(PixelFormatDescriptor::DoubleBuffer))
        glGenTextures(1, &colour_[1]);
    if (format.depthBits)
        fn.GenRenderbuffers(1, &depth_);
    try {
        Allocate(width, height);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the names are
        // released here.
        fn.DeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(DoubleBuffered() ? 2 : 1, colour_);
        if (depth_)
            fn.DeleteRenderbuffers(1, &depth_);
        throw;
    }
}

RenderTarget::~RenderTarget() {
    // Goes first, while the framebuffer and textures of the target it was made from still exist.
    accumulation_.reset();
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
    glDeleteTextures(DoubleBuffered() ? 2 : 1, colour_);
    if (depth_)
        fn.DeleteRenderbuffers(1, &depth_);
}

// Gives the existing names storage of the new size and attaches them. The size is checked before
// any storage is touched, so a size out of range leaves the target as it was.
void RenderTarget::Allocate(int width, int height) {
    context_.RequireCurrent();
    const int max = MaxSize(context_);
    if (width < 1 || height < 1 || width > max || height > max)
        throw Error("A render target of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels cannot be made (1 to " + std::to_string(max) + " pixels each way).");
    const Functions& fn = context_.Fn();
    StateGuard guard(fn);
    // Clears errors left by earlier calls, so that the out-of-memory check below sees only those
    // raised from here on.
    while (glGetError() != GL_NO_ERROR) {
    }
    // With an unpack buffer bound, the null pointer given to glTexImage2D would mean offset 0 in
    // that buffer rather than no initial data.
    fn.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    const bool alpha = format_.colorBits == 32;
    for (int i = 0; i < (DoubleBuffered() ? 2 : 1); ++i) {
        glBindTexture(GL_TEXTURE_2D, colour_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, width, height, 0, alpha ? GL_RGBA : GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    if (depth_) {
        fn.BindRenderbuffer(GL_RENDERBUFFER, depth_);
        fn.RenderbufferStorage(GL_RENDERBUFFER, DepthStorage(format_), width, height);
    }
    if (glGetError() == GL_OUT_OF_MEMORY)
        throw Error("Out of memory for a render target of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels.");

    fn.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    fn.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_[0], 0);
    if (DoubleBuffered())
        fn.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, colour_[1], 0);
    if (depth_) {
        fn.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // Depth and stencil are packed in one renderbuffer, so the same name is attached at both
        // points.
        if (format_.stencilBits)
            fn.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // The draw buffer is state of the framebuffer object; setting it from drawBuffer_ keeps the
    // selection across a resize.
    glDrawBuffer(Attachment(drawBuffer_, DoubleBuffered()));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum status = fn.CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw Error("The driver cannot draw into a render target of this format (framebuffer status 0x" +
                    [&] {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "%04X", status);
                        return std::string(buf);
                    }() +
                    ").");
    // Recorded last, once the framebuffer is known to be complete; the reading methods size their
    // copies from these.
    width_ = width;
    height_ = height;
}

// An unchanged size keeps the picture; any other size gets new storage with undefined contents.
void RenderTarget::Resize(int width, int height) {
    context_.RequireCurrent();
    if (width == width_ && height == height_)
        return;
    Allocate(width, height);
}

void RenderTarget::Bind() {
    context_.RequireCurrent();
    context_.Fn().BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

// glDrawBuffer acts on the bound framebuffer, hence the Bind first; the target stays bound
// afterwards.
void RenderTarget::SetDrawBuffer(ColorBuffer buffer) {
    Bind();
    drawBuffer_ = buffer;
    glDrawBuffer(Attachment(buffer, DoubleBuffered()));
}

// Swaps the texture behind attachment 0 without copying pixels. Ownership swaps too: the
// destructor will delete the texture passed in, and the one returned becomes the caller's.
unsigned RenderTarget::ExchangeBack(unsigned texture) {
    const unsigned old = colour_[0];
    if (!DoubleBuffered())
        colour_[1] = texture;
    colour_[0] = texture;
    const Functions& fn = context_.Fn();
    // Only the draw binding is borrowed and put back, so the caller's framebuffer bindings stay as
    // they were.
    GLint draw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    fn.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    return old;
}

// Rows arrive bottom row first, as OpenGL stores them. A rowLength of 0 means rows of width_
// pixels, and pixels must have room for height_ rows with their padding.
void RenderTarget::ReadPixels(void* pixels, GLenum format, int alignment, int rowLength,
                              ColorBuffer buffer) const {
    context_.RequireCurrent();
    const Functions& fn = context_.Fn();
    StateGuard guard(fn);
    fn.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // With a pack buffer bound, the pointer would be taken as an offset into it instead of the
    // caller's memory.
    fn.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glReadBuffer(Attachment(buffer, DoubleBuffered()));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width_, height_, format, GL_UNSIGNED_BYTE, pixels);
    // The read buffer belongs to the framebuffer object, so it is set back to attachment 0, as
    // Allocate left it.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
}

// Expresses the stride through the pack settings so that GL writes straight into the caller's
// rows. For 3 pixels a row has 9 bytes: stride 9 is read with alignment 1, and stride 12 matches
// alignment 4.
void RenderTarget::ReadBgr(std::uint8_t* pixels, std::size_t stride, ColorBuffer buffer) const {
    const std::size_t row = 3 * static_cast<std::size_t>(width_);
    auto padded = [&](std::size_t a) { return (row + a - 1) / a * a; };
    if (stride == row)
        return ReadPixels(pixels, GL_BGR, 1, 0, buffer);
    for (int a : {2, 4, 8})
        if (stride == padded(static_cast<std::size_t>(a)))
            return ReadPixels(pixels, GL_BGR, a, 0, buffer);
    // Wider rows work when the stride is a whole number of pixels: for 3 pixels, stride 30 becomes
    // a row length of 10. Other strides, and those shorter than a row, raise an error.
    if (stride > row && stride % 3 == 0)
        return ReadPixels(pixels, GL_BGR, 1, static_cast<int>(stride / 3), buffer);
    throw Error("A row stride of " + std::to_string(stride) + " bytes does not fit " +
                std::to_string(width_) + " pixels of 3 bytes.");
}

std::vector<std::uint8_t> RenderTarget::ReadBgr(ColorBuffer buffer) const {
    // Rows are rounded up to 4 bytes, so 3 pixels take 12 bytes; the overload above accepts such a
    // stride for every width.
    const std::size_t stride = (3 * static_cast<std::size_t>(width_) + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height_));
    ReadBgr(pixels.data(), stride, buffer);
    return pixels;
}

std::vector<std::uint8_t> RenderTarget::ReadRgba(ColorBuffer buffer) const {
    std::vector<std::uint8_t> pixels(4 * static_cast<std::size_t>(width_) *
                                     static_cast<std::size_t>(height_));
    // Pixels of 4 bytes always meet alignment 4, so the rows have no padding.
    ReadPixels(pixels.data(), GL_RGBA, 4, 0, buffer);
    return pixels;
}

// Made on the first call, so targets that never accumulate do not pay for it; later calls return
// the same buffer, which lives no longer than the target.
AccumulationBuffer& RenderTarget::Accumulation() {
    context_.RequireCurrent();
    if (!accumulation_)
        accumulation_.reset(new AccumulationBuffer(*this));
    return *accumulation_;
}

} // namespace Gl
