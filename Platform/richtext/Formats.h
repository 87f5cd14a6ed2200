#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace RichText {

// Colours are 0x00BBGGRR.
using COLORREF = uint32_t;

// Character-format mask bits (which attributes a record carries or which are uniform).
constexpr uint32_t CFM_BOLD = 0x00000001;
constexpr uint32_t CFM_ITALIC = 0x00000002;
constexpr uint32_t CFM_UNDERLINE = 0x00000004;
constexpr uint32_t CFM_STRIKEOUT = 0x00000008;
constexpr uint32_t CFM_PROTECTED = 0x00000010;
constexpr uint32_t CFM_CHARSET = 0x08000000;
constexpr uint32_t CFM_OFFSET = 0x10000000;
constexpr uint32_t CFM_FACE = 0x20000000;  // face name with pitch and family
constexpr uint32_t CFM_COLOR = 0x40000000; // colour with the automatic-colour effect
constexpr uint32_t CFM_SIZE = 0x80000000;
constexpr uint32_t CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
constexpr uint32_t CFM_ALL = CFM_EFFECTS | CFM_CHARSET | CFM_OFFSET | CFM_FACE | CFM_COLOR | CFM_SIZE;

// Character effects (dwEffects).
constexpr uint32_t CFE_BOLD = 0x00000001;
constexpr uint32_t CFE_ITALIC = 0x00000002;
constexpr uint32_t CFE_UNDERLINE = 0x00000004;
constexpr uint32_t CFE_STRIKEOUT = 0x00000008;
constexpr uint32_t CFE_PROTECTED = 0x00000010;
constexpr uint32_t CFE_AUTOCOLOR = 0x40000000;

// Paragraph-format mask bits.
constexpr uint32_t PFM_STARTINDENT = 0x00000001;
constexpr uint32_t PFM_RIGHTINDENT = 0x00000002;
constexpr uint32_t PFM_OFFSET = 0x00000004;
constexpr uint32_t PFM_ALIGNMENT = 0x00000008;
constexpr uint32_t PFM_TABSTOPS = 0x00000010;
constexpr uint32_t PFM_NUMBERING = 0x00000020;
constexpr uint32_t PFM_SPACEBEFORE = 0x00000040;
constexpr uint32_t PFM_SPACEAFTER = 0x00000080;
constexpr uint32_t PFM_LINESPACING = 0x00000100;
constexpr uint32_t PFM_NUMBERINGSTYLE = 0x00002000;
constexpr uint32_t PFM_NUMBERINGTAB = 0x00004000;
constexpr uint32_t PFM_NUMBERINGSTART = 0x00008000;
constexpr uint32_t PFM_OFFSETINDENT = 0x80000000; // with PFM_STARTINDENT: dxStartIndent is relative
constexpr uint32_t PFM_ALL = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS |
                             PFM_NUMBERING | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING |
                             PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;

// Alignment (wAlignment).
constexpr uint16_t PFA_LEFT = 1;
constexpr uint16_t PFA_RIGHT = 2;
constexpr uint16_t PFA_CENTER = 3;
constexpr uint16_t PFA_JUSTIFY = 4;

// Numbering (wNumbering) and its styles (wNumberingStyle).
constexpr uint16_t PFN_BULLET = 1;
constexpr uint16_t PFN_ARABIC = 2;
constexpr uint16_t PFN_LCLETTER = 3;
constexpr uint16_t PFN_UCLETTER = 4;
constexpr uint16_t PFN_LCROMAN = 5;
constexpr uint16_t PFN_UCROMAN = 6;
constexpr uint16_t PFNS_PAREN = 0x000;    // 1)
constexpr uint16_t PFNS_PARENS = 0x100;   // (1)
constexpr uint16_t PFNS_PERIOD = 0x200;   // 1.
constexpr uint16_t PFNS_PLAIN = 0x300;    // 1
constexpr uint16_t PFNS_NONUMBER = 0x400; // counted, not shown

constexpr int MAX_TAB_STOPS = 32;

// Character-set values used by the reader and writer.
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;

// One character format. Sizes and offsets are in twips; the face name is
// UTF-8 and at most MaxFaceNameBytes bytes.
struct CharFormat {
    uint32_t dwMask = 0;
    uint32_t dwEffects = 0;
    int32_t yHeight = 0;
    int32_t yOffset = 0; // positive raises the character
    COLORREF crTextColor = 0;
    uint8_t bCharSet = 0;
    uint8_t bPitchAndFamily = 0;
    std::string szFaceName;

    static constexpr size_t MaxFaceNameBytes = 31;

    auto operator<=>(const CharFormat&) const = default;
};

// One paragraph format. Lengths are in twips. dxStartIndent is the indent of
// the first line, dxOffset that of the following lines relative to it.
struct ParaFormat {
    uint32_t dwMask = 0;
    uint16_t wNumbering = 0;
    int32_t dxStartIndent = 0;
    int32_t dxRightIndent = 0;
    int32_t dxOffset = 0;
    uint16_t wAlignment = PFA_LEFT;
    int16_t cTabCount = 0;
    std::array<int32_t, MAX_TAB_STOPS> rgxTabs{};
    int32_t dySpaceBefore = 0;
    int32_t dySpaceAfter = 0;
    int32_t dyLineSpacing = 0;
    uint8_t bLineSpacingRule =
        0; // 0 single, 1 one and a half, 2 double, 3 at least, 4 exactly, 5 twentieths of a line
    uint16_t wNumberingStart = 0;
    uint16_t wNumberingStyle = 0;
    uint16_t wNumberingTab = 0;

    auto operator<=>(const ParaFormat&) const = default;
};

// The format a new, empty control starts with: 12 points Arial, automatic colour.
CharFormat DefaultCharFormat();

// The paragraph format after \pard: left aligned, no indents, spacing or numbering.
ParaFormat DefaultParaFormat();

// Mask bits of the character attributes in which a and b agree: each effect,
// size, offset, character set, face (name only) and colour (both automatic, or
// neither and equal colours).
uint32_t CompareCharFormat(const CharFormat& a, const CharFormat& b);

// Mask bits of the paragraph attributes in which a and b agree. Start indent
// reports PFM_STARTINDENT and PFM_OFFSETINDENT together; tab stops compare the
// count and the stops up to it; line spacing compares rule and value.
uint32_t CompareParaFormat(const ParaFormat& a, const ParaFormat& b);

// Copies the attributes that `change.dwMask` names onto `target`.
void ApplyCharFormat(CharFormat& target, const CharFormat& change);
void ApplyParaFormat(ParaFormat& target, const ParaFormat& change);

// Brings a stored format to its one canonical form: every attribute valid
// (dwMask all bits), values clamped to what the control stores, and encodings
// with the same meaning made equal (a line spacing of 20, 30 or 40 twentieths
// is single, one and a half or double spacing; numbering fields unused by the
// numbering kind are zero).
CharFormat CanonicalCharFormat(CharFormat f);
ParaFormat CanonicalParaFormat(ParaFormat f);

// A face name as the control keeps it: without leading and trailing blanks,
// cut to MaxFaceNameBytes on a UTF-8 character boundary.
std::string NormalizeFaceName(std::string_view name);

} // namespace RichText
