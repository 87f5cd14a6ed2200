/*
 * Manages the OpenGL context and render target across attachments and passes finished pixels to
 * the device context. Attach makes the context current and resizes the kept target or builds one
 * from the ranked formats; Detach resets the state and puts the target aside for the next time.
 * SwapBuffers and Present read the target's front buffer into the attached DeviceContext. Close is
 * what finally destroys both, target first.
 */
#include "Server/render/core/GLContext.h"

#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/WindowTarget.h"
#include "Server/render/core/DeviceContext.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace DmRenderer {

namespace {

std::unique_ptr<Gl::RenderTarget> MakeTarget(Gl::Context& context, bool forBitmap, int width, int height,
                                             const Gl::PixelFormatDescriptor& format) {
    if (forBitmap)
        return std::make_unique<Gl::BitmapTarget>(context, width, height, format);
    return std::make_unique<Gl::WindowTarget>(context, width, height, format);
}

// A picture's target, accumulation buffer and read-back buffers are tens
// of megabytes each. The C library would hand such blocks straight back to
// the system and map fresh, zero-filled pages for the next picture, which
// costs more than drawing it on a software renderer; kept in the heap, the
// next picture of the session reuses them.
void KeepPictureBuffersForReuse() {
    // These settings apply to the whole process, so they are made once however often Attach runs.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
}

} // namespace

GLContext::~GLContext() {
    Close();
}

bool GLContext::MakeContextCurrent() {
    // An existing context only needs to become current; the attribute pushes below are for a new
    // one, as RestoreDefaultState renews them at each detachment.
    if (context_) {
        context_->MakeCurrent();
        return true;
    }
    try {
        context_ = std::make_unique<Gl::Context>();
        context_->MakeCurrent();
    } catch (const Gl::Error& e) {
        std::fprintf(stderr, "Dioramix: no OpenGL context: %s\n", e.what());
        // If MakeCurrent threw, the pointer is already set; without the reset the next call would
        // take the early path above with a context that failed.
        context_.reset();
        return false;
    }
    // The state of the new context, given back at every detachment.
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    return true;
}

void GLContext::RestoreDefaultState() {
    const Gl::Functions& fn = context_->Fn();
    GLint value = 0;
    // The index is nonzero while a display list is being compiled. It is closed first because many
    // of the calls below would otherwise be recorded into the list instead of carried out.
    glGetIntegerv(GL_LIST_INDEX, &value);
    if (value != 0)
        glEndList();
    glGetIntegerv(GL_RENDER_MODE, &value);
    if (value != GL_RENDER)
        glRenderMode(GL_RENDER);
    fn.UseProgram(0);
    fn.BindFramebuffer(GL_FRAMEBUFFER, 0);
    const struct {
        GLenum mode, depth;
    } stacks[] = {{GL_TEXTURE, GL_TEXTURE_STACK_DEPTH},
                  {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH},
                  {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH}};
    for (const auto& stack : stacks) {
        glMatrixMode(stack.mode);
        // A matrix stack's depth starts at 1, so a depth of 3 means two pops before the last
        // matrix is set to identity.
        glGetIntegerv(stack.depth, &value);
        for (; value > 1; --value)
            glPopMatrix();
        glLoadIdentity();
    }
    // Attribute stacks start at 0, so every level is popped. The last pop brings back the state
    // saved when the context was new, and the push afterwards saves it again for the next
    // detachment.
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &value);
    for (; value > 0; --value)
        glPopAttrib();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &value);
    for (; value > 0; --value)
        glPopClientAttrib();
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // Each call may clear only one error flag, so it repeats until none is left and the next
    // attachment does not see old errors.
    while (glGetError() != GL_NO_ERROR) {
    }
}

bool GLContext::Attach(DeviceContext* dc, bool forBitmap, int colourBits) {
    // Comes first because it moves the current target into keptTarget_, where the code below can
    // reuse it.
    Detach();
    KeepPictureBuffersForReuse();
    if (!MakeContextCurrent())
        return false;
    attached_ = true;
    dc_ = dc;
    Desktop::Size size = dc ? dc->GetSize() : Desktop::Size{1, 1};
    // A size of 0 by 480 becomes 1 by 480, so a target is never asked for with an empty side.
    // Without a device context it is 1 by 1.
    const int width = std::max(size.cx, 1), height = std::max(size.cy, 1);
    // The last target serves again when it is of the same kind.
    if (keptTarget_ && keptForBitmap_ == forBitmap && keptColourBits_ == colourBits) {
        // If resizing throws, target_ stays null, the kept target is dropped and a new one is
        // built below.
        try {
            keptTarget_->Resize(width, height);
            target_ = std::move(keptTarget_);
        } catch (const Gl::Error&) {
        }
    }
    keptTarget_.reset();
    keptForBitmap_ = forBitmap;
    keptColourBits_ = colourBits;
    if (!target_) {
        // A format that cannot be built just gives way to the next; index and descriptor are
        // recorded only once a target exists.
        for (const ScoredPixelFormat& candidate :
             RankPixelFormats(Gl::OfferedPixelFormats(), colourBits, forBitmap)) {
            try {
                target_ = MakeTarget(*context_, forBitmap, width, height, candidate.descriptor);
            } catch (const Gl::Error&) {
                continue;
            }
            pixelFormatIndex_ = candidate.index;
            pixelFormat_ = candidate.descriptor;
            break;
        }
    }
    if (!target_) {
        try {
            // A bitmap falls back to the requested colour depth, a window to the screen's.
            target_ = MakeTarget(
                *context_, forBitmap, width, height,
                Gl::StandardPixelFormat(forBitmap, forBitmap ? colourBits : Gl::ScreenColorBits()));
        } catch (const Gl::Error& e) {
            std::fprintf(stderr, "Dioramix: no render target: %s\n", e.what());
        }
    }
    if (target_) {
        if (pixelFormat_.Has(Gl::PixelFormatDescriptor::NeedPalette))
            palette_ = BuildPalette(pixelFormat_);
        target_->Bind();
    }
    // Success here means a current context, not a target, so callers must still check Target() for
    // null.
    return true;
}

void GLContext::GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const {
    index = pixelFormatIndex_;
    format = pixelFormat_;
}

void GLContext::Detach() {
    if (context_) {
        // Resetting the state issues OpenGL calls, which act on the context current on this
        // thread.
        if (!context_->IsCurrent())
            context_->MakeCurrent();
        // The test keeps a second Detach, such as the one in Close, from overwriting the kept
        // target with null.
        if (target_)
            keptTarget_ = std::move(target_);
        RestoreDefaultState();
        context_->Release();
    }
    attached_ = false;
    palette_.clear();
    dc_ = nullptr;
}

void GLContext::Close() {
    Detach();
    if (context_) {
        // Detach has released the context, so it is made current again while the target built on
        // it is destroyed; the context itself goes last.
        context_->MakeCurrent();
        keptTarget_.reset();
        context_->Release();
        context_.reset();
    }
}

Gl::WindowTarget* GLContext::Window() const {
    // Gives null for a bitmap target and also when there is no target.
    return dynamic_cast<Gl::WindowTarget*>(target_.get());
}

void GLContext::SwapBuffers() {
    if (!target_)
        return;
    if (Gl::WindowTarget* window = Window())
        window->SwapBuffers();
    // Follows the swap because Present reads the front buffer, which holds the new picture only
    // after it.
    Present();
}

void GLContext::Present() {
    if (!target_ || !dc_)
        return;
    const int width = target_->Width(), height = target_->Height();
    // Rounds a row up to a multiple of 4 bytes, matching Picture::Stride: width 5 needs 15 bytes
    // and gets 16.
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels = dc_->SpareBuffer();
    // A reused buffer may have another picture's size, so it is fitted to this one before reading.
    pixels.resize(stride * static_cast<std::size_t>(height));
    target_->ReadBgr(pixels.data(), stride, Gl::ColorBuffer::Front);
    dc_->Present(width, height, std::move(pixels));
}

ScoredPixelFormat GLContext::DescribeBestPixelFormat(bool forBitmap, int colourBits) {
    const auto ranked = RankPixelFormats(Gl::OfferedPixelFormats(), colourBits, forBitmap);
    // With no ranked format the result is a default-constructed one.
    return ranked.empty() ? ScoredPixelFormat{} : ranked.front();
}

} // namespace DmRenderer
