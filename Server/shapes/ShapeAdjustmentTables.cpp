/*
 * Holds the constant tables behind shape adjustments, keyed by kind number: orientation, count,
 * defaults, import formulas, ranges and curved arrow settings. The helpers in the unnamed
 * namespace only build row data, so that a row reads almost like its formula; evaluation happens
 * in the code that looks the rows up. Each table is a local static built on the first call and
 * returned by const reference, so pointers to its rows stay valid. The adjustment index ties the
 * tables together and must mean the same point in defaults, import formulas and ranges.
 */
#include "Server/shapes/ShapeAdjustmentTables.h"

#include <cmath>
#include <numbers>

namespace DmData {

namespace {

constexpr double deg = std::numbers::pi / 180.0;

// Import values.
ImportValue A(int value) {
    return {value, 1.0, 0.0};
}
ImportValue OneMinusA(int value) {
    // Gives 1 - A[value], for a coordinate counted from the opposite edge: an A[1] of 1/6 becomes
    // 1 - 1/6 = 5/6.
    return {value, -1.0, 1.0};
}
ImportValue C(double constant) {
    // Value number 0 makes the evaluation return the offset alone, so real adjustment values are
    // numbered from 1.
    return {0, 0.0, constant};
}
ImportPoint Pair(ImportValue h, ImportValue v) {
    return {false, h, v};
}
// The flag makes the import turn the angle and radius into h and v. Both arguments have the same
// type, so swapping them would still compile.
ImportPoint Arc(ImportValue angle, ImportValue radius) {
    return {true, angle, radius};
}

// Range bounds.
AdjustmentTerm H(int index, double scale = 1.0, double offset = 0.0) {
    // Refers to the current h of adjustment `index`, not to the value being set. H(1, 2.0, -1.0)
    // stands for 2 * H1 - 1, which is 0.6 when H1 is 0.8.
    return {AdjustmentTerm::H, index, scale, offset};
}
AdjustmentTerm V(int index, double scale = 1.0, double offset = 0.0) {
    return {AdjustmentTerm::V, index, scale, offset};
}
AdjustmentBound B(double constant) {
    return {{AdjustmentTerm::Constant, 0, 0.0, constant}};
}
AdjustmentBound B(AdjustmentTerm term) {
    return {term};
}
AdjustmentBound MinOf(AdjustmentTerm a, AdjustmentTerm b) {
    return {a, true, b};
}

// Coordinate rules.
CoordinateRule Fix(double value) {
    // A fixed rule is evaluated from its low bound alone; high is only filled to match.
    return {CoordinateRule::Fixed, B(value), B(value), false};
}
template <typename Low, typename High> CoordinateRule Clamp(Low low, High high) {
    return {CoordinateRule::Clamp, B(low), B(high), false};
}
// MinOf already returns an AdjustmentBound, which neither overload of B accepts, so such a bound
// needs this overload.
CoordinateRule Clamp(double low, AdjustmentBound high) {
    return {CoordinateRule::Clamp, B(low), high, false};
}
// Adds a floor of 0 after the clamp, for a low bound that can turn negative. With V1 at 0.75 the
// low bound 1 - 1.5 * V1 is -0.125, so a given -0.2 is clamped to -0.125 and then raised to 0.
template <typename Low, typename High> CoordinateRule ClampRaised(Low low, High high) {
    return {CoordinateRule::Clamp, B(low), B(high), true};
}
// Neither of these modes reads the bounds, which stay at their default of constant 0.
const CoordinateRule keep{CoordinateRule::Keep};
const CoordinateRule stored{CoordinateRule::Stored};
const CoordinateRule zero = Fix(0.0);

AdjustmentRangeRow Rule(std::vector<KindRange> kinds, std::vector<int> indexes, CoordinateRule h,
                        CoordinateRule v, CoordinateRule d) {
    return {std::move(kinds), std::move(indexes), RangeForm::Coordinates, h, v, d};
}
// For the forms that work on the point as a whole; they don't read the coordinate rules, which are
// zero only to fill the row.
AdjustmentRangeRow Rule(std::vector<KindRange> kinds, std::vector<int> indexes, RangeForm form) {
    return {std::move(kinds), std::move(indexes), form, zero, zero, zero};
}

} // namespace

// Lets mirrored and turned kinds share range rows with an unturned one. The first default of kind
// 82, (1/3, 0), mirrors to (2/3, 0), and that of kind 83, (0, 1/3), turns to (1 - 1/3, 0) = (2/3,
// 0); both then equal the first default of kind 81. A kind without a row is its own reference.
const std::vector<AdjustmentOrientationRow>& AdjustmentOrientationRows() {
    static const std::vector<AdjustmentOrientationRow> rows = {
        {{82, 85}, AdjustmentOrientation::MirrorH}, {{83, 86}, AdjustmentOrientation::Turn},
        {{84}, AdjustmentOrientation::SwapHV},      {{132, 134}, AdjustmentOrientation::MirrorV},
        {{136}, AdjustmentOrientation::SwapHV},
    };
    return rows;
}

// Bare numbers are single kinds, and a braced pair such as {51, 57} is a run including both ends.
// The row for 0 is needed because an unnamed kind up to 142 counts as having one adjustment. Kinds
// from 143 on must be named here to have any.
const std::vector<AdjustmentCountRow>& AdjustmentCountRows() {
    // clang-format off
    static const std::vector<AdjustmentCountRow> rows = {
        {0, {16, 19, 20, 23, 32, 33, 44, 45, 47, {51, 57}, 59, 60, 70, {95, 124}, 126}},
        {2, {8, 9, 10, 12, 13, 36, 42, 43, 46, 67, 68, 71, 72, 88, 131, 132, 137, 138, 143, 144, 147, 148, 151, 152, 155, 156}},
        {3, {{73, 76}, {81, 87}, 133, 134, 145, 149, 153, 157}},
        {4, {146, 150, 154, 158}},
    };
    // clang-format on
    return rows;
}

// The points are stored as they stand, in the kind's own orientation: kind 82 starts at h = 1/3
// where its reference, kind 81, starts at 2/3. A default should also lie inside its own range, or
// the first constrained edit makes it jump. For kind 46 the h and d values are (1 - 0.7071) / 2 =
// 0.1464 and (1 + 0.7071) / 2 = 0.8536, which puts both points on the circle of radius 0.5 that
// its range row projects onto.
const std::vector<AdjustmentDefaultRow>& AdjustmentDefaultRows() {
    // clang-format off
    static const std::vector<AdjustmentDefaultRow> rows = {
        {{6, 37, 39}, {{1.0 / 6, 0, 0}}},
        {{7, 11}, {{5.0 / 6, 0, 0}}},
        {{8, 12}, {{5.0 / 6, 0, 0}, {0, 1, 0}}},
        {{9}, {{0, 0, 0}, {5.0 / 6, 0, 0}}},
        {{10}, {{1.0 / 6, 0, 0}, {5.0 / 6, 0, 0}}},
        {{13}, {{1.0 / 6, 0, 0}, {1, 0, 0}}},
        {{14, 21, 22}, {{0.25, 0, 0}}},
        {{15}, {{0.25, 1, 0}}},
        {{17}, {{(1 - std::sin(22.5 * deg)) / 2, 0, 0}}},
        {{18}, {{0.5, 0, 0}}},
        {{24}, {{0.5, 0.25, 0}}},
        {{25}, {{0, 0.25, 0}}},
        {{26, 136}, {{0.125, 0, 0}}},
        {{27}, {{0.875, 1, 0}}},
        {{28}, {{0.5, 0.8111111, 0}}},
        {{29, 31, 34, 58}, {{0.25, 0.5, 0}}},
        {{30, 128, 129, 130}, {{0.125, 0.5, 0}}},
        {{35}, {{0.5, 0.5, 0}}},
        {{36}, {{0.5, 0, 0}, {1, 0.5, 0}}},
        {{38, 40}, {{0, 1.0 / 12, 0}}},
        {{41}, {{1, 1.0 / 12, 0}}},
        {{42}, {{0.5, 1.0 / 12, 0}, {0, 0.5, 0}}},
        {{43}, {{0.5, 1.0 / 12, 0}, {1, 0.5, 0}}},
        {{46}, {{(1 - std::sin(45 * deg)) / 2, 0, (1 - std::sin(45 * deg)) / 2}, {(1 + std::sin(45 * deg)) / 2, 0, (1 - std::sin(45 * deg)) / 2}}},
        {{48, 49}, {{0.5, 0, 0.5}}},
        {{50}, {{0.2, 0, 0.5}}},
        {{61, 77, 78, 89}, {{0.75, 0.25, 0}}},
        {{62, 63, 90, 91}, {{0.25, 0.25, 0}}},
        {{64, 92}, {{0.25, 0.75, 0}}},
        {{65, 93}, {{0.2, 0.25, 0}}},
        {{66, 94}, {{0.25, 0.2, 0}}},
        {{67}, {{0.3, 0, 0}, {0.4, 0.2, 0}}},
        {{68}, {{0.3, 0, 0}, {0.4, 2.0 / 7, 0}}},
        {{69}, {{0.7002778, 0.1348148, 0}}},
        {{71}, {{3.0 / 7, 0, 0}, {6.0 / 7, 2.0 / 7, 0}}},
        {{72}, {{3.0 / 7, 0, 0}, {6.0 / 7, 1.0 / 3, 0}}},
        {{73}, {{1, 0.6, 0}, {1, 0.9, 0}, {2.0 / 3, 1, 0}}},
        {{74}, {{0, 0.6, 0}, {0, 0.9, 0}, {1.0 / 3, 1, 0}}},
        {{75}, {{0.6, 0, 0}, {0.9, 0, 0}, {1, 1.0 / 3, 0}}},
        {{76}, {{0.6, 1, 0}, {0.9, 1, 0}, {1, 2.0 / 3, 0}}},
        {{79, 80}, {{0.75, 0, 0}}},
        {{81}, {{2.0 / 3, 0, 0}, {1, 0.25, 0}, {5.0 / 6, 0.375, 0}}},
        {{82}, {{1.0 / 3, 0, 0}, {0, 0.25, 0}, {1.0 / 6, 0.375, 0}}},
        {{83}, {{0, 1.0 / 3, 0}, {0.25, 0, 0}, {0.375, 1.0 / 6, 0}}},
        {{84}, {{0, 2.0 / 3, 0}, {0.25, 1, 0}, {0.375, 5.0 / 6, 0}}},
        {{85}, {{0.25, 0, 0}, {0, 0.25, 0}, {0.125, 0.375, 0}}},
        {{86}, {{0, 0.25, 0}, {0.25, 0, 0}, {0.375, 0.125, 0}}},
        {{87}, {{0, 0.25, 0}, {0.375, 0, 0}, {0.4375, 0.125, 0}}},
        {{88}, {{0, 0.5, 0}, {0.75, 0.5, 0}}},
        {{125}, {{0.375, 0.5, 0}}},
        {{127}, {{0.1175, 0.5, 0}}},
        {{131}, {{0.25, 0, 0}, {0.5, 0.875, 0}}},
        {{132}, {{0.25, 1, 0}, {0.5, 0.125, 0}}},
        {{133}, {{0.25, 0, 0}, {0.5, 0.75, 0}, {0, 0.125, 0}}},
        {{134}, {{0.25, 1, 0}, {0.5, 0.25, 0}, {0, 0.875, 0}}},
        {{135}, {{0, 0.125, 0}}},
        {{137}, {{0, 0.1300463, 0}, {0.5, 1, 0}}},
        {{138}, {{0, 0.065, 0}, {0.5, 1, 0}}},
        {{{139, 142}}, {{0.0625, 1.2, 0}}},
    };
    // clang-format on
    return rows;
}

// Each point gives h first and v second, so Pair(A(2), A(1)) means that the program lists v before
// h. Results are in the kind's own orientation, like the defaults. Kinds 36, 46, 48, 49 and 50
// have adjustments but no row, so an import leaves them as they are. The last flag only sets the
// order in which the points are stored.
const std::vector<AdjustmentImportRow>& AdjustmentImportRows() {
    // clang-format off
    static const std::vector<AdjustmentImportRow> rows = {
        {{6, 14, 17, 18, 21, 22, 26, 37, 39, 79, 80, 136}, {Pair(A(1), C(0))}, false},
        {{7, 11}, {Pair(OneMinusA(1), C(0))}, false},
        {{8, 12}, {Pair(OneMinusA(1), C(0)), Pair(A(2), C(1))}, false},
        {{9, 10, 13}, {Pair(A(1), C(0)), Pair(OneMinusA(2), C(0))}, false},
        {{15, 27}, {Pair(A(1), C(1))}, false},
        {{24, 28}, {Pair(C(0.5), A(1))}, false},
        {{25, 38, 40, 135}, {Pair(C(0), A(1))}, false},
        {{29, 30, 34, 35, 58, 125, {127, 130}}, {Pair(A(1), C(0.5))}, false},
        {{31}, {Arc(A(1), A(2))}, false},
        {{41}, {Pair(C(1), A(1))}, false},
        {{42}, {Pair(C(0.5), A(1)), Pair(C(0), A(2))}, false},
        {{43}, {Pair(C(0.5), A(1)), Pair(C(1), A(2))}, false},
        {{61, 62, 65, 69, 77, 78, 89, 90, 93, {139, 142}}, {Pair(A(1), A(2))}, false},
        {{63, 64, 66, 91, 92, 94}, {Pair(A(2), A(1))}, false},
        {{67, 68, 71, 72}, {Pair(A(1), C(0)), Pair(A(2), A(3))}, false},
        {{73}, {Pair(C(1), A(1)), Pair(C(1), A(2)), Pair(A(3), C(1))}, false},
        {{74}, {Pair(C(0), A(1)), Pair(C(0), A(2)), Pair(A(3), C(1))}, false},
        {{75}, {Pair(A(1), C(0)), Pair(A(2), C(0)), Pair(C(1), A(3))}, false},
        {{76}, {Pair(A(1), C(1)), Pair(A(2), C(1)), Pair(C(1), A(3))}, false},
        {{81}, {Pair(A(1), C(0)), Pair(C(1), A(2)), Pair(A(3), A(4))}, false},
        {{82, 85}, {Pair(A(1), C(0)), Pair(C(0), A(2)), Pair(A(3), A(4))}, false},
        {{83, 86, 87}, {Pair(C(0), A(1)), Pair(A(2), C(0)), Pair(A(4), A(3))}, false},
        {{84}, {Pair(C(0), A(1)), Pair(A(2), C(1)), Pair(A(4), A(3))}, false},
        {{88}, {Arc(A(1), C(0.5)), Arc(A(2), A(3))}, false},
        {{131}, {Pair(A(1), C(0)), Pair(C(0.5), A(2))}, false},
        {{132}, {Pair(A(1), C(1)), Pair(C(0.5), A(2))}, false},
        {{133}, {Pair(A(1), C(0)), Pair(C(0.5), A(2)), Pair(C(0), A(3))}, false},
        {{134}, {Pair(A(1), C(1)), Pair(C(0.5), A(2)), Pair(C(0), A(3))}, false},
        {{137, 138}, {Pair(C(0), A(1)), Pair(A(2), C(1))}, false},
        {{143, 144, 147, 148, 151, 152, 155, 156}, {Pair(A(1), A(2)), Pair(A(3), A(4))}, true},
        {{145, 149, 153, 157}, {Pair(A(1), A(2)), Pair(A(3), A(4)), Pair(A(5), A(6))}, true},
        {{146, 150, 154, 158}, {Pair(A(1), A(2)), Pair(A(3), A(4)), Pair(A(5), A(6)), Pair(A(7), A(8))}, true},
    };
    // clang-format on
    return rows;
}

// Ranges are written in the reference orientation, and the first row that matches both kind and
// index is used. Bounds built from H and V follow the other adjustments, which keeps neighbouring
// points from passing each other. For kind 71 with H1 = 6/7 and V1 = 2/7, adjustment 0 may run
// from 2/7 to 2 * 6/7 - 1 = 5/7. Kinds 139 to 142 keep what they are given, so their point may
// leave the box, as their default v of 1.2 does. Kinds 143 to 158 keep the stored point, so a
// constrained set changes nothing.
const std::vector<AdjustmentRangeRow>& AdjustmentRangeRows() {
    // clang-format off
    static const std::vector<AdjustmentRangeRow> rows = {
        Rule({6, 17, 21, 22, 26, 37, 39}, {0}, Clamp(0.0, 0.5), zero, zero),
        Rule({7, 11}, {0}, Clamp(0.5, 1.0), zero, zero),
        Rule({8, 12}, {0}, Clamp(0.5, 1.0), zero, zero),
        Rule({8, 12}, {1}, Clamp(0.0, 0.5), Fix(1), zero),
        Rule({9, 10, 13}, {0}, Clamp(0.0, 0.5), zero, zero),
        Rule({9, 10, 13}, {1}, Clamp(0.5, 1.0), zero, zero),
        Rule({14, 18, 79, 80}, {0}, Clamp(0.0, 1.0), zero, zero),
        Rule({15}, {0}, Clamp(0.0, 0.5), Fix(1), zero),
        Rule({24}, {0}, Fix(0.5), Clamp(0.0, 0.5), zero),
        Rule({25}, {0}, Fix(0), Clamp(0.0, 1.0), zero),
        Rule({27}, {0}, Clamp(0.5, 1.0), Fix(1), zero),
        Rule({28}, {0}, Fix(0.5), Clamp(0.7180555, 0.8111111), zero),
        Rule({29, 58, 125, {127, 130}}, {0}, Clamp(0.0, 0.5), Fix(0.5), zero),
        Rule({30}, {0}, Clamp(0.0, 1.0 / 3), Fix(0.5), zero),
        Rule({31}, {0}, RangeForm::KeepInsideCircle),
        Rule({34}, {0}, Clamp(0.125, 0.46875), Fix(0.5), zero),
        Rule({35}, {0}, Clamp(0.0, 0.875), Fix(0.5), zero),
        Rule({36}, {0, 1}, RangeForm::ProjectOntoCircle),
        Rule({38, 135, 136}, {0}, Fix(0), Clamp(0.0, 0.25), zero),
        Rule({40}, {0}, Fix(0), Clamp(0.0, 0.5), zero),
        Rule({41}, {0}, Fix(1), Clamp(0.0, 0.5), zero),
        // m / 2 with m the smaller of V1 and 1 - V1.
        Rule({42, 43}, {0}, Fix(0.5), Clamp(0.0, MinOf(V(1, 0.5), V(1, -0.5, 0.5))), zero),
        Rule({42}, {1}, Fix(0), Clamp(V(0, 2.0), V(0, -2.0, 1.0)), zero),
        Rule({43}, {1}, Fix(1), Clamp(V(0, 2.0), V(0, -2.0, 1.0)), zero),
        Rule({46}, {0, 1}, RangeForm::ProjectOntoCircleHD),
        Rule({48, 49}, {0}, Clamp(0.0, 1.0), zero, Clamp(0.0, 1.0)),
        Rule({50}, {0}, Clamp(0.0, 0.5), zero, Fix(0.5)),
        Rule({61, 62, 78, 89, 90}, {0}, Clamp(0.0, 1.0), Clamp(0.0, 0.5), zero),
        Rule({63, 64, 91, 92}, {0}, Clamp(0.0, 0.5), Clamp(0.0, 1.0), zero),
        Rule({65, 66, 93, 94}, {0}, Clamp(0.0, 0.5), Clamp(0.0, 0.5), zero),
        Rule({67, 68}, {0}, Clamp(V(1), H(1)), zero, zero),
        Rule({67, 68}, {1}, Clamp(H(0), 0.5), Clamp(0.0, H(0)), zero),
        Rule({69}, {0}, Clamp(0.5753241, 1.0), Clamp(0.0, 0.2814352), zero),
        // [V1, 2 H1 - 1]
        Rule({71, 72}, {0}, Clamp(V(1), H(1, 2.0, -1.0)), zero, zero),
        // [1 - (1 - H0) / 2, 1]
        Rule({71, 72}, {1}, Clamp(H(0, 0.5, 0.5), 1.0), Clamp(0.0, H(0)), zero),
        Rule({{73, 76}}, {0, 1, 2}, RangeForm::CurvedArrow),
        Rule({77}, {0}, Clamp(0.15625, 1.0), Clamp(0.0, 0.5), zero),
        Rule({{81, 84}}, {0}, Clamp(0.0, H(2)), zero, zero),
        Rule({85, 86}, {0}, Clamp(0.5, H(2)), zero, zero),
        Rule({{81, 86}}, {1}, Fix(1), Clamp(0.0, V(2)), zero),
        Rule({{81, 86}}, {2}, Clamp(H(0), 1.0), Clamp(V(1), 0.5), zero),
        Rule({87}, {0}, Fix(0), Clamp(V(2), H(1)), zero),
        Rule({87}, {1}, Clamp(V(0), H(2)), zero, zero),
        Rule({87}, {2}, Clamp(H(1), 0.5), Clamp(0.0, V(0)), zero),
        Rule({88}, {0}, RangeForm::ProjectOntoCircle),
        Rule({88}, {1}, RangeForm::KeepInsideCircle),
        Rule({131, 132}, {0}, Clamp(0.125, 0.375), zero, zero),
        Rule({131, 132}, {1}, Fix(0.5), Clamp(2.0 / 3, 1.0), zero),
        Rule({133, 134}, {0}, Clamp(0.125, 0.375), zero, zero),
        // [1 - (V2 + 0.5) 2/3, 1 - V2]
        Rule({133, 134}, {1}, Fix(0.5), Clamp(V(2, -2.0 / 3, 2.0 / 3), V(2, -1.0, 1.0)), zero),
        // [1.5 (1 - V1) - 0.5, 1 - V1], then at least 0
        Rule({133, 134}, {2}, Fix(0), ClampRaised(V(1, -1.5, 1.0), V(1, -1.0, 1.0)), zero),
        Rule({137}, {0}, Fix(0), Clamp(0.0, 0.2064352), zero),
        Rule({138}, {0}, Fix(0), Clamp(0.0, 0.1031944), zero),
        Rule({137, 138}, {1}, Clamp(0.4, 0.6), Fix(1), zero),
        Rule({{139, 142}}, {0}, keep, keep, zero),
        Rule({{143, 158}}, {}, stored, stored, stored),
    };
    // clang-format on
    return rows;
}

// The fixed side must agree with the default and import rows: kind 73 has its first two points at
// h = 1 in all three tables, and kind 75 has them at v = 0.
const std::vector<CurvedArrowRow>& CurvedArrowRows() {
    static const std::vector<CurvedArrowRow> rows = {
        {73, true, true},
        {74, true, false},
        {75, false, false},
        {76, false, true},
    };
    return rows;
}

} // namespace DmData
