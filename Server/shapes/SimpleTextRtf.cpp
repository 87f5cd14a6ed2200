/*
 * Joins a one-font header, an alignment word, the size and the escaped text into a single string.
 */
#include "Server/shapes/SimpleTextRtf.h"

#include "Platform/richtext/RtfEscape.h"

namespace DmData {

std::string SimpleTextRtf(std::string_view text, std::string_view font, int size, int justification) {
    const char* paragraph = justification == 0   ? "\\ql"
                            : justification == 1 ? "\\qc"
                            : justification == 2 ? "\\qr"
                                                 : "";
    std::string rtf = "{\\rtf{\\fonttbl {\\f0 ";
    rtf += RichText::EscapeRtfFontName(font);
    rtf += ";}}\\pard";
    rtf += paragraph;
    rtf += "\\f0\\fs";
    // RTF font sizes are in half points, so 12 becomes \fs24; the long long product cannot
    // overflow.
    rtf += std::to_string(2LL * size);
    // Ends the control word, so digits in the text do not extend the size.
    rtf += ' ';
    rtf += RichText::EscapeRtf(text);
    rtf += "\\par}";
    return rtf;
}

} // namespace DmData
