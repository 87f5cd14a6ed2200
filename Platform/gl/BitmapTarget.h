#pragma once
#include "Platform/gl/RenderTarget.h"

namespace Gl {

// A single-buffered target of a fixed size standing for a memory bitmap:
// pictures are drawn here and read back as bitmap rows (ReadBgr).
class BitmapTarget : public RenderTarget {
public:
    // The format must draw to a bitmap; Gl::Error otherwise, or when the size
    // is out of range. The context must be current on the calling thread.
    BitmapTarget(Context& context, int width, int height,
                 const PixelFormatDescriptor& format = StandardPixelFormat(true, 24));
};

} // namespace Gl
