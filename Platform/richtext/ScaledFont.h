#pragma once
#include "Platform/richtext/FontFace.h"
#include "Platform/richtext/FontLookup.h"

#include <memory>
#include <string_view>

namespace RichText {

// Text metrics of a font at one pixel size, in whole pixels, rounded from the
// design units as the system font engine of the original platform rounds
// them: ascent and descent from the OS/2 Windows metrics (so a metric
// clone such as Liberation Sans measures like Arial).
struct TextMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;         // positive
    int internalLeading = 0; // height - em size
    int externalLeading = 0; // extra gap between lines the font asks for
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    bool italic = false;
};

// Outline metrics at one pixel size, in whole pixels: the typographic
// ascender, descender and line gap, and the strike-out and underscore
// strokes.
struct OutlineTextMetrics {
    int emSquare = 0; // design units per em
    int ascent = 0;   // typographic ascender
    int descent = 0;  // typographic descender, negative below the baseline
    int lineGap = 0;
    int capEmHeight = 0;
    int xHeight = 0;
    int strikeoutSize = 0;
    int strikeoutPosition = 0; // above the baseline
    int underscoreSize = 0;
    int underscorePosition = 0; // negative below the baseline
    TextMetrics textMetrics;
};

struct TextExtent {
    int width = 0;
    int height = 0;
};

// A face at a pixel size: the measurements a device context gives for a
// selected font. Advances have no kerning, one whole pixel per character
// rounded from the design advance, as character-width queries report them.
// Cheap to copy; safe to use from any thread.
class ScaledFont {
public:
    // emPixels: the em size in pixels (a font height given as a negative
    // logical height); values below 0 count as 0. weight and italic are what
    // the text metrics report: those asked for, which the face that stands
    // in may lack.
    ScaledFont(std::shared_ptr<const FontFace> face, int emPixels, int weight = 400, bool italic = false);

    // The font that serves the request at a size in points on a device of
    // dpi pixels per inch; the em size is rounded to whole pixels. Throws
    // FontError when no font can be opened.
    static ScaledFont Open(const FontRequest& request, double points, int dpi);
    // Em size in whole pixels for a size in points at dpi.
    static int EmPixels(double points, int dpi);

    const FontFace& Face() const { return *face_; }
    const std::shared_ptr<const FontFace>& SharedFace() const { return face_; }
    int EmPixels() const { return em_; }
    // Design units to pixels, unrounded.
    double Scale() const { return scale_; }

    TextMetrics GetTextMetrics() const;
    OutlineTextMetrics GetOutlineTextMetrics() const;

    // Advance of one character in whole pixels.
    int CharWidth(char32_t c) const;
    // Advance of one character in pixels, unrounded.
    double CharAdvance(char32_t c) const;

    // Width (the sum of the character widths) and height (the text-metric
    // height) of one line of text.
    TextExtent GetTextExtent(std::u32string_view text) const;
    // The same for UTF-8 text; bytes that are not UTF-8 count as Windows-1252.
    TextExtent GetTextExtent(std::string_view text) const;

private:
    int Round(int designUnits) const;

    std::shared_ptr<const FontFace> face_;
    int em_;
    double scale_;
    int weight_;
    bool italic_;
};

} // namespace RichText
