#pragma once
#include "Platform/gl/Functions.h"

namespace Gl {

// Saves the GL state the layer's own operations touch (framebuffer,
// renderbuffer and program bindings, viewport, the 2D texture of unit 0, the
// capabilities that change how a quad is drawn, blending, colour mask, colour
// clamping, pixel packing) and puts it back when it goes out of scope, so the
// caller's fixed-function state is as it was. Needs a current context.
class StateGuard {
public:
    explicit StateGuard(const Functions& fn);
    ~StateGuard();
    StateGuard(const StateGuard&) = delete;
    StateGuard& operator=(const StateGuard&) = delete;

    // Puts the capabilities that would change a full-screen quad (depth,
    // stencil, alpha and face tests, logic op, stipple, smoothing, dithering,
    // user clip planes) out of the way; blending too. Scissoring stays as the
    // caller set it.
    void PlainDrawing() const;

private:
    static constexpr int kMaxClipPlanes = 8;
    const Functions& fn_;
    GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, renderbuffer_ = 0, program_ = 0;
    GLint viewport_[4] = {};
    GLint activeTexture_ = 0, texture2D_ = 0;
    GLint polygonMode_[2] = {};
    GLint blendSrcRgb_ = 0, blendDstRgb_ = 0, blendSrcAlpha_ = 0, blendDstAlpha_ = 0;
    GLint blendEqRgb_ = 0, blendEqAlpha_ = 0;
    GLboolean colorMask_[4] = {};
    GLint clampFragment_ = 0;
    GLint packAlignment_ = 0, packRowLength_ = 0, packSkipRows_ = 0, packSkipPixels_ = 0, packBuffer_ = 0;
    GLint unpackBuffer_ = 0;
    GLint clipPlanes_ = 0;
    unsigned enabledMask_ = 0;
};

} // namespace Gl
