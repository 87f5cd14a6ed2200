#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sheet {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// A rectangle of cells, rows and columns counted from 1, both ends included.
struct CellRect {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    int Rows() const { return bottom - top + 1; }
    int Columns() const { return right - left + 1; }
    bool operator==(const CellRect&) const = default;
};

// "A" -> 1, "AB" -> 28; 0 for anything else.
int ColumnNumber(std::string_view letters);
std::string ColumnLetters(int column);

// An address as a user types it: "B3", "A1:C5", whole columns "A:B", whole
// rows "2:4", several areas separated by commas ("A1:A5,C1:D5"), each
// optionally after "Sheet!" (the sheet name is given back). Dollar signs
// are ignored. nullopt for anything malformed or past the sheet's edge.
struct Address {
    std::string sheet;
    std::vector<CellRect> areas;
};
std::optional<Address> ParseAddress(std::string_view text);

// "$A$1:$C$5" (or "$B$3" for one cell).
std::string FormatAddress(const CellRect& rect);

} // namespace Sheet
