/*
 * Looks up OpenGL entry points by name through EGL and keeps them as typed function pointers in
 * one table. Load hands the required names to Fetch in a fixed order, and Fetch either fills the
 * slot or throws. An exception leaves the slots before the missing name filled and the later ones
 * as they were, so the table is ready only once Load has returned.
 */
#include "Platform/gl/Functions.h"

#include "Platform/gl/Error.h"

#include <EGL/egl.h>
#include <string>

namespace Gl {

namespace {

// F is deduced from the slot, so the generic pointer from EGL is cast to that slot's signature;
// the compiler cannot check that the name matches it.
template <typename F> void Fetch(F& slot, const char* name) {
    auto p = eglGetProcAddress(name);
    if (!p)
        throw Error(std::string("The OpenGL driver lacks ") + name + ".");
    slot = reinterpret_cast<F>(p);
}

} // namespace

void Functions::Load() {
    Fetch(GenFramebuffers, "glGenFramebuffers");
    Fetch(DeleteFramebuffers, "glDeleteFramebuffers");
    Fetch(BindFramebuffer, "glBindFramebuffer");
    Fetch(FramebufferTexture2D, "glFramebufferTexture2D");
    Fetch(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Fetch(CheckFramebufferStatus, "glCheckFramebufferStatus");
    Fetch(GenRenderbuffers, "glGenRenderbuffers");
    Fetch(DeleteRenderbuffers, "glDeleteRenderbuffers");
    Fetch(BindRenderbuffer, "glBindRenderbuffer");
    Fetch(RenderbufferStorage, "glRenderbufferStorage");
    Fetch(BlitFramebuffer, "glBlitFramebuffer");
    Fetch(ClearBufferfv, "glClearBufferfv");
    Fetch(ClampColor, "glClampColor");
    Fetch(ActiveTexture, "glActiveTexture");
    Fetch(BindBuffer, "glBindBuffer");
    Fetch(BlendFuncSeparate, "glBlendFuncSeparate");
    Fetch(BlendEquationSeparate, "glBlendEquationSeparate");
    Fetch(CreateShader, "glCreateShader");
    Fetch(ShaderSource, "glShaderSource");
    Fetch(CompileShader, "glCompileShader");
    Fetch(GetShaderiv, "glGetShaderiv");
    Fetch(GetShaderInfoLog, "glGetShaderInfoLog");
    Fetch(DeleteShader, "glDeleteShader");
    Fetch(CreateProgram, "glCreateProgram");
    Fetch(AttachShader, "glAttachShader");
    Fetch(LinkProgram, "glLinkProgram");
    Fetch(GetProgramiv, "glGetProgramiv");
    Fetch(GetProgramInfoLog, "glGetProgramInfoLog");
    Fetch(DeleteProgram, "glDeleteProgram");
    Fetch(UseProgram, "glUseProgram");
    Fetch(GetUniformLocation, "glGetUniformLocation");
    Fetch(Uniform1f, "glUniform1f");
    Fetch(Uniform1i, "glUniform1i");
    Fetch(Uniform4f, "glUniform4f");
    // Bypasses Fetch so that a null result is stored instead of raising an error; test this slot
    // before calling it.
    CopyImageSubData = reinterpret_cast<PFNGLCOPYIMAGESUBDATAPROC>(eglGetProcAddress("glCopyImageSubData"));
}

} // namespace Gl
