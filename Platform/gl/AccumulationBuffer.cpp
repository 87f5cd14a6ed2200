#include "Platform/gl/AccumulationBuffer.h"

#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/RenderTarget.h"
#include "Platform/gl/StateGuard.h"

#include <string>

namespace Gl {

namespace {

// A full-viewport quad (glRectf(-1, -1, 1, 1)) whose fragments are a texel of
// the source scaled by a factor, or the factor alone. Matrices are not used.
const char* const kVertexShader = R"(#version 130
void main() {
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 130
uniform sampler2D source;
uniform bool useSource;
uniform float scale;
void main() {
    vec4 c = useSource ? texelFetch(source, ivec2(gl_FragCoord.xy), 0) : vec4(1.0);
    gl_FragColor = c * scale;
}
)";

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
}

void AccumulationBuffer::Load(float value) {
    Apply(Op::Load, value);
}
void AccumulationBuffer::Accumulate(float value) {
    Apply(Op::Accumulate, value);
}
void AccumulationBuffer::Multiply(float value) {
    Apply(Op::Multiply, value);
}
void AccumulationBuffer::Return(float value) {
    Apply(Op::Return, value);
}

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
    if (scaleLocation_ < 0) {
        scaleLocation_ = fn.GetUniformLocation(program, "scale");
        useSourceLocation_ = fn.GetUniformLocation(program, "useSource");
        sourceLocation_ = fn.GetUniformLocation(program, "source");
    }
    return program;
}

void AccumulationBuffer::EnsureStorage() {
    const int w = target_.Width(), h = target_.Height();
    if (framebuffer_ && w == width_ && h == height_)
        return;
    const Functions& fn = target_.GetContext().Fn();
    StateGuard guard(fn);
    if (!framebuffer_) {
        fn.GenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &texture_);
    }
    fn.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    fn.ActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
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
    fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    fn.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    if (fn.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        width_ = height_ = 0;
        throw Error("The driver cannot draw into a float accumulation buffer.");
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLfloat zero[4] = {0, 0, 0, 0};
    fn.ClearBufferfv(GL_COLOR, 0, zero);
    width_ = w;
    height_ = h;
}

void AccumulationBuffer::Apply(Op op, float value) {
    Context& context = target_.GetContext();
    context.RequireCurrent();
    EnsureStorage();
    const Functions& fn = context.Fn();
    StateGuard guard(fn);
    guard.PlainDrawing();
    fn.ClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FALSE);
    fn.UseProgram(Program());
    fn.Uniform1f(scaleLocation_, value);
    fn.Uniform1i(useSourceLocation_, op != Op::Multiply);
    fn.Uniform1i(sourceLocation_, 0);
    fn.ActiveTexture(GL_TEXTURE0);

    switch (op) {
    case Op::Load:
    case Op::Accumulate:
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glBindTexture(GL_TEXTURE_2D, target_.ColorTexture(ColorBuffer::Back));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (op == Op::Accumulate) {
            glEnable(GL_BLEND);
            fn.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            fn.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
        }
        break;
    case Op::Multiply:
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glBindTexture(GL_TEXTURE_2D, 0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        fn.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        fn.BlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_SRC_ALPHA);
        break;
    case Op::Return:
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.Framebuffer());
        glBindTexture(GL_TEXTURE_2D, texture_);
        break;
    }
    glViewport(0, 0, width_, height_);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

} // namespace Gl
