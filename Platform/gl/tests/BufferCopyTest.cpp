#include "Platform/gl/BufferCopy.h"
#include "Platform/gl/Error.h"
#include "Platform/gl/WindowTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"

#include <cstdint>
#include <vector>

using GlTest::FillRect;
using GlTest::GlFixture;
using GlTest::OnGlThread;
using GlTest::PixelOrtho;

namespace {

// A rectangle at z in pixel coordinates (under PixelOrtho 1 is near, -1 far).
void DepthRect(float x0, float y0, float x1, float y1, float z, unsigned char r, unsigned char g,
               unsigned char b) {
    glColor3ub(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z), glVertex3f(x1, y0, z), glVertex3f(x1, y1, z), glVertex3f(x0, y1, z);
    glEnd();
}

} // namespace

using BufferCopyTest = GlFixture;

// What is saved comes back whole, depth included, whatever scissor box and
// write masks the caller has set, and those stay as they were.
TEST_F(BufferCopyTest, RestoresColourAndDepthWholeAndLeavesTheCallersState) {
    OnGlThread([](Gl::Context& c) {
        const int w = 40, h = 20;
        Gl::WindowTarget target(c, w, h);
        target.Bind();
        PixelOrtho(w, h);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Red and near on the left half; the right half is background.
        DepthRect(0, 0, 20, 20, 0.5f, 255, 0, 0);
        const std::vector<std::uint8_t> saved = target.ReadBgr(Gl::ColorBuffer::Back);
        Gl::BufferCopy copy(target);
        copy.Save(target);

        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 4, 4);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
        copy.Restore(target);

        GLboolean depthMask = GL_TRUE, colourMask[4] = {};
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FALSE(depthMask);
        EXPECT_FALSE(colourMask[1]);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        EXPECT_EQ(saved, target.ReadBgr(Gl::ColorBuffer::Back));

        // A white rectangle half way back across the whole target shows
        // only where the restored depth is the background's.
        DepthRect(0, 0, 40, 20, 0.0f, 255, 255, 255);
        const std::vector<std::uint8_t> after = target.ReadBgr(Gl::ColorBuffer::Back);
        const std::size_t stride = (3 * w + 3) / 4 * 4;
        EXPECT_EQ(255, after[10 * stride + 3 * 10 + 2]); // red stays in front
        EXPECT_EQ(0, after[10 * stride + 3 * 10 + 1]);
        EXPECT_EQ(255, after[10 * stride + 3 * 30 + 1]); // white over the background
    });
}

TEST_F(BufferCopyTest, FitsOnlyTheSizeItWasMadeFor) {
    OnGlThread([](Gl::Context& c) {
        Gl::WindowTarget target(c, 16, 16);
        Gl::BufferCopy copy(target);
        EXPECT_TRUE(copy.Fits(target));
        target.Resize(17, 16);
        EXPECT_FALSE(copy.Fits(target));
        EXPECT_THROW(copy.Save(target), Gl::Error);
        EXPECT_THROW(copy.Restore(target), Gl::Error);
    });
}
