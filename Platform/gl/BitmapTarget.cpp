/*
 * Leaves all the work to RenderTarget, passing false as its last argument.
 */
#include "Platform/gl/BitmapTarget.h"

namespace Gl {

BitmapTarget::BitmapTarget(Context& context, int width, int height, const PixelFormatDescriptor& format)
    : RenderTarget(context, width, height, format, false) {}

} // namespace Gl
