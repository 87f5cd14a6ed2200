/*
 * Keeps a weighted sum of a render target's colours in a float texture and writes it back to the
 * target on request. Load and Accumulate both go through Stage, which sets up to three passes
 * aside and adds them together with a fourth in one draw. Multiply and Return call Flush first, so
 * that pending passes count. EnsureStorage comes before other work on the buffer's GL objects in
 * each operation, as it makes them on first use and again after a resize. The shader program is
 * kept in the Context, where buffers of the same context share it.
 */
#include "Platform/gl/AccumulationBuffer.h"

#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/RenderTarget.h"
#include "Platform/gl/StateGuard.h"

#include <algorithm>
#include <string>

namespace Gl {

namespace {

// A full-viewport quad (glRectf(-1, -1, 1, 1)) whose fragments are the sum of
// up to four sources' texels, each times its weight, or the first weight
// alone (count 0). Matrices are not used.
const char* const kVertexShader = R"(#version 130
void main() {
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
)";

// Texels are fetched at the fragment's own window position, without filtering. Sources and
// destination must therefore match pixel for pixel, which is why the textures have the target's
// size and the viewport starts at 0, 0.
const char* const kFragmentShader = R"(#version 130
uniform sampler2D source0, source1, source2, source3;
uniform vec4 weights;
uniform int count;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = count == 0 ? vec4(weights.x) : texelFetch(source0, p, 0) * weights.x;
    if (count > 1)
        c += texelFetch(source1, p, 0) * weights.y;
    if (count > 2)
        c += texelFetch(source2, p, 0) * weights.z;
    if (count > 3)
        c += texelFetch(source3, p, 0) * weights.w;
    gl_FragColor = c;
}
)";

// The caller owns the shader returned. One that fails to compile is deleted before the throw, and
// the driver's log goes into the message.
unsigned Compile(const Functions& fn, GLenum kind, const char* source) {
    const GLuint shader = fn.CreateShader(kind);
    fn.ShaderSource(shader, 1, &source, nullptr);
    fn.CompileShader(shader);
    GLint ok = 0;
    fn.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        fn.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        fn.DeleteShader(shader);
        throw Error(std::string("The accumulation shader does not compile: ") + log);
    }
    return shader;
}

} // namespace

AccumulationBuffer::AccumulationBuffer(RenderTarget& target)
    : target_(target), owner_(target.GetContext().Handle()) {}

// GL names mean something only in their own context, so nothing is deleted unless the owner is
// current. The stored handle is compared before target_ is used. Passes still pending are dropped,
// not drawn.
AccumulationBuffer::~AccumulationBuffer() {
    if (eglGetCurrentContext() != owner_ || !framebuffer_)
        return;
    const Functions& fn = target_.GetContext().Fn();
    GLint draw = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    if (static_cast<unsigned>(draw) == framebuffer_)
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    fn.DeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    // After exchanges with the target these need not be the textures generated here; what is
    // deleted is whatever the slots hold now.
    glDeleteTextures(kBatch - 1, copies_);
}

void AccumulationBuffer::Load(float value, Colour after) {
    Stage(value, true, after);
}
void AccumulationBuffer::Accumulate(float value, Colour after) {
    Stage(value, false, after);
}

void AccumulationBuffer::Multiply(float value) {
    target_.GetContext().RequireCurrent();
    EnsureStorage();
    Flush();
    // With a count of 0 the shader puts out the weight itself and blending multiplies the buffer
    // by it: 0.8 in the buffer and a value of 0.5 leave 0.4.
    const float weights[1] = {value};
    Draw(framebuffer_, nullptr, weights, 0, true);
}

void AccumulationBuffer::Return(float value) {
    target_.GetContext().RequireCurrent();
    EnsureStorage();
    Flush();
    const float weights[1] = {value};
    // Drawn without blending, so the target's colour is replaced. The sum itself is only read and
    // can be returned again with another value.
    Draw(target_.Framebuffer(), &texture_, weights, 1, false);
}

// Sets one pass aside or, when it is the fourth, draws the batch. Four Accumulate calls in a row
// fill copies_[0] to copies_[2], then read the last pass straight from the back buffer, and
// staged_ is 0 again. Passes share a batch only under the same scissor state, and a Load can only
// be the first of its batch.
void AccumulationBuffer::Stage(float value, bool load, Colour after) {
    const Context& context = target_.GetContext();
    context.RequireCurrent();
    EnsureStorage();
    const Functions& fn = context.Fn();
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    int box[4] = {};
    if (scissor)
        glGetIntegerv(GL_SCISSOR_BOX, box);
    const bool exchange = after == Colour::Undefined;
    // A load outside any scissor box replaces all that is pending.
    if (load && !scissor)
        staged_ = 0;
    if (!exchange && !fn.CopyImageSubData) {
        // Without copies each pass is added on its own.
        Flush();
        const unsigned back = target_.ColorTexture(ColorBuffer::Back);
        const float weights[1] = {value};
        // A load overwrites and an accumulate adds. The flush above keeps the order, since passes
        // exchanged earlier may still be pending.
        Draw(framebuffer_, &back, weights, 1, !load);
        return;
    }
    const bool sameBox = scissor == stagedScissor_ && (!scissor || std::equal(box, box + 4, stagedBox_));
    // A load inside a scissor box leaves the pixels outside it alone, so earlier passes must reach
    // the buffer before it. A pass under another box cannot join either, because a batch is drawn
    // with a single box.
    if (staged_ > 0 && (load || !sameBox))
        Flush();
    // The first pass settles the load flag and the box for the whole batch; the test above lets in
    // only passes that agree.
    if (staged_ == 0) {
        stagedLoad_ = load;
        stagedScissor_ = scissor;
        std::copy(box, box + 4, stagedBox_);
    }
    weights_[staged_] = value;
    // With kBatch at 4 there are three slots, so passes 0 to 2 are set aside and pass 3 falls
    // through to the draw below.
    if (staged_ + 1 < kBatch) {
        if (exchange) {
            // The pass's texture is set aside; the spare one in its slot
            // becomes the back buffer.
            copies_[staged_] = target_.ExchangeBack(copies_[staged_]);
        } else {
            // Copying does not wait for the drawing still queued in the driver.
            glFlush();
            fn.CopyImageSubData(target_.ColorTexture(ColorBuffer::Back), GL_TEXTURE_2D, 0, 0, 0, 0,
                                copies_[staged_], GL_TEXTURE_2D, 0, 0, 0, 0, width_, height_, 1);
        }
        ++staged_;
        return;
    }
    // The last of a batch is read where it was drawn.
    unsigned textures[kBatch];
    std::copy(copies_, copies_ + kBatch - 1, textures);
    // No exchange takes place here even for Colour::Undefined: the back buffer simply keeps the
    // pass, which that mode allows.
    textures[kBatch - 1] = target_.ColorTexture(ColorBuffer::Back);
    // Cleared before the draw, which can throw, so that a full batch is never left staged and the
    // next pass starts at slot 0. The weights stay in place for DrawStaged.
    staged_ = 0;
    DrawStaged(textures, kBatch);
}

void AccumulationBuffer::Flush() {
    // The count is taken and cleared first, so a throw from the draw does not leave the same
    // passes to be added twice.
    const int count = staged_;
    staged_ = 0;
    if (count > 0)
        DrawStaged(copies_, count);
}

// The caller may have changed the scissor since the passes were staged, so the batch is drawn
// under the recorded state and the current one is put back afterwards.
void AccumulationBuffer::DrawStaged(const unsigned* textures, int count) {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    int box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    if (stagedScissor_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(stagedBox_[0], stagedBox_[1], stagedBox_[2], stagedBox_[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    Draw(framebuffer_, textures, weights_, count, !stagedLoad_);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
}

// Links the program once for each context and looks up the uniform locations once for each buffer.
// A buffer that finds the program already made still has to fetch its own locations, for which
// weightsLocation_ at -1 is the sign.
unsigned AccumulationBuffer::Program() {
    Context& context = target_.GetContext();
    const Functions& fn = context.Fn();
    if (!context.accumulationProgram_) {
        const unsigned vs = Compile(fn, GL_VERTEX_SHADER, kVertexShader);
        unsigned fs = 0;
        try {
            fs = Compile(fn, GL_FRAGMENT_SHADER, kFragmentShader);
        } catch (...) {
            fn.DeleteShader(vs);
            throw;
        }
        const GLuint program = fn.CreateProgram();
        fn.AttachShader(program, vs);
        fn.AttachShader(program, fs);
        fn.LinkProgram(program);
        // A shader attached to a program lives on until the program lets go of it, so both can be
        // deleted whether or not the link worked.
        fn.DeleteShader(vs);
        fn.DeleteShader(fs);
        GLint ok = 0;
        fn.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            fn.GetProgramInfoLog(program, sizeof log, nullptr, log);
            fn.DeleteProgram(program);
            throw Error(std::string("The accumulation shader does not link: ") + log);
        }
        context.accumulationProgram_ = program;
    }
    const unsigned program = context.accumulationProgram_;
    if (weightsLocation_ < 0) {
        weightsLocation_ = fn.GetUniformLocation(program, "weights");
        countLocation_ = fn.GetUniformLocation(program, "count");
        for (int i = 0; i < kBatch; ++i)
            sourceLocations_[i] = fn.GetUniformLocation(program, ("source" + std::to_string(i)).c_str());
    }
    return program;
}

// Returns at once while the size is unchanged. Otherwise storage is allocated afresh and the sum
// starts from 0. Each failure sets the size to 0 before it throws, so the next call tries again
// instead of taking half-made storage as ready.
void AccumulationBuffer::EnsureStorage() {
    const int w = target_.Width(), h = target_.Height();
    if (framebuffer_ && w == width_ && h == height_)
        return;
    const Functions& fn = target_.GetContext().Fn();
    StateGuard guard(fn);
    if (!framebuffer_) {
        fn.GenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &texture_);
        glGenTextures(kBatch - 1, copies_);
    }
    // Pending passes have the old size and their textures are about to be reallocated, so they are
    // dropped along with the old sum.
    staged_ = 0;
    // With an unpack buffer bound, the null pointers below would be offsets into it and not a
    // request for empty storage.
    fn.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    fn.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Errors left by earlier calls are drained, so that the test below speaks for this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        width_ = height_ = 0;
        throw Error("Out of memory for an accumulation buffer of " + std::to_string(w) + " x " +
                    std::to_string(h) + " pixels.");
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    {
        // The copies have the back buffer's own format, as copying and
        // taking the back buffer's place need.
        GLint format = 0;
        glBindTexture(GL_TEXTURE_2D, target_.ColorTexture(ColorBuffer::Back));
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
        for (const unsigned copy : copies_) {
            glBindTexture(GL_TEXTURE_2D, copy);
            glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
        if (glGetError() == GL_OUT_OF_MEMORY) {
            width_ = height_ = 0;
            throw Error("Out of memory for an accumulation buffer of " + std::to_string(w) + " x " +
                        std::to_string(h) + " pixels.");
        }
    }
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    fn.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    // The draw buffer is state of the bound framebuffer, so this has to follow the bind.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    if (fn.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        width_ = height_ = 0;
        throw Error("The driver cannot draw into a float accumulation buffer.");
    }
    // A clear obeys the scissor box and the colour mask; both are opened so that the whole buffer
    // starts at 0.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLfloat zero[4] = {0, 0, 0, 0};
    fn.ClearBufferfv(GL_COLOR, 0, zero);
    // The size is recorded last, once everything has worked, because it marks the storage as
    // ready.
    width_ = w;
    height_ = h;
}

void AccumulationBuffer::Draw(unsigned framebuffer, const unsigned* textures, const float* weights, int count,
                              bool blend) {
    const Functions& fn = target_.GetContext().Fn();
    StateGuard guard(fn);
    guard.PlainDrawing();
    // Without clamping, values outside 0..1 reach the float buffer, such as those from a weight of
    // 2 or a negative one.
    fn.ClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
    fn.UseProgram(Program());
    float w[kBatch] = {};
    // Even a count of 0 brings one weight, the factor to multiply by. Unused weights stay 0.
    std::copy(weights, weights + std::max(count, 1), w);
    fn.Uniform4f(weightsLocation_, w[0], w[1], w[2], w[3]);
    fn.Uniform1i(countLocation_, count);
    GLint bound[kBatch] = {};
    // Units past count are emptied, so the texture being drawn into cannot stay bound to one of
    // the program's samplers. Counting down leaves unit 0 active.
    for (int i = kBatch - 1; i >= 0; --i) {
        fn.Uniform1i(sourceLocations_[i], i);
        fn.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound[i]);
        glBindTexture(GL_TEXTURE_2D, i < count ? textures[i] : 0);
    }
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The buffer's own operations write all four channels.
    if (framebuffer == framebuffer_)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (blend) {
        glEnable(GL_BLEND);
        fn.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        // Adds, or multiplies by the weight alone.
        if (count > 0)
            fn.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
        else
            fn.BlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_SRC_ALPHA);
    }
    glViewport(0, 0, width_, height_);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
    // The guard puts back unit 0 only.
    for (int i = 1; i < kBatch; ++i) {
        fn.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound[i]));
    }
}

} // namespace Gl
