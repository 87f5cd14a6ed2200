#include "Server/model/DisplayItem.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/outlines/OutlineArrowBuilders.h"
#include "Server/render/outlines/OutlineBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace DmRenderer;

namespace {

constexpr double kPi = std::numbers::pi;

// A shape with set adjustments (already in the kind's reference form).
class AdjustedShape : public ShapeSource, public DmData::DisplayItem {
public:
    explicit AdjustedShape(std::vector<DmData::AdjustmentPoint> values) : adjustments(std::move(values)) {}
    DmData::DisplayItem& GetItem() override { return *this; }
    DmData::Subject* GetSubject() override { return nullptr; }
    bool GetHorizontalFlip() const override { return false; }
    bool GetVerticalFlip() const override { return false; }
    std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const override { return adjustments; }
    const FreeformPath* GetFreeformPath() const override { return nullptr; }

    std::vector<DmData::AdjustmentPoint> adjustments;
};

ShapeOutline Defaults(int kind, bool preview = false, int segments = 64) {
    return BuildShapeOutline(nullptr, kind, preview, 1, 1, segments);
}

ShapeOutline Adjusted(int kind, std::vector<DmData::AdjustmentPoint> values, bool preview = false) {
    const AdjustedShape shape(std::move(values));
    return BuildShapeOutline(&shape, kind, preview, 1, 1, 64);
}

void ExpectPoint(const OutlinePoint& p, double x, double y, const std::string& where = {}) {
    EXPECT_NEAR(p.x, x, 1e-6) << where;
    EXPECT_NEAR(p.y, y, 1e-6) << where;
}

// Twice the signed area, positive for counter-clockwise points.
double SignedArea(const std::vector<OutlinePoint>& p) {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const OutlinePoint& a = p[i];
        const OutlinePoint& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// A path followed by itself reversed: a band of no area.
bool IsBand(const std::vector<OutlinePoint>& p) {
    if (p.size() < 2)
        return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (std::hypot(p[i].x - p[p.size() - 1 - i].x, p[i].y - p[p.size() - 1 - i].y) > 1e-9)
            return false;
    return true;
}

// The flags of a contour in short: G starts a group, H is a hole, o open,
// -s no sides, -l no outline, -d no depth edges, L sides in the line
// colour, @shade when not 0.5.
std::string Flags(const ShapeContour& c) {
    std::string s;
    s += c.startsGroup ? "G" : "";
    s += c.isHole ? "H" : "";
    s += c.closed ? "" : "o";
    s += c.hasSides ? "" : "-s";
    s += c.hasOutline ? "" : "-l";
    s += c.hasDepthEdges ? "" : "-d";
    s += c.sidesInLineColor ? "L" : "";
    if (c.shade != 0.5) {
        char shade[16];
        std::snprintf(shade, sizeof shade, "@%.1f", c.shade);
        s += shade;
    }
    return s;
}

std::vector<std::string> Flags(const ShapeOutline& o) {
    std::vector<std::string> all;
    for (const ShapeContour& c : o)
        all.push_back(Flags(c));
    return all;
}

bool Contains(const ShapeContour& c, double x, double y) {
    for (const OutlinePoint& p : c.points)
        if (std::abs(p.x - x) < 1e-6 && std::abs(p.y - y) < 1e-6)
            return true;
    return false;
}

std::vector<int> MyKinds() {
    std::vector<int> kinds;
    for (int k = 24; k <= 46; ++k)
        kinds.push_back(k);
    for (int k = 50; k <= 55; ++k)
        kinds.push_back(k);
    kinds.push_back(58);
    for (int k = 61; k <= 94; ++k)
        kinds.push_back(k);
    return kinds;
}

} // namespace

TEST(OutlineRecipes, EveryKindGivesFiniteFacesNearTheUnitSquare) {
    for (int kind : MyKinds())
        for (bool preview : {false, true})
            for (int segments : {16, 64, 100}) {
                const std::string where =
                    "kind " + std::to_string(kind) + (preview ? " preview " : " ") + std::to_string(segments);
                const ShapeOutline o = Defaults(kind, preview, segments);
                ASSERT_FALSE(o.empty()) << where;
                for (const ShapeContour& c : o) {
                    ASSERT_FALSE(c.points.empty()) << where;
                    for (const OutlinePoint& p : c.points) {
                        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << where;
                        // Only the circular arrow's head reaches out of the square.
                        EXPECT_GE(p.x, -1e-9) << where;
                        EXPECT_LE(p.x, kind == 88 ? 1.125 + 1e-9 : 1 + 1e-9) << where;
                        EXPECT_GE(p.y, -1e-9) << where;
                        EXPECT_LE(p.y, 1 + 1e-9) << where;
                    }
                    // Faces enclose an area; bands, walls and the preview's
                    // fold line are lines on purpose.
                    if (c.points.size() >= 3 && !IsBand(c.points)) {
                        EXPECT_GT(std::abs(SignedArea(c.points)), 1e-3) << where;
                    }
                }
            }
}

TEST(OutlineRecipes, FacesOfFlatKindsRunCounterClockwise) {
    // Clockwise faces would be culled and their sides would face inwards.
    std::vector<int> kinds;
    for (int kind = 24; kind <= 43; ++kind)
        kinds.push_back(kind);
    for (int kind = 61; kind <= 94; ++kind)
        kinds.push_back(kind);
    for (int kind : kinds)
        for (const ShapeContour& c : Defaults(kind))
            if (c.points.size() >= 3 && !IsBand(c.points)) {
                EXPECT_GT(SignedArea(c.points), 1e-3) << kind;
            }
}

TEST(OutlineRecipes, PointsOfTableRows) {
    struct Row {
        int kind;
        std::size_t contour;
        int point; // from the end when negative
        double x, y;
    };
    const Row rows[] = {
        {61, 0, 1, 0.75, 0.25},       // shaft meets the head base
        {61, 0, 3, 1, 0.5},           // tip
        {62, 0, 0, 1, 0.75},          // built tip-left, then reversed
        {62, 0, 3, 0, 0.5},           //
        {63, 0, 0, 0.75, 0},          //
        {63, 0, 3, 0.5, 1},           //
        {64, 0, 3, 0.5, 0},           //
        {65, 0, 2, 0.2, 0.25},        //
        {67, 0, 1, 0.7, 0.2},         // quad arrow (1 - a, c)
        {67, 0, 6, 1, 0.5},           //
        {68, 0, 6, 0, 0.2},           // side tip at d = 0.5 - a
        {71, 0, 0, 5.0 / 7, 1},       // p = (1 + a) / 2
        {72, 0, 3, 4.0 / 7, 2.0 / 7}, //
        {78, 0, 7, 0.125, 0.5},       // notch (1 - 2v)(1 - h)
        {80, 0, 5, 0.25, 0.5},        //
        {81, 0, 1, 5.0 / 6, 0.75},    // head base (b, 1 - c)
        {81, 0, 3, 2.0 / 3, 0.625},   // box (a, 1 - d)
        {83, 0, 0, 0.5, 1},           // the up callout's tip
        {85, 0, 0, 0.125, 0.25},      // mirrored and reversed: the last head base first
        {85, 0, 17, 0, 0.5},          //
        {87, 0, 0, 0.875, 0.625},     // reversed: the last generated point first
        {87, 0, 31, 1, 0.5},          //
        {88, 0, 0, 0.25, 0.5},        // inner arc from the first handle's angle
        {88, 0, -1, 0, 0.5},          // outer arc back to it
        {25, 1, 3, 0.25, 1},          // cube top (V0, 1)
        {26, 4, 0, 0.125, 0.125},     // bevel centre face
        {27, 0, 3, 0.875, 0},         // folded corner (H0, 0), then the curl
        {27, 0, 4, 1 - 0.75 * 0.125, 0.125},
        {27, 1, 0, 1, 0.125},      // the fold, reversed
        {44, 0, 1, 0, 0.125},      // can body
        {46, 1, 0, 0.5, 1},        // slice top
        {50, 0, 2, 0.8, 1},        // wedge (1 - H0, 1)
        {69, 0, 68, 1, 0.7185648}, // bent arrow tip after 2 + 64 points
        {77, 1, 0, 0.0625, 0.25},  // second stripe
        {77, 2, 0, 0.15625, 0.25}, // the arrow behind the stripes
        {33, 0, 6, 1, 0},          // lightning bolt
        {36, 2, 0, 1, 0.5},        // arc from the second handle...
        {36, 0, -1, 0.5, 0.5},     // ...the pie closes at the centre
        {38, 3, 0, 1.0 / 6, 1},    // left brace
        {40, 2, 0, 1, 1},          // left bracket path
        {42, 2, 0, 1, 1},          //
    };
    for (const Row& row : rows) {
        const ShapeOutline o = Defaults(row.kind);
        const std::string where = "kind " + std::to_string(row.kind);
        ASSERT_LT(row.contour, o.size()) << where;
        const std::vector<OutlinePoint>& points = o[row.contour].points;
        const int n = static_cast<int>(points.size());
        const int i = row.point < 0 ? n + row.point : row.point;
        ASSERT_LT(i, n) << where;
        ExpectPoint(points[static_cast<std::size_t>(i)], row.x, row.y, where);
    }
}

TEST(OutlineRecipes, FlagsOfMultiFaceKinds) {
    struct Row {
        int kind;
        bool preview;
        std::vector<std::string> flags;
    };
    const std::vector<Row> rows = {
        {24, false, {"-d@0.6", "Go-d"}},
        {25, false, {"o", "@0.6", "o@0.4"}},
        {26, false, {"o@0.4", "o@0.3", "o@0.6", "o@0.7", ""}},
        {26, true, {"o@0.4", "o@0.3", "o@0.6", "o@0.7"}},
        {27, false, {"G-d", "Go-d@0.4"}},
        {44, false, {"o", ""}},
        {46, false, {"o", ""}},
        {28, false, {"G-d", "H-d@0.4", "H-d@0.4", "-d@0.4", "-d@0.4", "Go-d"}},
        {28, true, {"G-d", "H-d@0.4", "H-d@0.4", "Go-d"}},
        {29, false, {"G-d", "H-d"}},
        {58, false, {"G-d", "H-d"}},
        {30, false, {"G-d", "H-d", "H-d"}},
        {34, false, {"", "", "", "", "", "", "", "", "-d"}},
        {36, false, {"G-s-l", "G-l", "Go-dL"}},
        {36, true, {"Go-dL"}},
        {37, false, {"-s-l", "-l", "-l", "Go-dL", "Go-dL"}},
        {37, true, {"Go-dL", "Go-dL"}},
        {38, false, {"G-s-l", "-l", "-l", "Go-dL", "Go-dL"}},
        {41, false, {"G-s-l", "-l", "Go-dL"}},
        {43, true, {"Go-dL"}},
        {39, false, {"G-d"}},
        {73, false, {"Go-d@0.4", "G-d"}},
        {74, false, {"G-d@0.4", "Go-d"}},
        {75, false, {"G-d@0.4", "Go-d"}},
        {76, false, {"Go-d@0.4", "G-d"}},
        {77, false, {"", "", "G"}},
        {69, false, {"G-d"}},
        {70, false, {"G-d"}},
        {79, false, {""}},
        {80, false, {"G"}},
        {89, false, {"G"}},
        {86, false, {"G"}},
        {88, false, {"G-d"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Flags(Defaults(row.kind, row.preview)), row.flags)
            << "kind " << row.kind << " " << row.preview;
}

TEST(OutlineRecipes, PseudoSolidFaces) {
    // The cube's right face leaves out its shared corner in the preview.
    EXPECT_EQ(Defaults(25, false)[2].points.size(), 4u);
    EXPECT_EQ(Defaults(25, true)[2].points.size(), 3u);

    // A can without depth collapses to the lines y = 1 and y = 0.
    const ShapeOutline flat = Adjusted(24, {{0.5, 0, 0}});
    for (const OutlinePoint& p : flat[0].points)
        EXPECT_NEAR(p.y, 1, 1e-12);
    for (const OutlinePoint& p : flat[1].points)
        EXPECT_TRUE(std::abs(p.y) < 1e-12 || std::abs(p.y - 1) < 1e-12) << p.y;

    // A sphere twice as wide as high stays a circle: it reaches past the
    // square at the top and bottom.
    const ShapeOutline sphere = BuildShapeOutline(nullptr, 45, false, 2, 1, 64);
    ExpectPoint(sphere[0].points.front(), 0.5, 1.5);
    ExpectPoint(sphere[0].points[32], 0.5, -0.5);

    // The horizontal cylinder is the can turned left: its top ellipse lies
    // along the left edge.
    const ShapeOutline turned = Defaults(51);
    double minX = 1, maxX = 0, sumY = 0;
    for (const OutlinePoint& p : turned.back().points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        sumY += p.y;
    }
    EXPECT_NEAR(minX, 0, 1e-9);
    EXPECT_NEAR(maxX, 0.25, 1e-9);
    EXPECT_NEAR(sumY / turned.back().points.size(), 0.5, 0.01);

    // In the preview the fold is the straight fold line.
    const ShapeOutline folded = Defaults(27, true);
    ASSERT_EQ(folded[1].points.size(), 2u);
    ExpectPoint(folded[1].points[1], 0.875, 0);
}

TEST(OutlineRecipes, SymbolCurvesAndEdges) {
    // Heart curve counts: at least 4 points per curve.
    EXPECT_EQ(Defaults(32, false, 16)[0].points.size(), 4u + 5 + 4 + 1 + 4 + 5 + 4);
    EXPECT_EQ(Defaults(32, false, 64)[0].points.size(), 10u + 21 + 5 + 1 + 5 + 21 + 10);

    // Arc with both handles at one point: the single end point.
    const ShapeOutline arc = Adjusted(36, {{0.5, 0, 0}, {0.5, 0, 0}}, true);
    ASSERT_EQ(arc.size(), 1u);
    ASSERT_EQ(arc[0].points.size(), 1u);
    ExpectPoint(arc[0].points[0], 0.5, 1);

    // No-symbol holes: their chords lie half the bar width either side of
    // the diagonal; with a very wide bar they shrink to single points.
    const ShapeOutline no = Adjusted(30, {{0.125, 0, 0}});
    for (std::size_t i : {1u, 2u})
        for (const OutlinePoint& p : {no[i].points.front(), no[i].points.back()}) {
            const double fromDiagonal = std::abs((p.x - 0.5) + (p.y - 0.5)) / std::sqrt(2.0);
            EXPECT_NEAR(fromDiagonal, 0.0625, 1e-9);
        }
    const ShapeOutline closed = Adjusted(30, {{0.4, 0, 0}});
    EXPECT_EQ(closed[1].points.size(), 1u);
    EXPECT_EQ(closed[2].points.size(), 1u);

    // Block arc over the top for a handle in the left half, under the bottom
    // in the right half.
    const auto topmost = [](const ShapeOutline& o) {
        double y = -1;
        for (const OutlinePoint& p : o[0].points)
            if (std::abs(p.x - 0.5) < 1e-9)
                y = std::max(y, p.y);
        return y;
    };
    EXPECT_NEAR(topmost(Adjusted(31, {{0.25, 0.5, 0}})), 1, 1e-9);
    EXPECT_LT(topmost(Adjusted(31, {{0.75, 0.5, 0}})), 0.5);

    // The double brace keeps circular corners on a wide shape.
    const AdjustedShape brace({{0, 0.25, 0}});
    const ShapeOutline wide = BuildShapeOutline(&brace, 38, true, 4, 1, 64);
    ExpectPoint(wide.back().points.front(), 1 - 2 * 0.0625, 0);
}

TEST(OutlineRecipes, ArrowEdges) {
    // A notch of half the height reaches the left edge.
    ExpectPoint(Adjusted(78, {{0.75, 0.5, 0}})[0].points[7], 0, 0.5);
    // A head of no length: the tip lies on its base line.
    const ShapeOutline flat = Adjusted(61, {{1, 0.25, 0}});
    ExpectPoint(flat[0].points[3], 1, 0.5);
    EXPECT_EQ(flat[0].points[2].x, 1);
    // A callout with no neck: the head sits on the box.
    const ShapeOutline neckless = Adjusted(81, {{0.7, 0, 0}, {1, 0.25, 0}, {0.7, 0.375, 0}});
    EXPECT_EQ(neckless[0].points[2].x, neckless[0].points[3].x);

    // The four single callouts are one shape in four orientations.
    const ShapeContour right = Defaults(81)[0];
    auto same = [](const ShapeContour& a, const ShapeContour& b, int kind) {
        ASSERT_EQ(a.points.size(), b.points.size()) << kind;
        for (std::size_t i = 0; i < a.points.size(); ++i)
            ExpectPoint(a.points[i], b.points[i].x, b.points[i].y, "kind " + std::to_string(kind));
    };
    ShapeContour left = right;
    MirrorX(left);
    ReversePoints(left);
    same(Defaults(82)[0], left, 82);
    ShapeContour up = right;
    TurnLeft(up);
    same(Defaults(83)[0], up, 83);
    ShapeContour down = left;
    TurnLeft(down);
    same(Defaults(84)[0], down, 84);

    // Curved arrows: the head's tip on the edge it points at.
    const struct {
        int kind;
        double x, y;
    } tips[] = {{73, 1, 0.2}, {74, 0, 0.2}, {75, 0.8, 1}, {76, 0.8, 0}};
    for (const auto& tip : tips) {
        const ShapeOutline o = Defaults(tip.kind);
        ASSERT_EQ(o.size(), 2u);
        EXPECT_TRUE(Contains(o[1], tip.x, tip.y)) << tip.kind;
    }
    // The circular arrow's head: inner corner, tip a quarter turn on from
    // the midpoint, outer corner, in this order between the two arcs.
    const ShapeContour circular = Defaults(88)[0];
    std::size_t inner = 0;
    while (inner < circular.points.size() && !(std::abs(circular.points[inner].x - 0.625) < 1e-9 &&
                                               std::abs(circular.points[inner].y - 0.5) < 1e-9))
        ++inner;
    ASSERT_LT(inner + 2, circular.points.size());
    ExpectPoint(circular.points[inner + 1], 0.875, 0.25);
    ExpectPoint(circular.points[inner + 2], 1.125, 0.5);

    // The preview ends the underside (right) and the arrow (left) on the
    // ellipse's axis.
    ExpectPoint(Defaults(73, true)[0].points.back(), 0, 0.65);
    ExpectPoint(Defaults(74, true)[1].points.back(), 1, 0.45);
}

TEST(OutlineRecipes, RawValuesOutsideTheLimitsStayFinite) {
    // Descriptions may carry adjustments the handles never produce.
    const struct {
        int kind;
        std::vector<DmData::AdjustmentPoint> values;
    } rows[] = {
        {30, {{0.5, 0, 0}}},
        {30, {{0.9, 0, 0}}},
        {73, {{0, -2, 0}, {0, 5, 0}, {3, 0, 0}}},
        {74, {{0, 0.4, 0}, {0, 0.6, 0}, {-1, 0, 0}}},
        {75, {{-3, 0, 0}, {2, 0, 0}, {0, 4, 0}}},
        {76, {{0.5, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}}},
    };
    for (const auto& row : rows)
        for (bool preview : {false, true})
            for (const ShapeContour& c : Adjusted(row.kind, row.values, preview))
                for (const OutlinePoint& p : c.points)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << row.kind;
}
