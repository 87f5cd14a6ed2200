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
//
// Load and Accumulate set the back buffer aside and add a batch of such
// passes in one draw, so that a run of passes costs one full-screen float
// draw per batch rather than per pass; Multiply and Return add what is
// pending first.
class AccumulationBuffer {
public:
    // What Load and Accumulate leave in the colour buffer.
    enum class Colour {
        // The pass as drawn, as glAccum leaves it: the pass is copied aside.
        Kept,
        // Undefined, in the back buffer and in the front one when it is the
        // same buffer, until the caller clears and redraws all of it or
        // Returns into all of it. The pass's own texture is set aside and a
        // spare one takes its place, so nothing is copied and the driver
        // need not finish drawing the pass first. Draws into the target
        // afterwards go to the spare texture (ColorTexture names it).
        Undefined,
    };

    ~AccumulationBuffer();
    AccumulationBuffer(const AccumulationBuffer&) = delete;
    AccumulationBuffer& operator=(const AccumulationBuffer&) = delete;

    // acc = colour × value
    void Load(float value, Colour after = Colour::Kept);
    // acc = acc + colour × value
    void Accumulate(float value, Colour after = Colour::Kept);
    // acc = acc × value
    void Multiply(float value);
    // colour = acc × value, clamped to 0..1
    void Return(float value);

private:
    friend class RenderTarget;
    explicit AccumulationBuffer(RenderTarget& target);

    // Colours added in one draw: the copies set aside and the back buffer.
    static constexpr int kBatch = 4;

    void Stage(float value, bool load, Colour after);
    void Flush();
    void DrawStaged(const unsigned* textures, int count);
    // Draws a full-screen quad into `framebuffer`: the sum of the textures
    // times their weights (none: weights[0] alone), added to what is there
    // when blend is set.
    void Draw(unsigned framebuffer, const unsigned* textures, const float* weights, int count, bool blend);
    void EnsureStorage();
    unsigned Program();

    RenderTarget& target_;
    EGLContext owner_;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0, height_ = 0;
    int weightsLocation_ = -1, countLocation_ = -1;
    int sourceLocations_[kBatch] = {-1, -1, -1, -1};
    // Passes set aside and not yet added (the first `staged_`; the others
    // are spare), with their weights; the batch replaces the buffer when it
    // began with Load. It is added with the scissor box it was staged under.
    unsigned copies_[kBatch - 1] = {};
    float weights_[kBatch] = {};
    int staged_ = 0;
    bool stagedLoad_ = false;
    bool stagedScissor_ = false;
    int stagedBox_[4] = {};
};

} // namespace Gl
