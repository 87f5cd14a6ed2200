/*
 * Checks that one GLContext can serve several device contexts in turn, each starting from clean GL
 * state. Each test does its work on a thread of its own and joins it, because GL keeps the current
 * context per thread: the checks on Gl::Context::Current() thus see only what that thread did. The
 * first test spoils the state between two attachments and looks for leftovers after the second;
 * the other changes the kind of device context.
 */
#include "Platform/gl/RenderTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"
#include "Server/render/core/DeviceContext.h"
#include "Server/render/core/GLContext.h"

#include <GL/gl.h>

#include <thread>

using DmRenderer::DeviceContext;
using DmRenderer::GLContext;

namespace {

class GLContextGlTest : public GlTest::GlFixture {};

// Leaves behind what a careless picture might: a capability, a mask, a
// matrix pushed on another stack, an attribute level never popped.
void Disturb() {
    glEnable(GL_FOG);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glClearColor(0.5f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(3.0f, 0.0f, 0.0f);
    // The push comes after fog is enabled and before line stipple is. Popping this level alone
    // would clear the stipple but bring fog back, so only a full return to the fresh state passes
    // both checks below.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_LINE_STIPPLE);
}

} // namespace

TEST_F(GLContextGlTest, OneContextServesEveryAttachmentFromItsFreshState) {
    std::thread([] {
        GLContext gl;
        DeviceContext small{DeviceContext::Kind::Bitmap, 40, 30};
        DeviceContext large{DeviceContext::Kind::Bitmap, 120, 90};
        ASSERT_TRUE(gl.Attach(&small, true, 24));
        ASSERT_NE(gl.Target(), nullptr);
        // Kept for comparison: GetGl and Target answer null while detached, yet the next Attach
        // must bring back these same two objects.
        Gl::Context* first = gl.GetGl();
        Gl::RenderTarget* target = gl.Target();
        Disturb();
        gl.Detach();
        EXPECT_EQ(gl.GetGl(), nullptr);
        EXPECT_EQ(gl.Target(), nullptr);
        EXPECT_EQ(Gl::Context::Current(), nullptr) << "no context is current while detached";

        ASSERT_TRUE(gl.Attach(&large, true, 24));
        EXPECT_EQ(gl.GetGl(), first);
        EXPECT_EQ(gl.Target(), target) << "the target is kept and resized";
        EXPECT_EQ(gl.Target()->Width(), 120);
        EXPECT_EQ(gl.Target()->Height(), 90);
        EXPECT_FALSE(glIsEnabled(GL_FOG));
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
        GLboolean mask[4] = {};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
        GLint value = -1;
        glGetIntegerv(GL_MATRIX_MODE, &value);
        EXPECT_EQ(value, GL_MODELVIEW);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &value);
        EXPECT_EQ(value, 1);
        GLfloat projection[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        // Element 12 of the column-major matrix is the x translation, where the move by 3 would
        // show.
        EXPECT_EQ(projection[12], 0.0f);

        // What is drawn now lands in the whole resized target.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<std::uint8_t> bgr = gl.Target()->ReadBgr();
        // Rows are padded to four bytes; 3 * 120 = 360 already fits. Row 89, column 119 is the
        // last pixel, well outside the earlier 40 x 30 area, so a target left at that size is
        // caught.
        const std::size_t stride = (3 * 120 + 3) / 4 * 4;
        EXPECT_EQ(bgr[89 * stride + 119 * 3], 255);
        EXPECT_EQ(bgr[89 * stride + 119 * 3 + 2], 0);
        gl.Close();
        EXPECT_EQ(Gl::Context::Current(), nullptr);
    }).join();
}

TEST_F(GLContextGlTest, AnotherKindOfTargetIsMadeAfresh) {
    std::thread([] {
        GLContext gl;
        DeviceContext bitmap{DeviceContext::Kind::Bitmap, 40, 30};
        // Same size as the bitmap, so a change of size cannot be what brings the window about.
        DeviceContext window{DeviceContext::Kind::Window, 40, 30};
        ASSERT_TRUE(gl.Attach(&bitmap, true, 24));
        EXPECT_EQ(gl.Window(), nullptr);
        gl.Detach();
        ASSERT_TRUE(gl.Attach(&window, false, 32));
        EXPECT_NE(gl.Window(), nullptr);
    }).join();
}
