#pragma once
#include "Server/model/base/XYZ.h"

#include <span>
#include <vector>

namespace DmData {

// One kind of the shape catalogue.
struct ShapeKindRow {
    int id;
    const char* name;
    // 1 for the 3D solids, 0 for flat figures.
    int isSolid;
    // The presentation program's AutoShape type of the same figure, -1 none.
    int officeType;
    // Menu commands that insert a shape of the kind and change selected
    // shapes into it, 0 none.
    int insertCommand;
    int changeCommand;
    // Short text of the two commands in the string table.
    const char* label;
};

// The catalogue rows, in ascending id order.
std::span<const ShapeKindRow> ShapeKindRows();

// An inclusive range of kind ids.
struct KindRange {
    constexpr KindRange(int kind) : first(kind), last(kind) {}
    constexpr KindRange(int first_, int last_) : first(first_), last(last_) {}
    int first;
    int last;
};

bool KindInRanges(const std::vector<KindRange>& ranges, int kind);

// The stored connection sites of a group of kinds, in unit-box coordinates:
// the explicit sites followed by centre placeholders up to a total of
// `reserve` (a site whose whole position the shape computes). A coordinate
// of -1 is computed by the shape from its adjustments.
struct ShapeSiteRow {
    std::vector<KindRange> kinds;
    std::vector<XYZ> sites;
    int reserve = 0;
};

const std::vector<ShapeSiteRow>& ShapeSiteRows();

} // namespace DmData
