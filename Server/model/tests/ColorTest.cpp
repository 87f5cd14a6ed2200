/*
 * Checks a colour that can be empty, a plain RGB value, an index into a process-wide scheme table
 * or a blend of two other colours. The value read from it passes through the darker, lighter and
 * contrast adjustments, while the unadjusted value stays available. Further tests cover replacing
 * scheme colours by defaults, copying of the nested parts, and XML under default and chosen
 * attribute names. The scheme table is shared by the whole process, so tests that fill it also
 * empty it, and others count on finding it empty.
 */
#include "Server/model/base/Color.h"

#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace DmData;

namespace {

// COLORREF keeps red in the low byte, so this is 0x0000FF and Blue is 0xFF0000, the reverse of the
// "#ff0000" order in the XML.
const COLORREF Red = MakeRgb(255, 0, 0);
const COLORREF Blue = MakeRgb(0, 0, 255);

// The process-wide scheme table, filled for a test and emptied after it.
class SchemeTable : public testing::Test {
protected:
    // Scheme indices start at 1: the first entry here is index 1, and 0 refers to nothing.
    void SetUp() override { SchemeColorTable::SetSchemeColors({MakeRgb(10, 20, 30), MakeRgb(40, 50, 60)}); }
    void TearDown() override { SchemeColorTable::Clear(); }
};

// The document belongs to the caller, so it outlives the element returned from it.
XmlElement Element(const std::string& xml, XmlDocument& doc) {
    EXPECT_TRUE(LoadXmlIntoDocument(doc, xml)) << xml;
    return doc.DocumentElement();
}

// Gives the XML of an otherwise empty element, so the expected strings show exactly which
// attributes the colour wrote and in which order.
std::string Written(const Color& c) {
    XmlDocument doc;
    XmlElement e = doc.AppendChild(doc.CreateElement("E"));
    c.WriteXml(e);
    return doc.ToXml();
}

} // namespace

// The adjustments run in a fixed order: darker, lighter, contrast. In the third case 100 becomes
// 50 and then 50 + 205 * 0.5 = 152; lightening first would give 88. In the case with darker 1 and
// contrast 1 the result is white, which it could not be if darkening came last.
TEST(Color, Adjustments) {
    struct Case {
        COLORREF rgb;
        double darker, lighter, contrast;
        COLORREF expected;
    } cases[] = {
        {MakeRgb(200, 100, 50), 0.5, 0, 0, MakeRgb(100, 50, 25)},
        {MakeRgb(200, 100, 50), 0, 0.5, 0, MakeRgb(227, 177, 152)},
        // Darker first, then lighter.
        {MakeRgb(100, 100, 100), 0.5, 0.5, 0, MakeRgb(152, 152, 152)},
        // Contrast pulls towards white for sums below 382, else black.
        {MakeRgb(127, 127, 127), 0, 0, 1.0, 0xFFFFFF},
        {MakeRgb(128, 127, 127), 0, 0, 1.0, 0},
        {MakeRgb(100, 0, 0), 0, 0, 0.5, MakeRgb(177, 127, 127)},
        {MakeRgb(200, 100, 50), 1.0, 0, 1.0, 0xFFFFFF},
        {MakeRgb(200, 100, 50), 0, 0, 0, MakeRgb(200, 100, 50)},
    };
    for (const Case& c : cases) {
        Color color(c.rgb);
        color.SetDarker(c.darker);
        color.SetLighter(c.lighter);
        color.SetContrast(c.contrast);
        EXPECT_EQ(c.expected, color.GetRgb())
            << std::hex << c.rgb << " " << c.darker << " " << c.lighter << " " << c.contrast;
        // The adjustments are applied to the result and leave the base value as it was, so
        // changing one later does not compound the earlier ones.
        EXPECT_EQ(c.rgb, color.GetRgbValue());
    }
}

// The factor weighs the first part: at 0.25, red gives 255 * 0.25 = 63 and blue 255 * 0.75 = 191.
// The scheme parts stay unresolved because the scheme table is empty here, so this test depends on
// others having cleared it.
TEST(Color, Blends) {
    struct Case {
        Color a, b;
        double factor;
        COLORREF expected;
        bool resolved;
    } cases[] = {
        {Color(Red), Color(Blue), 0.25, MakeRgb(63, 0, 191), true},
        {Color(Red), Color(Blue), 0.5, MakeRgb(127, 0, 127), true},
        // No clamping: each channel keeps its low 8 bits (510 -> 254,
        // -255 -> 1).
        {Color(Red), Color(Blue), 2.0, MakeRgb(254, 0, 1), true},
        // One side unresolved: the other side's value.
        {Color(Red), SchemeColor(9), 0.25, Red, true},
        {Color(), Color(Blue), 0.25, Blue, true},
        {Color(), SchemeColor(0), 0.5, 0, false},
    };
    for (const Case& c : cases) {
        const BlendColor blend(c.a, c.b, c.factor);
        EXPECT_EQ(Color::KindBlend, blend.GetKind());
        EXPECT_EQ(c.expected, blend.GetRgb()) << c.factor;
        EXPECT_EQ(c.resolved, blend.IsResolved()) << c.factor;
    }
    // The blend's own adjustments come after the blend, the parts' before.
    Color dark(MakeRgb(200, 200, 200));
    dark.SetDarker(0.5);
    // With a factor of 1.0 the second part drops out, which leaves the first part's own darkening
    // visible: 200 * 0.5 = 100. The lighter setting of the blend then works on that 100 and gives
    // 177.
    BlendColor b(dark, Color(0), 1.0);
    EXPECT_EQ(MakeRgb(100, 100, 100), b.GetRgb());
    b.SetLighter(0.5);
    EXPECT_EQ(MakeRgb(177, 177, 177), b.GetRgb());
}

TEST(Color, KindsAndSetters) {
    Color c;
    EXPECT_TRUE(c.IsNone());
    EXPECT_FALSE(c.IsResolved());
    EXPECT_EQ(0u, c.GetRgb());

    c.SetDarker(0.5);
    c.Set(true, Red);
    EXPECT_EQ(0.0, c.GetDarker()) << "Set starts afresh";
    EXPECT_EQ(Red, c.GetRgb());
    c.SetLighter(1.0);
    EXPECT_EQ(0xFFFFFFu, c.GetRgb());
    // With false the colour argument is ignored: the result is an empty colour, and the lighter
    // setting made above is gone as well.
    c.Set(false, Red);
    EXPECT_TRUE(c.IsNone());
    EXPECT_EQ(0u, c.GetRgb());
    EXPECT_EQ(0.0, c.GetLighter());

    c.SetSchemeIndex(3);
    EXPECT_EQ(3, c.GetSchemeIndex());
    EXPECT_FALSE(c.IsResolved()) << "the table is empty";
    // Setting an RGB value ends the link to the scheme, so the old index must not survive.
    c.SetRgb(Blue);
    EXPECT_EQ(0, c.GetSchemeIndex());
    EXPECT_FALSE(c.IsSchemeBased());

    EXPECT_EQ(MakeRgb(127, 0, 127), BlendColors(Color(Red), Color(Blue), 0.5).GetRgb());
    // The free function returns a plain RGB colour with the mixed value, unlike BlendColor, which
    // keeps both parts and stays a blend.
    EXPECT_EQ(Color::KindRgb, BlendColors(Color(Red), Color(Blue), 0.5).GetKind());
    EXPECT_EQ(0xFFFFFFu, LightenColor(Color(0), 1.0).GetRgb());
    EXPECT_EQ(MakeRgb(100, 50, 25), DarkenColor(Color(MakeRgb(200, 100, 50)), 0.5).GetRgb());
    EXPECT_EQ(MakeRgb(127, 127, 127), LightenColor(Color(), 0.5).GetRgb()) << "none reads as black";
}

// An index outside the table is unresolved and reads as black. Such a colour does not count as
// scheme based either, even though it holds an index.
TEST_F(SchemeTable, SchemeColorsFollowTheTable) {
    struct Case {
        int index;
        bool resolved;
        COLORREF rgb;
    } cases[] = {{1, true, MakeRgb(10, 20, 30)},
                 {2, true, MakeRgb(40, 50, 60)},
                 {0, false, 0},
                 {3, false, 0},
                 {-1, false, 0}};
    for (const Case& c : cases) {
        const SchemeColor s(c.index);
        EXPECT_EQ(c.resolved, s.IsResolved()) << c.index;
        EXPECT_EQ(c.rgb, s.GetRgb()) << c.index;
        EXPECT_EQ(c.resolved, s.IsSchemeBased()) << c.index;
    }

    // A new scheme shows after the next resolve.
    SchemeColor s(2);
    SchemeColorTable::SetSchemeColors({1, 2, 3});
    // The colour keeps the value it looked up earlier. Code that changes the table therefore has
    // to call Resolve on existing colours before they show the new scheme.
    EXPECT_EQ(MakeRgb(40, 50, 60), s.GetRgb());
    s.Resolve();
    EXPECT_EQ(2u, s.GetRgb());

    // The odd start value shows that a failed lookup leaves the output argument untouched.
    COLORREF out = 77;
    EXPECT_FALSE(SchemeColorTable::GetSchemeColorRgb(4, out));
    EXPECT_EQ(77u, out);
    SchemeColorTable::Clear();
    EXPECT_FALSE(SchemeColorTable::GetSchemeColorRgb(1, out));
    EXPECT_EQ(77u, out);
}

TEST_F(SchemeTable, DefaultScheme) {
    // Eight equal entries make the indices 1 to 8 resolve, and their common value differs from all
    // expected defaults, so a result cannot have come from the table by accident.
    SchemeColorTable::SetSchemeColors(std::vector<COLORREF>(8, MakeRgb(1, 1, 1)));
    // Written with blue in the high byte: 0xFFEBD7 is red 215, green 235, blue 255, as the check
    // after the loop spells out.
    const COLORREF expected[] = {0xE7E7E7, 0x000000, 0x777777, 0x000000, 0xFFEBD7, 0xFF8000};
    for (int i = 1; i <= 6; ++i) {
        SchemeColor s(i);
        s.SetDarker(0.5);
        s.ApplyDefaultScheme();
        EXPECT_EQ(Color::KindRgb, s.GetKind()) << i;
        EXPECT_EQ(expected[i - 1], s.GetRgbValue()) << i;
        EXPECT_EQ(DarkenRgb(expected[i - 1], 0.5), s.GetRgb()) << "adjustments stay, " << i;
    }
    EXPECT_EQ(MakeRgb(215, 235, 255), MakeRgb(0xD7, 0xEB, 0xFF));
    // Other indices, RGB colours and unresolved colours stay.
    SchemeColor seven(7);
    seven.ApplyDefaultScheme();
    EXPECT_EQ(7, seven.GetSchemeIndex());
    SchemeColor missing(9);
    missing.ApplyDefaultScheme();
    EXPECT_EQ(9, missing.GetSchemeIndex());
    Color rgb(Red);
    rgb.ApplyDefaultScheme();
    EXPECT_EQ(Red, rgb.GetRgb());

    // Inside a blend both parts change.
    BlendColor blend(SchemeColor(6), SchemeColor(5), 1.0);
    EXPECT_TRUE(blend.IsSchemeBased());
    blend.ApplyDefaultScheme();
    // The factor 1.0 leaves the first part alone visible, so the default for index 6 appears
    // unmixed. The value is also worked out again without a separate Resolve call.
    EXPECT_EQ(0xFF8000u, blend.GetRgb());
    EXPECT_FALSE(blend.IsSchemeBased());
}

// One resolved scheme part on either side is enough. Index 5 lies beyond the two entries of the
// fixture, so it does not count.
TEST_F(SchemeTable, BlendsAreSchemeBasedThroughEitherPart) {
    EXPECT_TRUE(BlendColor(Color(Red), SchemeColor(1), 0.5).IsSchemeBased());
    EXPECT_TRUE(BlendColor(SchemeColor(2), Color(Red), 0.5).IsSchemeBased());
    EXPECT_FALSE(BlendColor(Color(Red), Color(Blue), 0.5).IsSchemeBased());
    EXPECT_FALSE(BlendColor(Color(Red), SchemeColor(5), 0.5).IsSchemeBased()) << "unresolved part";
}

TEST(Color, CopiesOwnTheirBlendColors) {
    SchemeColorTable::SetSchemeColors({MakeRgb(9, 9, 9)});
    const BlendColor original(SchemeColor(1), Color(Blue), 0.5);
    // The copy is a plain Color made from a BlendColor, yet it stays a blend: the kind and the
    // parts live in the base class.
    Color copy(original);
    Color assigned;
    assigned.Assign(original);
    // Different addresses show that the parts were duplicated. With shared parts, applying the
    // default scheme to a copy would also turn the original's scheme colour into plain RGB.
    ASSERT_NE(original.GetFirstBlendColor(), copy.GetFirstBlendColor());
    ASSERT_NE(original.GetFirstBlendColor(), assigned.GetFirstBlendColor());
    copy.ApplyDefaultScheme();
    assigned.ApplyDefaultScheme();
    EXPECT_EQ(Color::KindRgb, copy.GetFirstBlendColor()->GetKind());
    EXPECT_EQ(Color::KindScheme, original.GetFirstBlendColor()->GetKind());
    EXPECT_EQ(1, original.GetFirstBlendColor()->GetSchemeIndex());
    SchemeColorTable::Clear();
}

TEST(Color, SelfAssignmentAndMovesAreSafe) {
    // A blend within a blend, so that its first part has parts too. The inner one is (127, 0,
    // 127), and the outer one gives red 127 * 0.25 = 31 and blue 31.75 + 191.25 = 223.
    Color blend = BlendColor(BlendColor(Color(Red), Color(Blue), 0.5), Color(Blue), 0.25);
    const COLORREF rgb = blend.GetRgb();
    Color& self = blend;
    blend.Assign(self);
    blend = self;
    blend.CopyFrom(self);
    EXPECT_EQ(rgb, blend.GetRgb());
    ASSERT_NE(nullptr, blend.GetFirstBlendColor());
    EXPECT_EQ(Color::KindBlend, blend.GetFirstBlendColor()->GetKind());

    // Assigning a colour's own part to it.
    Color part = *blend.GetFirstBlendColor();
    // The source lies inside the target, so the assignment must finish copying it before it
    // releases the old parts. The result is again a blend, because the part itself is one.
    blend = *blend.GetFirstBlendColor();
    EXPECT_EQ(part.GetRgb(), blend.GetRgb());
    EXPECT_EQ(Color::KindBlend, blend.GetKind());

    Color moved(std::move(blend));
    EXPECT_EQ(part.GetRgb(), moved.GetRgb());
    std::vector<Color> many(3, moved);
    // Growing the vector and then erasing its first element moves colours between slots. Both
    // parts of the new blend are equal, so mixing them by halves gives the same value as before.
    many.push_back(BlendColor(moved, many[0], 0.5));
    many.erase(many.begin());
    EXPECT_EQ(part.GetRgb(), many.back().GetRgb());
}

// An index attribute that can be read wins over the RGB value, even when it is 0, while 'junk' is
// passed over and the RGB value stands. A blend factor of 0 means no blend, although both parts
// are given. For a real blend the value comes from the parts, and the color attribute is kept just
// as the stored value.
TEST(Color, XmlReading) {
    struct Case {
        const char* xml;
        Color::Kind kind;
        bool resolved;
        COLORREF rgb, stored;
        int schemeIndex;
    } cases[] = {
        {"<E/>", Color::KindNone, false, 0, 0, 0},
        {"<E color='#c86432'/>", Color::KindRgb, true, MakeRgb(200, 100, 50), MakeRgb(200, 100, 50), 0},
        {"<E color='200, 100, 50' colorDarker='0.5'/>", Color::KindRgb, true, MakeRgb(100, 50, 25),
         MakeRgb(200, 100, 50), 0},
        {"<E colorSchemeIndex='0'/>", Color::KindScheme, false, 0, 0, 0},
        {"<E color='#ff0000' colorSchemeIndex='3'/>", Color::KindScheme, false, 0, Red, 3},
        {"<E color='' colorDarker='0.5'/>", Color::KindNone, false, 0, 0, 0},
        {"<E color='#ff0000' colorSchemeIndex='junk'/>", Color::KindRgb, true, Red, Red, 0},
        {"<E color='#7f007f' colorBlendFactor='0.25' color1='#ff0000' color2='#0000ff'/>", Color::KindBlend,
         true, MakeRgb(63, 0, 191), MakeRgb(127, 0, 127), 0},
        {"<E color='#ff0000' colorBlendFactor='0' color1='#00ff00' color2='#0000ff'/>", Color::KindRgb, true,
         Red, Red, 0},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        Color color(Blue);
        // With this contrast and the blue start value, anything left over from before the read
        // would show in the results.
        color.SetContrast(1);
        color.ReadXml(Element(c.xml, doc));
        EXPECT_EQ(c.kind, color.GetKind()) << c.xml;
        EXPECT_EQ(c.resolved, color.IsResolved()) << c.xml;
        EXPECT_EQ(c.rgb, color.GetRgb()) << c.xml;
        EXPECT_EQ(c.stored, color.GetStoredRgb()) << c.xml;
        EXPECT_EQ(c.schemeIndex, color.GetSchemeIndex()) << c.xml;
    }
}

TEST(Color, XmlWriting) {
    Color none;
    none.SetDarker(0.5);
    // An empty colour writes nothing at all, not even an adjustment that was set.
    EXPECT_EQ("<E/>", Written(none));

    Color rgb(MakeRgb(200, 100, 50));
    rgb.SetDarker(0.5);
    rgb.SetContrast(0.1);
    // Darkening gives (100, 50, 25). Its sum of 175 lies below 382, so contrast pulls towards
    // white: 100 * 0.9 + 25.5 = 115.5, stored as 115, then 70 and 48 in the same way.
    EXPECT_EQ(MakeRgb(115, 70, 48), rgb.GetRgb());
    // The RGB value itself, so that reading (which adjusts again) gives the
    // same colour.
    EXPECT_EQ(R"(<E color="#c86432" colorDarker="0.5" colorContrast="0.1"/>)", Written(rgb));

    // An unresolved scheme colour writes black and still its index.
    EXPECT_EQ(R"(<E color="#000000" colorSchemeIndex="4"/>)", Written(SchemeColor(4)));

    BlendColor blend(Color(Red), SchemeColor(2), 0.25);
    // The second part is unresolved, so the blend as a whole is plain red. The parts' attributes
    // take the usual names with 1 or 2 added, which keeps them apart on a single element.
    EXPECT_EQ(R"(<E color="#ff0000" colorBlendFactor="0.25" color1="#ff0000" color2="#000000" )"
              R"(colorSchemeIndex2="2"/>)",
              Written(blend));
}

TEST(Color, XmlRoundTripsUnderChosenNames) {
    SchemeColorTable::SetSchemeColors({MakeRgb(1, 2, 3), MakeRgb(4, 5, 6)});
    Color withAdjustments(MakeRgb(90, 80, 70));
    withAdjustments.SetLighter(0.3);
    Color scheme = SchemeColor(2);
    scheme.SetDarker(0.25);
    Color blend = BlendColor(withAdjustments, scheme, 0.7);
    blend.SetContrast(0.5);
    const Color colors[] = {Color(), Color(Red), withAdjustments, scheme, blend};

    for (const Color& c : colors) {
        XmlDocument doc;
        XmlElement e = doc.AppendChild(doc.CreateElement("Item"));
        // Two colours on one element under different names.
        c.WriteXml(e, "fill", "fillMix", "fillScheme", "fillDark", "fillLight", "fillContrast");
        Color(Blue).WriteXml(e);

        XmlDocument back;
        ASSERT_TRUE(LoadXmlIntoDocument(back, doc.ToXml()));
        Color read;
        read.ReadXml(back.DocumentElement(), "fill", "fillMix", "fillScheme", "fillDark", "fillLight",
                     "fillContrast");
        SCOPED_TRACE(doc.ToXml());
        EXPECT_EQ(c.GetKind(), read.GetKind());
        EXPECT_EQ(c.GetRgb(), read.GetRgb());
        // An RGB colour stores its unadjusted value, while the other kinds store their final
        // value. Storing the adjusted value for RGB would apply the adjustments twice after
        // reading.
        EXPECT_EQ(c.GetKind() == Color::KindRgb ? c.GetRgbValue() : c.GetRgb(), read.GetStoredRgb());
        EXPECT_EQ(c.GetSchemeIndex(), read.GetSchemeIndex());
        // Compared exactly, so the written text must carry enough digits to give back the same
        // double, as with 0.3 or 0.7.
        EXPECT_EQ(c.GetDarker(), read.GetDarker());
        EXPECT_EQ(c.GetLighter(), read.GetLighter());
        EXPECT_EQ(c.GetContrast(), read.GetContrast());
        EXPECT_EQ(c.GetBlendFactor(), read.GetBlendFactor());
        if (c.GetKind() == Color::KindBlend) {
            EXPECT_NE(std::string::npos, doc.ToXml().find("fillScheme2=\"2\""));
            // The parts go through the chosen names as well, down to their own index and
            // adjustments.
            EXPECT_EQ(2, read.GetSecondBlendColor()->GetSchemeIndex());
            EXPECT_EQ(0.3, read.GetFirstBlendColor()->GetLighter());
        }
        // The default names on the same element must still give the blue colour, so the two sets
        // of attributes do not mix.
        Color other;
        other.ReadXml(back.DocumentElement());
        EXPECT_EQ(Blue, other.GetRgb());
    }
    SchemeColorTable::Clear();
}
