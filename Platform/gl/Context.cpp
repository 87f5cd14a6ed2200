/*
 * Creates one offscreen OpenGL context and tracks which thread holds it. The constructor makes the
 * EGL context, plus a tiny pbuffer if the display demands a surface, but asks the driver nothing.
 * The first MakeCurrent binds it, runs CheckDriver and loads the entry points, so these are ready
 * only after that call. EGL is the authority on what is current; t_current only maps that answer
 * back to an object.
 */
#include "Platform/gl/Context.h"

#include "Platform/gl/Display.h"
#include "Platform/gl/Error.h"

#include <EGL/eglext.h>
#include <cstdio>

namespace Gl {

namespace {

thread_local Context* t_current = nullptr;

// Reading the EGL error also resets it, so call this right after the failing call and before any
// other EGL call.
std::string EglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X).", what,
                  static_cast<unsigned>(eglGetError()));
    return buf;
}

std::string GlString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

} // namespace

Context::Context() {
    const Display& display = Display::Get();
    display_ = display.Handle();
    if (!eglBindAPI(EGL_OPENGL_API))
        throw Error(EglError("Selecting desktop OpenGL"));

    const EGLConfig config = display.Configless() ? EGL_NO_CONFIG_KHR : display.Config();
    // The compatibility profile asked for by name first; drivers that do not
    // know the attribute give a compatibility context without it.
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                    EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    handle_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, compatibility);
    if (handle_ == EGL_NO_CONTEXT)
        handle_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    if (handle_ == EGL_NO_CONTEXT)
        throw Error(EglError("Creating an OpenGL context"));

    // Without surfaceless support a context can't be made current with no surface, so a 1x1
    // pbuffer stands in. Otherwise surface_ stays EGL_NO_SURFACE.
    if (!display.Surfaceless()) {
        const EGLint attrs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, display.Config(), attrs);
        if (surface_ == EGL_NO_SURFACE) {
            // The text is taken before the cleanup call can replace the error. The context is
            // destroyed by hand because a throwing constructor runs no destructor.
            std::string why = EglError("Creating a pbuffer for the OpenGL context");
            eglDestroyContext(display_, handle_);
            throw Error(why);
        }
    }
}

Context::~Context() {
    Release();
    eglDestroyContext(display_, handle_);
    if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
}

void Context::MakeCurrent() {
    if (IsCurrent())
        return;
    eglBindAPI(EGL_OPENGL_API);
    if (!eglMakeCurrent(display_, surface_, surface_, handle_)) {
        if (eglGetError() == EGL_BAD_ACCESS)
            throw Error("The OpenGL context is current on another thread.");
        throw Error(EglError("Making the OpenGL context current"));
    }
    t_current = this;
    // A failed check releases the context and leaves checked_ false, so the next MakeCurrent
    // checks again.
    if (!checked_) {
        try {
            CheckDriver();
        } catch (...) {
            Release();
            throw;
        }
        checked_ = true;
    }
}

void Context::CheckDriver() {
    vendor_ = GlString(GL_VENDOR);
    renderer_ = GlString(GL_RENDERER);
    version_ = GlString(GL_VERSION);
    int major = 0, minor = 0;
    if (std::sscanf(version_.c_str(), "%d.%d", &major, &minor) != 2 || major < 3)
        throw Error("OpenGL 3.0 or later is needed; the driver offers \"" + version_ + "\" (" + renderer_ +
                    ").");
    // The profile mask exists from OpenGL 3.2 on: 3.1 skips the query, 3.2 and 4.0 make it.
    if (major > 3 || minor >= 2) {
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        if (mask & GL_CONTEXT_CORE_PROFILE_BIT)
            throw Error("The driver gave a core profile context; the compatibility profile is needed (" +
                        renderer_ + ").");
    }
    fn_.Load();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"}) {
        if (renderer_.find(name) != std::string::npos)
            software_ = true;
    }
    // The finding travels both ways: a software renderer name marks the display, and a display
    // already marked marks this context.
    if (software_)
        Display::Get().NoteSoftwareRenderer();
    else
        software_ = Display::Get().Software();
}

void Context::Release() {
    if (!IsCurrent())
        return;
    eglBindAPI(EGL_OPENGL_API);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (t_current == this)
        t_current = nullptr;
}

bool Context::IsCurrent() const {
    // MakeCurrent bound desktop OpenGL on every thread it ran on.
    return eglGetCurrentContext() == handle_;
}

void Context::RequireCurrent() const {
    if (!IsCurrent())
        throw Error("The OpenGL context is not current on this thread.");
}

Context* Context::Current() {
    // EGL may have been switched without going through this class, so a stale pointer is dropped
    // here.
    if (t_current && !t_current->IsCurrent())
        t_current = nullptr;
    return t_current;
}

} // namespace Gl
