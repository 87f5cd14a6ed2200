/*
 * Checks glyph meshes built from a font face and the display lists made from them. The mesh tests
 * need no GL and look at advances, winding, wall normals and concurrent building. The list tests
 * run in a context and judge what GL receives: feedback mode counts vertices, the modelview matrix
 * shows the advance, and a flood fill over a rendered picture counts the holes in the letters.
 * Sizes are in ems, so one em is 1.0 before scaling.
 */
#include "Platform/gl/FontOutlines.h"
#include "Platform/gl/BitmapTarget.h"
#include "Platform/gl/tests/GlTestSupport.h"
#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/FontLookup.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using GlTest::GlFixture;
using GlTest::OnGlThread;

namespace {

std::shared_ptr<const RichText::FontFace> Arial() {
    const auto match = RichText::FontLookup::Find({"Arial", 400, false});
    return RichText::FaceCache::Get(match.file, match.index);
}

// Number of vertices GL receives when the lists of `text` are called, counted
// in feedback mode.
std::size_t FeedbackVertices(GLuint base, const std::string& text) {
    // In GL_3D a triangle takes 2 + 3 * 3 = 11 floats, so 2^20 floats hold about 95,000 triangles.
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Feedback reports primitives after clipping, which can drop or add vertices, so the volume
    // has to hold the whole text: up to 8 ems to the right of the origin. Culling is turned off
    // below for the same reason, as culled faces would go uncounted.
    glOrtho(-1, 8, -1, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    for (unsigned char c : text)
        glCallList(base + c);
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow.
    // In that case the loop below does not run and the result is 0.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    std::size_t vertices = 0;
    // The buffer is a run of tokens, each followed by its own data, so i must advance by the exact
    // length of each entry or the next token is misread. A triangle is the token, the count 3 and
    // nine coordinates: it adds 3 vertices and moves i by 11.
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const auto n = static_cast<GLint>(buffer[i++]);
            vertices += n;
            i += 3 * n;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            vertices += 2;
            i += 6;
        } else if (token == GL_POINT_TOKEN) {
            vertices += 1;
            i += 3;
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        }
    }
    return vertices;
}

// Background regions of a mask that the border cannot reach: the counters.
int EnclosedRegions(const std::vector<bool>& ink, int w, int h, int minPixels) {
    // 0 stands for not visited yet; ink pixels keep it and are skipped through the mask.
    std::vector<int> label(ink.size(), 0);
    int next = 0, enclosed = 0;
    for (int start = 0; start < w * h; ++start) {
        if (ink[start] || label[start])
            continue;
        ++next;
        bool touchesBorder = false;
        int size = 0;
        std::vector<int> stack{start};
        label[start] = next;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            const int x = p % w, y = p / w;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                touchesBorder = true;
            // Four neighbours, not eight: a diagonal step could slip between two ink pixels that
            // touch only at a corner and join a counter to the outside.
            const std::array<std::array<int, 2>, 4> steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const int q = ny * w + nx;
                // Labelling on push rather than on pop puts a pixel on the stack once, so size
                // counts it once.
                if (!ink[q] && !label[q]) {
                    label[q] = next;
                    stack.push_back(q);
                }
            }
        }
        // Smaller regions are taken as gaps of the rasterised edge, not as counters.
        if (!touchesBorder && size >= minPixels)
            ++enclosed;
    }
    return enclosed;
}

} // namespace

TEST(GlyphMeshTest, AdvancesAreFreeTypeAdvancesInEmsAndControlCodesAreEmpty) {
    const auto face = Arial();
    // Held as double so the division keeps fractions: an advance of 1024 units in an em of 2048 is
    // 0.5.
    const double em = face->Design().unitsPerEm;
    for (char32_t c : {U' ', U'A', U'g', U'W', U'i', U'\u00e9', U'\u00ff'}) {
        const Gl::GlyphMesh mesh = Gl::BuildGlyphMesh(*face, c, 0.f, 1.f, Gl::FontFormat::Polygons);
        EXPECT_FLOAT_EQ(mesh.metrics.cellIncX, static_cast<float>(face->AdvanceUnits(c) / em))
            << "character " << static_cast<unsigned>(c);
        EXPECT_EQ(mesh.metrics.cellIncY, 0.f);
    }
    for (char32_t c : {U'\0', U'\t', U'\n', U'\x1f'}) {
        const Gl::GlyphMesh mesh = Gl::BuildGlyphMesh(*face, c, 0.f, 1.f, Gl::FontFormat::Polygons);
        EXPECT_TRUE(mesh.Empty());
        EXPECT_EQ(mesh.metrics.cellIncX, 0.f);
    }
    // A character the face lacks: nothing to draw, no advance.
    const auto lacking = Gl::BuildGlyphMesh(*face, U'\U0001F600', 0.f, 1.f, Gl::FontFormat::Polygons);
    EXPECT_TRUE(lacking.Empty());
    EXPECT_EQ(lacking.metrics.cellIncX, 0.f);
}

TEST(GlyphMeshTest, ExtrudedGlyphHasClosedFacesWallsFacingOutwardAndItsBlackBox) {
    const auto face = Arial();
    const Gl::GlyphMesh o = Gl::BuildGlyphMesh(*face, U'O', 0.f, 0.5f, Gl::FontFormat::Polygons);
    ASSERT_FALSE(o.frontTriangles.empty());
    EXPECT_EQ(o.frontTriangles.size(), o.backTriangles.size());
    // Quad q owns the four corners from 4 * q on and shares the single normal q; the wall loop
    // below relies on this layout.
    EXPECT_EQ(o.sideQuads.size(), 4 * o.sideNormals.size());
    // The faces are counter-clockwise from outside and cover the ring's area.
    double front = 0, back = 0;
    for (std::size_t i = 0; i < o.frontTriangles.size(); i += 3) {
        auto area = [](const auto& a, const auto& b, const auto& c) {
            // Half the cross product of two edges: positive when the corners run counter-clockwise
            // seen from +z. (0,0), (1,0), (0,1) gives 0.5 and the reverse order -0.5. The back
            // face is wound for a viewer behind it, so its sum must cancel the front's.
            return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
        };
        front += area(o.frontTriangles[i], o.frontTriangles[i + 1], o.frontTriangles[i + 2]);
        back += area(o.backTriangles[i], o.backTriangles[i + 1], o.backTriangles[i + 2]);
        // The front lies at z = 0 and the extrusion of 0.5 goes towards negative z.
        EXPECT_FLOAT_EQ(o.backTriangles[i][2], -0.5f);
    }
    EXPECT_GT(front, 0.05);
    EXPECT_NEAR(back, -front, 1e-6);
    // Less than the filled black box: the counter is left out.
    EXPECT_LT(front, 0.8 * o.metrics.blackBoxX * o.metrics.blackBoxY);
    // Walls of the outer contour face away from the middle, walls of the
    // counter towards it: both face away from the ink.
    const float cx = o.metrics.originX + o.metrics.blackBoxX / 2;
    // originX is the left edge of the black box but originY its top, so half the height is
    // subtracted to reach the middle.
    const float cy = o.metrics.originY - o.metrics.blackBoxY / 2;
    for (std::size_t q = 0; q < o.sideNormals.size(); ++q) {
        const auto& a = o.sideQuads[4 * q];
        const auto& n = o.sideNormals[q];
        const float rx = a[0] - cx, ry = a[1] - cy;
        const float radial = rx * n[0] + ry * n[1];
        // The distance from the middle tells the two contours apart: a quad whose first corner
        // lies beyond 0.30 em belongs to the outer one. The dot product is positive when the
        // normal points away from the middle.
        if (std::hypot(rx, ry) > 0.30f)
            EXPECT_GT(radial, 0) << "outer wall " << q;
        else
            EXPECT_LT(radial, 0) << "counter wall " << q;
    }
    EXPECT_GT(o.metrics.blackBoxX, 0.5f);
    EXPECT_GT(o.metrics.originY, 0.6f);
}

TEST(GlyphMeshTest, MeshesBuildOnSeveralThreadsAtOnce) {
    const auto face = Arial();
    const auto reference = Gl::BuildGlyphMesh(*face, U'g', 0.f, 1.f, Gl::FontFormat::Polygons).VertexCount();
    std::vector<std::thread> threads;
    // Sized before the threads start and never resized, so each thread writes its own element
    // without a lock. The values are compared only after the joins.
    std::vector<std::size_t> counts(4);
    for (std::size_t t = 0; t < counts.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                counts[t] = Gl::BuildGlyphMesh(*face, U'g', 0.f, 1.f, Gl::FontFormat::Polygons).VertexCount();
        });
    for (auto& t : threads)
        t.join();
    for (std::size_t n : counts)
        EXPECT_EQ(n, reference);
}

using FontOutlinesTest = GlFixture;

TEST_F(FontOutlinesTest, ListsOfControlCodesAreEmptyAndTheCoarseSetIsLighter) {
    const auto face = Arial();
    OnGlThread([&](Gl::Context& context) {
        Gl::BitmapTarget target(context, 16, 16); // feedback needs a framebuffer too
        target.Bind();
        // Two separate blocks of 256 names: the list of character c is base + c, so both sets can
        // be compared within one context.
        const GLuint fine = glGenLists(256), coarse = glGenLists(256);
        std::vector<Gl::GlyphMetricsFloat> metrics(256);
        ASSERT_TRUE(
            Gl::UseFontOutlines(*face, 0, 256, fine, 0.f, 1.f, Gl::FontFormat::Polygons, metrics.data()));
        ASSERT_TRUE(Gl::UseFontOutlines(*face, 0, 256, coarse, 1.f, 1.f, Gl::FontFormat::Polygons, nullptr));
        EXPECT_FLOAT_EQ(metrics['A'].cellIncX, static_cast<float>(face->AdvanceUnits(U'A')) /
                                                   static_cast<float>(face->Design().unitsPerEm));
        EXPECT_EQ(FeedbackVertices(fine, std::string("\x01\x09\x0a\x1f", 4)), 0u);
        // A control code's list neither draws nor moves the origin.
        glLoadIdentity();
        // FeedbackVertices left the matrix mode at GL_MODELVIEW, so the identity and the list's
        // own translation both act on the matrix read back here.
        glCallList(fine + 9);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        // Matrices come back column by column, which puts the x translation at index 12.
        EXPECT_EQ(m[12], 0.f);
        glLoadIdentity();
        glCallList(fine + 'A');
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_FLOAT_EQ(m[12], metrics['A'].cellIncX);

        // These letters are full of curves, where a tolerance of 1 instead of 0 saves vertices.
        // The coarse set must stay below a third: with 3000 fine vertices, at most 999.
        const std::size_t fineCount = FeedbackVertices(fine, "Og3@S");
        const std::size_t coarseCount = FeedbackVertices(coarse, "Og3@S");
        EXPECT_GT(coarseCount, 0u);
        EXPECT_LT(3 * coarseCount, fineCount);
        // Straight glyphs lose nothing in the coarse set.
        EXPECT_EQ(FeedbackVertices(fine, "LTH"), FeedbackVertices(coarse, "LTH"));
        glDeleteLists(fine, 256);
        glDeleteLists(coarse, 256);
    });
}

TEST_F(FontOutlinesTest, ExtrudedTextFaceOnShowsItsCounters) {
    const auto face = Arial();
    OnGlThread([&](Gl::Context& c) {
        const int w = 220, h = 90;
        Gl::BitmapTarget target(c, w, h);
        target.Bind();
        const GLuint base = glGenLists(256);
        ASSERT_TRUE(Gl::UseFontOutlines(*face, 0, 256, base, 0.f, 0.3f, Gl::FontFormat::Polygons, nullptr));
        glViewport(0, 0, w, h);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel. The generous depth range keeps the extrusion, 0.3 * 60 = 18 units
        // deep, away from the clip planes.
        glOrtho(0, w, 0, h, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Translating before scaling keeps the offset in pixels: the baseline starts at (10, 25)
        // and an em is 60 pixels.
        glTranslatef(10, 25, 0);
        glScalef(60, 60, 60);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        // With culling on, faces wound the wrong way would vanish, so the ink count below also
        // checks the winding.
        glEnable(GL_CULL_FACE);
        glColor3ub(255, 255, 255);
        for (unsigned char ch : std::string("Ag3D"))
            glCallList(base + ch);
        glFinish();
        const auto rgba = target.ReadRgba();
        std::vector<bool> ink(static_cast<std::size_t>(w) * h);
        std::size_t inked = 0;
        for (std::size_t i = 0; i < ink.size(); ++i) {
            ink[i] = rgba[4 * i] > 128;
            inked += ink[i];
        }
        EXPECT_GT(inked, 1500u);
        // The counters of A, g and D stay background; 3 has none.
        EXPECT_EQ(EnclosedRegions(ink, w, h, 6), 3);
        glDeleteLists(base, 256);
    });
}
