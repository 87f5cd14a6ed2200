/*
 * Checks the accumulation buffer's Load, Accumulate, Multiply and Return by comparing bytes read
 * back from a target with sums worked out by hand. A test paints a flat frame or a bar into the
 * colour buffer, passes it to the accumulation buffer with a weight, and lets Return write the
 * result to the current draw buffer, where PixelAt picks it up. ForEachWay repeats each test body
 * for the different ways a pass can be set aside, and the expected values are the same for them
 * all.
 */
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/WindowTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"

#include <array>
#include <cmath>
#include <functional>
#include <vector>

using GlTest::FillRect;
using GlTest::GlFixture;
using GlTest::OnGlThread;
using GlTest::PixelOrtho;

namespace {

using Rgb = std::array<int, 3>;

// Leaves the target bound, which the drawing and GL calls after it rely on. glClear obeys the
// scissor box and the colour mask, so a test that needs the whole target filled must have both out
// of the way first.
void ClearTo(Gl::RenderTarget& t, Rgb c) {
    t.Bind();
    glClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Rows run bottom-up, so y counts from the lower edge: in a target 8 wide, pixel (3, 5) starts at
// byte 4 × (5 × 8 + 3) = 172. On a double-buffered window the default reads the front buffer, so
// what was drawn since the last swap needs ColorBuffer::Back.
Rgb PixelAt(const Gl::RenderTarget& t, int x, int y, Gl::ColorBuffer b = Gl::ColorBuffer::Front) {
    const auto rgba = t.ReadRgba(b);
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * t.Width() + x);
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

using Colour = Gl::AccumulationBuffer::Colour;

// How passes are set aside: copied (added one by one on a driver without
// copies), or put aside whole with the colour buffer left undefined.
struct Way {
    const char* name;
    Colour after;
    // False makes ForEachWay clear the CopyImageSubData pointer.
    bool copies;
};
const Way kWays[] = {{"copied", Colour::Kept, true},
                     {"added one by one", Colour::Kept, false},
                     {"set aside", Colour::Undefined, true},
                     {"set aside without copies", Colour::Undefined, false}};

// Runs body on a fresh context for each way.
void ForEachWay(const std::function<void(Gl::Context&, const Way&)>& body) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        // The pointer is cleared before the body makes its targets, so their accumulation buffers
        // meet a driver without copies from the start.
        OnGlThread([&](Gl::Context& c) {
            if (!way.copies) // as on a driver without glCopyImageSubData
                const_cast<Gl::Functions&>(c.Fn()).CopyImageSubData = nullptr;
            body(c, way);
        });
    }
}

} // namespace

using AccumulationTest = GlFixture;

// A bar four pixels wide is averaged over four positions, as when smoothing edges by drawing a
// scene several times with small shifts.
TEST_F(AccumulationTest, JitteredPassesAverageIntoEdgePixels) {
    ForEachWay([](Gl::Context& c, const Way& way) {
        Gl::BitmapTarget target(c, 16, 4);
        auto& acc = target.Accumulation();
        // Four passes of a half-intensity bar moved one pixel each time.
        for (int pass = 0; pass < 4; ++pass) {
            ClearTo(target, {0, 0, 0});
            PixelOrtho(16, 4);
            FillRect(4.0f + pass, 0, 8.0f + pass, 4, 128, 128, 128);
            if (pass == 0)
                acc.Load(0.25f, way.after);
            else
                acc.Accumulate(0.25f, way.after);
        }
        acc.Return(1.0f);
        // Each pass adds 128 × 0.25 = 32 to the pixels it covers, and pass p covers x from 4 + p
        // to 7 + p. Pixel 4 is covered once (32), pixel 7 by all four passes (128) and pixel 10 by
        // the last one alone (32).
        const int expected[16] = {0, 0, 0, 0, 32, 64, 96, 128, 96, 64, 32, 0, 0, 0, 0, 0};
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ((Rgb{expected[x], expected[x], expected[x]}), PixelAt(target, x, 2)) << "x " << x;
    });
}

// The cases share one target and one accumulation buffer, so each has to begin with a Load, which
// discards what the case before it left.
TEST_F(AccumulationTest, FollowsGlAccumArithmetic) {
    enum Op { Load, Accumulate, Multiply, Return };
    struct Step {
        Op op;
        float value;
        Rgb frame; // drawn before Load and Accumulate
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Rgb expected;
        // Largest difference allowed in a channel. The mean of four frames comes to 0.25 × (255 +
        // 255) = 127.5, which may round either way; the other results are whole numbers and must
        // match exactly.
        int tolerance;
    };
    // Sixteen sixteenths of one frame must give that frame back. The blue share of a pass is 3 /
    // 16 = 0.1875 of a byte step, which a buffer of plain bytes would round to 0.
    std::vector<Step> sixteen{{Load, 1 / 16.0f, {255, 51, 3}}};
    for (int i = 1; i < 16; ++i)
        sixteen.push_back({Accumulate, 1 / 16.0f, {255, 51, 3}});
    sixteen.push_back({Return, 1, {}});
    // Clamping belongs to Return alone. Doubling 200 gives 400, which must survive in the buffer
    // for a Return of 0.5 to yield 200 again, while a Return of 2 stops at 255. In the same way
    // 100 - 200 = -100 is held as a negative value and comes out as 0.
    const Case cases[] = {
        {"mean of four frames",
         {{Load, 0.25f, {255, 0, 0}},
          {Accumulate, 0.25f, {0, 255, 0}},
          {Accumulate, 0.25f, {0, 0, 255}},
          {Accumulate, 0.25f, {255, 255, 255}},
          {Return, 1, {}}},
         {128, 128, 128},
         1},
        {"sixteen passes lose nothing", sixteen, {255, 51, 3}, 0},
        {"load replaces",
         {{Load, 1, {9, 9, 9}}, {Load, 1, {200, 100, 50}}, {Return, 1, {}}},
         {200, 100, 50},
         0},
        {"multiply halves",
         {{Load, 1, {200, 100, 50}}, {Multiply, 0.5f, {}}, {Return, 1, {}}},
         {100, 50, 25},
         0},
        {"values above one are kept",
         {{Load, 1, {200, 100, 50}}, {Multiply, 2, {}}, {Return, 0.5f, {}}},
         {200, 100, 50},
         0},
        {"return scales", {{Load, 1, {200, 100, 50}}, {Return, 0.5f, {}}}, {100, 50, 25}, 0},
        {"return clamps at one", {{Load, 1, {200, 100, 50}}, {Return, 2, {}}}, {255, 200, 100}, 0},
        {"return clamps at zero",
         {{Load, 1, {100, 100, 100}}, {Accumulate, -1, {200, 50, 100}}, {Return, 1, {}}},
         {0, 50, 0},
         0},
        {"multiply by zero clears",
         {{Load, 1, {200, 100, 50}}, {Multiply, 0, {}}, {Return, 1, {}}},
         {0, 0, 0},
         0},
    };
    ForEachWay([&](Gl::Context& c, const Way& way) {
        Gl::BitmapTarget target(c, 8, 8);
        auto& acc = target.Accumulation();
        for (const auto& k : cases) {
            for (const auto& s : k.steps) {
                switch (s.op) {
                case Load:
                case Accumulate:
                    ClearTo(target, s.frame);
                    s.op == Load ? acc.Load(s.value, way.after) : acc.Accumulate(s.value, way.after);
                    break;
                case Multiply:
                    acc.Multiply(s.value);
                    break;
                case Return:
                    // A colour that no case expects, so a Return that wrote nothing would show as
                    // 77 and not pass for the last frame drawn.
                    ClearTo(target, {77, 77, 77});
                    acc.Return(s.value);
                    break;
                }
            }
            // Frames are flat colours, so one pixel speaks for the whole target.
            const Rgb got = PixelAt(target, 3, 5);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(k.expected[i], got[i], k.tolerance) << k.what << ", channel " << i;
        }
    });
}

TEST_F(AccumulationTest, ReadsTheBackBufferAndReturnsToTheDrawBufferWithinScissorAndMask) {
    ForEachWay([](Gl::Context& c, const Way& way) {
        Gl::WindowTarget window(c, 16, 16);
        ClearTo(window, {200, 150, 100}); // back buffer
        window.Accumulation().Load(1, way.after);
        // Both buffers are made black after the load, so any colour found later can only have come
        // from Return.
        ClearTo(window, {0, 0, 0});
        window.SwapBuffers(); // front and back black

        // Return is to follow this choice, although the pass was loaded from the back buffer. The
        // box covers x and y from 0 to 7.
        window.SetDrawBuffer(Gl::ColorBuffer::Front);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 8, 8);
        glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
        window.Accumulation().Return(1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        window.SetDrawBuffer(Gl::ColorBuffer::Back);

        // Green keeps the black that was there before, because the mask held it back; red and blue
        // arrive from the loaded frame.
        EXPECT_EQ((Rgb{200, 0, 100}), PixelAt(window, 2, 2)); // inside, green masked
        EXPECT_EQ((Rgb{0, 0, 0}), PixelAt(window, 12, 12));   // outside the scissor box
        // Would hold the returned colour if Return always wrote to the back buffer.
        EXPECT_EQ((Rgb{0, 0, 0}), PixelAt(window, 2, 2, Gl::ColorBuffer::Back));
    });
}

// Sets up state that would spoil a full-screen quad or be lost by a careless restore, then
// compares it before and after a run of operations. Some settings, such as front-face culling and
// a pack alignment of 8, differ from GL's defaults, so resetting to defaults would not pass for
// restoring.
TEST_F(AccumulationTest, LeavesTheCallersStateAsItWas) {
    ForEachWay([](Gl::Context& c, const Way& way) {
        const Gl::Functions& fn = c.Fn();
        Gl::BitmapTarget target(c, 32, 32), other(c, 4, 4);
        ClearTo(target, {60, 120, 240});

        // The fixed-function state of a renderer in the middle of its work.
        fn.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target.Framebuffer());
        // Two different framebuffers, because a restore through GL_FRAMEBUFFER would set both
        // bindings to one name.
        fn.BindFramebuffer(GL_READ_FRAMEBUFFER, other.Framebuffer());
        glViewport(3, 4, 20, 10);
        glEnable(GL_SCISSOR_TEST);
        // The operations honour the scissor box, so it covers the whole target and leaves the
        // final pixel check valid.
        glScissor(0, 0, 32, 32);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_LIGHTING);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.9f);
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_XOR);
        glEnable(GL_CLIP_PLANE0);
        // Keeps only points with x of 1000 or more, so a quad drawn with this plane still enabled
        // would be cut away.
        const GLdouble plane[4] = {1, 0, 0, -1000};
        glClipPlane(GL_CLIP_PLANE0, plane);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        GLuint textures[2];
        glGenTextures(2, textures);
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glEnable(GL_TEXTURE_2D);
        // Unit 1 stays active with a texture of its own, so the active unit and the binding of
        // unit 0 both have to be put back.
        fn.ActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures[1]);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        fn.ClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_TRUE);
        glPixelStorei(GL_PACK_ALIGNMENT, 8);

        const GLenum values[] = {GL_DRAW_FRAMEBUFFER_BINDING,
                                 GL_READ_FRAMEBUFFER_BINDING,
                                 GL_VIEWPORT,
                                 GL_SCISSOR_BOX,
                                 GL_BLEND_SRC_RGB,
                                 GL_BLEND_DST_RGB,
                                 GL_BLEND_SRC_ALPHA,
                                 GL_BLEND_DST_ALPHA,
                                 GL_BLEND_EQUATION_RGB,
                                 GL_CULL_FACE_MODE,
                                 GL_POLYGON_MODE,
                                 GL_COLOR_WRITEMASK,
                                 GL_ACTIVE_TEXTURE,
                                 GL_TEXTURE_BINDING_2D,
                                 GL_CURRENT_PROGRAM,
                                 GL_MATRIX_MODE,
                                 GL_MODELVIEW_MATRIX,
                                 GL_PROJECTION_MATRIX,
                                 GL_CLAMP_FRAGMENT_COLOR,
                                 GL_PACK_ALIGNMENT,
                                 GL_LOGIC_OP_MODE,
                                 GL_ALPHA_TEST_FUNC,
                                 GL_DRAW_BUFFER,
                                 GL_READ_BUFFER,
                                 GL_CURRENT_COLOR};
        const GLenum caps[] = {GL_SCISSOR_TEST, GL_BLEND,        GL_DEPTH_TEST,     GL_CULL_FACE,
                               GL_LIGHTING,     GL_ALPHA_TEST,   GL_COLOR_LOGIC_OP, GL_CLIP_PLANE0,
                               GL_TEXTURE_2D,   GL_STENCIL_TEST, GL_DITHER};
        // Each query takes 16 slots, the size of a matrix, and slots GL does not fill stay -1. The
        // index in a failure message therefore names the state: value 35 is query 35 / 16 = 2,
        // GL_VIEWPORT, component 3, its height. The capabilities follow from index 400.
        auto snapshot = [&] {
            std::vector<double> s;
            for (GLenum v : values) {
                GLdouble d[16];
                std::fill(std::begin(d), std::end(d), -1.0);
                glGetDoublev(v, d);
                s.insert(s.end(), std::begin(d), std::end(d));
            }
            for (GLenum cap : caps)
                s.push_back(glIsEnabled(cap));
            fn.ActiveTexture(GL_TEXTURE0); // unit 0's binding too
            GLint unit0 = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &unit0);
            // Goes back to the unit the test had chosen, so that taking the snapshot does not
            // itself change the state being compared.
            fn.ActiveTexture(GL_TEXTURE1);
            s.push_back(unit0);
            return s;
        };

        const auto before = snapshot();
        // Fetched after the first snapshot, so that making the accumulation buffer is covered by
        // the comparison too.
        auto& acc = target.Accumulation();
        // This pass must keep the colour buffer, since the next one reads the same frame without
        // drawing it again. Red runs 60 × 0.5 = 30, then 30 + 30 = 60, halved to 30 and doubled to
        // 60 by Return.
        acc.Load(0.5f);
        acc.Accumulate(0.5f, way.after); // Return below writes the colour again
        acc.Multiply(0.5f);
        acc.Return(2.0f);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        const auto after = snapshot();
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]) << "state value " << i;

        // And the state did not get into the arithmetic.
        EXPECT_EQ((Rgb{60, 120, 240}), PixelAt(target, 16, 16));
        glDeleteTextures(2, textures);
    });
}

TEST_F(AccumulationTest, StartsClearedAndFollowsItsTargetsSize) {
    ForEachWay([](Gl::Context& c, const Way& way) {
        Gl::WindowTarget window(c, 8, 8);
        // Not black, so that the zeros returned from an untouched accumulation buffer can be told
        // from a Return that did nothing.
        ClearTo(window, {90, 90, 90});
        window.Accumulation().Return(1); // never loaded: zero
        EXPECT_EQ((Rgb{0, 0, 0}), PixelAt(window, 4, 4, Gl::ColorBuffer::Back));

        ClearTo(window, {255, 255, 255});
        window.Accumulation().Load(1, way.after);
        // The resize must drop the white just loaded. Then 90 × 0.5 = 45 is all there is; with the
        // old contents kept, the sum would clamp to 255.
        window.Resize(12, 10);
        ClearTo(window, {90, 90, 90});
        window.Accumulation().Accumulate(0.5f, way.after);
        window.Accumulation().Return(1);
        // The last pixel of the new 12 × 10 size, outside the old 8 × 8 area.
        EXPECT_EQ((Rgb{45, 45, 45}), PixelAt(window, 11, 9, Gl::ColorBuffer::Back));
    });
}

// Passes are added in batches; each must still keep to the scissor box it was
// given, and a load inside a box must keep what was added outside it.
TEST_F(AccumulationTest, EachPassKeepsToItsOwnScissorBox) {
    enum Box { Whole, Left, Right };
    struct Step {
        bool load;
        Box box;
        Rgb frame;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Rgb left, right;
    };
    // Passes have weight 1, so the results are plain sums. In the last case the left half receives
    // two whole passes and three of its own, 5 × 10 = 50, and the right half two whole passes and
    // one of its own, 30. In the second case the load replaces the left half with 9 while the
    // right keeps 50 + 100 = 150 in blue.
    const Case cases[] = {
        {"boxes change within a run",
         {{true, Whole, {50, 50, 50}}, {false, Left, {100, 0, 0}}, {false, Right, {0, 100, 0}}},
         {150, 50, 50},
         {50, 150, 50}},
        {"a load inside a box",
         {{true, Whole, {50, 50, 50}}, {false, Whole, {0, 0, 100}}, {true, Left, {9, 9, 9}}},
         {9, 9, 9},
         {50, 50, 150}},
        {"more passes than a batch",
         {{true, Whole, {10, 10, 10}},
          {false, Whole, {10, 10, 10}},
          {false, Left, {10, 10, 10}},
          {false, Left, {10, 10, 10}},
          {false, Left, {10, 10, 10}},
          {false, Right, {10, 10, 10}}},
         {50, 50, 50},
         {30, 30, 30}},
    };
    ForEachWay([&](Gl::Context& c, const Way& way) {
        Gl::BitmapTarget target(c, 8, 8);
        auto& acc = target.Accumulation();
        for (const auto& k : cases) {
            for (const auto& s : k.steps) {
                // Scissoring is off here, so the frame fills both halves and a pass that ignored
                // its box would change the other half as well.
                ClearTo(target, s.frame);
                if (s.box != Whole) {
                    glEnable(GL_SCISSOR_TEST);
                    // Left is x 0 to 3 and Right x 4 to 7, both full height; the pixels checked
                    // below, x 1 and x 6, lie inside them.
                    glScissor(s.box == Left ? 0 : 4, 0, 4, 8);
                }
                s.load ? acc.Load(1, way.after) : acc.Accumulate(1, way.after);
                // Switched off before the pass may have been added up, so the box has to be
                // remembered with the pass and not read from GL later.
                glDisable(GL_SCISSOR_TEST);
            }
            ClearTo(target, {77, 77, 77});
            acc.Return(1);
            EXPECT_EQ(k.left, PixelAt(target, 1, 4)) << k.what;
            EXPECT_EQ(k.right, PixelAt(target, 6, 4)) << k.what;
        }
    });
}

// Kept passes stay in the colour buffer; passes set aside leave a buffer that
// takes the next pass as before, and never touch a window's front buffer.
TEST_F(AccumulationTest, KeepsThePassInTheColourBufferOnlyWhenAsked) {
    ForEachWay([](Gl::Context& c, const Way& way) {
        Gl::WindowTarget window(c, 8, 8);
        Gl::BitmapTarget bitmap(c, 8, 8);
        // The window has separate back and front buffers while the bitmap has one texture for
        // both, so replacing the back texture has to be handled differently for each.
        Gl::RenderTarget* const targets[] = {&window, &bitmap};
        ClearTo(window, {10, 20, 30});
        // Gives the front buffer a known colour that no later step but the last swap may change.
        window.SwapBuffers();
        // Six passes: more than a batch, so every spare is used in turn.
        for (int pass = 0; pass < 6; ++pass) {
            const Rgb frame{40 * pass, 5, 6};
            for (Gl::RenderTarget* t : targets) {
                ClearTo(*t, frame);
                auto& acc = t->Accumulation();
                pass == 0 ? acc.Load(0.5f, way.after) : acc.Accumulate(0.5f, way.after);
                // With Colour::Undefined the contents after a pass have no set value, so they are
                // not checked; the ClearTo of the next pass fills the buffer again.
                if (way.after == Colour::Kept) {
                    EXPECT_EQ(frame, PixelAt(*t, 1, 1, Gl::ColorBuffer::Back)) << "pass " << pass;
                }
            }
            EXPECT_EQ((Rgb{10, 20, 30}), PixelAt(window, 1, 1)) << "pass " << pass;
            // A bitmap's one buffer is both front and back.
            EXPECT_EQ(bitmap.ReadRgba(Gl::ColorBuffer::Back), bitmap.ReadRgba(Gl::ColorBuffer::Front));
        }
        for (Gl::RenderTarget* t : targets) {
            // Red adds up to 40 × (0 + 1 + 2 + 3 + 4 + 5) = 600, and half of that, 300, clamps to
            // 255. Green is 6 × 5 / 2 = 15 and blue 6 × 6 / 2 = 18.
            t->Accumulation().Return(1);
            // Half the sum of the six frames, red clamped.
            EXPECT_EQ((Rgb{255, 15, 18}), PixelAt(*t, 6, 6, Gl::ColorBuffer::Back));
            // Drawing and reading must still meet in the same texture after passes have been set
            // aside.
            ClearTo(*t, {7, 8, 9});
            EXPECT_EQ((Rgb{7, 8, 9}), PixelAt(*t, 6, 6, Gl::ColorBuffer::Back));
        }
        // The swap has to copy from whichever texture is now the back buffer, and it is the first
        // thing to replace the front colour set at the start.
        window.SwapBuffers();
        EXPECT_EQ((Rgb{7, 8, 9}), PixelAt(window, 2, 3));
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    });
}
