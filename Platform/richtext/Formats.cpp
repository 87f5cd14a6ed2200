/*
 * Compares, merges and normalises character and paragraph formats, plain records whose dwMask
 * names the attributes that count. The compare functions ignore the masks of their arguments and
 * return a mask of agreeing attributes; the apply functions copy just what the change's mask
 * names; the canonical functions set a complete mask and give each meaning one encoding. Applying
 * clamps nothing but relative indents, so a merged record needs the canonical step before it is
 * compared with ==, as RichEdit does for its typing format.
 */
#include "Platform/richtext/Formats.h"

#include <algorithm>

namespace RichText {

namespace {

// Lengths beyond this are clamped so that sums of them never overflow.
constexpr int32_t MaxLength = 1'000'000;
constexpr int32_t MaxHeight = 32'760; // 1638 points

int32_t ClampLength(int32_t v) {
    return std::clamp(v, -MaxLength, MaxLength);
}

} // namespace

CharFormat DefaultCharFormat() {
    CharFormat f;
    f.dwMask = CFM_ALL;
    f.dwEffects = CFE_AUTOCOLOR;
    f.yHeight = 240;
    f.bCharSet = ANSI_CHARSET;
    f.bPitchAndFamily = 0x22; // variable pitch, swiss
    f.szFaceName = "Arial";
    return f;
}

ParaFormat DefaultParaFormat() {
    ParaFormat f;
    f.dwMask = PFM_ALL;
    return f;
}

uint32_t CompareCharFormat(const CharFormat& a, const CharFormat& b) {
    uint32_t mask = 0;
    for (uint32_t bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED}) {
        // The effect bits have the same values as their mask bits.
        if ((a.dwEffects & bit) == (b.dwEffects & bit))
            mask |= bit;
    }
    if (a.yHeight == b.yHeight)
        mask |= CFM_SIZE;
    if (a.yOffset == b.yOffset)
        mask |= CFM_OFFSET;
    if (a.bCharSet == b.bCharSet)
        mask |= CFM_CHARSET;
    if (a.szFaceName == b.szFaceName)
        mask |= CFM_FACE;
    // The colour value means nothing under automatic colour, so two automatic formats agree even
    // if crTextColor differs, while an automatic and an explicit one never agree.
    const bool autoA = (a.dwEffects & CFE_AUTOCOLOR) != 0;
    const bool autoB = (b.dwEffects & CFE_AUTOCOLOR) != 0;
    if ((autoA && autoB) || (!autoA && !autoB && a.crTextColor == b.crTextColor))
        mask |= CFM_COLOR;
    return mask;
}

uint32_t CompareParaFormat(const ParaFormat& a, const ParaFormat& b) {
    uint32_t mask = 0;
    // PFM_OFFSETINDENT lies outside PFM_ALL and makes ApplyParaFormat add the indent instead of
    // setting it, so clear it before using this result as the dwMask of a change.
    if (a.dxStartIndent == b.dxStartIndent)
        mask |= PFM_STARTINDENT | PFM_OFFSETINDENT;
    if (a.dxRightIndent == b.dxRightIndent)
        mask |= PFM_RIGHTINDENT;
    if (a.dxOffset == b.dxOffset)
        mask |= PFM_OFFSET;
    if (a.wAlignment == b.wAlignment)
        mask |= PFM_ALIGNMENT;
    if (a.wNumbering == b.wNumbering)
        mask |= PFM_NUMBERING;
    if (a.dySpaceBefore == b.dySpaceBefore)
        mask |= PFM_SPACEBEFORE;
    if (a.dySpaceAfter == b.dySpaceAfter)
        mask |= PFM_SPACEAFTER;
    if (a.cTabCount == b.cTabCount) {
        // The count comes unchecked from the record; clamping it to 0..32 keeps the comparison
        // inside the arrays. Stops past the count play no part.
        const int n = std::clamp<int>(a.cTabCount, 0, MAX_TAB_STOPS);
        if (std::equal(a.rgxTabs.begin(), a.rgxTabs.begin() + n, b.rgxTabs.begin()))
            mask |= PFM_TABSTOPS;
    }
    if (a.bLineSpacingRule == b.bLineSpacingRule && a.dyLineSpacing == b.dyLineSpacing)
        mask |= PFM_LINESPACING;
    if (a.wNumberingStyle == b.wNumberingStyle)
        mask |= PFM_NUMBERINGSTYLE;
    if (a.wNumberingTab == b.wNumberingTab)
        mask |= PFM_NUMBERINGTAB;
    if (a.wNumberingStart == b.wNumberingStart)
        mask |= PFM_NUMBERINGSTART;
    return mask;
}

void ApplyCharFormat(CharFormat& t, const CharFormat& c) {
    const uint32_t effects = c.dwMask & CFM_EFFECTS; // effect bits equal their mask bits
    // Effects outside the mask survive. A bold target (0x1) given mask 0x3 and effects 0x2 ends as
    // 0x2: bold is cleared, italic is set and underline is left alone.
    t.dwEffects = (t.dwEffects & ~effects) | (c.dwEffects & effects);
    if (c.dwMask & CFM_SIZE)
        t.yHeight = c.yHeight;
    if (c.dwMask & CFM_OFFSET)
        t.yOffset = c.yOffset;
    if (c.dwMask & CFM_CHARSET)
        t.bCharSet = c.bCharSet;
    if (c.dwMask & CFM_FACE) {
        t.szFaceName = c.szFaceName;
        t.bPitchAndFamily = c.bPitchAndFamily;
    }
    if (c.dwMask & CFM_COLOR) {
        t.crTextColor = c.crTextColor;
        // The automatic flag is not in CFM_EFFECTS, so it has to move here with the colour;
        // otherwise an explicit colour set on automatic text would still count as automatic.
        t.dwEffects = (t.dwEffects & ~CFE_AUTOCOLOR) | (c.dwEffects & CFE_AUTOCOLOR);
    }
}

void ApplyParaFormat(ParaFormat& t, const ParaFormat& c) {
    if (c.dwMask & PFM_STARTINDENT) {
        // A relative change adds to the present indent: 720 with a change of -360 gives 360.
        // Clamping both operands bounds the sum to two million either way, which fits int32_t but
        // may exceed MaxLength until CanonicalParaFormat clamps it.
        if (c.dwMask & PFM_OFFSETINDENT)
            t.dxStartIndent = ClampLength(t.dxStartIndent) + ClampLength(c.dxStartIndent);
        else
            t.dxStartIndent = c.dxStartIndent;
    }
    if (c.dwMask & PFM_RIGHTINDENT)
        t.dxRightIndent = c.dxRightIndent;
    if (c.dwMask & PFM_OFFSET)
        t.dxOffset = c.dxOffset;
    if (c.dwMask & PFM_ALIGNMENT)
        t.wAlignment = c.wAlignment;
    if (c.dwMask & PFM_TABSTOPS) {
        t.cTabCount = c.cTabCount;
        t.rgxTabs = c.rgxTabs;
    }
    if (c.dwMask & PFM_NUMBERING)
        t.wNumbering = c.wNumbering;
    if (c.dwMask & PFM_SPACEBEFORE)
        t.dySpaceBefore = c.dySpaceBefore;
    if (c.dwMask & PFM_SPACEAFTER)
        t.dySpaceAfter = c.dySpaceAfter;
    if (c.dwMask & PFM_LINESPACING) {
        t.bLineSpacingRule = c.bLineSpacingRule;
        t.dyLineSpacing = c.dyLineSpacing;
    }
    if (c.dwMask & PFM_NUMBERINGSTYLE)
        t.wNumberingStyle = c.wNumberingStyle;
    if (c.dwMask & PFM_NUMBERINGTAB)
        t.wNumberingTab = c.wNumberingTab;
    if (c.dwMask & PFM_NUMBERINGSTART)
        t.wNumberingStart = c.wNumberingStart;
}

// Leading blanks go first so that they use up none of the 31 bytes, and trailing ones go last
// because the cut can leave a blank at the end. A name of blanks alone becomes empty.
std::string NormalizeFaceName(std::string_view name) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    if (name.size() > CharFormat::MaxFaceNameBytes) {
        size_t n = CharFormat::MaxFaceNameBytes;
        // name[n] is the first byte dropped, and it exists because the name is longer than n. If a
        // three-byte character starts at byte 30, byte 31 is a continuation byte, so n steps back
        // to 30 and the whole character is dropped.
        while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
            --n; // do not cut a UTF-8 sequence
        name = name.substr(0, n);
    }
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

CharFormat CanonicalCharFormat(CharFormat f) {
    f.dwMask = CFM_ALL;
    f.dwEffects &= CFM_EFFECTS | CFE_AUTOCOLOR;
    f.yHeight = std::clamp(f.yHeight, 1, MaxHeight);
    f.yOffset = std::clamp(f.yOffset, -MaxHeight, MaxHeight);
    f.crTextColor &= 0x00FFFFFF;
    // A family of 0x00..0x50 and a pitch of 0..2: what RTF can carry.
    const uint8_t family = f.bPitchAndFamily & 0xF0;
    const uint8_t pitch = f.bPitchAndFamily & 0x03;
    // An out-of-range half becomes 0 without touching the other: 0x22 stays as it is, 0x61 becomes
    // 0x01 and 0x23 becomes 0x20.
    f.bPitchAndFamily = static_cast<uint8_t>((family <= 0x50 ? family : 0) | (pitch <= 2 ? pitch : 0));
    // Clears the unused colour so that two automatic formats also compare equal with ==.
    if (f.dwEffects & CFE_AUTOCOLOR)
        f.crTextColor = 0;
    f.szFaceName = NormalizeFaceName(f.szFaceName);
    return f;
}

ParaFormat CanonicalParaFormat(ParaFormat f) {
    f.dwMask = PFM_ALL;
    f.dxStartIndent = ClampLength(f.dxStartIndent);
    f.dxRightIndent = ClampLength(f.dxRightIndent);
    f.dxOffset = ClampLength(f.dxOffset);
    f.dySpaceBefore = std::clamp(f.dySpaceBefore, 0, MaxLength);
    f.dySpaceAfter = std::clamp(f.dySpaceAfter, 0, MaxLength);
    if (f.wAlignment < PFA_LEFT || f.wAlignment > PFA_JUSTIFY)
        f.wAlignment = PFA_LEFT;

    f.cTabCount = static_cast<int16_t>(std::clamp<int>(f.cTabCount, 0, MAX_TAB_STOPS));
    // Unused slots are zeroed because the defaulted comparison of ParaFormat looks at all 32, not
    // just those within the count. The count must already be clamped here.
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        f.rgxTabs[i] = i < f.cTabCount ? std::clamp(f.rgxTabs[i], 0, MaxLength) : 0;

    switch (f.bLineSpacingRule) {
    case 0:
    case 1:
    case 2:
        f.dyLineSpacing = 0;
        break;
    case 3:
    case 4:
        f.dyLineSpacing = std::clamp(f.dyLineSpacing, 0, MaxLength);
        if (f.dyLineSpacing == 0)
            f.bLineSpacingRule = 0; // RTF cannot tell a zero spacing from none
        break;
    case 5:
        // The unit is a twentieth of a line, so the cap is 100 lines.
        f.dyLineSpacing = std::clamp(f.dyLineSpacing, 0, 20 * 100);
        if (f.dyLineSpacing == 0) {
            f.bLineSpacingRule = 0;
        } else if (f.dyLineSpacing == 20 || f.dyLineSpacing == 30 || f.dyLineSpacing == 40) {
            // Maps 20, 30 and 40 to rules 0, 1 and 2: 30 / 10 - 2 = 1, one and a half lines. The
            // value is then zeroed, as for those rules above.
            f.bLineSpacingRule = static_cast<uint8_t>(f.dyLineSpacing / 10 - 2);
            f.dyLineSpacing = 0;
        }
        break;
    default:
        f.bLineSpacingRule = 0;
        f.dyLineSpacing = 0;
        break;
    }

    if (f.wNumbering > PFN_UCROMAN)
        f.wNumbering = 0;
    if (f.wNumbering == 0) {
        f.wNumberingStart = 0;
        f.wNumberingStyle = 0;
        f.wNumberingTab = 0;
    } else if (f.wNumbering == PFN_BULLET) {
        // A bullet shows no number, so start and style are dropped, but its tab is kept.
        f.wNumberingStart = 0;
        f.wNumberingStyle = 0;
    } else if (f.wNumberingStyle != PFNS_PAREN && f.wNumberingStyle != PFNS_PARENS &&
               f.wNumberingStyle != PFNS_PERIOD && f.wNumberingStyle != PFNS_PLAIN &&
               f.wNumberingStyle != PFNS_NONUMBER) {
        f.wNumberingStyle = PFNS_PAREN;
    }
    return f;
}

} // namespace RichText
