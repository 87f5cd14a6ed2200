/*
 * Finds one working EGL display for the process and records what contexts on it need. Find tries
 * the candidates in order inside a call_once, handing each to Open, which either fills in the
 * object or adds its reason to a shared text. The outcome is final: later calls return the same
 * display, or null, without trying again. Get turns a null into an exception carrying the
 * collected reasons. The background opener merely runs Find early on another thread, and call_once
 * makes other callers wait for it.
 */
#include "Platform/gl/Display.h"

#include "Platform/gl/Error.h"

#include <EGL/eglext.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace Gl {

namespace {

// Matches whole words in a space-separated list, since one extension name can be the start of a
// longer one. A find counts only if a space or an end of the list lies on both sides; otherwise
// the search goes on behind it. A null list, as from a failed query, holds nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list)
        return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk)
            return true;
    }
    return false;
}

std::string EglErrorText(EGLint e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "EGL error 0x%04X", static_cast<unsigned>(e));
    return buf;
}

std::once_flag g_once;
const Display* g_display = nullptr;
// Written inside the call_once in Find, so it can be read without a lock once Find has returned.
std::string g_failure;
// Atomic because contexts on several threads may set it after the display is open. It only ever
// goes from false to true.
std::atomic<bool> g_software{false};

} // namespace

// Tests one candidate and fills in the members from it. On failure it appends "platform: reason; "
// to why and returns false, and the same object is then used for the next candidate.
bool Display::Open(EGLDisplay d, const char* platform, std::string& why) {
    if (d == EGL_NO_DISPLAY) {
        why += std::string(platform) + ": no display; ";
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) {
        why += std::string(platform) + ": " + EglErrorText(eglGetError()) + " on initialisation; ";
        return false;
    }
    const char* ext = eglQueryString(d, EGL_EXTENSIONS);
    const char* apis = eglQueryString(d, EGL_CLIENT_APIS);
    // Desktop OpenGL is the word "OpenGL" on its own; "OpenGL_ES" does not count.
    if ((std::string(" ") + (apis ? apis : "") + " ").find(" OpenGL ") == std::string::npos) {
        why += std::string(platform) + ": no desktop OpenGL; ";
        return false;
    }
    handle_ = d;
    platform_ = platform;
    const char* vendor = eglQueryString(d, EGL_VENDOR);
    vendor_ = vendor ? vendor : "";
    surfaceless_ = HasExtension(ext, "EGL_KHR_surfaceless_context");
    configless_ =
        HasExtension(ext, "EGL_KHR_no_config_context") || HasExtension(ext, "EGL_MESA_configless_context");

    // A config is needed for a pbuffer, or for contexts when the display
    // cannot make them without one.
    const EGLint pbufferAttrs[] = {EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_BIT,
                                   EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_NONE};
    const EGLint anyAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_DONT_CARE,
                               EGL_NONE};
    EGLint count = 0;
    // Prefers a config with pbuffers and falls back to one that merely renders OpenGL. The count
    // is tested too, because eglChooseConfig succeeds even when nothing matches.
    if (eglChooseConfig(d, pbufferAttrs, &config_, 1, &count) && count > 0)
        pbuffers_ = true;
    else if (!eglChooseConfig(d, anyAttrs, &config_, 1, &count) || count < 1)
        config_ = nullptr;
    // Contexts need a way to be current (surfaceless or a pbuffer) and a way to be created
    // (configless or a config). A pbuffer config meets both, so a rejected candidate never leaves
    // pbuffers_ set for the next one.
    if ((!surfaceless_ && !pbuffers_) || (!configless_ && !config_)) {
        why += std::string(platform) + ": no config for OpenGL contexts; ";
        handle_ = EGL_NO_DISPLAY;
        return false;
    }

    // Software or hardware: ask the display's device when EGL can say.
    auto queryDisplay =
        reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(eglGetProcAddress("eglQueryDisplayAttribEXT"));
    auto queryDevice =
        reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    // Client extensions are asked for with no display. EGL versions without them return null,
    // which HasExtension takes as an empty list.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (queryDisplay && queryDevice && HasExtension(client, "EGL_EXT_device_query")) {
        EGLAttrib device = 0;
        if (queryDisplay(d, EGL_DEVICE_EXT, &device) && device) {
            const char* devExt = queryDevice(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS);
            if (HasExtension(devExt, "EGL_MESA_device_software"))
                g_software = true;
        }
    }
    return true;
}

bool Display::Software() const {
    return g_software.load();
}

void Display::NoteSoftwareRenderer() const {
    g_software = true;
}

const Display* Display::Find() {
    std::call_once(g_once, [] {
        // Never destroyed: a thread opening it may still run at exit.
        static Display& display = *new Display;
        std::string why;
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);

        if (HasExtension(client, "EGL_MESA_platform_surfaceless") &&
            display.Open(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                         "surfaceless", why)) {
            g_display = &display;
            return;
        }
        if (HasExtension(client, "EGL_EXT_platform_device") &&
            HasExtension(client, "EGL_EXT_device_enumeration")) {
            auto queryDevices =
                reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
            EGLint n = 0;
            // The first call only asks for the number of devices, the second fills the array and
            // updates n to what was really written.
            if (queryDevices && queryDevices(0, nullptr, &n) && n > 0) {
                std::vector<EGLDeviceEXT> devices(static_cast<size_t>(n));
                queryDevices(n, devices.data(), &n);
                for (EGLint i = 0; i < n; ++i) {
                    if (display.Open(
                            eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[size_t(i)], nullptr),
                            "device", why)) {
                        g_display = &display;
                        return;
                    }
                }
            }
        }
        if (display.Open(eglGetDisplay(EGL_DEFAULT_DISPLAY), "default", why)) {
            g_display = &display;
            return;
        }
        // Cuts the "; " that Open leaves after the last reason.
        if (why.size() >= 2)
            why.resize(why.size() - 2);
        g_failure = "No OpenGL display is available (" + why + ").";
    });
    return g_display;
}

namespace {
// Guards the thread object in g_opener, not the display. Find never takes this lock, so
// FinishBackground can hold it while joining.
std::mutex g_openerLock;
// Joined at the latest when static objects go, for callers that never
// call FinishBackground.
struct Opener {
    std::thread thread;
    ~Opener() {
        if (thread.joinable())
            thread.join();
    }
} g_opener;
} // namespace

void Display::OpenInBackground() {
    static std::once_flag started;
    std::call_once(started, [] {
        const std::lock_guard lock(g_openerLock);
        g_opener.thread = std::thread([] { Find(); });
    });
}

void Display::FinishBackground() {
    // After the join the thread is no longer joinable, so repeated calls, or calls with nothing
    // started, do nothing.
    const std::lock_guard lock(g_openerLock);
    if (g_opener.thread.joinable())
        g_opener.thread.join();
}

const Display& Display::Get() {
    const Display* d = Find();
    // Find has already run to its end here, so g_failure is complete whenever the pointer is null.
    if (!d)
        throw Error(g_failure);
    return *d;
}

} // namespace Gl
