/*
 * Checks the points and face outlines that the shape catalogue reports for a kind, in coordinates
 * where the front face lies at z = 0 and the back face at z = 1. Site indexes run through a kind's
 * stored points first and then through three generated ones, so the tests read the stored count
 * before they address the generated part. The shared catalogue instance is only read; the outline
 * calls write into a vector that the caller owns. Expected points and outlines come from the
 * constants below and are compared in order.
 */
#include "Server/shapes/ShapeTypes.h"

#include <gtest/gtest.h>

#include <vector>

using DmData::ShapeKindRow;
using DmData::ShapeKindRows;
using DmData::ShapeTypes;
using DmData::XYZ;

namespace {

const ShapeTypes& Types() {
    return ShapeTypes::GetInstance();
}

void ExpectXyz(const XYZ& expected, const XYZ& actual, double tolerance = 1e-12) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The size assertion leaves this helper before the loop can index past the shorter list; the
// calling test itself carries on.
void ExpectOutline(const std::vector<XYZ>& expected, const std::vector<XYZ>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ExpectXyz(expected[i], actual[i]);
}

// Order matters, because outlines are compared corner by corner. The back list starts at x = 1 and
// runs round in the opposite sense to the front one when both are viewed along the same axis.
const std::vector<XYZ> front = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
const std::vector<XYZ> back = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}};
const XYZ frontCentre{0.5, 0.5, 0}, backCentre{0.5, 0.5, 1}, bodyCentre{0.5, 0.5, 0.5};

} // namespace

TEST(ShapeSites, EveryKindHasItsSiteListOnce) {
    for (const ShapeKindRow& row : ShapeKindRows()) {
        int rows = 0;
        for (const DmData::ShapeSiteRow& siteRow : DmData::ShapeSiteRows())
            rows += DmData::KindInRanges(siteRow.kinds, row.id) ? 1 : 0;
        // Zero means that no range covers the kind, and two or more that ranges overlap, so a new
        // kind must be added to exactly one site list.
        EXPECT_EQ(1, rows) << row.id;
    }
}

// After the n stored sites come the three face sites, ordered by the solid
// flag; only the two face centres carry outlines.
TEST(ShapeSites, FaceSitesFollowTheStoredSitesOfEveryKind) {
    for (const ShapeKindRow& row : ShapeKindRows()) {
        const int n = Types().GetSiteCount(row.id);
        ASSERT_EQ(n + 3, Types().GetSiteCountWithFaces(row.id));
        const bool solid = row.isSolid == 1;
        // A flat kind with n = 4 has front, back and body centre at 4, 5 and 6; a solid one with n
        // = 8 has body, front and back centre at 8, 9 and 10.
        ExpectXyz(solid ? bodyCentre : frontCentre, Types().GetSitePoint(row.id, n));
        ExpectXyz(solid ? frontCentre : backCentre, Types().GetSitePoint(row.id, n + 1));
        ExpectXyz(solid ? backCentre : bodyCentre, Types().GetSitePoint(row.id, n + 2));
        // An index just past the last site, or below zero, yields the body centre instead of
        // failing.
        ExpectXyz(bodyCentre, Types().GetSitePoint(row.id, n + 3));
        ExpectXyz(bodyCentre, Types().GetSitePoint(row.id, -1));

        // The range reaches one step beyond both ends, so invalid indexes are shown to add no
        // outline either.
        for (int index = -1; index <= n + 3; ++index) {
            // A new vector for each index is needed because GetSiteOutline appends to what it is
            // given.
            std::vector<XYZ> outline;
            Types().GetSiteOutline(row.id, index, outline);
            const int frontIndex = solid ? n + 1 : n;
            if (index == frontIndex)
                ExpectOutline(front, outline);
            else if (index == frontIndex + 1)
                ExpectOutline(back, outline);
            else
                EXPECT_TRUE(outline.empty()) << row.id << " " << index;
        }
    }
}

TEST(ShapeSites, RectangleAndSphere) {
    EXPECT_EQ(4, Types().GetSiteCount(5));
    EXPECT_EQ(7, Types().GetSiteCountWithFaces(5));
    const XYZ rectangle[] = {{0.5, 1, 0.5}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {1, 0.5, 0.5},
                             frontCentre,   backCentre,    bodyCentre};
    for (int i = 0; i < 7; ++i)
        ExpectXyz(rectangle[i], Types().GetSitePoint(5, i));
    // Index 7 equals the full count of 4 + 3, so this is the out-of-range answer, which happens to
    // match the last valid site.
    ExpectXyz(bodyCentre, Types().GetSitePoint(5, 7));

    EXPECT_EQ(8, Types().GetSiteCount(45));
    // The eight stored sites coincide, so a sphere's sites differ by index and not by position.
    for (int i = 0; i < 8; ++i)
        ExpectXyz(bodyCentre, Types().GetSitePoint(45, i));
    ExpectXyz(bodyCentre, Types().GetSitePoint(45, 8));
    ExpectXyz(frontCentre, Types().GetSitePoint(45, 9));
    ExpectXyz(backCentre, Types().GetSitePoint(45, 10));
    std::vector<XYZ> outline;
    Types().GetSiteOutline(45, 8, outline);
    EXPECT_TRUE(outline.empty());
    // The vector can be reused without clearing since the call for site 8 left it empty.
    Types().GetSiteOutline(45, 10, outline);
    ExpectOutline(back, outline);
}

TEST(ShapeSites, OutlinesAppend) {
    std::vector<XYZ> outline{{9, 9, 9}};
    Types().GetSiteOutline(5, 4, outline);
    Types().GetSiteOutline(5, 5, outline);
    Types().GetSiteOutline(5, 4, outline);
    // One point already there plus three outlines of four corners gives 13. The assertion must
    // precede the iterator arithmetic below, which relies on that length.
    ASSERT_EQ(13u, outline.size());
    ExpectXyz({9, 9, 9}, outline[0]);
    ExpectOutline(front, {outline.begin() + 1, outline.begin() + 5});
    ExpectOutline(back, {outline.begin() + 5, outline.begin() + 9});
    ExpectOutline(front, {outline.begin() + 9, outline.end()});

    std::vector<XYZ> both;
    ShapeTypes::AddFrontFaceOutline(both);
    ShapeTypes::AddBackFaceOutline(both);
    EXPECT_EQ(8u, both.size());
}

TEST(ShapeSites, KindsWithoutStoredSitesAndUnknownIds) {
    // Ids 0 and 4 are catalogue rows that store no sites; the other three lie outside the valid
    // range 0 to 158. Both groups behave as flat kinds with n = 0, so the front centre is at 0 and
    // the body centre at 2.
    for (int kind : {0, 4, -1, 159, 1000}) {
        EXPECT_EQ(0, Types().GetSiteCount(kind)) << kind;
        EXPECT_EQ(3, Types().GetSiteCountWithFaces(kind)) << kind;
        ExpectXyz(frontCentre, Types().GetSitePoint(kind, 0));
        ExpectXyz(bodyCentre, Types().GetSitePoint(kind, 2));
    }
}

TEST(ShapeSites, SelectedSiteLists) {
    // FlatCan: its first site's y follows the adjustment; Can: two top sites
    // at the front and back faces.
    ExpectXyz({0.5, -1, 0}, Types().GetSitePoint(24, 0));
    EXPECT_EQ(5, Types().GetSiteCount(24));
    ExpectXyz({0.5, 1, 0}, Types().GetSitePoint(44, 0));
    ExpectXyz({0.5, 1, 1}, Types().GetSitePoint(44, 1));
    // This point is not one of the three face centres, so index 5 has to be a stored site and Can
    // needs at least six of them.
    ExpectXyz({0.5, 1, 0.5}, Types().GetSitePoint(44, 5));

    // MagneticDisk: its own first site, then the rectangle set.
    ExpectXyz({0.5, 0.6858407346410207, 0.5}, Types().GetSitePoint(120, 0));
    // The extra first site shifts the rectangle's points by one: its index 3 is found here at 4.
    ExpectXyz({1, 0.5, 0.5}, Types().GetSitePoint(120, 4));
    // Just the y of site 3 is under test; it is moved into the x slot and padded with matching
    // constants so that ExpectXyz can compare it.
    ExpectXyz({0.7185648, 0.5, 0.5}, {Types().GetSitePoint(69, 3).y, 0.5, 0.5});

    // Copied lists: the solid arrows share the flat arrows' sites, the line
    // callouts share the first one's.
    for (int kind = 89; kind <= 94; ++kind) {
        // Kind 89 pairs with 61 and 94 with 66. The comparison stops at the stored count because
        // the face sites that follow are ordered differently for solid and flat kinds.
        ASSERT_EQ(Types().GetSiteCount(kind - 28), Types().GetSiteCount(kind));
        for (int i = 0; i < Types().GetSiteCount(kind); ++i)
            ExpectXyz(Types().GetSitePoint(kind - 28, i), Types().GetSitePoint(kind, i));
    }
    for (int kind = 144; kind <= 158; ++kind) {
        // With five stored sites, index 4 below is the last stored one and not yet a face site.
        // The first site, at -1, -1, lies outside the unit square.
        ASSERT_EQ(5, Types().GetSiteCount(kind));
        ExpectXyz({-1, -1, 0.5}, Types().GetSitePoint(kind, 0));
        ExpectXyz({1, 0.5, 0.5}, Types().GetSitePoint(kind, 4));
    }
    EXPECT_EQ(9, Types().GetSiteCount(141));
    EXPECT_EQ(5, Types().GetSiteCount(73));
}
