/*
 * Splits and joins delimited text, converts number lists and triples to and from strings, builds a
 * small RTF document and moves text through the system clipboard. The list and triple parsers both
 * get their pieces from TokenizeString with empty tokens dropped, then convert them one by one.
 * The clipboard functions all end in a single Put or Get on the system clipboard. No state is kept
 * here between calls.
 */
#include "Server/model/base/TextHelpers.h"

#include "Platform/desktop/Clipboard.h"
#include "Platform/richtext/RtfEscape.h"
#include "Server/model/base/CNumber.h"

namespace DmData {

std::string NextToken(std::string& text, std::string_view separators, bool keepEmpty) {
    const size_t end = text.find_first_of(separators);
    if (end == std::string::npos) {
        // The rest is the last token. A moved-from string has unspecified content, so text is
        // cleared explicitly and a loop that runs until it is empty can end.
        std::string token = std::move(text);
        text.clear();
        return token;
    }
    std::string token = text.substr(0, end);
    size_t rest = end + 1;
    if (!keepEmpty) {
        // Only separators after the token are skipped: "a,,b" gives "a" and leaves "b", while ",a"
        // still gives an empty token first.
        rest = text.find_first_not_of(separators, rest);
        if (rest == std::string::npos)
            rest = text.size();
    }
    text.erase(0, rest);
    return token;
}

std::vector<std::string> TokenizeString(std::string_view text, std::string_view separators, bool keepEmpty) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of(separators, pos);
        std::string_view token;
        if (end == std::string_view::npos) {
            token = text.substr(pos);
            pos = text.size();
        } else {
            token = text.substr(pos, end - pos);
            pos = end + 1;
            if (!keepEmpty) {
                pos = text.find_first_not_of(separators, pos);
                if (pos == std::string_view::npos)
                    pos = text.size();
            }
        }
        // Without keepEmpty only a leading separator can still produce an empty token, since later
        // runs were skipped above.
        if (keepEmpty || !token.empty())
            tokens.emplace_back(token);
    }
    return tokens;
}

bool PutClipboardText(std::string_view text, std::string_view format, bool emptyFirst) {
    return Desktop::SystemClipboard().Put(format, text, emptyFirst);
}

bool SetClipboardText(std::string_view text, std::string_view format) {
    return PutClipboardText(text, format, true);
}

bool AddClipboardText(std::string_view text, std::string_view format) {
    return PutClipboardText(text, format, false);
}

std::string GetClipboardText(std::string_view format) {
    std::optional<std::string> data = Desktop::SystemClipboard().Get(format);
    if (!data)
        return {};
    const size_t zero = data->find('\0');
    if (zero != std::string::npos)
        data->resize(zero);
    // The move is needed to avoid a copy, because *data is not itself a local variable.
    return std::move(*data);
}

std::string GetClipboardRtf() {
    return GetClipboardText(Desktop::RichTextFormat);
}

std::string BuildRtf(std::string_view text, std::string_view family, std::string_view face, int pointSize) {
    std::string rtf = "{\\rtf1 {\\fonttbl {\\f0\\f";
    rtf += family;
    rtf += "\\fcharset0\\fprq2 ";
    rtf += RichText::EscapeRtfFontName(face);
    rtf += ";}}\\pard\\plain \\qc \\fs";
    // RTF font sizes count half-points, so 12 points becomes \fs24. Doubling as long long cannot
    // overflow int.
    rtf += std::to_string(2LL * pointSize);
    // This blank ends the control word; without it, text starting with a digit would be read as
    // part of the size.
    rtf += ' ';
    rtf += RichText::EscapeRtf(text);
    rtf += '}';
    return rtf;
}

std::vector<int> ParseIntList(std::string_view text) {
    std::vector<int> values;
    for (const std::string& token : TokenizeString(text, ", ", false))
        values.push_back(StrToInt(token));
    return values;
}

std::string FormatIntList(const std::vector<int>& values) {
    std::string text;
    for (const int v : values) {
        text += std::to_string(v);
        text += ", ";
    }
    // The test keeps size() - 2 from wrapping around for an empty list.
    if (!text.empty())
        text.resize(text.size() - 2);
    return text;
}

bool ParseTriple(std::string_view text, double& x, double& y, double& z) {
    const std::vector<std::string> tokens = TokenizeString(text, ", \n", false);
    // The count is checked before the first assignment, which is what leaves the outputs untouched
    // on failure.
    if (tokens.size() != 3)
        return false;
    x = StrToDouble(tokens[0]);
    y = StrToDouble(tokens[1]);
    z = StrToDouble(tokens[2]);
    return true;
}

std::string FormatTriple(double x, double y, double z) {
    std::string text = FormatFixed(x);
    text += ',';
    text += FormatFixed(y);
    text += ',';
    text += FormatFixed(z);
    return text;
}

std::string ColumnLabel(int n) {
    if (n < 0)
        return std::to_string(n);
    std::string label;
    // The digits run from 1 to 26 with no zero, hence n - 1 in both steps. They come out lowest
    // first, so each goes in front: 28 gives 'B' and leaves 1, which gives 'A', for "AB"; 52 gives
    // "AZ".
    while (n > 0) {
        label.insert(label.begin(), static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return label;
}

} // namespace DmData
