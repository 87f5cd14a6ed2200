#pragma once
#include "Platform/gl/RenderTarget.h"

namespace Gl {

// The target of a view: the size of the view's client area, resizable, and
// double-buffered when its format says so. Drawing goes to the back buffer;
// SwapBuffers copies it to the front buffer, which is what the view shows and
// what ReadBgr and ReadRgba read by default. Drawing into the front buffer
// (SetDrawBuffer(ColorBuffer::Front)) changes what is shown directly.
class WindowTarget : public RenderTarget {
public:
    // The format must draw to a window; Gl::Error otherwise, or when the size
    // is out of range. The context must be current on the calling thread.
    WindowTarget(Context& context, int width, int height,
                 const PixelFormatDescriptor& format = StandardPixelFormat(false, 32));

    // Shows the back buffer: copies it to the front buffer (the back buffer
    // keeps its contents). Counts the swap; a single-buffered target only
    // counts.
    void SwapBuffers();
    // Swaps since the target was made.
    long SwapCount() const { return swaps_; }

private:
    long swaps_ = 0;
};

} // namespace Gl
