#include "Platform/richtext/FontLayout.h"
#include "Platform/richtext/RichEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace RichText;

namespace {

// Default text: Arial (Liberation Sans) 12 pt, 16 pixels at 96 dpi: lines 17
// pixels high (ascent 14, descent 3).
class FontLayoutTest : public ::testing::Test {
protected:
    void Load(const std::string& rtf, int width) {
        edit.SetLayout(std::make_unique<FontLayout>());
        edit.SetDpi(96);
        edit.SetFormatWidth(width);
        edit.StreamIn(SF_RTF, rtf);
    }

    struct Line {
        int first, length;
        bool operator==(const Line&) const = default;
        friend void PrintTo(const Line& l, std::ostream* os) {
            *os << "{" << l.first << ", " << l.length << "}";
        }
    };
    std::vector<Line> Lines() const {
        std::vector<Line> out;
        for (int i = 0; i < edit.GetLineCount(); ++i)
            out.push_back({edit.LineIndex(i), edit.LineLength(edit.LineIndex(i))});
        return out;
    }

    RichEdit edit;
};

std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 " + body + "}";
}

TEST_F(FontLayoutTest, WrapsAfterSpacesAtAKnownWidth) {
    // Widths: "The quick " 74, "brown fox " 73, "jumps over " 82, "the lazy dog" 86.
    Load(Rtf("The quick brown fox jumps over the lazy dog"), 100);
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 10}, {10, 10}, {20, 11}, {31, 12}}));
    EXPECT_EQ(edit.GetLine(2), "jumps over ");
    EXPECT_EQ(edit.PosFromChar(4), (Point{32, 0}));   // q
    EXPECT_EQ(edit.PosFromChar(10), (Point{0, 17}));  // b starts line 1
    EXPECT_EQ(edit.PosFromChar(35), (Point{26, 51})); // l of lazy
    EXPECT_EQ(edit.PosFromChar(43), (Point{86, 51})); // the end
    EXPECT_EQ(edit.LineFromChar(19), 1);
    EXPECT_EQ(edit.LineFromChar(20), 2);
    // Widest line without its hanging blank, four lines of 17 pixels.
    EXPECT_EQ(edit.GetLayoutExtent(), (Size{86, 68}));

    // Without a width nothing wraps.
    Load(Rtf("The quick brown fox jumps over the lazy dog"), 0);
    EXPECT_EQ(edit.GetLineCount(), 1);
    EXPECT_EQ(edit.GetLayoutExtent(), (Size{32 + 42 + 48 + 25 + 47 + 35 + 26 + 33 + 27, 17}));
}

TEST_F(FontLayoutTest, BreaksAWordLongerThanTheWidthBetweenCharacters) {
    // Supercalifragilistic: S11 u9 p9 e9 r5 | c8 a9 l4 i4 f4 r5 a9 | g9 i4 l4 i4 s8 t4 i4 c8
    Load(Rtf("Supercalifragilistic"), 50);
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 5}, {5, 7}, {12, 8}}));
    // A width narrower than any character still puts one on each line.
    Load(Rtf("abc"), 1);
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(FontLayoutTest, HardBreaksEndLinesAndFollowingLinesTakeTheOffset) {
    // Left indent 720 twips (48 px), first line 360 twips less (24 px).
    Load(Rtf("\\li720\\fi-360 ab\\line cd\\par ef"), 0);
    ASSERT_EQ(edit.GetLineCount(), 3);
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 2}, {3, 2}, {6, 2}}));
    EXPECT_EQ(edit.PosFromChar(0).x, 24);
    EXPECT_EQ(edit.PosFromChar(3).x, 48);
    EXPECT_EQ(edit.PosFromChar(6).x, 24); // a new paragraph starts with its first-line indent
    EXPECT_EQ(edit.PosFromChar(6).y, 34);
}

TEST_F(FontLayoutTest, LineSpacingRulesAndParagraphSpacing) {
    struct Case {
        int rule;
        int spacing;
        int height;
    } cases[] = {
        {0, 0, 17},   {1, 0, 26},  {2, 0, 34},  {3, 480, 32}, {3, 120, 17},
        {4, 480, 32}, {4, 120, 8}, {5, 40, 34}, {5, 10, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + " spacing " + std::to_string(c.spacing));
        Load(Rtf("a\\par b"), 0);
        ParaFormat pf;
        pf.dwMask = PFM_LINESPACING;
        pf.bLineSpacingRule = static_cast<uint8_t>(c.rule);
        pf.dyLineSpacing = c.spacing;
        edit.SetSel(0, -1);
        edit.SetParaFormat(pf);
        EXPECT_EQ(edit.PosFromChar(2).y, c.height);
        EXPECT_EQ(edit.GetLayoutExtent().height, 2 * c.height);
    }

    // 240 twips (16 px) before and 120 (8 px) after each paragraph.
    Load(Rtf("\\sb240\\sa120 a\\line b\\par c"), 0);
    EXPECT_EQ(edit.PosFromChar(0).y, 16);
    EXPECT_EQ(edit.PosFromChar(2).y, 33); // no spacing inside a paragraph
    EXPECT_EQ(edit.PosFromChar(4).y, 33 + 17 + 8 + 16);
    EXPECT_EQ(edit.GetLayoutExtent().height, 2 * (16 + 8) + 3 * 17);
}

TEST_F(FontLayoutTest, CentredAndRightLinesIgnoreTheirHangingBlanks) {
    // "the lazy dog" is 86 pixels wide in a room of 100.
    Load(Rtf("\\qc the lazy dog "), 100);
    EXPECT_EQ(edit.PosFromChar(0).x, 7);
    Load(Rtf("\\qr the lazy dog "), 100);
    EXPECT_EQ(edit.PosFromChar(0).x, 14);
}

TEST_F(FontLayoutTest, LargerAndRaisedCharactersMakeTheLineTaller) {
    // 24 pt: ascent 29, descent 7.
    Load(Rtf("a{\\fs48 B}c\\par d"), 0);
    EXPECT_EQ(edit.PosFromChar(4).y, 36);
    // Raised by 120 twips (8 px): ascent 14 + 8.
    Load(Rtf("a{\\up12 b}\\par c"), 0);
    EXPECT_EQ(edit.PosFromChar(3).y, 22 + 3);
}

TEST_F(FontLayoutTest, EmptyTextHasOneLineOfTheEndMarksHeight) {
    Load(Rtf(""), 100);
    EXPECT_EQ(Lines(), (std::vector<Line>{{0, 0}}));
    EXPECT_EQ(edit.GetLayoutExtent(), (Size{0, 17}));
    EXPECT_EQ(edit.PosFromChar(5), (Point{0, 0}));
}

} // namespace
