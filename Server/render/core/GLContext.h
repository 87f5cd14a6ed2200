#pragma once
#include "Platform/gl/PixelFormatDescriptor.h"
#include "Server/render/core/PixelFormatChoice.h"

#include <memory>
#include <optional>
#include <vector>

namespace Gl {
class Context;
class RenderTarget;
class WindowTarget;
} // namespace Gl

namespace DmRenderer {

class DeviceContext;

// Binds the rendering thread to a device context: makes an OpenGL context
// current on the calling thread and builds the context's target (a window
// or a bitmap target) with the best pixel format that works. The context
// and the last target outlive a detachment: the next attachment finds them
// again (the target resized when needed), with the context's state as new.
// Rendering thread only.
class GLContext {
public:
    GLContext() = default;
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // True when a context was made current. The formats offered are ranked
    // for the target and tried best first; when none can be built, the
    // standard format is tried, and when that fails too nothing is drawn
    // (Target() stays null) while the kept format stays as it was.
    bool Attach(DeviceContext* dc, bool forBitmap, int colourBits);
    DeviceContext* GetDC() const { return dc_; }
    // Index 0 and an empty descriptor before the first successful choice.
    void GetPixelFormat(int& index, Gl::PixelFormatDescriptor& format) const;
    // Ends the attachment: the context is no longer current, its state is
    // set back to what a new context has, and it stays, with its target, for
    // the next attachment.
    void Detach();
    // Detaches and releases the context and its target.
    void Close();

    // The context while attached; null otherwise.
    Gl::Context* GetGl() const { return attached_ ? context_.get() : nullptr; }
    // The target drawn into; null while detached or when none could be built.
    Gl::RenderTarget* Target() const { return target_.get(); }
    // The window target, or null for a bitmap.
    Gl::WindowTarget* Window() const;
    // The palette of a palette format; empty otherwise.
    const std::vector<PaletteEntry>& Palette() const { return palette_; }

    // A window: shows the back buffer and hands the picture to the device
    // context. A bitmap: hands its pixels to the device context.
    void SwapBuffers();
    // Hands the front buffer to the device context without a swap.
    void Present();

    // The format a target of the kind would be built with: its index (0 when
    // none) and descriptor. Builds no target.
    static ScoredPixelFormat DescribeBestPixelFormat(bool forBitmap, int colourBits);

private:
    bool MakeContextCurrent();
    void RestoreDefaultState();

    DeviceContext* dc_ = nullptr;
    bool attached_ = false;
    std::unique_ptr<Gl::Context> context_;
    std::unique_ptr<Gl::RenderTarget> target_;
    std::unique_ptr<Gl::RenderTarget> keptTarget_; // the target of the last attachment
    bool keptForBitmap_ = false;
    int keptColourBits_ = 0;
    std::vector<PaletteEntry> palette_;
    int pixelFormatIndex_ = 0;
    Gl::PixelFormatDescriptor pixelFormat_;
};

} // namespace DmRenderer
