#pragma once
#include "Platform/richtext/Formats.h"
#include "Server/model/base/ColorHelpers.h"

#include <cstdint>

namespace DmData {

inline constexpr int FaceNameSize = 32;

// Which members of a CHARFORMAT are valid.
inline constexpr std::uint32_t CFM_BOLD = 0x00000001;
inline constexpr std::uint32_t CFM_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFM_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFM_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFM_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFM_LINK = 0x00000020;
inline constexpr std::uint32_t CFM_CHARSET = 0x08000000;
inline constexpr std::uint32_t CFM_OFFSET = 0x10000000;
inline constexpr std::uint32_t CFM_FACE = 0x20000000;
inline constexpr std::uint32_t CFM_COLOR = 0x40000000;
inline constexpr std::uint32_t CFM_SIZE = 0x80000000;

// Character effects.
inline constexpr std::uint32_t CFE_BOLD = 0x00000001;
inline constexpr std::uint32_t CFE_ITALIC = 0x00000002;
inline constexpr std::uint32_t CFE_UNDERLINE = 0x00000004;
inline constexpr std::uint32_t CFE_STRIKEOUT = 0x00000008;
inline constexpr std::uint32_t CFE_PROTECTED = 0x00000010;
inline constexpr std::uint32_t CFE_LINK = 0x00000020;
inline constexpr std::uint32_t CFE_AUTOCOLOR = 0x40000000;

// The character format of rich text: sizes and offsets in twips, the face
// name zero-terminated.
struct CHARFORMAT {
    std::uint32_t cbSize = 0;
    std::uint32_t dwMask = 0;
    std::uint32_t dwEffects = 0;
    std::int32_t yHeight = 0;
    std::int32_t yOffset = 0;
    COLORREF crTextColor = 0;
    std::uint8_t bCharSet = 0;
    std::uint8_t bPitchAndFamily = 0;
    char szFaceName[FaceNameSize] = {};
};

inline constexpr std::uint32_t CharFormatSize = 60;

// A font description as the font dialog takes it: the height in pixels
// (negative for the character height), weight 400 normal and 700 bold, the
// face name zero-terminated.
struct LOGFONT {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[FaceNameSize] = {};
};

// Conversions at a vertical resolution of dpi pixels per inch; they are
// inverse up to truncation.
void LogFontToCharFormat(CHARFORMAT& cf, const LOGFONT& lf, int dpi);
void CharFormatToLogFont(LOGFONT& lf, const CHARFORMAT& cf, int dpi);

// The same character format as the rich-text control's record, and back.
RichText::CharFormat ToRichTextFormat(const CHARFORMAT& cf);
CHARFORMAT FromRichTextFormat(const RichText::CharFormat& cf);

} // namespace DmData
