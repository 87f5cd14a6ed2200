#pragma once
#include <EGL/egl.h>

namespace Gl {

class RenderTarget;

// The accumulation buffer of a render target, kept in a float framebuffer of
// the target's size (32 bits per channel). The operations behave as glAccum's
// on the target: the colour read is the target's back buffer, the colour
// written by Return goes to its draw buffer, and all of them keep to the
// scissor box when the scissor test is on. Return clamps to 0..1 and honours
// the colour write mask; the others write all four channels.
//
// Each operation leaves the caller's GL state as it was (bindings, viewport,
// matrices, capabilities, blending, colour mask, textures). The context must
// be current on the calling thread. After a resize of the target the buffer
// is made again, cleared to 0.
class AccumulationBuffer {
public:
    ~AccumulationBuffer();
    AccumulationBuffer(const AccumulationBuffer&) = delete;
    AccumulationBuffer& operator=(const AccumulationBuffer&) = delete;

    // acc = colour × value
    void Load(float value);
    // acc = acc + colour × value
    void Accumulate(float value);
    // acc = acc × value
    void Multiply(float value);
    // colour = acc × value, clamped to 0..1
    void Return(float value);

private:
    friend class RenderTarget;
    explicit AccumulationBuffer(RenderTarget& target);

    enum class Op { Load, Accumulate, Multiply, Return };
    void Apply(Op op, float value);
    void EnsureStorage();
    unsigned Program();

    RenderTarget& target_;
    EGLContext owner_;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;
    int scaleLocation_ = -1, useSourceLocation_ = -1, sourceLocation_ = -1;
};

} // namespace Gl
