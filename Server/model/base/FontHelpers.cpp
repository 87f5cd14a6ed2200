/*
 * Converts font settings between the dialog's LOGFONT, the CHARFORMAT record and the rich-text
 * control's own format. CHARFORMAT is the hub: a LOGFONT reaches the control through
 * LogFontToCharFormat and then ToRichTextFormat, and comes back through the two inverse functions.
 * The functions share no state, and each one fills its whole result.
 */
#include "Server/model/base/FontHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DmData {

static_assert(sizeof(CHARFORMAT) == CharFormatSize);

namespace {

// Copies a face name that need not be terminated; the copy always is.
void CopyFaceName(char (&to)[FaceNameSize], const char (&from)[FaceNameSize]) {
    const size_t n = strnlen(from, FaceNameSize - 1);
    std::memcpy(to, from, n);
    std::memset(to + n, 0, FaceNameSize - n);
}

std::int32_t TruncateToInt(double v) {
    // The negated test also catches NaN, so a division by a zero dpi ends as 0 instead of an
    // undefined cast.
    if (!(std::fabs(v) < 2147483647.0))
        return 0;
    return static_cast<std::int32_t>(v);
}

} // namespace

void LogFontToCharFormat(CHARFORMAT& cf, const LOGFONT& lf, int dpi) {
    cf = CHARFORMAT{};
    cf.cbSize = CharFormatSize;
    // Colour and offset stay 0 and are left out of the mask.
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE | CFM_SIZE;
    // The exact weight is lost: 600 comes back as 700, and 599 as 400.
    if (lf.lfWeight >= 600)
        cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic == 1)
        cf.dwEffects |= CFE_ITALIC;
    if (lf.lfUnderline == 1)
        cf.dwEffects |= CFE_UNDERLINE;
    if (lf.lfStrikeOut == 1)
        cf.dwEffects |= CFE_STRIKEOUT;
    // A point is 20 twips and dpi / 72 pixels: at 96 dpi a height of -16 gives 320 / 1.333 = 240
    // twips.
    cf.yHeight = TruncateToInt(-20.0 * lf.lfHeight / (dpi / 72.0));
    cf.bCharSet = lf.lfCharSet;
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    CopyFaceName(cf.szFaceName, lf.lfFaceName);
}

void CharFormatToLogFont(LOGFONT& lf, const CHARFORMAT& cf, int dpi) {
    lf = LOGFONT{};
    lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? 700 : 400;
    lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfHeight = TruncateToInt(-(dpi / 72.0 * cf.yHeight * 0.05));
    lf.lfCharSet = cf.bCharSet;
    lf.lfPitchAndFamily = cf.bPitchAndFamily;
    CopyFaceName(lf.lfFaceName, cf.szFaceName);
}

RichText::CharFormat ToRichTextFormat(const CHARFORMAT& cf) {
    RichText::CharFormat out;
    out.dwMask = cf.dwMask;
    out.dwEffects = cf.dwEffects;
    out.yHeight = cf.yHeight;
    out.yOffset = cf.yOffset;
    out.crTextColor = cf.crTextColor;
    out.bCharSet = cf.bCharSet;
    out.bPitchAndFamily = cf.bPitchAndFamily;
    out.szFaceName.assign(cf.szFaceName, strnlen(cf.szFaceName, FaceNameSize));
    return out;
}

CHARFORMAT FromRichTextFormat(const RichText::CharFormat& cf) {
    CHARFORMAT out;
    out.cbSize = CharFormatSize;
    out.dwMask = cf.dwMask;
    out.dwEffects = cf.dwEffects;
    out.yHeight = cf.yHeight;
    out.yOffset = cf.yOffset;
    out.crTextColor = cf.crTextColor;
    out.bCharSet = cf.bCharSet;
    out.bPitchAndFamily = cf.bPitchAndFamily;
    // Longer names are cut to 31 bytes, leaving room for the terminator.
    const std::size_t n = std::min<std::size_t>(cf.szFaceName.size(), FaceNameSize - 1);
    std::memcpy(out.szFaceName, cf.szFaceName.data(), n);
    out.szFaceName[n] = '\0';
    return out;
}

} // namespace DmData
