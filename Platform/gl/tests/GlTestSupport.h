#pragma once
#include "Platform/gl/Context.h"
#include "Platform/gl/Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <thread>

namespace GlTest {

// Why no context can be made here; empty when one can. Probed once.
inline const std::string& ContextFailure() {
    static const std::string why = [] {
        std::string reason;
        std::thread([&] {
            try {
                Gl::Context c;
                c.MakeCurrent();
            } catch (const std::exception& e) {
                reason = e.what();
                if (reason.empty())
                    reason = "unknown failure";
            }
        }).join();
        return reason;
    }();
    return why;
}

// Runs body on a thread of its own with a fresh current context; an exception
// escaping the body fails the test.
inline void OnGlThread(const std::function<void(Gl::Context&)>& body) {
    std::exception_ptr error;
    std::thread([&] {
        try {
            Gl::Context context;
            context.MakeCurrent();
            body(context);
        } catch (...) {
            error = std::current_exception();
        }
    }).join();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception on the GL thread: " << e.what();
        }
    }
}

// Tests that need a context: skipped with the reason when EGL cannot make one,
// failed instead when CI=true.
class GlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string& why = ContextFailure();
        if (why.empty())
            return;
        const char* ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "No OpenGL context can be made: " << why;
        GTEST_SKIP() << "No OpenGL context can be made here: " << why;
    }
};

// Draws an axis-aligned rectangle in pixel coordinates of a w x h target with a
// flat colour and no lighting, depth or blending.
inline void PixelOrtho(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

inline void FillRect(float x0, float y0, float x1, float y1, unsigned char r, unsigned char g,
                     unsigned char b) {
    glColor3ub(r, g, b);
    glRectf(x0, y0, x1, y1);
}

} // namespace GlTest
