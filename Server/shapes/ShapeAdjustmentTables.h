#pragma once
#include "Server/shapes/ShapeKindTable.h"

#include <vector>

namespace DmData {

// One adjustment: h from the left edge, v from the top edge, d from the
// front face, each as a fraction of the shape's box.
struct AdjustmentPoint {
    double h = 0.0;
    double v = 0.0;
    double d = 0.0;
};

// How a kind's own orientation relates to the reference orientation in
// which its defaults and ranges are written.
enum class AdjustmentOrientation {
    Own,
    MirrorH, // h <-> 1 - h
    Turn,    // own (h, v) -> reference (1 - v, h)
    SwapHV,  // h <-> v
    MirrorV, // v <-> 1 - v
};

struct AdjustmentOrientationRow {
    std::vector<KindRange> kinds;
    AdjustmentOrientation orientation;
};
const std::vector<AdjustmentOrientationRow>& AdjustmentOrientationRows();

// Kinds from 6 to 142 that no row names have one adjustment; all others none.
struct AdjustmentCountRow {
    int count;
    std::vector<KindRange> kinds;
};
const std::vector<AdjustmentCountRow>& AdjustmentCountRows();

// Stored defaults by index; a single point serves every index.
struct AdjustmentDefaultRow {
    std::vector<KindRange> kinds;
    std::vector<AdjustmentPoint> points;
};
const std::vector<AdjustmentDefaultRow>& AdjustmentDefaultRows();

// offset + scale * A[value], where A[1], A[2] ... are the presentation
// program's adjustment values; value 0 is the constant offset.
struct ImportValue {
    int value;
    double scale;
    double offset;
};

// (h, v), or for arc points the point at angle first (degrees) and radius
// second around the centre.
struct ImportPoint {
    bool arcPoint;
    ImportValue first;
    ImportValue second;
};

struct AdjustmentImportRow {
    std::vector<KindRange> kinds;
    std::vector<ImportPoint> points; // by adjustment index
    bool highestFirst = false;
};
const std::vector<AdjustmentImportRow>& AdjustmentImportRows();

// offset + scale * (H or V)[index] of the current values, or the constant
// offset.
struct AdjustmentTerm {
    enum Source { Constant, H, V } source;
    int index;
    double scale;
    double offset;
};

// A range bound: the term, or the smaller of two terms.
struct AdjustmentBound {
    AdjustmentTerm term;
    bool hasMin = false;
    AdjustmentTerm minWith{};
};

struct CoordinateRule {
    enum Mode {
        Fixed,  // set to `low`
        Clamp,  // the given value clamped to low .. high
        Keep,   // the given value
        Stored, // the stored value of the same index
    } mode = Fixed;
    AdjustmentBound low{{AdjustmentTerm::Constant, 0, 0.0, 0.0}};
    AdjustmentBound high{{AdjustmentTerm::Constant, 0, 0.0, 0.0}};
    bool raiseToZero = false; // a result below 0 becomes 0
};

enum class RangeForm {
    Coordinates,
    KeepInsideCircle,    // (h, v)
    ProjectOntoCircle,   // (h, v)
    ProjectOntoCircleHD, // (h, d)
    CurvedArrow,
};

struct AdjustmentRangeRow {
    std::vector<KindRange> kinds;
    std::vector<int> indexes; // empty: every index
    RangeForm form;
    CoordinateRule h, v, d;
};
const std::vector<AdjustmentRangeRow>& AdjustmentRangeRows();

// The curved arrows: main coordinate v or h, and the fixed cross value of
// adjustments 0 and 1 (1 mirrors the cross coordinate of adjustment 2).
struct CurvedArrowRow {
    int kind;
    bool mainIsV;
    bool crossAtOne;
};
const std::vector<CurvedArrowRow>& CurvedArrowRows();

} // namespace DmData
