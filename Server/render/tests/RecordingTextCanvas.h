/*
 * Stands in for GL under 3D text: matrix calls change a current matrix, and each glyph is stored
 * with the point to which that matrix takes the origin. Begin and End share one stack with
 * PushMatrix and PopMatrix, so the calls must nest. Nothing is drawn; a test reads the public
 * lists and counters afterwards.
 */
#pragma once
// A text canvas that records what 3D text asks of GL and follows the matrix,
// so that tests can see where each glyph lands.
#include "Server/render/text/TextCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace DmTest {

// A 4 x 4 column-major matrix, enough to follow where glyphs go.
struct CanvasMatrix {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    CanvasMatrix operator*(const CanvasMatrix& o) const {
        CanvasMatrix r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                // Element (row, c) sits at m[c * 4 + row]. The right operand acts on a point
                // first, so top_ * t applies the newest call before the older ones, as GL does.
                double s = 0;
                for (int i = 0; i < 4; ++i)
                    s += m[i * 4 + row] * o.m[c * 4 + i];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
    std::array<double, 3> Apply(double x, double y, double z) const {
        // Takes w as 1 and leaves out the bottom row, which stays 0, 0, 0, 1 under translation,
        // rotation and scaling.
        return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                m[2] * x + m[6] * y + m[10] * z + m[14]};
    }
};

// Records what 3D text asks of GL, following the matrix.
class RecordingCanvas : public DmRenderer::TextCanvas {
public:
    struct GlyphCall {
        char32_t c;
        DmData::COLORREF color;
        std::array<double, 3> at; // the glyph's origin in world units
        double zScale;            // how much of the extrusion shows
    };
    std::vector<GlyphCall> glyphs;
    std::vector<int> quickCells;
    // Where each quick glyph's cell middle (its pixel 8, 2) lands.
    std::vector<std::array<double, 3>> quickAt;
    std::vector<unsigned> names;
    int rects = 0, boxes = 0, pickQuads = 0, begins = 0, ends = 0;

    void Begin(DmRenderer::TextRun) override {
        ++begins;
        stack_.push_back(top_);
    }
    void End(DmRenderer::TextRun) override {
        ++ends;
        Pop();
    }
    void PushMatrix() override { stack_.push_back(top_); }
    void PopMatrix() override { Pop(); }
    void Translate(double x, double y, double z) override {
        CanvasMatrix t;
        t.m[12] = x, t.m[13] = y, t.m[14] = z;
        top_ = top_ * t;
    }
    void Rotate(double degrees, double x, double y, double z) override {
        // The axis need not have unit length, but a zero axis would divide by zero. A turn of 90
        // degrees about (0, 0, 1) takes (1, 0, 0) to (0, 1, 0).
        const double len = std::sqrt(x * x + y * y + z * z);
        x /= len, y /= len, z /= len;
        const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
        CanvasMatrix r;
        r.m = {t * x * x + c,
               t * x * y + s * z,
               t * x * z - s * y,
               0,
               t * x * y - s * z,
               t * y * y + c,
               t * y * z + s * x,
               0,
               t * x * z + s * y,
               t * y * z - s * x,
               t * z * z + c,
               0,
               0,
               0,
               0,
               1};
        top_ = top_ * r;
    }
    void Scale(double x, double y, double z) override {
        CanvasMatrix s;
        s.m[0] = x, s.m[5] = y, s.m[10] = z;
        top_ = top_ * s;
    }
    void SetColor(DmData::COLORREF color, double) override { color_ = color; }
    void Glyph(const DmRenderer::Font&, char32_t c, bool) override {
        // m[10] equals the z scale as long as the text is not turned out of the z axis; Scale(1,
        // 1, 0.5) alone gives 0.5.
        glyphs.push_back({c, color_, top_.Apply(0, 0, 0), top_.m[10]});
    }
    void QuickGlyph(int cell) override {
        quickCells.push_back(cell);
        quickAt.push_back(top_.Apply(0, 0, 0));
    }
    void TextRect(double, double, double, double) override { ++rects; }
    void TextBox(double, double, double, double, double) override { ++boxes; }
    void PickQuad(double, double, double, double) override { ++pickQuads; }
    // Pushed and loaded names go to the same list and pops leave no trace, so it is a history and
    // not the current name stack.
    void PushName(unsigned n) override { names.push_back(n); }
    void LoadName(unsigned n) override { names.push_back(n); }
    void PopName() override {}

private:
    void Pop() {
        // An unmatched pop fails the test and returns here, before back() could read an empty
        // vector; the matrix stays as it was.
        ASSERT_FALSE(stack_.empty());
        top_ = stack_.back();
        stack_.pop_back();
    }
    CanvasMatrix top_;
    std::vector<CanvasMatrix> stack_;
    DmData::COLORREF color_ = 0;
};

} // namespace DmTest
