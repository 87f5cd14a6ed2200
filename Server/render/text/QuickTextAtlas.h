#pragma once
#include "Server/render/text/Font.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace DmRenderer {

// Quick text draws each character as one textured square from a 16 x 16
// atlas of 16-pixel cells. Cell c holds the Windows-1252 character c + 32 of
// the regular face for c below 128 and the character c - 96 of the bold face
// from 128 on, so only characters 32 to 159 of that code page have a cell.
class QuickTextAtlas {
public:
    static constexpr int Cells = 256;
    static constexpr int CellPixels = 16;
    static constexpr int Pixels = 256;

    // The Windows-1252 code of a character, none when the code page lacks it.
    static std::optional<unsigned char> ToWindows1252(char32_t c);
    // The cell of a character in the regular or bold face; none when the
    // atlas has no cell for it.
    static std::optional<int> Cell(char32_t c, bool bold);
    // The texture square of a cell: s0..s1 across, t0..t1 up, row 0 of the
    // atlas at the top.
    struct TexRect {
        float s0, s1, t0, t1;
    };
    static TexRect CellTexCoords(int cell);

    // The two atlas bitmaps as 24-bit blue-green-red rows, bottom row first:
    // the glyphs light on black, and the same glyphs black on white. Cells
    // whose character the face lacks stay empty. The middle of the glyph's
    // advance lies at pixel 8 across, its baseline 2 up from the cell's
    // lower left corner, one em 20 pixels (the square is drawn 0.8 em high,
    // 0.1 em below the baseline, centred on the middle of the character).
    struct Bitmaps {
        std::vector<std::uint8_t> glyphs;
        std::vector<std::uint8_t> mask;
    };
    static Bitmaps Render(const FontFaceResolver& resolver = ResolveSystemFace);
};

} // namespace DmRenderer
