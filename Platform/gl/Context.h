#pragma once
#include "Platform/gl/Functions.h"

#include <EGL/egl.h>
#include <string>

namespace Gl {

// An offscreen desktop OpenGL context (compatibility profile, so the 1.1 fixed
// function pipeline, display lists, selection and feedback all work). It has
// no window: drawing goes into render targets (WindowTarget, BitmapTarget).
//
// Threads: the context may be made on any thread, but it is current on at most
// one thread at a time and every GL call, target and accumulation operation
// must come from the thread that made it current. Destroy it on that thread
// (or after Release) and after every target made with it.
class Context {
public:
    // Raises Gl::Error with the reasons when no context can be made.
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Makes the context current on the calling thread. The first call checks
    // what the driver offers (OpenGL 3.0 framebuffer objects, float targets,
    // shaders, not a core profile) and raises Gl::Error when it falls short.
    void MakeCurrent();
    // Leaves the calling thread without a current context when this one is
    // current there; does nothing otherwise.
    void Release();
    // True when the context is current on the calling thread.
    bool IsCurrent() const;
    // Raises Gl::Error unless the context is current on the calling thread.
    void RequireCurrent() const;

    // The entry points beyond OpenGL 1.1; valid after the first MakeCurrent.
    const Functions& Fn() const { return fn_; }

    // GL_VENDOR, GL_RENDERER and GL_VERSION, read at the first MakeCurrent.
    const std::string& Vendor() const { return vendor_; }
    const std::string& Renderer() const { return renderer_; }
    const std::string& Version() const { return version_; }
    // The renderer is a software rasteriser (llvmpipe and its kin).
    bool Software() const { return software_; }

    EGLContext Handle() const { return handle_; }

    // The context current on the calling thread through this layer, or null.
    static Context* Current();

private:
    friend class AccumulationBuffer;
    void CheckDriver();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext handle_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    Functions fn_;
    bool checked_ = false;
    bool software_ = false;
    std::string vendor_, renderer_, version_;
    unsigned accumulationProgram_ = 0;
};

} // namespace Gl
