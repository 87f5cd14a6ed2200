/*
 * Measures text by multiplying a face's design units by one scale, em pixels over units per em,
 * and rounding to whole pixels. Open turns a request and a size in points into a face and an em
 * size, and the other methods only read what the constructor stored. Sums are mostly built from
 * values rounded one by one, so totals agree with their parts rather than with the exact measure.
 */
#include "Platform/richtext/ScaledFont.h"

#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/RtfEscape.h"

#include <algorithm>
#include <cmath>

namespace RichText {

namespace {

// Halves go up, for negatives too: 2.5 gives 3 and -2.5 gives -2, where lround would give -3.
int RoundHalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

} // namespace

// The scale reads the members face_ and em_, not the moved-from parameter, so both must stay
// declared before scale_. The face must not be null. An em of 0 makes every scaled measure 0.
ScaledFont::ScaledFont(std::shared_ptr<const FontFace> face, int emPixels, int weight, bool italic)
    : face_(std::move(face)), em_(std::max(emPixels, 0)),
      scale_(static_cast<double>(em_) / face_->Design().unitsPerEm), weight_(weight), italic_(italic) {}

int ScaledFont::EmPixels(double points, int dpi) {
    const double pixels = points * dpi / 72.0;
    // Written as a negation so that NaN also gives 0. The cap below keeps the conversion to int in
    // range. As an example, 10 points at 96 dpi are 13.33 pixels, so 13.
    if (!(pixels > 0.0))
        return 0;
    return RoundHalfUp(std::min(pixels, 1.0e6));
}

ScaledFont ScaledFont::Open(const FontRequest& request, double points, int dpi) {
    const FontMatch match = FontLookup::Find(request);
    return ScaledFont(FaceCache::Get(match.file, match.index), EmPixels(points, dpi), request.weight,
                      request.italic);
}

int ScaledFont::Round(int designUnits) const {
    return RoundHalfUp(designUnits * scale_);
}

TextMetrics ScaledFont::GetTextMetrics() const {
    const DesignMetrics& d = face_->Design();
    TextMetrics tm;
    tm.ascent = Round(d.winAscent);
    tm.descent = Round(d.winDescent);
    // Adds the rounded parts: 10.4 and 10.4 give 20, not 21.
    tm.height = tm.ascent + tm.descent;
    tm.internalLeading = std::max(0, tm.height - em_);
    // The line gap of the horizontal header, less what the Windows box
    // already adds over the header's ascender and descender.
    const int extra = (d.winAscent + d.winDescent) - (d.hheaAscender - d.hheaDescender);
    // With a line gap of 70 and a Windows box 50 units taller than the header's, 20 units are left
    // to scale. A box taller by more than the gap leaves 0.
    tm.externalLeading = std::max(0, Round(d.hheaLineGap - extra));
    tm.averageCharWidth = Round(d.averageCharWidth);
    tm.maxCharWidth = Round(d.maxAdvance);
    tm.weight = weight_;
    tm.italic = italic_;
    return tm;
}

OutlineTextMetrics ScaledFont::GetOutlineTextMetrics() const {
    const DesignMetrics& d = face_->Design();
    OutlineTextMetrics otm;
    otm.emSquare = d.unitsPerEm;
    // Typographic values keep the sign they have in the face, unlike the descent in TextMetrics.
    otm.ascent = Round(d.typoAscender);
    otm.descent = Round(d.typoDescender);
    otm.lineGap = Round(d.typoLineGap);
    otm.capEmHeight = Round(d.capHeight);
    otm.xHeight = Round(d.xHeight);
    otm.strikeoutSize = Round(d.strikeoutSize);
    otm.strikeoutPosition = Round(d.strikeoutPosition);
    otm.underscoreSize = Round(d.underlineSize);
    otm.underscorePosition = Round(d.underlinePosition);
    otm.textMetrics = GetTextMetrics();
    return otm;
}

int ScaledFont::CharWidth(char32_t c) const {
    return Round(face_->AdvanceUnits(c));
}

double ScaledFont::CharAdvance(char32_t c) const {
    return face_->AdvanceUnits(c) * scale_;
}

TextExtent ScaledFont::GetTextExtent(std::u32string_view text) const {
    TextExtent extent;
    // Each character is rounded before it is added: three advances of 5.4 pixels make 15, not 16.
    // Use CharAdvance where that error matters.
    for (char32_t c : text)
        extent.width += CharWidth(c);
    // Same sum as the height in GetTextMetrics; empty text has width 0 but still this height.
    extent.height = Round(face_->Design().winAscent) + Round(face_->Design().winDescent);
    return extent;
}

TextExtent ScaledFont::GetTextExtent(std::string_view text) const {
    TextExtent extent;
    size_t pos = 0;
    while (pos < text.size())
        extent.width += CharWidth(DecodeUtf8Lenient(text, pos));
    extent.height = Round(face_->Design().winAscent) + Round(face_->Design().winDescent);
    return extent;
}

} // namespace RichText
