/*
 * Turns a range of shape text into RTF and plain text for the clipboard, and puts clipboard text
 * back into a range. Copying builds both forms first and then hands them over; the RTF writer goes
 * paragraph by paragraph and collects fonts and colours as it meets them. Pasting reads plain text
 * alone, so formatting does not come back through it.
 */
#include "Platform/office/model/TextTransfer.h"

#include "Platform/desktop/Clipboard.h"
#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"
#include "Platform/richtext/RtfEscape.h"
#include "Platform/richtext/Utf8.h"

#include <algorithm>
#include <vector>

namespace Office {

namespace {

// The paragraphs of a range, each without its closing "\r".
std::vector<TextRange> ParagraphsOf(const TextRange& range) {
    const TextRange all = range.Paragraphs(-1, -1);
    std::vector<TextRange> out;
    for (int i = 1, n = all.Count(); i <= n; ++i)
        out.push_back(all.Paragraphs(i, 1));
    return out;
}

std::string WithoutParagraphEnd(std::string text) {
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return text;
}

bool IsOn(const std::string& flag) {
    return flag == "1" || flag == "true";
}

// The table grows in order of first use and its indexes never shift, so a number already written
// into the body stays right: entries A, B, A give 0, 1, 0.
int IndexIn(std::vector<std::string>& table, const std::string& entry) {
    const auto it = std::find(table.begin(), table.end(), entry);
    if (it != table.end())
        return static_cast<int>(it - table.begin());
    table.push_back(entry);
    return static_cast<int>(table.size() - 1);
}

int CountCodePoints(std::string_view text) {
    int n = 0;
    // DecodeUtf8Lenient moves `at` past what it reads; the loop has no other step.
    for (size_t at = 0; at < text.size(); ++n)
        RichText::DecodeUtf8Lenient(text, at);
    return n;
}

} // namespace

std::string TextRangeRtf(const TextRange& range) {
    // RTF wants its font and colour tables ahead of the text, but their entries are known only
    // once the paragraphs have been walked, so the body is built apart and joined at the end.
    std::vector<std::string> fonts, colors;
    std::string body;
    const std::vector<TextRange> paragraphs = ParagraphsOf(range);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        const TextRange& p = paragraphs[i];
        const std::string align = p.ParaAttr("algn");
        body += "\\pard";
        body += align == "ctr"                       ? "\\qc"
                : align == "r"                       ? "\\qr"
                : align == "just" || align == "dist" ? "\\qj"
                                                     : "\\ql";
        // \plain drops the character formatting of the paragraph before, so bold or underline set
        // there does not run on.
        body += "\\plain\\f" + std::to_string(IndexIn(fonts, p.FontName()));
        // Sizes are hundredths of a point while \fs takes half points: 1800 (18 pt) becomes \fs36.
        // An empty attribute leaves the 1800 in place.
        long long size = 1800;
        ParseInt(p.FontAttr("sz"), size);
        body += "\\fs" + std::to_string(size / 50);
        if (IsOn(p.FontAttr("b")))
            body += "\\b";
        if (IsOn(p.FontAttr("i")))
            body += "\\i";
        if (const std::string u = p.FontAttr("u"); !u.empty() && u != "none")
            body += "\\ul";
        const std::uint32_t rgb = p.FontColor().Rgb();
        const std::string color = "\\red" + std::to_string(rgb & 0xFF) + "\\green" +
                                  std::to_string((rgb >> 8) & 0xFF) + "\\blue" +
                                  std::to_string((rgb >> 16) & 0xFF);
        // The colour table opens with an empty entry 0, the automatic colour, so the first
        // collected colour is \cf1. The space ends the control word and is not text.
        body += "\\cf" + std::to_string(IndexIn(colors, color) + 1) + ' ';
        // Line breaks are replaced after escaping; the other way round the backslash of \line
        // would be escaped too.
        std::string text = RichText::EscapeRtf(WithoutParagraphEnd(p.Text()));
        for (size_t at = text.find('\v'); at != std::string::npos; at = text.find('\v', at))
            text.replace(at, 1, "\\line ");
        body += text;
        if (i + 1 < paragraphs.size())
            body += "\\par\n";
    }
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i)
        rtf += "{\\f" + std::to_string(i) + "\\fnil " + RichText::EscapeRtfFontName(fonts[i]) + ";}";
    rtf += "}{\\colortbl;";
    for (const std::string& c : colors)
        rtf += c + ';';
    return rtf + "}\n" + body + "}";
}

std::string TextRangePlainText(const TextRange& range) {
    std::string text = range.Text();
    // Paragraph ends and line breaks both become "\n", so a line break that is copied and pasted
    // back returns as a paragraph end.
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::replace(text.begin(), text.end(), '\v', '\n');
    return text;
}

void CopyTextRange(const TextRange& range, Desktop::Clipboard& clipboard) {
    const std::string rtf = TextRangeRtf(range), text = TextRangePlainText(range);
    if (!clipboard.Put(Desktop::RichTextFormat, rtf, true) ||
        !clipboard.Put(Desktop::PlainTextFormat, text, false))
        throw Error("The clipboard did not take the text.");
}

TextRange PasteTextRange(const TextRange& range, const Desktop::Clipboard& clipboard) {
    std::optional<std::string> text = clipboard.Get(Desktop::PlainTextFormat);
    if (!text)
        throw Error("The clipboard holds no text.");
    std::string pasted;
    // "a\r\nb\nc" becomes "a\rb\rc": the "\r" of a pair is dropped and its "\n" turned into "\r".
    // A lone "\r" passes through as a paragraph end.
    for (size_t i = 0; i < text->size(); ++i) {
        const char c = (*text)[i];
        if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n')
            continue;
        pasted += c == '\n' ? '\r' : c;
    }
    TextRange target = range;
    target.SetText(pasted);
    // Range lengths count code points, not bytes: a pasted "é" is two bytes but adds 1.
    return TextRange(range.GetShape(), range.Start(), CountCodePoints(pasted), TextRange::Unit::Character);
}

} // namespace Office
