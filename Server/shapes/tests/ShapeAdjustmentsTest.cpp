/*
 * Pins down ShapeAdjustments, which keeps a list of (h, v, d) values for a numbered shape kind. A
 * new object starts with the kind's defaults; values then reach it through set calls, details, XML
 * or presentation values. Range rules depend on the kind and can depend on other values in the
 * same object, so Constrained works on a fresh object each time, while raw sets build states that
 * the rules would not allow.
 */
#include "Server/shapes/ShapeAdjustments.h"
#include "Server/model/base/XmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using DmData::AdjustmentPoint;
using DmData::DetailAttributes;
using DmData::ShapeAdjustments;

namespace {

// Serves for points where a diagonal meets the circle that fills the unit box: (1 + sin45) / 2 =
// 0.8535534.
const double sin45 = std::sin(std::numbers::pi / 4);

void ExpectPoint(const AdjustmentPoint& expected, const AdjustmentPoint& actual, double tolerance = 1e-7) {
    EXPECT_NEAR(expected.h, actual.h, tolerance);
    EXPECT_NEAR(expected.v, actual.v, tolerance);
    EXPECT_NEAR(expected.d, actual.d, tolerance);
}

// The last argument of SetAdjustment picks the path: false runs the range rules, true stores the
// values raw. The object is new, so bounds that depend on other adjustments use their defaults.
AdjustmentPoint Constrained(int kind, int index, double h, double v, double d = 0.0) {
    ShapeAdjustments a(kind);
    a.SetAdjustment(index, h, v, d, false);
    return a.GetAdjustment(index);
}

std::vector<DetailAttributes> Written(const ShapeAdjustments& a) {
    std::vector<DetailAttributes> out;
    a.ForEachDetailToWrite([&](const DetailAttributes& d) { out.push_back(d); });
    return out;
}

} // namespace

// Several cases sit on either side of a change, such as 87 with three adjustments and 88 with two.
// Kinds -1 and 159 have none but can still be constructed.
TEST(ShapeAdjustments, Counts) {
    const std::pair<int, int> cases[] = {{-1, 0},  {0, 0},   {5, 0},   {6, 1},   {8, 2},   {16, 0},
                                         {36, 2},  {73, 3},  {87, 3},  {88, 2},  {126, 0}, {136, 1},
                                         {142, 1}, {143, 2}, {145, 3}, {146, 4}, {158, 4}, {159, 0}};
    for (const auto& [kind, count] : cases) {
        EXPECT_EQ(count, ShapeAdjustments::GetAdjustmentCount(kind)) << kind;
        ShapeAdjustments a(kind);
        EXPECT_EQ(count, a.GetCount());
        EXPECT_EQ(count, a.GetEntryCount());
    }
}

// Defaults, orientations and ranges agree: every kind's defaults are left
// alone by its own range rules.
TEST(ShapeAdjustments, EveryDefaultLiesWithinItsRange) {
    for (int kind = 0; kind <= 158; ++kind) {
        const ShapeAdjustments a(kind);
        for (int i = 0; i < a.GetCount(); ++i) {
            const AdjustmentPoint p = a.GetAdjustment(i);
            ExpectPoint(ShapeAdjustments::GetDefaultAdjustment(kind, i), p, 0.0);
            // The tolerance leaves room for rounding where a rule computes the point anew, as when
            // it is put back on a circle.
            ExpectPoint(p, a.ConstrainAdjustment(i, p.h, p.v, p.d), 1e-9);
        }
    }
}

// Kind 6 answers 1/6 even for index 3, though it has one adjustment, while kind 36 answers zero
// for index 2, which is past its two. A default may also lie outside the unit box, as the 1.2 of
// kind 141 does.
TEST(ShapeAdjustments, DefaultsByIndex) {
    ExpectPoint({1.0 / 6, 0, 0}, ShapeAdjustments::GetDefaultAdjustment(6, 0));
    ExpectPoint({1.0 / 6, 0, 0}, ShapeAdjustments::GetDefaultAdjustment(6, 3)); // one default for all
    ExpectPoint({(1 - std::sin(std::numbers::pi / 8)) / 2, 0, 0},
                ShapeAdjustments::GetDefaultAdjustment(17, 0));
    ExpectPoint({(1 + sin45) / 2, 0, (1 - sin45) / 2}, ShapeAdjustments::GetDefaultAdjustment(46, 1));
    ExpectPoint({0.375, 5.0 / 6, 0}, ShapeAdjustments::GetDefaultAdjustment(84, 2));
    ExpectPoint({0.0625, 1.2, 0}, ShapeAdjustments::GetDefaultAdjustment(141, 0));
    ExpectPoint({}, ShapeAdjustments::GetDefaultAdjustment(36, 2));
    ExpectPoint({}, ShapeAdjustments::GetDefaultAdjustment(5, 0));
    ExpectPoint({}, ShapeAdjustments::GetDefaultAdjustment(146, 0));
    ExpectPoint({}, ShapeAdjustments::GetDefaultAdjustment(16, 0));
}

// The first call turns own values into the reference orientation and the second turns them back.
// One call could not do both: kind 83 maps (h, v) to (1 - v, h), so (0.1, 0.2) becomes (0.8, 0.1),
// and the same step again would give (0.9, 0.8), not the start.
TEST(ShapeAdjustments, ReferenceOrientation) {
    struct Case {
        int kind;
        AdjustmentPoint own, reference;
    };
    const Case cases[] = {
        {5, {0.1, 0.2, 0}, {0.1, 0.2, 0}},   {82, {0.1, 0.2, 0}, {0.9, 0.2, 0}},
        {85, {0.1, 0.2, 0}, {0.9, 0.2, 0}},  {83, {0.1, 0.2, 0}, {0.8, 0.1, 0}},
        {86, {0.1, 0.2, 0}, {0.8, 0.1, 0}},  {84, {0.1, 0.2, 0}, {0.2, 0.1, 0}},
        {132, {0.1, 0.2, 0}, {0.1, 0.8, 0}}, {134, {0.1, 0.2, 0}, {0.1, 0.8, 0}},
        {136, {0.1, 0.2, 0}, {0.2, 0.1, 0}}, {81, {0.1, 0.2, 0}, {0.1, 0.2, 0}},
    };
    for (const Case& c : cases) {
        double h = c.own.h, v = c.own.v;
        ShapeAdjustments::ConvertAdjustmentForKind(c.kind, h, v);
        ExpectPoint(c.reference, {h, v, 0}, 1e-12);
        ShapeAdjustments::TransformDefaultAdjustment(c.kind, h, v);
        ExpectPoint(c.own, {h, v, 0}, 1e-12);
    }
    // The mirrored callouts' defaults are the right arrow callout's, turned.
    for (int kind = 82; kind <= 84; ++kind) {
        for (int i = 0; i < 3; ++i) {
            AdjustmentPoint p = ShapeAdjustments::GetDefaultAdjustment(kind, i);
            // Kind 84 swaps h and v, so its third default (0.375, 5/6) must turn into (5/6,
            // 0.375), the third default of kind 81.
            ShapeAdjustments::ConvertAdjustmentForKind(kind, p.h, p.v);
            ExpectPoint(ShapeAdjustments::GetDefaultAdjustment(81, i), p, 1e-12);
        }
    }
}

TEST(ShapeAdjustments, RawAndConstrainedSets) {
    ShapeAdjustments a(6);
    ExpectPoint({1.0 / 6, 0, 0}, a.GetAdjustment(0));
    // Under the range rules kind 6 holds h at 0.5 and clears v and d; stored raw, all three stay
    // as given.
    a.SetAdjustment(0, 0.7, 0.4, 0.9, false);
    ExpectPoint({0.5, 0, 0}, a.GetAdjustment(0));
    a.SetAdjustment(0, 0.7, 0.4, 0.9, true);
    ExpectPoint({0.7, 0.4, 0.9}, a.GetAdjustment(0));

    // Left arrow callout: ranges apply in the right arrow callout's orientation.
    ExpectPoint({0.9, 0, 0}, Constrained(82, 0, 0.9, 0.3));
    // The h of 0.1 mirrors to 0.9, is held at 5/6 and mirrors back to 1/6.
    ExpectPoint({1.0 / 6, 0, 0}, Constrained(82, 0, 0.1, 0.3));

    // Line callouts keep their stored values whatever is asked.
    for (int kind = 143; kind <= 158; ++kind) {
        ShapeAdjustments c(kind);
        c.SetAdjustment(1, 0.3, 0.4, 0.5, true);
        // For these kinds only the raw set above takes effect; this constrained one leaves the
        // entry untouched.
        c.SetAdjustment(1, 9, 9, 9, false);
        ExpectPoint({0.3, 0.4, 0.5}, c.GetAdjustment(1));
    }
}

// A rule may fix a component, clamp it or move the point onto a circle. For kind 46, (0.9, 0.7,
// 0.3) lies (0.4, -0.2) from the centre in h and d, a length of 0.4472136; scaled to the radius
// 0.5 it ends at (0.9472136, 0, 0.2763932). For kind 42 the default V0 is 1/12, so the second
// adjustment's v stays within 1/6 to 5/6, and 0.05 is raised to 1/6.
TEST(ShapeAdjustments, RangeRules) {
    struct Case {
        int kind, index;
        AdjustmentPoint given, expected;
    };
    const double onCircle = (1 + sin45) / 2;
    const Case cases[] = {
        {28, 0, {0.1, 0.5, 0.3}, {0.5, 0.7180555, 0}},
        {28, 0, {0.9, 0.9, 0}, {0.5, 0.8111111, 0}},
        {28, 0, {0.9, 0.75, 0}, {0.5, 0.75, 0}},
        {36, 0, {0.5, 0.5, 0}, {1, 0.5, 0}},
        {36, 1, {0.6, 0.6, 0}, {onCircle, onCircle, 0}},
        {31, 0, {0.9, 0.5, 0}, {0.9, 0.5, 0}},
        {31, 0, {1.2, 0.5, 0}, {1, 0.5, 0}},
        {46, 0, {0.9, 0.7, 0.3}, {0.9472136, 0, 0.2763932}},
        {48, 0, {-1, 0.5, 2}, {0, 0, 1}},
        {50, 0, {0.7, 0.5, 0}, {0.5, 0, 0.5}},
        {88, 0, {0.5, 0.9, 0}, {0.5, 1, 0}},
        {88, 1, {0.5, 0.9, 0}, {0.5, 0.9, 0}},
        {139, 0, {-0.4, 1.7, 0.5}, {-0.4, 1.7, 0}},
        {42, 0, {0.3, 0.4, 0}, {0.5, 0.25, 0}},   // m = 0.5 at the default V1
        {42, 1, {0.3, 0.05, 0}, {0, 1.0 / 6, 0}}, // [2 V0, 1 - 2 V0]
        {43, 1, {0.3, 0.95, 0}, {1, 5.0 / 6, 0}},
        {67, 0, {0.9, 0.1, 0}, {0.4, 0, 0}}, // [V1, H1]
        {71, 1, {0.1, 0.9, 0}, {5.0 / 7, 3.0 / 7, 0}},
        {87, 2, {0.9, 0.9, 0}, {0.5, 0.25, 0}},
        {86, 0, {0.0, 0.9, 0}, {0, 0.5, 0}}, // L = 0.5 for the double callouts
        {132, 1, {0.1, 0.9, 0}, {0.5, 1.0 / 3, 0}},
        {133, 1, {0.1, 0.1, 0}, {0.5, 2.0 / 3 - 2.0 / 3 * 0.125, 0}},
        {77, 0, {0.0, 0.6, 0}, {0.15625, 0.5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        ExpectPoint(c.expected, Constrained(c.kind, c.index, c.given.h, c.given.v, c.given.d));
    }

    // When the bounds cross, the upper one wins; the ribbon's third
    // adjustment never goes below 0.
    ShapeAdjustments bracket(42);
    // The raw set is needed: the rule would hold V0 at 0.25, where both bounds are 0.5 and do not
    // cross.
    bracket.SetAdjustment(0, 0.5, 0.4, 0, true);
    ExpectPoint({0, 0.2, 0}, bracket.ConstrainAdjustment(1, 0.7, 0.9, 0)); // [0.8, 0.2] gives 0.2
    ShapeAdjustments ribbon(133);
    ribbon.SetAdjustment(1, 0.5, 0.9, 0, true);
    ExpectPoint({0, 0, 0}, ribbon.ConstrainAdjustment(2, 0.3, -0.5, 0));
}

// The first two adjustments move along main, which is v for kinds 73 and 74 and h for 75 and 76.
// The third has main fixed at 1 and moves along cross instead: from 1 - r to 1 for kinds 73 and
// 76, and from 0 to r for 74 and 75.
TEST(ShapeAdjustments, CurvedArrowBounds) {
    const double r = std::sqrt(1 - 4.0 / 9); // the bound of adjustment 2 at the defaults
    struct Case {
        int kind, index;
        bool mainIsV;
        double mainLow, mainHigh, cross, crossLow, crossHigh;
    };
    const Case cases[] = {
        {73, 0, true, 0.5147186, 0.8, 1, 1, 1}, {73, 1, true, 0.8, 1, 1, 1, 1},
        {73, 2, true, 1, 1, 0, 1 - r, 1},       {74, 0, true, 0.5147186, 0.8, 0, 0, 0},
        {74, 2, true, 1, 1, 0, 0, r},           {75, 0, false, 0.5147186, 0.8, 0, 0, 0},
        {75, 2, false, 1, 1, 0, 0, r},          {76, 1, false, 0.8, 1, 1, 1, 1},
        {76, 2, false, 1, 1, 0, 1 - r, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        // Values far outside on both sides land on the low and the high bound; equal bounds in a
        // case mean that the component is fixed.
        for (const double given : {-10.0, 10.0}) {
            const AdjustmentPoint p = Constrained(c.kind, c.index, given, given);
            const double main = c.mainIsV ? p.v : p.h;
            const double cross = c.mainIsV ? p.h : p.v;
            EXPECT_NEAR(given < 0 ? c.mainLow : c.mainHigh, main, 1e-7);
            EXPECT_NEAR(given < 0 ? c.crossLow : c.crossHigh, cross, 1e-7);
        }
    }
    EXPECT_NEAR(0.2546440, 1 - r, 1e-7);

    // A raw M0 below 0.5 leaves no real bound: the cross value only keeps off
    // the fixed side.
    ShapeAdjustments arrow(74);
    arrow.SetAdjustment(0, 0, 0.3, 0, true);
    // The fixed side of kind 74 is 0, so 5 passes unchanged and -5 becomes 0, while v is still
    // forced from 0.2 to 1.
    ExpectPoint({5, 1, 0}, arrow.ConstrainAdjustment(2, 5, 0.2, 0));
    ExpectPoint({0, 1, 0}, arrow.ConstrainAdjustment(2, -5, 0.2, 0));
}

TEST(ShapeAdjustments, DetailRead) {
    ShapeAdjustments wave;
    const DetailAttributes one[] = {{1, 0.55, {}, {}}};
    // The kind's defaults are loaded before the details are applied, so entry 0, which no detail
    // names, keeps 0.1300463.
    wave.ReadDetails(137, one);
    EXPECT_EQ(137, wave.GetKind());
    ASSERT_EQ(2, wave.GetEntryCount());
    ExpectPoint({0, 0.1300463, 0}, wave.GetAdjustment(0));
    ExpectPoint({0.55, 0, 0}, wave.GetAdjustment(1));

    // Stored raw; the later of two equal ids wins; ids without an entry are
    // ignored, and so are those that would need an absurd list.
    ShapeAdjustments a;
    const DetailAttributes details[] = {
        {0, 0.9, 0.8, 0.7},
        {0, 0.6, {}, 0.2},
        {{}, 0.1, 0.1, 0.1},
        {-1, 0.1, 0.1, 0.1},
        {std::numeric_limits<int>::min(), 0.1, 0.1, 0.1},
        {std::numeric_limits<int>::max(), 0.1, 0.1, 0.1},
        {ShapeAdjustments::MaxEntries, 0.1, 0.1, 0.1},
        {3, {}, 0.25, {}},
    };
    a.ReadDetails(6, details);
    EXPECT_EQ(1, a.GetCount());
    ASSERT_EQ(4, a.GetEntryCount());
    // A detail replaces its entry whole: the missing v reads 0, not the 0.8 of the earlier detail
    // with the same id.
    ExpectPoint({0.6, 0, 0.2}, a.GetAdjustment(0));
    // Id 3 grew the list to four, and the gap is filled with zeros, not with the kind's default of
    // 1/6.
    ExpectPoint({}, a.GetAdjustment(1));
    ExpectPoint({0, 0.25, 0}, a.GetAdjustment(3));

    EXPECT_FALSE(a.ApplyDetail({-5, 1, 1, 1}));
    // The highest id accepted is MaxEntries - 1; the return value tells whether the detail was
    // taken.
    EXPECT_TRUE(a.ApplyDetail({ShapeAdjustments::MaxEntries - 1, 1, 1, 1}));
    EXPECT_EQ(ShapeAdjustments::MaxEntries, a.GetEntryCount());

    // Reading again starts from the new kind's defaults.
    a.ReadDetails(5, {});
    EXPECT_EQ(0, a.GetEntryCount());
}

TEST(ShapeAdjustments, DetailWrite) {
    EXPECT_TRUE(Written(ShapeAdjustments(5)).empty());

    const auto rounded = Written(ShapeAdjustments(6));
    ASSERT_EQ(1u, rounded.size());
    EXPECT_EQ(0, rounded[0].id);
    ASSERT_TRUE(rounded[0].h.has_value());
    EXPECT_NEAR(0.1666667, *rounded[0].h, 1e-7);
    // Components that are zero are left out, and since a missing one reads as 0, nothing is lost.
    EXPECT_FALSE(rounded[0].v.has_value());
    EXPECT_FALSE(rounded[0].d.has_value());

    // Entries past the count survive a round trip.
    ShapeAdjustments a(6);
    // Kind 6 has one adjustment, so index 2 grows the list to three entries, and index 1, which is
    // never set, is written too.
    a.SetAdjustment(2, 0, -0.5, 0.25, true);
    const auto written = Written(a);
    ASSERT_EQ(3u, written.size());
    ShapeAdjustments b;
    b.ReadDetails(6, written);
    for (int i = 0; i < 3; ++i)
        ExpectPoint(a.GetAdjustment(i), b.GetAdjustment(i), 0.0);
    EXPECT_EQ(Written(a).size(), Written(b).size());
}

// A kind change shrinks the entries; reads past them stay safe.
TEST(ShapeAdjustments, ReadsPastTheEntriesGiveZero) {
    ShapeAdjustments a(81);
    a.ResetToKind(6);
    EXPECT_EQ(1, a.GetEntryCount());
    ExpectPoint({}, a.GetAdjustment(2));
    ExpectPoint({}, a.GetAdjustment(-1));
    ShapeAdjustments empty;
    ExpectPoint({}, empty.GetAdjustment(0));
    // With no entry to constrain, the result is zero rather than the values passed in.
    ExpectPoint({}, empty.ConstrainAdjustment(0, 0.3, 0.3, 0.3));
}

TEST(ShapeAdjustments, ImportFromPresentationValues) {
    struct Case {
        int kind;
        std::vector<float> values;
        std::vector<AdjustmentPoint> expected;
    };
    // The second point of kind 88 lies 0.3 from the centre (0.5, 0.5) at 45 degrees, which gives
    // arcH = 0.7121320 and arcV = 0.2878680.
    const double arcH = 0.5 - 0.3 * std::sin(-std::numbers::pi / 4);
    const double arcV = 0.5 - 0.3 * std::cos(-std::numbers::pi / 4);
    // Import rules reorder or mirror the values: kind 31 puts its second value in h, kind 7 stores
    // 1 - 0.25 = 0.75, and kind 146 takes pairs of h and v. For kind 6, 0.9 stays 0.9, where a
    // constrained set would give 0.5.
    const Case cases[] = {
        {31, {180, 0.25f}, {{0.25, 0.5, 0}}},
        {6, {0.9f}, {{0.9f, 0, 0}}}, // no range rules
        {7, {0.25f}, {{0.75, 0, 0}}},
        {9, {0.1f, 0.25f}, {{0.1f, 0, 0}, {0.75, 0, 0}}},
        {24, {0.3f}, {{0.5, 0.3f, 0}}},
        {63, {0.1f, 0.2f}, {{0.2f, 0.1f, 0}}},
        {73, {0.1f, 0.2f, 0.3f}, {{1, 0.1f, 0}, {1, 0.2f, 0}, {0.3f, 1, 0}}},
        {84, {0.1f, 0.2f, 0.3f, 0.4f}, {{0, 0.1f, 0}, {0.2f, 1, 0}, {0.4f, 0.3f, 0}}},
        {88, {90, 45, 0.3f}, {{0.5, 0.0, 0}, {arcH, arcV, 0}}},
        {134, {0.1f, 0.2f, 0.3f}, {{0.1f, 1, 0}, {0.5, 0.2f, 0}, {0, 0.3f, 0}}},
        {146, {1, 2, 3, 4, 5, 6, 7, 8}, {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}}},
        {146, {1, 2}, {{1, 2, 0}, {}, {}, {}}}, // unreadable values count as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        ShapeAdjustments a(c.kind);
        a.ImportFromPowerPoint(c.values);
        ASSERT_EQ(static_cast<int>(c.expected.size()), a.GetEntryCount());
        for (size_t i = 0; i < c.expected.size(); ++i)
            ExpectPoint(c.expected[i], a.GetAdjustment(static_cast<int>(i)), 1e-6);
    }

    // Kinds without an import rule keep their values.
    ShapeAdjustments arc(36);
    arc.ImportFromPowerPoint(std::vector<float>{0.1f, 0.2f});
    ExpectPoint({0.5, 0, 0}, arc.GetAdjustment(0), 1e-12);

    // This counts the values an import takes, not the adjustments: kind 84 takes four values for
    // three adjustments. A kind without an import rule, such as 36, gives 0.
    EXPECT_EQ(8, ShapeAdjustments::GetImportValueCount(146));
    EXPECT_EQ(4, ShapeAdjustments::GetImportValueCount(84));
    EXPECT_EQ(2, ShapeAdjustments::GetImportValueCount(31));
    EXPECT_EQ(0, ShapeAdjustments::GetImportValueCount(36));
    EXPECT_EQ(0, ShapeAdjustments::GetImportValueCount(5));
}

TEST(ShapeAdjustments, DetailXmlRoundTrip) {
    DmData::XmlDocument doc;
    // Only the first and last children take effect: Other has the wrong name, and the ids x and -2
    // name no entry. The last one still counts as a detail, so its zeros replace the default
    // 0.1300463 of entry 0.
    ASSERT_TRUE(
        doc.LoadXml("<Shape><Detail id='1' h='0.55'/><Other id='0' h='9'/>"
                    "<Detail id='x' h='0.3'/><Detail id='-2' h='0.3'/><Detail id='0' h='junk'/></Shape>"));
    ShapeAdjustments wave;
    wave.ReadXml(137, doc.DocumentElement());
    ASSERT_EQ(2, wave.GetEntryCount());
    ExpectPoint({0, 0, 0}, wave.GetAdjustment(0)); // an unreadable h reads 0
    ExpectPoint({0.55, 0, 0}, wave.GetAdjustment(1));

    DmData::XmlDocument out;
    DmData::XmlElement shape = out.AppendChild(out.CreateElement("Shape"));
    for (const DmData::XmlElement& detail : ShapeAdjustments(6).WriteXml(out))
        shape.AppendChild(detail);
    // The h is written with enough digits to restore the same double.
    EXPECT_EQ("<Shape><Detail id=\"0\" h=\"0.16666666666666666\"/></Shape>", out.ToXml());

    ShapeAdjustments again;
    again.ReadXml(6, shape);
    EXPECT_NEAR(0.1666667, again.GetAdjustment(0).h, 1e-7);
}
