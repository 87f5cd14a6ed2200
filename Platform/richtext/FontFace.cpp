/*
 * Reads what text measurement needs from a FreeType face when it is opened, then answers width
 * queries mostly from memory. The constructor takes ownership of the face, copies its names and
 * table metrics, and fills the table of the first 256 advances. Other characters are loaded on
 * demand into a map under the face's mutex. Opening and closing faces is serialized by the
 * library's mutex instead, since these change the library's own state.
 */
#include "Platform/richtext/FontFace.h"

#include "Platform/richtext/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>

namespace RichText {

namespace {

DesignMetrics ReadDesignMetrics(FT_Face face) {
    DesignMetrics m;
    m.unitsPerEm = face->units_per_EM;
    m.hheaAscender = face->ascender;
    m.hheaDescender = face->descender;
    // FreeType's height is ascender minus descender plus gap, so the gap is what remains: height
    // 2500, ascender 1900 and descender -500 give 100.
    m.hheaLineGap = face->height - face->ascender + face->descender;
    m.maxAdvance = face->max_advance_width;
    m.underlineSize = face->underline_thickness;
    // FreeType moves the underline position to the centre of the stroke;
    // the post table holds its top.
    m.underlinePosition = face->underline_position + face->underline_thickness / 2;

    if (const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        m.hheaAscender = hhea->Ascender;
        m.hheaDescender = hhea->Descender;
        m.hheaLineGap = hhea->Line_Gap;
        m.maxAdvance = hhea->advance_Width_Max;
    }
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
        m.underlineSize = post->underlineThickness;
        m.underlinePosition = post->underlinePosition;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF, so a non-null pointer alone does
    // not prove that the values are there.
    if (os2 && os2->version != 0xFFFF) {
        m.hasOs2 = true;
        m.winAscent = os2->usWinAscent;
        m.winDescent = os2->usWinDescent;
        m.typoAscender = os2->sTypoAscender;
        m.typoDescender = os2->sTypoDescender;
        m.typoLineGap = os2->sTypoLineGap;
        m.averageCharWidth = os2->xAvgCharWidth;
        m.strikeoutSize = os2->yStrikeoutSize;
        m.strikeoutPosition = os2->yStrikeoutPosition;
        m.weightClass = os2->usWeightClass;
        // These two fields exist from table version 2 on; for older tables both heights stay 0.
        if (os2->version >= 2) {
            m.xHeight = os2->sxHeight;
            m.capHeight = os2->sCapHeight;
        }
    } else {
        // No OS/2 table: derive from the horizontal header.
        m.winAscent = m.hheaAscender;
        // The sign flips because winDescent counts downwards as positive, while the horizontal
        // header stores depths as negative.
        m.winDescent = -m.hheaDescender;
        m.typoAscender = m.hheaAscender;
        m.typoDescender = m.hheaDescender;
        m.typoLineGap = m.hheaLineGap;
        m.strikeoutSize = m.underlineSize;
        m.strikeoutPosition = m.hheaAscender / 4;
        m.weightClass = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    }
    return m;
}

} // namespace

FontFace::FontFace(std::shared_ptr<FreeTypeLibrary> library, FT_FaceRec_* face, std::string file, int index)
    : library_(std::move(library)), face_(face), file_(std::move(file)), index_(index) {
    if (face_->family_name)
        family_ = face_->family_name;
    if (face_->style_name)
        style_ = face_->style_name;
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    design_ = ReadDesignMetrics(face_);
    std::lock_guard lock(mutex_);
    for (char32_t c = 0; c < latin1_.size(); ++c)
        latin1_[c] = LoadAdvance(c);
    if (design_.averageCharWidth == 0)
        design_.averageCharWidth = latin1_['x'];
}

// The body runs before library_ is released, so the library outlives the face it closes.
FontFace::~FontFace() {
    std::lock_guard lock(library_->Mutex());
    FT_Done_Face(face_);
}

// A character without a glyph maps to glyph 0, the missing-glyph mark. FT_LOAD_NO_SCALE makes
// FreeType report design units rather than scaled 16.16 values, so the plain cast is enough. A
// failed load counts as width 0.
int FontFace::LoadAdvance(char32_t c) const {
    const FT_UInt glyph = FT_Get_Char_Index(face_, c);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<int>(advance);
}

int FontFace::AdvanceUnits(char32_t c) const {
    if (c < latin1_.size())
        return latin1_[c];
    std::lock_guard lock(mutex_);
    // One lookup both finds and reserves the entry; a width of 0 is remembered like any other, so
    // it is not loaded again.
    auto [it, added] = others_.try_emplace(c, 0);
    if (added)
        it->second = LoadAdvance(c);
    return it->second;
}

bool FontFace::HasGlyph(char32_t c) const {
    std::lock_guard lock(mutex_);
    return FT_Get_Char_Index(face_, c) != 0;
}

} // namespace RichText
