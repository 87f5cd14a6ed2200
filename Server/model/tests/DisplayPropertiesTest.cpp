/*
 * Checks what a DisplayProperties record holds after clearing, reading, writing, merging,
 * comparing and copying. Full builds a record with its settings moved off their defaults, Written
 * turns a record into XML text, and Read parses text into a record that was dirtied beforehand, so
 * many checks come down to comparing strings. ExpectCleared defines what an empty record looks
 * like. Whether shine settings take part in merging and comparing depends on the mask, so records
 * are built with Shape or Connector. SchemeColorTable is shared by the process; a test that fills
 * it clears it again at its end.
 */
#include "Server/model/base/DisplayProperties.h"

#include "Server/model/base/SchemeColorTable.h"
#include "Server/model/base/XmlHelpers.h"

#include <gtest/gtest.h>

#include <string>

using namespace DmData;

namespace {

const COLORREF Red = MakeRgb(255, 0, 0);
const COLORREF Green = MakeRgb(0, 255, 0);
// Records with this mask hand on and compare their shine.
constexpr int Shape = DisplayProperties::ShineMask;
// No bits set: such a record can still store shine values, but they are not handed on or compared.
constexpr int Connector = 0;

std::string Written(const DisplayProperties& p, std::string_view name = "") {
    XmlDocument doc;
    doc.AppendChild(p.WriteXml(doc, name));
    return doc.ToXml();
}

// Line width 5 and shininess 9 are set first so that a value missing from the XML has to be reset
// by ReadXml, not merely left alone. The width also gives the record a line, which a reading
// without one must drop. A parse failure is reported, but reading still goes on.
DisplayProperties Read(const std::string& xml, int mask = Shape) {
    XmlDocument doc;
    EXPECT_TRUE(LoadXmlIntoDocument(doc, xml)) << xml;
    DisplayProperties p(mask);
    p.SetLineWidth(5);
    p.SetShininess(9);
    p.ReadXml(doc.DocumentElement());
    return p;
}

void ExpectCleared(const DisplayProperties& p) {
    EXPECT_FALSE(p.HasFill());
    EXPECT_FALSE(p.HasLine());
    EXPECT_FALSE(p.HasFont());
    // The value is written to XML as "opacity" (0.4 gives opacity="0.4"), so 1.0 stands for a
    // fully opaque fill.
    EXPECT_EQ(1.0, p.GetTransparency());
    EXPECT_EQ(1.0, p.LineAsFill().GetTransparency()) << "line opacity";
    EXPECT_EQ(1.0, p.GetLineWidth());
    EXPECT_EQ(1, p.GetBeginArrowheadStyle());
    EXPECT_EQ(1, p.GetEndArrowheadStyle());
    EXPECT_FALSE(p.GetEnsureTextContrast());
    EXPECT_EQ(0, p.GetShininess());
    // Just a start value; the return value is what counts here.
    COLORREF shine = 7;
    EXPECT_FALSE(p.GetShineColor(shine));
}

// Everything set away from its default.
DisplayProperties Full(int mask) {
    DisplayProperties p(mask);
    p.SetFillColor(Color(Red));
    // This sets the opacity of fill and line together, so it has to come before SetLine, or the
    // line's 0.75 would be lost.
    p.SetTransparency(0.4);
    Color line = SchemeColor(2);
    line.SetDarker(0.5);
    // 0.75 is exact as a float, so it is written as "0.75" without rounding digits.
    p.SetLine(line, 0.75f);
    p.SetFontColor(BlendColor(Color(Red), Color(Green), 0.5));
    // The record has a line by now, so setting the width leaves the line's color alone.
    p.SetLineWidth(2.5);
    p.SetBeginArrowheadStyle(3);
    p.SetEndArrowheadStyle(4);
    p.SetEnsureTextContrast(true);
    p.SetShininess(40);
    p.SetShineColorRgb(true, Green);
    return p;
}

} // namespace

TEST(DisplayProperties, ClearedRecord) {
    DisplayProperties p = Full(Shape);
    p.Clear();
    ExpectCleared(p);
    EXPECT_EQ(Shape, p.GetMask());
    // The three children are written even when empty, while Shine and attributes at their defaults
    // are left out.
    EXPECT_EQ("<DisplayProperties><Fill/><Line/><Font/></DisplayProperties>", Written(p));
    EXPECT_EQ("<DefaultShapeProperties><Fill/><Line/><Font/></DefaultShapeProperties>",
              Written(p, "DefaultShapeProperties"));

    // In the last text "maybe" does not count as true, and the lower-case "fill" is not taken for
    // "Fill", so nothing is read from it.
    for (const char* xml :
         {"<DisplayProperties/>", "<DisplayProperties><Fill/><Line/><Font/></DisplayProperties>",
          "<DisplayProperties ensureTextContrast='maybe'><fill color='#ff0000'/></DisplayProperties>"})
        ExpectCleared(Read(xml));
}

TEST(DisplayProperties, XmlRoundTrip) {
    // Scheme indexes count from 1, so index 2 is 0x222222. Darkened by 0.5, each channel goes from
    // 0x22 (34) to 0x11 (17), hence color="#111111" in the text.
    SchemeColorTable::SetSchemeColors({0x111111, 0x222222});
    const DisplayProperties p = Full(Shape);
    const std::string xml = Written(p);
    // Derived colors are written with their result and their recipe. Half red and half green gives
    // 127.5 in both channels, cut down to 7f.
    EXPECT_EQ(R"(<DisplayProperties ensureTextContrast="1">)"
              R"(<Fill opacity="0.4" color="#ff0000"/>)"
              R"(<Line opacity="0.75" width="2.5" beginArrowheadStyle="3" endArrowheadStyle="4" )"
              R"(color="#111111" colorDarker="0.5" colorSchemeIndex="2"/>)"
              R"(<Font color="#7f7f00" colorBlendFactor="0.5" color1="#ff0000" color2="#00ff00"/>)"
              R"(<Shine shininess="40" color="#00ff00"/></DisplayProperties>)",
              xml);
    // The receiving record has no shine bit, yet Shine is read and written back: the mask does not
    // filter the XML.
    const DisplayProperties back = Read(xml, Connector);
    EXPECT_EQ(Connector, back.GetMask()) << "the mask is not stored";
    EXPECT_EQ(xml, Written(back));
    EXPECT_EQ(2, back.GetLineColor().GetSchemeIndex());
    EXPECT_EQ(Color::KindBlend, back.GetFontColor().GetKind());
    SchemeColorTable::Clear();
}

TEST(DisplayProperties, ReadingKeepsDefaultsForWhatIsMissing) {
    // Width 3 replaces the 5 set by Read, and the second Line with width 9 is ignored. Shine has a
    // color but no shininess, so the 9 set by Read must fall back to 0 while the color is kept.
    const DisplayProperties p = Read("<DisplayProperties><Line color='#ff0000' width='3'/>"
                                     "<Shine color='#00ff00'/><Line width='9'/></DisplayProperties>");
    EXPECT_EQ(Red, p.GetLineColor().GetRgb());
    EXPECT_EQ(3.0, p.GetLineWidth()) << "the first child counts";
    EXPECT_EQ(1.0, p.LineAsFill().GetTransparency());
    EXPECT_EQ(0, p.GetShininess());
    COLORREF shine = 0;
    EXPECT_TRUE(p.GetShineColor(shine));
    EXPECT_EQ(Green, shine);
    EXPECT_FALSE(p.HasFill());
}

// A positive width on a record without a line brings in a line with scheme color 2. Widths of 0
// and -1 are stored as they are but create no line, and an existing line keeps its own color, here
// plain red with scheme index 0.
TEST(DisplayProperties, SetLineWidthGivesALine) {
    SchemeColorTable::SetSchemeColors({0x111111, 0x222222});
    struct Case {
        double width;
        bool hadLine;
        bool hasLine;
        int schemeIndex;
    } cases[] = {
        {2.0, false, true, 2}, {0.0, false, false, 0}, {-1.0, false, false, 0}, {2.0, true, true, 0}};
    for (const Case& c : cases) {
        DisplayProperties p(Shape);
        if (c.hadLine)
            p.SetLineColor(Color(Red));
        p.SetLineWidth(c.width);
        EXPECT_EQ(c.width, p.GetLineWidth());
        EXPECT_EQ(c.hasLine, p.HasLine()) << c.width;
        EXPECT_EQ(c.schemeIndex, p.GetLineColor().GetSchemeIndex()) << c.width;
    }
    DisplayProperties p(Shape);
    p.SetLineWidth(2.0);
    EXPECT_EQ(0x222222u, p.GetLineColor().GetRgb());
    SchemeColorTable::Clear();
}

TEST(DisplayProperties, Transparency) {
    DisplayProperties p(Shape);
    p.SetTransparency(0.5);
    EXPECT_EQ(0.5, p.GetTransparency());
    // The line takes the opacity too, although the record has no line yet.
    EXPECT_EQ(0.5, p.LineAsFill().GetTransparency());
}

TEST(DisplayProperties, ApplyFromAndMergeMask) {
    const DisplayProperties shape = Full(Shape);
    const DisplayProperties connector = Full(Connector);

    // From a connector into a shape without all: nothing at all.
    DisplayProperties target(Shape);
    // Without the second argument set, what is copied depends on the masks, and the connector's
    // mask is 0.
    target.ApplyFrom(connector, false);
    ExpectCleared(target);

    // With all, everything but the shine; the shine needs both masks.
    target.ApplyFrom(connector, true);
    EXPECT_EQ(0, target.GetShininess());
    DisplayProperties expected = Full(Connector);
    expected.SetShininess(0);
    // The mask is not part of the text, so a shape and a connector record can be compared this
    // way.
    EXPECT_EQ(Written(expected), Written(target));

    DisplayProperties shineOnly(Shape);
    // Both masks have the shine bit, so the shine is copied while the fill stays out.
    shineOnly.ApplyFrom(shape, false);
    EXPECT_EQ(40, shineOnly.GetShininess());
    EXPECT_FALSE(shineOnly.HasFill());
    EXPECT_EQ(Shape, shineOnly.GetMask());

    DisplayProperties noShine(Connector);
    // The target lacks the shine bit, so even a full copy leaves its shine alone, and the target
    // keeps its own mask.
    noShine.ApplyFrom(shape, true);
    EXPECT_EQ(0, noShine.GetShininess());
    EXPECT_EQ(Connector, noShine.GetMask());

    // Merging: the first member with shine gives the shine.
    DisplayProperties merged(Connector);
    // The connector holds shininess 40, but without the bit in its mask it is not taken over.
    merged.MergeMask(connector);
    EXPECT_EQ(0, merged.GetShininess());
    // The bit arrives with this record, and the shine with it. From then on the bit is present, so
    // the 7 of the next record is ignored.
    merged.MergeMask(shape);
    EXPECT_EQ(40, merged.GetShininess());
    EXPECT_EQ(Shape, merged.GetMask());
    DisplayProperties other(Shape);
    other.SetShininess(7);
    merged.MergeMask(other);
    EXPECT_EQ(40, merged.GetShininess());
    // SetMask changes just the mask; the 40 stays. Merging 0 with 6 then gives 6.
    merged.SetMask(0);
    other.SetMask(6);
    merged.MergeMask(other);
    EXPECT_EQ(6, merged.GetMask());
    EXPECT_EQ(40, merged.GetShininess()) << "no shine bit, nothing copied";
}

TEST(DisplayProperties, DerivedRecords) {
    DisplayProperties p(Shape);
    p.SetFillColor(Color(Red));
    p.SetTransparency(0.4);
    p.SetLine(Color(Green), 0.6f);

    // The fill's color and opacity move to the line. The width becomes 0, not the 1.0 of a cleared
    // record.
    const DisplayProperties asLine = p.FillAsLine();
    EXPECT_FALSE(asLine.HasFill());
    EXPECT_EQ(Red, asLine.GetLineColor().GetRgb());
    EXPECT_EQ(0.4, asLine.LineAsFill().GetTransparency());
    EXPECT_EQ(0.0, asLine.GetLineWidth());

    const DisplayProperties asFill = p.LineAsFill();
    EXPECT_FALSE(asFill.HasLine());
    EXPECT_EQ(Green, asFill.GetFillColor().GetRgb());
    // 0.6f widened to double is not 0.6, so the comparison is made in float.
    EXPECT_FLOAT_EQ(0.6f, static_cast<float>(asFill.GetTransparency()));

    EXPECT_FALSE(p.WithoutFill().HasFill());
    EXPECT_TRUE(p.WithoutFill().HasLine());
    EXPECT_FALSE(p.WithoutLine().HasLine());
    EXPECT_TRUE(p.WithoutLine().HasFill());
    EXPECT_TRUE(p.HasFill() && p.HasLine()) << "the original stays";
}

TEST(DisplayProperties, EqualsShine) {
    auto make = [](int mask, int shininess, bool hasColor, COLORREF rgb) {
        DisplayProperties p(mask);
        p.SetShininess(shininess);
        p.SetShineColorRgb(hasColor, rgb);
        return p;
    };
    // Shine counts only when both masks have the bit. Two records with shininess 0 are then equal
    // whatever their colors. Otherwise the shininess and the presence of a color must match, and
    // the color itself when there is one: in the last case red and green are both switched off and
    // do not matter.
    struct Case {
        DisplayProperties a, b;
        bool equal;
    } cases[] = {
        {make(Connector, 5, true, Red), make(Connector, 9, false, 0), true},
        {make(Shape, 5, true, Red), make(Connector, 9, false, 0), true},
        {make(Shape, 5, true, Red), make(Shape, 9, true, Red), false},
        {make(Shape, 0, true, Red), make(Shape, 0, false, 0), true},
        {make(Shape, 5, true, Red), make(Shape, 5, false, 0), false},
        {make(Shape, 5, true, Red), make(Shape, 5, true, Red), true},
        {make(Shape, 5, true, Red), make(Shape, 5, true, Green), false},
        {make(Shape, 5, false, Red), make(Shape, 5, false, Green), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].equal, DisplayProperties::EqualsShine(cases[i].a, cases[i].b)) << i;
}

TEST(DisplayProperties, CopiesAreDeep) {
    DisplayProperties p = Full(Shape);
    DisplayProperties copy(p);
    // The original's font must still be the blend afterwards, so the two records may not share a
    // color object.
    copy.SetFontColor(Color(Green));
    EXPECT_EQ(Color::KindBlend, p.GetFontColor().GetKind());
    const DisplayProperties& self = p;
    // Self-assignment must not clear the colors before they have been copied.
    p.Assign(self);
    EXPECT_EQ(Written(Full(Shape)), Written(p));
}
