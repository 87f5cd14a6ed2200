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
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
    });
}

} // namespace

GLContext::~GLContext() {
    Detach();
}

bool GLContext::Attach(DeviceContext* dc, bool forBitmap, int colourBits) {
    Detach();
    KeepPictureBuffersForReuse();
    dc_ = dc;
    try {
        context_ = std::make_unique<Gl::Context>();
        context_->MakeCurrent();
    } catch (const Gl::Error& e) {
        std::fprintf(stderr, "Dioramix: no OpenGL context: %s\n", e.what());
        context_.reset();
        return false;
    }
    Desktop::Size size = dc ? dc->GetSize() : Desktop::Size{1, 1};
    const int width = std::max(size.cx, 1), height = std::max(size.cy, 1);
    for (const ScoredPixelFormat& candidate :
         RankPixelFormats(Gl::OfferedPixelFormats(), colourBits, forBitmap)) {
        try {
            target_ = MakeTarget(*context_, forBitmap, width, height, candidate.descriptor);
        } catch (const Gl::Error&) {
            continue;
        }
        pixelFormatIndex_ = candidate.index;
        pixelFormat_ = candidate.descriptor;
        if (pixelFormat_.Has(Gl::PixelFormatDescriptor::NeedPalette))
            palette_ = BuildPalette(pixelFormat_);
        break;
    }
    if (!target_) {
        try {
            target_ = MakeTarget(
                *context_, forBitmap, width, height,
                Gl::StandardPixelFormat(forBitmap, forBitmap ? colourBits : Gl::ScreenColorBits()));
        } catch (const Gl::Error& e) {
            std::fprintf(stderr, "Dioramix: no render target: %s\n", e.what());
        }
    }
    if (target_)
        target_->Bind();
    return true;
}

void GLContext::GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const {
    index = pixelFormatIndex_;
    format = pixelFormat_;
}

void GLContext::Detach() {
    if (context_) {
        if (!context_->IsCurrent())
            context_->MakeCurrent();
        target_.reset();
        context_->Release();
        context_.reset();
    }
    palette_.clear();
    dc_ = nullptr;
}

Gl::WindowTarget* GLContext::Window() const {
    return dynamic_cast<Gl::WindowTarget*>(target_.get());
}

void GLContext::SwapBuffers() {
    if (!target_)
        return;
    if (Gl::WindowTarget* window = Window())
        window->SwapBuffers();
    Present();
}

void GLContext::Present() {
    if (!target_ || !dc_)
        return;
    const int width = target_->Width(), height = target_->Height();
    const std::size_t stride = (3 * static_cast<std::size_t>(width) + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels = dc_->SpareBuffer();
    pixels.resize(stride * static_cast<std::size_t>(height));
    target_->ReadBgr(pixels.data(), stride, Gl::ColorBuffer::Front);
    dc_->Present(width, height, std::move(pixels));
}

ScoredPixelFormat GLContext::DescribeBestPixelFormat(bool forBitmap, int colourBits) {
    const auto ranked = RankPixelFormats(Gl::OfferedPixelFormats(), colourBits, forBitmap);
    return ranked.empty() ? ScoredPixelFormat{} : ranked.front();
}

} // namespace DmRenderer
