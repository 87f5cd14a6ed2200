/*
 * Rasterises regular and bold Arial with FreeType into one grid of 16 by 16 cells, and derives an
 * inverted mask from it. Cell maps a character to its cell and CellTexCoords maps the cell to
 * texture coordinates, so both must agree with the layout Render writes. Cells count from the top
 * left, while pixel rows are stored bottom first, as GL reads them.
 */
#include "Server/render/text/QuickTextAtlas.h"

#include "Platform/richtext/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace DmRenderer {

namespace {

// Unicode of the Windows-1252 codes 128 to 159 (0 where the code page has none).
constexpr char16_t kHighCodes[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 128 to 159 the code equals its Unicode value. Code 150 reads entry 22, U+2013; an
// unassigned code gives 0, which RenderCell skips.
char32_t FromWindows1252(unsigned char code) {
    if (code >= 128 && code < 160)
        return kHighCodes[code - 128];
    return code;
}

void RenderCell(FT_Face face, int cell, char32_t c, std::vector<std::uint8_t>& glyphs) {
    // Each early return leaves the cell black, so the character shows as blank.
    if (c == 0 || FT_Get_Char_Index(face, c) == 0)
        return;
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    const int cellX = (cell % 16) * QuickTextAtlas::CellPixels;
    const int cellTop = (cell / 16) * QuickTextAtlas::CellPixels; // from the top of the atlas
    // The advance centred on pixel 8 across, the baseline 2 up from the
    // cell's lower left; glyphs wider than the cell are cut.
    const int width = static_cast<int>(bm.width);
    // The advance is in 1/64 pixel, so dividing by 128 halves it and adding 64 rounds. An advance
    // of 11 pixels is 704, giving 768 / 128 = 6 and a pen at 2.
    const int pen = 8 - static_cast<int>((face->glyph->advance.x + 64) / 128);
    // Shifts the bitmap to fit the cell where it can; one 18 pixels wide starts at 0 and loses its
    // last two columns.
    const int left = std::clamp(pen + face->glyph->bitmap_left, 0, std::max(0, 16 - width));
    const int baselineFromTop = 16 - 2;
    for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
        const int y = baselineFromTop - face->glyph->bitmap_top + row; // in the cell, from its top
        // Rows beyond the cell are dropped, or they would spill into the neighbour above or below.
        if (y < 0 || y >= 16)
            continue;
        const int atlasRowFromBottom = QuickTextAtlas::Pixels - 1 - (cellTop + y);
        for (int col = 0; col < width; ++col) {
            const int x = left + col;
            if (x < 0 || x >= 16)
                continue;
            // Steps by pitch, since bitmap rows may be padded beyond their width.
            const std::uint8_t v = bm.buffer[row * bm.pitch + col];
            std::uint8_t* p = &glyphs[3 * (atlasRowFromBottom * QuickTextAtlas::Pixels + cellX + x)];
            p[0] = p[1] = p[2] = std::max(p[0], v);
        }
    }
}

} // namespace

std::optional<unsigned char> QuickTextAtlas::ToWindows1252(char32_t c) {
    // Unicode 128 to 159 is not accepted here and matches no table entry, so it yields nothing.
    if (c < 128 || (c >= 160 && c < 256))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighCodes[i] != 0 && kHighCodes[i] == c)
            return static_cast<unsigned char>(128 + i);
    return std::nullopt;
}

std::optional<int> QuickTextAtlas::Cell(char32_t c, bool bold) {
    const auto code = ToWindows1252(c);
    // Only codes 32 to 159 have cells, so 233 has none although it is in the code page. Bold 'A'
    // is 65 - 32 + 128 = 161.
    if (!code || *code < 32 || *code >= 160)
        return std::nullopt;
    return *code - 32 + (bold ? 128 : 0);
}

QuickTextAtlas::TexRect QuickTextAtlas::CellTexCoords(int cell) {
    const float col = static_cast<float>(cell % 16), row = static_cast<float>(cell / 16);
    // Left, right, bottom, top. Cell 161 is column 1, row 10: 0.0625 to 0.125 across, 0.3125 to
    // 0.375 up.
    return {col / 16.0f, col / 16.0f + 1.0f / 16.0f, 1.0f - (row + 1.0f) / 16.0f, 1.0f - row / 16.0f};
}

QuickTextAtlas::Bitmaps QuickTextAtlas::Render(const FontFaceResolver& resolver) {
    Bitmaps out;
    out.glyphs.assign(3 * Pixels * Pixels, 0);
    for (int bold = 0; bold < 2; ++bold) {
        DmData::LOGFONT lf;
        lf.lfWeight = bold ? 700 : 400;
        std::strcpy(lf.lfFaceName, "Arial");
        const auto face = resolver ? resolver(lf) : nullptr;
        // A weight whose face is missing keeps its 128 cells black; the other is still rendered.
        if (!face)
            continue;
        // Held for the whole pass, because setting the size and loading glyphs both change the
        // FreeType face.
        RichText::FontFace::Lock lock(*face);
        FT_Face ft = lock.Get();
        if (FT_Set_Pixel_Sizes(ft, 0, 20) != 0)
            continue;
        for (int cell = 0; cell < 128; ++cell)
            RenderCell(ft, cell + 128 * bold, FromWindows1252(static_cast<unsigned char>(cell + 32)),
                       out.glyphs);
    }
    out.mask.resize(out.glyphs.size());
    // Empty pixels become 255, which leaves the background alone when multiplied in.
    std::transform(out.glyphs.begin(), out.glyphs.end(), out.mask.begin(),
                   [](std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); });
    return out;
}

} // namespace DmRenderer
