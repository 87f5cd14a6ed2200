#include "Server/model/DisplayItem.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/outlines/OutlineBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace DmRenderer;

namespace {

constexpr double kPi = std::numbers::pi;

// A shape whose adjustments a test sets.
class AdjustedShape : public ShapeSource, public DmData::DisplayItem {
public:
    explicit AdjustedShape(std::vector<DmData::AdjustmentPoint> a) : adjustments(std::move(a)) {}
    DmData::DisplayItem& GetItem() override { return *this; }
    DmData::Subject* GetSubject() override { return nullptr; }
    bool GetHorizontalFlip() const override { return false; }
    bool GetVerticalFlip() const override { return false; }
    std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const override { return adjustments; }

    std::vector<DmData::AdjustmentPoint> adjustments;
};

ShapeOutline Build(int kind, std::vector<DmData::AdjustmentPoint> adjustments, int segments = 64,
                   bool preview = false) {
    const AdjustedShape shape(std::move(adjustments));
    return BuildShapeOutline(&shape, kind, preview, 1, 1, segments);
}

void ExpectPoint(const OutlinePoint& p, double x, double y, double tolerance = 1e-9) {
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
}

struct Box {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
};

Box Bounds(const std::vector<OutlinePoint>& points) {
    Box b;
    for (const OutlinePoint& p : points) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

double Area(const std::vector<OutlinePoint>& p) {
    double a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const OutlinePoint& q = p[(i + 1) % p.size()];
        a += p[i].x * q.y - q.x * p[i].y;
    }
    return a / 2;
}

// A band or bar traced out and back: zero area by design.
bool IsBand(const std::vector<OutlinePoint>& p) {
    return std::equal(p.begin(), p.begin() + p.size() / 2, p.rbegin());
}

} // namespace

// Every kind of these families with its default adjustments, at both
// qualities and in the preview: finite points near the unit square, and
// closed faces that enclose something.
TEST(OutlineRecipeFamilies, DefaultOutlinesAreSane) {
    for (int kind = 98; kind <= 158; ++kind) {
        for (const auto& [segments, preview] :
             {std::pair{64, false}, std::pair{16, false}, std::pair{100, true}}) {
            const ShapeOutline o = BuildShapeOutline(nullptr, kind, preview, 1, 1, segments);
            ASSERT_FALSE(o.empty()) << kind;
            for (std::size_t i = 0; i < o.size(); ++i) {
                const ShapeContour& c = o[i];
                ASSERT_GE(c.points.size(), 2u) << kind << " contour " << i;
                for (const OutlinePoint& p : c.points) {
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << kind;
                    EXPECT_TRUE(p.x > -1 && p.x < 2 && p.y > -1 && p.y < 2)
                        << kind << ": " << p.x << ", " << p.y;
                }
                if (c.closed && !IsBand(c.points)) {
                    EXPECT_GT(std::abs(Area(c.points)), 1e-4) << kind << " contour " << i;
                }
            }
        }
    }
}

TEST(OutlineFlowchart, QuarterPiesHaveNoClosingContour) {
    for (const auto& [kind, offset] : {std::pair{111, kPi / 4}, std::pair{112, 0.0}}) {
        const ShapeOutline o = BuildShapeOutline(nullptr, kind, false, 1, 1, 64);
        ASSERT_EQ(o.size(), 4u) << kind;
        for (int i = 0; i < 4; ++i) {
            const ShapeContour& pie = o[i];
            EXPECT_FALSE(pie.closed);
            EXPECT_FALSE(pie.hasDepthEdges);
            ExpectPoint(pie.points.front(), 0.5, 0.5);
            const double a = i * kPi / 2 + offset, b = a - kPi / 2;
            ExpectPoint(pie.points[1], 0.5 + 0.5 * std::sin(a), 0.5 + 0.5 * std::cos(a));
            ExpectPoint(pie.points.back(), 0.5 + 0.5 * std::sin(b), 0.5 + 0.5 * std::cos(b));
        }
    }
}

TEST(OutlineFlowchart, BackSheetsAndCornersDependOnPreview) {
    // Multidocument: the two back sheets are open five-point strips in the
    // preview and closed six-point outlines otherwise; the front document
    // is scaled into the lower left.
    for (bool preview : {false, true}) {
        const ShapeOutline o = BuildShapeOutline(nullptr, 102, preview, 1, 1, 64);
        ASSERT_EQ(o.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(o[i].startsGroup);
            EXPECT_EQ(o[i].closed, !preview);
            EXPECT_EQ(o[i].points.size(), preview ? 5u : 6u);
        }
        const Box front = Bounds(o[2].points);
        EXPECT_NEAR(front.maxX, 6.0 / 7, 1e-9);
        EXPECT_NEAR(front.maxY, 5.0 / 6, 1e-9);
        ExpectPoint(o[2].points[2], 0, 0.07 * 5 / 6);
    }
    // InternalStorage: the corner is an open line in the preview, a closed
    // square otherwise.
    const ShapeOutline full = BuildShapeOutline(nullptr, 100, false, 1, 1, 64);
    const ShapeOutline preview = BuildShapeOutline(nullptr, 100, true, 1, 1, 100);
    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(preview.size(), 4u);
    EXPECT_TRUE(full[2].closed);
    EXPECT_EQ(full[2].points.size(), 4u);
    EXPECT_FALSE(preview[2].closed);
    EXPECT_EQ(preview[2].points.size(), 3u);
}

TEST(OutlineFlowchart, DocumentEdgeAndDiskDepth) {
    const ShapeOutline doc = BuildShapeOutline(nullptr, 101, false, 1, 1, 10);
    ASSERT_EQ(doc.size(), 1u);
    EXPECT_TRUE(doc[0].startsGroup);
    EXPECT_FALSE(doc[0].hasDepthEdges);
    ASSERT_EQ(doc[0].points.size(), 22u); // two corners and two curves of ten
    ExpectPoint(doc[0].points[2], 0, 0.07);
    ExpectPoint(doc[0].points.back(), 1, 0.2);

    // The disk's depth is fixed, whatever the shape's adjustments.
    const ShapeOutline disk = Build(120, {{0.3, 0.7, 0.2}});
    ASSERT_EQ(disk.size(), 2u);
    const Box top = Bounds(disk[0].points);
    EXPECT_NEAR(top.maxY - top.minY, 0.1 * kPi, 1e-9);
    EXPECT_NEAR(top.maxY, 1, 1e-9);
    EXPECT_TRUE(disk[1].startsGroup);
    EXPECT_FALSE(disk[1].closed);
    // Direct access storage is the disk turned onto its side.
    const ShapeOutline turned = BuildShapeOutline(nullptr, 121, false, 1, 1, 64);
    const Box side = Bounds(turned[0].points);
    EXPECT_NEAR(side.maxX - side.minX, 0.1 * kPi, 1e-9);
    EXPECT_NEAR(side.maxX, 1, 1e-9);
}

TEST(OutlineStars, ConstantTables) {
    const ShapeOutline e1 = BuildShapeOutline(nullptr, 123, false, 1, 1, 64);
    ASSERT_EQ(e1.size(), 1u);
    EXPECT_TRUE(e1[0].startsGroup);
    ASSERT_EQ(e1[0].points.size(), 24u);
    ExpectPoint(e1[0].points.front(), 0.62, 0.08);
    ExpectPoint(e1[0].points[14], 0.02, 0.89);
    ExpectPoint(e1[0].points.back(), 0.49, 0.31);

    const ShapeOutline e2 = BuildShapeOutline(nullptr, 124, false, 1, 1, 64);
    ASSERT_EQ(e2[0].points.size(), 28u);
    ExpectPoint(e2[0].points[8], 1, 0.69);
    ExpectPoint(e2[0].points.back(), 0.46, 0.2);

    // The five-point star ignores any adjustment it is given.
    const ShapeOutline star = Build(126, {{0.3, 0.3, 0}});
    ASSERT_EQ(star[0].points.size(), 10u);
    ExpectPoint(star[0].points[0], 0.5, 1);
    ExpectPoint(star[0].points[4], 0.19, 0);
    ExpectPoint(star[0].points[9], 0.62, 0.62);
}

TEST(OutlineStars, RegularStarVertices) {
    // Eight points with an inset of 0.1: tips on radius 0.5 from the top
    // centre counter-clockwise, notches halfway between on radius 0.4.
    const ShapeOutline o = Build(127, {{0.1, 0.5, 0}});
    ASSERT_EQ(o.size(), 1u);
    const std::vector<OutlinePoint>& p = o[0].points;
    ASSERT_EQ(p.size(), 16u);
    EXPECT_TRUE(o[0].startsGroup);
    ExpectPoint(p[0], 0.5, 1);
    ExpectPoint(p[1], 0.5 - 0.4 * std::sin(kPi / 8), 0.5 + 0.4 * std::cos(kPi / 8));
    ExpectPoint(p[2], 0.5 - 0.5 * std::sin(kPi / 4), 0.5 + 0.5 * std::cos(kPi / 4));
    ExpectPoint(p[8], 0.5, 0);

    // No inset: a regular octagon for the four-point star.
    const ShapeOutline octagon = Build(125, {{0, 0.5, 0}});
    ASSERT_EQ(octagon[0].points.size(), 8u);
    for (const OutlinePoint& q : octagon[0].points)
        EXPECT_NEAR(std::hypot(q.x - 0.5, q.y - 0.5), 0.5, 1e-9);

    for (int kind : {128, 129, 130})
        EXPECT_EQ(BuildShapeOutline(nullptr, kind, false, 1, 1, 64)[0].points.size(), kind == 128   ? 32u
                                                                                      : kind == 129 ? 48u
                                                                                                    : 64u);
}

TEST(OutlineStars, FlatRibbonPartsAndDownMirror) {
    // a = 0.25, b = 0.5: the band above y = 0.5, the ends below it.
    const ShapeOutline up = Build(131, {{0.25, 0, 0}, {0.5, 0.5, 0}});
    ASSERT_EQ(up.size(), 5u);
    const double shades[5] = {0.5, 0.5, 0.5, 0.4, 0.4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(up[i].startsGroup);
        EXPECT_FALSE(up[i].hasDepthEdges);
        EXPECT_EQ(up[i].closed, i == 0) << i;
        EXPECT_EQ(up[i].shade, shades[i]) << i;
    }
    const Box band = Bounds(up[0].points);
    EXPECT_NEAR(band.maxY, 1, 1e-9);
    EXPECT_NEAR(band.minX, 0.25, 1e-9);
    EXPECT_NEAR(band.maxX, 0.75, 1e-9);
    EXPECT_GE(band.minY, 0.5 * 0.75 - 1e-9); // only the curls reach below 0.5
    for (int i : {1, 2}) {
        const Box end = Bounds(up[i].points);
        EXPECT_NEAR(end.minY, 0, 1e-9);
        EXPECT_NEAR(end.maxY, 0.5, 1e-9);
    }
    EXPECT_NEAR(Bounds(up[1].points).minX, 0, 1e-9);
    EXPECT_NEAR(Bounds(up[2].points).maxX, 1, 1e-9);
    // The right end is the left end mirrored, run the other way.
    ExpectPoint(up[2].points.back(), 0.75, 0.5);

    // The down ribbon is the up ribbon upside down with the same winding.
    const ShapeOutline down = Build(132, {{0.25, 0, 0}, {0.5, 0.5, 0}});
    ASSERT_EQ(down.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(down[i].points.size(), up[i].points.size());
        const std::size_t n = up[i].points.size();
        for (std::size_t k = 0; k < n; ++k)
            ExpectPoint(down[i].points[k], up[i].points[n - 1 - k].x, 1 - up[i].points[n - 1 - k].y);
    }

    // In the preview a fold is a single edge.
    const ShapeOutline preview = Build(131, {{0.25, 0, 0}, {0.5, 0.5, 0}}, 100, true);
    EXPECT_EQ(preview[3].points.size(), 2u);
}

TEST(OutlineStars, CurvedRibbonEdges) {
    // Flat ellipses: the band spans 1 - b to 1 and the ends 0 to b.
    const ShapeOutline flat = Build(133, {{0.25, 0, 0}, {0.5, 0.7, 0}, {0, 0, 0}});
    ASSERT_EQ(flat.size(), 5u);
    const Box band = Bounds(flat[0].points);
    EXPECT_NEAR(band.minY, 0.3, 1e-9);
    EXPECT_NEAR(band.maxY, 1, 1e-9);
    EXPECT_NEAR(band.minX, 0.25, 1e-9);
    EXPECT_NEAR(band.maxX, 0.75, 1e-9);
    const Box end = Bounds(flat[1].points);
    EXPECT_NEAR(end.minY, 0, 1e-9);
    EXPECT_NEAR(end.maxY, 0.7, 1e-9);
    EXPECT_NEAR(end.minX, 0, 1e-9);

    // Curved: the band's upper edge still peaks at y = 1 in the middle, and
    // the band's lower edge meets the fold at the band's ends.
    const ShapeOutline curved = Build(133, {{0.25, 0, 0}, {0.5, 0.75, 0}, {0, 0.125, 0}}, 256);
    const Box top = Bounds(curved[0].points);
    EXPECT_NEAR(top.maxY, 1, 1e-3);
    EXPECT_LE(top.maxY, 1 + 1e-12);
    const std::vector<OutlinePoint>& fold = curved[3].points;
    EXPECT_NEAR(fold.front().x, 0.375, 1e-9);
    EXPECT_NEAR(fold.back().x, 0.25, 1e-9);
    ExpectPoint(curved[1].points.back(), fold.back().x, fold.back().y);
    // Curved down ribbon: upside down.
    const ShapeOutline down = Build(134, {{0.25, 0, 0}, {0.5, 0.75, 0}, {0, 0.125, 0}}, 256);
    EXPECT_NEAR(Bounds(down[0].points).minY, 0, 1e-3);
}

TEST(OutlineStars, ScrollsAndWaves) {
    for (int kind : {135, 136}) {
        const ShapeOutline o = Build(kind, {{0, 0.125, 0}});
        ASSERT_EQ(o.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(o[i].startsGroup);
            EXPECT_FALSE(o[i].hasDepthEdges);
            EXPECT_EQ(o[i].shade, i >= 3 ? 0.4 : 0.5);
        }
        // The sheet reaches the square's edges but where the rolls' ends
        // stand out: right and left for the upright scroll, top and bottom
        // for the lying one.
        const Box sheet = Bounds(o[0].points);
        const double s = 0.125;
        const Box expected = kind == 135 ? Box{s / 2, 1 - s, 0, 1} : Box{0, 1, s, 1 - s / 2};
        EXPECT_NEAR(sheet.minX, expected.minX, 1e-9) << kind;
        EXPECT_NEAR(sheet.maxX, expected.maxX, 1e-9) << kind;
        EXPECT_NEAR(sheet.minY, expected.minY, 1e-9) << kind;
        EXPECT_NEAR(sheet.maxY, expected.maxY, 1e-9) << kind;
    }

    // In the preview the rolls' details are lines: as loops their closing
    // edges would cut across the sheet.
    const ShapeOutline preview = Build(135, {{0, 0.125, 0}}, 100, true);
    const bool closed[5] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(preview[i].closed, closed[i]) << i;

    // Waves: the skew shifts the upper edge right of the lower one.
    for (const auto& [h1, lower0, upper0] : {std::tuple{0.5, 0.0, 0.0}, std::tuple{0.3, 0.0, 0.4}}) {
        const ShapeOutline o = Build(137, {{0, 0.1, 0}, {h1, 1, 0}}, 16);
        ASSERT_EQ(o.size(), 1u);
        EXPECT_TRUE(o[0].startsGroup);
        EXPECT_FALSE(o[0].hasDepthEdges);
        const std::vector<OutlinePoint>& p = o[0].points;
        ASSERT_EQ(p.size(), 34u);
        const double length = 1 - 2 * std::abs(0.5 - h1);
        ExpectPoint(p[0], lower0, 0.1);
        ExpectPoint(p[16], lower0 + length, 0.1);
        ExpectPoint(p[4], lower0 + length / 4, 0.2); // the crest of one period
        ExpectPoint(p[17], upper0 + length, 0.9);
        ExpectPoint(p[33], upper0, 0.9);
    }
    // A double wave has two periods per edge.
    const ShapeOutline twice = Build(138, {{0, 0.1, 0}, {0.5, 1, 0}}, 16);
    ASSERT_EQ(twice[0].points.size(), 34u);
    ExpectPoint(twice[0].points[2], 0.125, 0.2);
    ExpectPoint(twice[0].points[10], 0.625, 0.2);
}

// Where the box callouts' pointer leaves the box for tips on each side.
TEST(OutlineCallouts, BoxPointerSlots) {
    struct Row {
        double h, v;
        std::size_t at; // index of the pointer's first base point
        OutlinePoint from, to;
    };
    const Row rows[] = {
        {0.0625, 1.2, 1, {1.0 / 6, 0}, {5.0 / 12, 0}}, // the default: below left
        {0.5, 1.5, 1, {1.0 / 6, 0}, {5.0 / 12, 0}},    // straight below the centre
        {0.8, 1.5, 2, {7.0 / 12, 0}, {5.0 / 6, 0}},    {1.5, 0.9, 3, {1, 1.0 / 6}, {1, 5.0 / 12}},
        {1.5, 0.5, 4, {1, 7.0 / 12}, {1, 5.0 / 6}},    {0.8, -0.5, 5, {5.0 / 6, 1}, {7.0 / 12, 1}},
        {0.5, -0.5, 6, {5.0 / 12, 1}, {1.0 / 6, 1}},   {-0.5, 0.2, 7, {0, 5.0 / 6}, {0, 7.0 / 12}},
        {-0.5, 0.9, 8, {0, 5.0 / 12}, {0, 1.0 / 6}},
    };
    for (const Row& row : rows) {
        const ShapeOutline o = Build(139, {{row.h, row.v, 0}});
        ASSERT_EQ(o.size(), 1u);
        const std::vector<OutlinePoint>& p = o[0].points;
        ASSERT_EQ(p.size(), 11u) << row.h << ", " << row.v;
        ExpectPoint(p[row.at], row.from.x, row.from.y);
        ExpectPoint(p[row.at + 1], row.h, 1 - row.v);
        ExpectPoint(p[row.at + 2], row.to.x, row.to.y);

        // The rounded kind places the same pointer between its arcs.
        const ShapeOutline rounded = Build(140, {{row.h, row.v, 0}}, 16);
        const std::vector<OutlinePoint>& q = rounded[0].points;
        const auto tip = std::find(q.begin(), q.end(), OutlinePoint{row.h, 1 - row.v});
        ASSERT_NE(tip, q.end());
        ExpectPoint(*(tip - 1), row.from.x, row.from.y);
        ExpectPoint(*(tip + 1), row.to.x, row.to.y);
    }
    // A tip inside the box: the eight corners and midpoints, no pointer.
    const ShapeOutline inside = Build(139, {{0.3, 0.4, 0}});
    ASSERT_EQ(inside[0].points.size(), 8u);
    EXPECT_TRUE(inside[0].startsGroup);
    EXPECT_FALSE(inside[0].hasDepthEdges);
    ExpectPoint(inside[0].points[0], 0, 0);
    ExpectPoint(inside[0].points[7], 0, 0.5);
}

TEST(OutlineCallouts, OvalGapFacesTheTip) {
    const ShapeOutline plain = Build(141, {{0.6, 0.6, 0}});
    EXPECT_EQ(plain[0].points.size(), 65u);

    // Tip straight below: the gap of 2w is centred on the bottom.
    const double w = 0.06 * kPi;
    const ShapeOutline o = Build(141, {{0.5, 1.5, 0}});
    const std::vector<OutlinePoint>& p = o[0].points;
    ExpectPoint(p.back(), 0.5, -0.5);
    ExpectPoint(p.front(), 0.5 + 0.5 * std::sin(kPi - w), 0.5 + 0.5 * std::cos(kPi - w));
    ExpectPoint(p[p.size() - 2], 0.5 + 0.5 * std::sin(kPi + w), 0.5 + 0.5 * std::cos(kPi + w));
    // Tip to the right: the gap faces right.
    const ShapeOutline right = Build(141, {{1.5, 0.5, 0}});
    ExpectPoint(right[0].points.front(), 0.5 + 0.5 * std::sin(kPi / 2 - w),
                0.5 + 0.5 * std::cos(kPi / 2 - w));
}

TEST(OutlineCallouts, CloudAndBubbles) {
    const ShapeOutline o = Build(142, {{1.0, 1.5, 0}});
    ASSERT_EQ(o.size(), 4u);
    const double radii[3] = {1.0 / 12, 1.0 / 18, 1.0 / 32};
    const double dx = 0.5, dy = -1.0, d = std::hypot(dx, dy);
    const double k[3] = {((d - 0.5) * 0.25 + 0.5) / d, ((d - 0.5) * 0.7 + 0.5) / d, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(o[i].hasDepthEdges);
        const Box b = Bounds(o[i].points);
        EXPECT_NEAR((b.maxX - b.minX) / 2, radii[i], 1e-9);
        EXPECT_NEAR((b.maxX + b.minX) / 2, 0.5 + k[i] * dx, 1e-9);
        EXPECT_NEAR((b.maxY + b.minY) / 2, 0.5 + k[i] * dy, 1e-9);
    }
    const ShapeContour& cloud = o[3];
    EXPECT_TRUE(cloud.startsGroup);
    EXPECT_FALSE(cloud.hasDepthEdges);
    ExpectPoint(cloud.points.front(), 0.14, 0.18);
    ExpectPoint(cloud.points.back(), 0.14, 0.18);
    // Neighbouring arcs repeat their joining point.
    const auto joins = std::adjacent_find(cloud.points.begin(), cloud.points.end(), [](auto& a, auto& b) {
        return std::abs(a.x - 0.38) < 1e-9 && std::abs(a.y - 0.09) < 1e-9 && std::abs(b.x - a.x) < 1e-9 &&
               std::abs(b.y - a.y) < 1e-9;
    });
    EXPECT_NE(joins, cloud.points.end());

    // A tip on the cloud's centre puts the bubbles there instead of
    // dividing by its zero distance.
    const ShapeOutline centred = Build(142, {{0.5, 0.5, 0}});
    for (const ShapeContour& c : centred)
        for (const OutlinePoint& p : c.points)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(Bounds(centred[0].points).maxX, 0.5 + 1.0 / 12, 1e-9);
}

TEST(OutlineCallouts, LineCalloutBoxLeaderAndBar) {
    struct Row {
        int kind;
        std::size_t points; // adjustment points of the leader
        bool border, bar;
    };
    const Row rows[] = {
        {143, 2, true, false}, {146, 4, true, false},  {147, 2, false, true},
        {149, 3, false, true}, {152, 2, false, false}, {158, 4, true, true},
    };
    const std::vector<DmData::AdjustmentPoint> adj = {
        {-0.1, 0.2, 0}, {-0.3, 1.1, 0}, {-0.4, 1.3, 0}, {0.2, 1.6, 0}};
    for (const Row& row : rows) {
        const ShapeOutline o = Build(row.kind, adj);
        ASSERT_EQ(o.size(), row.bar ? 3u : 2u) << row.kind;
        EXPECT_EQ(o[0].points.size(), 4u);
        EXPECT_EQ(o[0].hasOutline, row.border) << row.kind;
        const ShapeContour& leader = o[1];
        EXPECT_TRUE(leader.startsGroup);
        ASSERT_EQ(leader.points.size(), 2 * row.points) << row.kind;
        for (std::size_t i = 0; i < row.points; ++i) {
            ExpectPoint(leader.points[i], adj[i].h, 1 - adj[i].v);
            ExpectPoint(leader.points[2 * row.points - 1 - i], adj[i].h, 1 - adj[i].v);
        }
        if (row.bar) {
            const double x = adj[row.points - 1].h;
            ASSERT_EQ(o[2].points.size(), 3u);
            ExpectPoint(o[2].points[0], x, 1);
            ExpectPoint(o[2].points[1], x, 0);
            ExpectPoint(o[2].points[2], x, 1);
        }
    }
}
