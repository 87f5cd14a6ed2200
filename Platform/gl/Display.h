#pragma once
#include <EGL/egl.h>
#include <string>

namespace Gl {

// The process-wide EGL display the contexts are made on: Mesa's surfaceless
// platform first, then the first EGL device, then the default display.
// Initialised once, on first use, from any thread; never terminated (other
// code of the process may share the same display).
class Display {
public:
    // The display; raises Gl::Error with every reason when none works.
    static const Display& Get();
    // The display, or null when none works (no exception).
    static const Display* Find();
    // Starts opening the display on a thread of its own, so that the
    // driver loads while the caller does other work; the first Find or Get
    // waits for it. Only the first call starts one.
    static void OpenInBackground();
    // Waits for the opening OpenInBackground started. Call it before the
    // process exits: exit destroys the driver's own static objects, and a
    // thread still loading the driver then never finishes.
    static void FinishBackground();

    EGLDisplay Handle() const { return handle_; }
    // Contexts need no surface (EGL_KHR_surfaceless_context).
    bool Surfaceless() const { return surfaceless_; }
    // Contexts need no config (EGL_KHR_no_config_context).
    bool Configless() const { return configless_; }
    // The display renders in software (EGL_MESA_device_software); also set
    // by the first context whose renderer names a software rasteriser.
    bool Software() const;
    // "surfaceless", "device" or "default".
    const std::string& Platform() const { return platform_; }
    const std::string& Vendor() const { return vendor_; }

    // A config for desktop OpenGL, one with pbuffers when Pbuffers(); null
    // when the display has none.
    EGLConfig Config() const { return config_; }
    bool Pbuffers() const { return pbuffers_; }

    void NoteSoftwareRenderer() const;

private:
    Display() = default;
    bool Open(EGLDisplay d, const char* platform, std::string& why);

    EGLDisplay handle_ = EGL_NO_DISPLAY;
    bool surfaceless_ = false;
    bool configless_ = false;
    mutable bool software_ = false;
    std::string platform_;
    std::string vendor_;
    EGLConfig config_ = nullptr;
    bool pbuffers_ = false;
};

} // namespace Gl
