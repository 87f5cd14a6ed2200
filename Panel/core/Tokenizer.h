#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

// Cuts text at a separator (an empty separator means ","). Without keepEmpty,
// empty pieces are skipped.
class Tokenizer {
public:
    // The next token of `remaining`, which loses the token and its separator.
    static std::string NextToken(std::string& remaining, std::string separator, bool keepEmpty);
    // Appends every token of `text` to `out`.
    static void Split(const std::string& text, std::string separator, std::vector<std::string>& out,
                      bool keepEmpty);
};

} // namespace DioramixPanel
