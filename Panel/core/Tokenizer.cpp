/*
 * Takes text apart at a separator, either one token per call from a string that shrinks, or all
 * pieces at once from a string left as it is.
 */
#include "Panel/core/Tokenizer.h"

namespace DioramixPanel {

std::string Tokenizer::NextToken(std::string& remaining, std::string separator, bool keepEmpty) {
    // An empty separator would match without consuming anything, and the loop below would not end.
    if (separator.empty())
        separator = ",";
    if (!keepEmpty)
        while (remaining.compare(0, separator.size(), separator) == 0 && !remaining.empty())
            remaining.erase(0, separator.size());
    const size_t at = remaining.find(separator);
    std::string token;
    if (at == std::string::npos) {
        token = std::move(remaining);
        // A moved-from string has no specified content, so it is emptied explicitly.
        remaining.clear();
    } else {
        token = remaining.substr(0, at);
        remaining.erase(0, at + separator.size());
    }
    return token;
}

void Tokenizer::Split(const std::string& text, std::string separator, std::vector<std::string>& out,
                      bool keepEmpty) {
    if (separator.empty())
        separator = ",";
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty() || keepEmpty)
            out.push_back(std::move(piece));
        // Tested after the push, so the text behind the last separator counts too: "a," with
        // keepEmpty gives "a" and "".
        if (at == std::string::npos)
            break;
        start = at + separator.size();
    }
}

} // namespace DioramixPanel
