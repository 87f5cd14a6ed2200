/*
 * Paints laid-out rich text into an RGBA picture. Draw takes the position of each character from
 * FontLayout and walks the lines downwards: it finds a baseline, asks Fonts for the RunFont of the
 * character's format, and blends the glyph's coverage in. RunFonts and their glyphs live for one
 * Draw call, so a recurring format or character is prepared once. RgbaImage::At does not check its
 * arguments, so the Clip that Draw computes must stay inside the picture.
 */
#include "Platform/richtext/RichTextRasterizer.h"

#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/FontError.h"
#include "Platform/richtext/FontLayout.h"
#include "Platform/richtext/FontLookup.h"
#include "Platform/richtext/ScaledFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <unordered_map>

namespace RichText {

RgbaImage::RgbaImage(int w, int h, COLORREF colour, std::uint8_t alpha)
    : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    // COLORREF keeps red in its lowest byte, so 0x00FF8000 is stored as red 0x00, green 0x80, blue
    // 0xFF.
    const std::uint8_t px[4] = {static_cast<std::uint8_t>(colour & 0xFF),
                                static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                static_cast<std::uint8_t>((colour >> 16) & 0xFF), alpha};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(px, px + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

namespace {

// Glyph sizes beyond this are not drawn: no text box needs them, and their
// coverage bitmaps would be enormous.
constexpr int MaxEmPixels = 4096;

// A rendered glyph: coverage 0 to 255, its top-left corner relative to the
// pen on the baseline.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// One character format's font at the drawing resolution.
class RunFont {
public:
    RunFont(const CharFormat& cf, int dpi) {
        const bool bold = (cf.dwEffects & CFE_BOLD) != 0;
        const bool italic = (cf.dwEffects & CFE_ITALIC) != 0;
        // Twips to points: a yHeight of 240 is 12 points. em_ is set before the try because the
        // handler derives its fallback metrics from it.
        em_ = ScaledFont::EmPixels(cf.yHeight / 20.0, dpi);
        try {
            const FontRequest request{cf.szFaceName, bold ? 700 : 400, italic};
            const FontMatch match = FontLookup::Find(request);
            scaled_.emplace(FaceCache::Get(match.file, match.index), em_, request.weight, italic);
            syntheticBold_ = match.syntheticBold;
            syntheticItalic_ = match.syntheticItalic;
            const OutlineTextMetrics otm = scaled_->GetOutlineTextMetrics();
            ascent_ = otm.textMetrics.ascent;
            descent_ = otm.textMetrics.descent;
            underlinePosition_ = otm.underscorePosition;
            underlineSize_ = std::max(1, otm.underscoreSize);
            strikePosition_ = otm.strikeoutPosition;
            strikeSize_ = std::max(1, otm.strikeoutSize);
        } catch (const FontError&) {
            // Measured as the layout measures a missing font; nothing is drawn.
            scaled_.reset();
            // With em_ 20 this gives ascent 16, descent 4, an underline 1 pixel thick lying 2
            // below the baseline and a strike-out 5 above it.
            ascent_ = em_ * 4 / 5;
            descent_ = em_ - ascent_;
            underlinePosition_ = -std::max(1, em_ / 10);
            underlineSize_ = std::max(1, em_ / 14);
            strikePosition_ = em_ / 4;
            strikeSize_ = underlineSize_;
        }
    }

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Width(char32_t c) const { return scaled_ ? scaled_->CharWidth(c) : em_ / 2; }
    int UnderlinePosition() const { return underlinePosition_; }
    int UnderlineSize() const { return underlineSize_; }
    int StrikePosition() const { return strikePosition_; }
    int StrikeSize() const { return strikeSize_; }
    // A size of 0 or above MaxEmPixels is still measured, so such text keeps its room on the line
    // without ink.
    bool CanDraw() const { return scaled_.has_value() && em_ > 0 && em_ <= MaxEmPixels; }

    const Glyph& GlyphOf(char32_t c) {
        auto it = glyphs_.find(c);
        if (it != glyphs_.end())
            return it->second;
        // The entry exists before rendering, so a glyph that fails stays in the map with empty
        // coverage and is not tried again. References into an unordered_map survive later
        // insertions.
        Glyph& g = glyphs_[c];
        Render(c, g);
        return g;
    }

private:
    void Render(char32_t c, Glyph& g) const {
        if (!CanDraw())
            return;
        // Held to the end because the slot and its bitmap belong to the face, and the next load
        // overwrites them. The pixel size is face state too, so it is set on each render.
        FontFace::Lock lock(scaled_->Face());
        FT_Face face = lock.Get();
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_)) != 0)
            return;
        if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0)
            return;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (syntheticItalic_) {
                FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
                FT_Outline_Transform(&slot->outline, &shear);
            }
            // Outline units are 64ths of a pixel: the added weight is em / 24 pixels, so 1 pixel
            // at em 24, and never less than half a pixel (32), reached at em 12.
            if (syntheticBold_)
                FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, em_ * 64 / 24));
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0)
            return;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        // Other grey ranges are stretched to 0 to 255: with 17 greys levels is 16, and a value of
        // 8 becomes 127.
        const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<size_t>(y) * g.width + x] =
                    static_cast<std::uint8_t>(levels == 255 ? row[x] : row[x] * 255 / levels);
        }
    }

    std::optional<ScaledFont> scaled_;
    int em_ = 0;
    bool syntheticBold_ = false;
    bool syntheticItalic_ = false;
    int ascent_ = 0, descent_ = 0;
    int underlinePosition_ = 0, underlineSize_ = 1;
    int strikePosition_ = 0, strikeSize_ = 1;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

class Fonts {
public:
    explicit Fonts(int dpi) : dpi_(dpi) {}

    // Searches linearly by format equality and builds the RunFont on a miss. It sits behind a
    // unique_ptr, so references handed out stay valid as formats are added.
    RunFont& Of(const CharFormat& cf) {
        for (auto& e : entries_) {
            if (e.format == cf)
                return *e.font;
        }
        return *entries_.emplace_back(Entry{cf, std::make_unique<RunFont>(cf, dpi_)}).font;
    }

private:
    struct Entry {
        CharFormat format;
        std::unique_ptr<RunFont> font;
    };
    int dpi_;
    std::deque<Entry> entries_;
};

// Source-over blending of a colour at a coverage onto a straight-alpha pixel.
void Blend(std::uint8_t* p, const std::uint8_t rgb[3], int coverage) {
    if (coverage <= 0)
        return;
    const int da = p[3];
    if (da == 255 || coverage == 255) {
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>((rgb[i] * coverage + p[i] * (255 - coverage) + 127) / 255);
        p[3] = static_cast<std::uint8_t>(coverage == 255 ? 255 : da);
        return;
    }
    // Each colour is weighted by how much of it shows. With da 128 and coverage 128, below is
    // 16256 and outA 48896: the new alpha is 192, and white over black gives 170. Over a fully
    // transparent pixel below is 0 and the text colour comes out pure. Coverage is above 0 here,
    // so outA is too.
    const int below = da * (255 - coverage); // scaled by 255
    const int outA = coverage * 255 + below; // scaled by 255
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<std::uint8_t>((rgb[i] * coverage * 255 + p[i] * below + outA / 2) / outA);
    p[3] = static_cast<std::uint8_t>((outA + 127) / 255);
}

struct Clip {
    int left, top, right, bottom;
};

void FillBar(RgbaImage& image, const Clip& clip, int x0, int x1, int y0, int height,
             const std::uint8_t rgb[3]) {
    const int left = std::max(x0, clip.left), right = std::min(x1, clip.right);
    const int top = std::max(y0, clip.top), bottom = std::min(y0 + height, clip.bottom);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Blend(image.At(x, y), rgb, 255);
}

void DrawGlyph(RgbaImage& image, const Clip& clip, const Glyph& g, int penX, int baseline,
               const std::uint8_t rgb[3]) {
    const int x0 = penX + g.left, y0 = baseline - g.top;
    const int left = std::max(x0, clip.left), right = std::min(x0 + g.width, clip.right);
    const int top = std::max(y0, clip.top), bottom = std::min(y0 + g.height, clip.bottom);
    for (int y = top; y < bottom; ++y) {
        // Offsets into the coverage count from the unclipped corner, so a glyph cut at the left or
        // top still shows the right part.
        const std::uint8_t* row = g.coverage.data() + static_cast<size_t>(y - y0) * g.width;
        for (int x = left; x < right; ++x)
            Blend(image.At(x, y), rgb, row[x - x0]);
    }
}

bool IsInvisible(char32_t c) {
    return c == U' ' || c == Tab || c == ParagraphMark || c == LineBreak || c < 0x20 || c == 0xA0;
}

} // namespace

int RichTextRasterizer::Draw(const Document& doc, int dpi, const Rect& area, RgbaImage& image) {
    if (dpi <= 0)
        dpi = 96;
    FontLayout layout;
    layout.Layout(doc, std::max(1, area.right - area.left), dpi);
    const Clip clip{std::max(0, area.left), std::max(0, area.top), std::min(image.width, area.right),
                    std::min(image.height, area.bottom)};
    const int height = layout.Extent().height;
    if (clip.left >= clip.right || clip.top >= clip.bottom || doc.Empty())
        return height;

    Fonts fonts(dpi);
    const auto px = [dpi](double twips) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
    const std::vector<LineInfo>& lines = layout.Lines();
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineInfo& line = lines[li];
        const int top = area.top + layout.PosFromChar(line.first).y;
        if (top >= clip.bottom)
            break;
        // The baseline lies below the tallest ascent of the line's characters,
        // its break character included, as the layout measures it.
        const bool hardEnd = line.breakLength == 1 || li + 1 == lines.size();
        // The bound is inclusive. A wrapped line with first 10 and length 5 stops at its last
        // character, 14; one ended by a break goes on to 15, the break itself. On the last line
        // the index can equal doc.Length().
        const int heightEnd = line.first + line.length - (hardEnd ? 0 : 1);
        // Raised text pushes the baseline down: ascent 12 with a yOffset of 60 twips at 96 dpi
        // counts as 16. The baseline then lies 16 below top and the raised character's own at 12,
        // so its top meets the line's.
        int ascent = 0;
        for (int i = line.first; i <= heightEnd && i <= doc.Length(); ++i)
            ascent =
                std::max(ascent, fonts.Of(doc.CharFormatAt(i)).Ascent() + px(doc.CharFormatAt(i).yOffset));
        const int baseline = top + ascent;
        if (baseline - ascent > clip.bottom)
            break;

        const int end = line.first + line.length;
        for (int i = line.first; i < end; ++i) {
            const CharFormat& cf = doc.CharFormatAt(i);
            RunFont& font = fonts.Of(cf);
            char32_t c = doc.At(i);
            if (c == U'\x00A4')
                c = U'\x2022'; // the text's stand-in for a bullet
            const int x = area.left + layout.PosFromChar(i).x;
            // The span ends at the next character's place, so underlines stay unbroken wherever
            // the layout moved characters apart. The last character has no neighbour on its line
            // and uses its own width.
            const int nextX = i + 1 < end ? area.left + layout.PosFromChar(i + 1).x : x + font.Width(c);
            const COLORREF colour = (cf.dwEffects & CFE_AUTOCOLOR) ? 0u : cf.crTextColor;
            const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(colour & 0xFF),
                                         static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                                         static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
            const int charBaseline = baseline - px(cf.yOffset);
            // The extra ascent on the left keeps glyphs whose ink reaches past their advance, such
            // as slanted ones; DrawGlyph then cuts them exactly.
            if (!IsInvisible(c) && font.CanDraw() && x < clip.right && nextX + font.Ascent() > clip.left) {
                const Glyph& g = font.GlyphOf(c);
                if (!g.coverage.empty())
                    DrawGlyph(image, clip, g, x, charBaseline, rgb);
            }
            if (cf.dwEffects & CFE_UNDERLINE) {
                const int size = font.UnderlineSize();
                // The position is negative below the baseline, so subtracting it moves down:
                // baseline 20, position -3 and size 2 fill rows 22 and 23.
                FillBar(image, clip, x, nextX, charBaseline - font.UnderlinePosition() - size / 2, size, rgb);
            }
            if (cf.dwEffects & CFE_STRIKEOUT)
                FillBar(image, clip, x, nextX, charBaseline - font.StrikePosition(), font.StrikeSize(), rgb);
        }
    }
    return height;
}

RgbaImage RichTextRasterizer::Rasterize(const Document& doc, int width, int height, int dpi,
                                        std::optional<COLORREF> background) {
    // Without a background the pixels start black at alpha 0. Blend gives that black no weight, so
    // it does not darken the text's edges.
    RgbaImage image(width, height, background.value_or(0), background ? 255 : 0);
    Draw(doc, dpi, {0, 0, image.width, image.height}, image);
    return image;
}

} // namespace RichText
