/*
 * Draws known colours into bitmap and window targets and reads them back to check row order,
 * stride, buffer swaps, resizing and pixel formats. Each test body runs on a thread with its own
 * current context, binds a target, draws with plain GL calls and compares single pixels through At
 * or FrontPixel. Colours are written as bytes over 255, so the expected values are exact, but they
 * read back in blue, green, red order. The last test checks that descriptors and sizes a target
 * cannot support are refused.
 */
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/WindowTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"

#include <cstdint>
#include <vector>

using GlTest::FillRect;
using GlTest::GlFixture;
using GlTest::OnGlThread;
using GlTest::PixelOrtho;

namespace {

// Plain ints rather than bytes, so a failed comparison prints numbers and not characters.
struct Bgr {
    int b, g, r;
    bool operator==(const Bgr&) const = default;
};

// Found by the test library when it prints the two sides of a failed comparison.
std::ostream& operator<<(std::ostream& os, const Bgr& p) {
    return os << "(b " << p.b << ", g " << p.g << ", r " << p.r << ")";
}

// Pixel (x, y), y counted from the bottom row, of bottom-up BGR rows.
Bgr At(const std::vector<std::uint8_t>& rows, std::size_t stride, int x, int y) {
    // With a stride of 16, pixel (4, 2) starts at byte 2 * 16 + 3 * 4 = 44.
    const std::uint8_t* p =
        rows.data() + static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x);
    return {p[0], p[1], p[2]};
}

Bgr FrontPixel(const Gl::RenderTarget& t, int x, int y, Gl::ColorBuffer b = Gl::ColorBuffer::Front) {
    const auto rows = t.ReadBgr(b);
    // Rows without an explicit stride are padded to a multiple of 4 bytes: a width of 5 gives 15
    // bytes, rounded up to 16.
    return At(rows, (3 * static_cast<std::size_t>(t.Width()) + 3) / 4 * 4, x, y);
}

} // namespace

using TargetTest = GlFixture;

TEST_F(TargetTest, BitmapTargetReadsTrianglesBackAsBottomUpBgrRows) {
    OnGlThread([](Gl::Context& c) {
        const int w = 64, h = 32;
        Gl::BitmapTarget target(c, w, h);
        EXPECT_FALSE(target.DoubleBuffered());
        target.Bind();
        PixelOrtho(w, h);
        glClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Flat shading gives a triangle the colour of its last vertex alone, so no blending
        // reaches the compared pixels.
        glShadeModel(GL_FLAT);
        // A red triangle in the lower left corner, a green one in the upper right.
        glBegin(GL_TRIANGLES);
        glColor3ub(255, 0, 0);
        glVertex2f(0, 0);
        glVertex2f(16, 0);
        glVertex2f(0, 16);
        glColor3ub(0, 200, 100);
        glVertex2f(w, h);
        glVertex2f(w - 16, h);
        glVertex2f(w, h - 16);
        glEnd();

        const std::size_t stride = 3 * w; // a multiple of 4 already
        std::vector<std::uint8_t> rows(stride * h);
        target.ReadBgr(rows.data(), stride);
        EXPECT_EQ((Bgr{0, 0, 255}), At(rows, stride, 0, 0)); // first row is the bottom one
        EXPECT_EQ((Bgr{0, 0, 255}), At(rows, stride, 3, 3));
        EXPECT_EQ((Bgr{100, 200, 0}), At(rows, stride, w - 1, h - 1));
        EXPECT_EQ((Bgr{100, 200, 0}), At(rows, stride, w - 3, h - 3));
        EXPECT_EQ((Bgr{30, 20, 10}), At(rows, stride, w - 1, 0));
        EXPECT_EQ((Bgr{30, 20, 10}), At(rows, stride, 0, h - 1));
        // Between the two triangles, so the clear colour must still be there.
        EXPECT_EQ((Bgr{30, 20, 10}), At(rows, stride, 20, 16));

        // RGBA reads the same pixels in the same row order.
        const auto rgba = target.ReadRgba();
        ASSERT_EQ(std::size_t(4 * w * h), rgba.size());
        EXPECT_EQ(255, rgba[0]);
        EXPECT_EQ(255, rgba[3]); // a 24-bit target reads opaque
        // The top right pixel is the last one: 4 * (64 * 32 - 1) = 8188.
        const std::size_t last = 4 * (std::size_t(w) * h - 1);
        EXPECT_EQ(0, rgba[last]);
        EXPECT_EQ(200, rgba[last + 1]);
        EXPECT_EQ(100, rgba[last + 2]);
    });
}

TEST_F(TargetTest, ReadBgrKeepsToTheRowStride) {
    OnGlThread([](Gl::Context& c) {
        const int w = 5, h = 3;
        Gl::BitmapTarget target(c, w, h);
        target.Bind();
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Padded to 4 and 8 bytes, a wider multiple of 3, and the tight row.
        for (std::size_t stride : {16u, 16u, 24u, 18u, 15u}) {
            // The filler shows any write past a row's 15 bytes: with a stride of 18, bytes 15 to
            // 17 of each row must still be 0xCD.
            std::vector<std::uint8_t> rows(stride * h, 0xCD);
            target.ReadBgr(rows.data(), stride);
            for (int y = 0; y < h; ++y) {
                EXPECT_EQ((Bgr{255, 0, 255}), At(rows, stride, w - 1, y)) << "stride " << stride;
                for (std::size_t pad = 3 * w; pad < stride; ++pad)
                    EXPECT_EQ(0xCD, rows[y * stride + pad]) << "stride " << stride << " row " << y;
            }
        }
        // Three rows of 14 or 17 bytes take 42 or 51, so the buffer is large enough and only the
        // stride can be refused.
        std::vector<std::uint8_t> rows(64);
        EXPECT_THROW(target.ReadBgr(rows.data(), 14), Gl::Error); // shorter than a row
        EXPECT_THROW(target.ReadBgr(rows.data(), 17), Gl::Error); // no alignment gives 17
    });
}

TEST_F(TargetTest, WindowTargetSwapsAndKeepsWorkingAcrossResizes) {
    OnGlThread([](Gl::Context& c) {
        Gl::WindowTarget window(c, 32, 16);
        EXPECT_TRUE(window.DoubleBuffered());
        // The first size repeats the constructed one, 7 x 3 needs padded rows (21 bytes become
        // 24), and the last returns to a size used before.
        for (auto [w, h] : {std::pair{32, 16}, {80, 50}, {7, 3}, {80, 50}}) {
            window.Resize(w, h);
            ASSERT_EQ(w, window.Width());
            window.Bind();
            PixelOrtho(w, h);
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            // One red pixel in the bottom left corner shows that the rows are still the right way
            // up after a resize; the opposite corner keeps the blue clear.
            FillRect(0, 0, 1, 1, 255, 0, 0);
            window.SwapBuffers();
            const auto rows = window.ReadBgr();
            const std::size_t stride = (3 * std::size_t(w) + 3) / 4 * 4;
            ASSERT_EQ(stride * h, rows.size());
            EXPECT_EQ((Bgr{0, 0, 255}), At(rows, stride, 0, 0)) << w << "x" << h;
            EXPECT_EQ((Bgr{255, 0, 0}), At(rows, stride, w - 1, h - 1)) << w << "x" << h;
        }
        // One swap per size: resizing neither adds to the count nor resets it.
        EXPECT_EQ(4, window.SwapCount());

        for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {Gl::RenderTarget::MaxSize(c) + 1, 10}})
            EXPECT_THROW(window.Resize(w, h), Gl::Error) << w << "x" << h;
        // A refused resize must leave the target as it was, with both its size and the picture
        // last swapped.
        EXPECT_EQ(80, window.Width());
        EXPECT_EQ((Bgr{255, 0, 0}), FrontPixel(window, 79, 49));
    });
}

TEST_F(TargetTest, FrontBufferShowsOnlyWhatWasSwappedOrDrawnThere) {
    OnGlThread([](Gl::Context& c) {
        Gl::WindowTarget window(c, 16, 16);
        window.Bind();
        PixelOrtho(16, 16);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        window.SwapBuffers();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT); // the back buffer only
        EXPECT_EQ((Bgr{0, 0, 255}), FrontPixel(window, 5, 5));
        EXPECT_EQ((Bgr{0, 255, 0}), FrontPixel(window, 5, 5, Gl::ColorBuffer::Back));

        // An overlay drawn twice with XOR into the front buffer leaves it as it was.
        window.SetDrawBuffer(Gl::ColorBuffer::Front);
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_XOR);
        FillRect(4, 4, 8, 8, 255, 255, 255);
        // Red (255, 0, 0) XOR white is (0, 255, 255), which reads as b 255, g 255, r 0. A second
        // XOR with white restores the red.
        EXPECT_EQ((Bgr{255, 255, 0}), FrontPixel(window, 5, 5));
        FillRect(4, 4, 8, 8, 255, 255, 255);
        EXPECT_EQ((Bgr{0, 0, 255}), FrontPixel(window, 5, 5));
        glDisable(GL_COLOR_LOGIC_OP);
        // Drawing to the front must not have touched the green waiting in the back buffer, which
        // the next swap shows.
        EXPECT_EQ((Bgr{0, 255, 0}), FrontPixel(window, 5, 5, Gl::ColorBuffer::Back));
        window.SetDrawBuffer(Gl::ColorBuffer::Back);
        window.SwapBuffers();
        EXPECT_EQ((Bgr{0, 255, 0}), FrontPixel(window, 5, 5));
    });
}

TEST_F(TargetTest, OfferedFormatsBuildTargetsWithTheirDepthAndStencil) {
    OnGlThread([](Gl::Context& c) {
        const auto formats = Gl::OfferedPixelFormats();
        ASSERT_FALSE(formats.empty());
        for (const auto& f : formats) {
            using F = Gl::PixelFormatDescriptor;
            EXPECT_TRUE(f.Has(F::SupportOpenGL));
            EXPECT_EQ(128, f.accumBits);
            EXPECT_EQ(c.Software(), f.Has(F::GenericFormat));
            // A format serves either windows or bitmaps, never both, and only the window kind has
            // two buffers. The choice of target below depends on that.
            EXPECT_NE(f.Has(F::DrawToWindow), f.Has(F::DrawToBitmap));
            EXPECT_EQ(f.Has(F::DrawToWindow), f.Has(F::DoubleBuffer));

            // Destroyed at the end of each pass, while the context it was built on is still
            // current.
            std::unique_ptr<Gl::RenderTarget> target;
            if (f.Has(F::DrawToWindow))
                target = std::make_unique<Gl::WindowTarget>(c, 16, 16, f);
            else
                target = std::make_unique<Gl::BitmapTarget>(c, 16, 16, f);
            target->Bind();
            GLint depth = 0, stencil = 0;
            // These queries describe the framebuffer that is bound, so they have to follow Bind.
            glGetIntegerv(GL_DEPTH_BITS, &depth);
            glGetIntegerv(GL_STENCIL_BITS, &stencil);
            EXPECT_EQ(f.depthBits, depth);
            EXPECT_EQ(f.stencilBits, stencil);

            // The depth buffer works: the nearer rectangle wins whatever the order.
            PixelOrtho(16, 16);
            glEnable(GL_DEPTH_TEST);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // PixelOrtho looks along -z, so z = 0.5 gets depth 0.25 and z = -0.5 gets 0.75. The
            // red quad is nearer and must survive the blue one drawn after it; without a working
            // depth buffer blue would win.
            glColor3ub(255, 0, 0);
            glBegin(GL_QUADS);
            glVertex3f(0, 0, 0.5f), glVertex3f(16, 0, 0.5f), glVertex3f(16, 16, 0.5f),
                glVertex3f(0, 16, 0.5f);
            glEnd();
            glColor3ub(0, 0, 255);
            glBegin(GL_QUADS);
            glVertex3f(0, 0, -0.5f), glVertex3f(16, 0, -0.5f), glVertex3f(16, 16, -0.5f),
                glVertex3f(0, 16, -0.5f);
            glEnd();
            glDisable(GL_DEPTH_TEST);
            // No swap has happened, so a window target still has the drawing in its back buffer.
            EXPECT_EQ((Bgr{0, 0, 255}), FrontPixel(*target, 8, 8, Gl::ColorBuffer::Back));
        }
    });
}

TEST_F(TargetTest, RejectsFormatsItCannotBuild) {
    OnGlThread([](Gl::Context& c) {
        using F = Gl::PixelFormatDescriptor;
        struct Case {
            const char* what;
            // The lambdas capture nothing, so they convert to plain function pointers.
            void (*change)(F&);
        } cases[] = {
            {"no OpenGL", [](F& f) { f.flags &= ~F::SupportOpenGL; }},
            {"window only", [](F& f) { f.flags = F::SupportOpenGL | F::DrawToWindow; }},
            {"palette", [](F& f) { f.flags |= F::NeedPalette; }},
            {"colour index", [](F& f) { f.pixelType = F::PixelType::ColorIndex; }},
            {"16 colour bits", [](F& f) { f.colorBits = 16; }},
            {"8 depth bits", [](F& f) { f.depthBits = 8; }},
            {"stencil with 16 depth bits", [](F& f) { f.depthBits = 16; }},
        };
        for (const auto& k : cases) {
            // Built anew for each case, so the changes do not add up and a refusal belongs to the
            // one named.
            F f = Gl::StandardPixelFormat(true, 24);
            k.change(f);
            EXPECT_THROW(Gl::BitmapTarget(c, 8, 8, f), Gl::Error) << k.what;
        }
        EXPECT_THROW(Gl::WindowTarget(c, 8, 8, Gl::StandardPixelFormat(true, 32)), Gl::Error);
        EXPECT_THROW(Gl::BitmapTarget(c, 0, 8), Gl::Error);
    });
}
