#pragma once
#include "Server/model/base/ColorHelpers.h"

namespace DmRenderer {

class Font;

// How a run of 3D text is drawn: outline glyphs, or one of the two runs of
// quick text (the mask run darkens where the glyphs go, the glyph run adds
// their light).
enum class TextRun { Outlines, QuickMask, QuickGlyphs };

// What the 3D text drawing asks of GL, so that it can be recorded instead of
// drawn. Lengths are those of the current matrix.
class TextCanvas {
public:
    virtual ~TextCanvas() = default;

    // Saves the matrix and all attributes and sets the state of the run.
    virtual void Begin(TextRun run) = 0;
    // Restores what Begin saved.
    virtual void End(TextRun run) = 0;

    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translate(double x, double y, double z) = 0;
    // Degrees about the axis.
    virtual void Rotate(double degrees, double x, double y, double z) = 0;
    virtual void Scale(double x, double y, double z) = 0;

    // alpha: opacity 0 to 1.
    virtual void SetColor(DmData::COLORREF color, double alpha) = 0;
    // One glyph of a font, one em high, extruded from z = 0 to z = -1; the
    // origin does not move. A face drawn flat onto the front of its own
    // extruded glyph is marked so that it wins the depth test there.
    virtual void Glyph(const Font& font, char32_t c, bool overExtruded = false) = 0;
    // One quick-text square (0.8 by 0.8 of the current unit after the
    // caller's scale of 0.05 is applied to its 16-unit cell).
    virtual void QuickGlyph(int cell) = 0;
    // A rectangle in the z = 0 plane facing both ways.
    virtual void TextRect(double x0, double width, double y0, double height) = 0;
    // A box of that rectangle from z = 0 to z = -depth.
    virtual void TextBox(double x0, double width, double y0, double height, double depth) = 0;
    // A quad in the z = 0 plane for picking.
    virtual void PickQuad(double x0, double y0, double x1, double y1) = 0;

    // Selection names of picking passes.
    virtual void PushName(unsigned name) = 0;
    virtual void LoadName(unsigned name) = 0;
    virtual void PopName() = 0;
};

} // namespace DmRenderer
