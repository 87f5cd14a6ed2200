/*
 * Turns typed cell addresses into rectangles and rectangles back into text. ParseAddress splits at
 * commas and takes off the sheet name, ParseArea splits an area at its colon, and ParseEnd reads
 * one side of it. A failure at any level gives nullopt for the whole address, so a caller never
 * gets part of a list. A zero column or row in an End means that it wasn't given, which works
 * because real ones count from 1.
 */
#include "Platform/sheet/CellRef.h"

#include <cctype>

namespace Sheet {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// One end of a range: column letters and/or a row number, each optional.
struct End {
    int column = 0;
    int row = 0;
};

// "$AB$12" gives column 28 and row 12. Stopping after three letters and eight digits keeps
// std::stoi within range; longer input leaves characters over and fails the final length check.
std::optional<End> ParseEnd(std::string_view s) {
    End e;
    size_t i = 0;
    if (i < s.size() && s[i] == '$')
        ++i;
    const size_t letters = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])) && i - letters < 3)
        ++i;
    if (i > letters) {
        e.column = ColumnNumber(s.substr(letters, i - letters));
        if (e.column == 0)
            return std::nullopt;
    }
    if (i < s.size() && s[i] == '$')
        ++i;
    const size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - digits < 8)
        ++i;
    if (i > digits) {
        e.row = std::stoi(std::string(s.substr(digits, i - digits)));
        if (e.row < 1 || e.row > MaxRows)
            return std::nullopt;
    }
    if (i != s.size() || (e.column == 0 && e.row == 0))
        return std::nullopt;
    return e;
}

std::optional<CellRect> ParseArea(std::string_view s) {
    const size_t colon = s.find(':');
    const auto a = ParseEnd(Trim(s.substr(0, colon)));
    // Without a colon both ends are the same, so "B3" becomes a one-cell rectangle. The
    // whole-column and whole-row forms below insist on the colon, so a bare "B" or "3" is refused.
    const auto b = colon == std::string_view::npos ? a : ParseEnd(Trim(s.substr(colon + 1)));
    if (!a || !b)
        return std::nullopt;
    CellRect r;
    if (a->column && a->row && b->column && b->row)
        r = {a->row, a->column, b->row, b->column};
    else if (a->column && !a->row && b->column && !b->row && colon != std::string_view::npos)
        r = {1, a->column, MaxRows, b->column}; // whole columns
    else if (!a->column && a->row && !b->column && b->row && colon != std::string_view::npos)
        r = {a->row, 1, b->row, MaxColumns}; // whole rows
    else
        return std::nullopt;
    // Rows and columns are swapped separately, so "A5:C1" also becomes A1:C5.
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (r.left > r.right)
        std::swap(r.left, r.right);
    return r;
}

} // namespace

int ColumnNumber(std::string_view letters) {
    if (letters.empty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (char c : letters) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return 0;
        // Letters are digits from 1 to 26 with no zero: "AB" is 1 * 26 + 2 = 28. Three letters
        // reach at most 18278, so n can't overflow before the limit is checked.
        n = n * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    }
    return n <= MaxColumns ? n : 0;
}

std::string ColumnLetters(int column) {
    std::string s;
    while (column > 0) {
        // Taking 1 off first makes up for the missing zero digit: 28 gives 27 % 26 = 1, a B, then
        // 27 / 26 = 1, an A. A column below 1 gives an empty string.
        const int d = (column - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + d));
        column = (column - 1) / 26;
    }
    return s;
}

std::optional<Address> ParseAddress(std::string_view text) {
    Address out;
    size_t start = 0;
    // The <= lets an empty part after a trailing comma, or an empty text, reach ParseArea, which
    // refuses it.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        std::string_view part = Trim(text.substr(start, comma - start));
        if (const size_t bang = part.rfind('!'); bang != std::string_view::npos) {
            std::string name(Trim(part.substr(0, bang)));
            if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
                name = name.substr(1, name.size() - 2);
            // Later areas may repeat the sheet name or leave it out, but can't name another one.
            if (name.empty() || (!out.sheet.empty() && out.sheet != name))
                return std::nullopt;
            out.sheet = name;
            part = part.substr(bang + 1);
        }
        auto area = ParseArea(part);
        if (!area)
            return std::nullopt;
        out.areas.push_back(*area);
        start = comma + 1;
    }
    if (out.areas.empty())
        return std::nullopt;
    return out;
}

std::string FormatAddress(const CellRect& r) {
    std::string a = "$" + ColumnLetters(r.left) + "$" + std::to_string(r.top);
    if (r.Rows() == 1 && r.Columns() == 1)
        return a;
    return a + ":$" + ColumnLetters(r.right) + "$" + std::to_string(r.bottom);
}

} // namespace Sheet
