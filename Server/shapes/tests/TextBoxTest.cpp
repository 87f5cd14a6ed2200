/*
 * Fills a TextBox from plain text or RTF, calls its operations and checks the resulting text,
 * selection or formats. Positions are character indexes in which a paragraph mark (\r) and a line
 * break (\v) each count as one. Font sizes go in and out in points but are stored as whole twips,
 * 20 to a point. SimpleTextRtf makes the RTF for the tests of the hidden converter, and its own
 * test reads that RTF back through the converter, so a fault in either can show up in both.
 */
#include "Server/shapes/TextBox.h"
#include "Server/shapes/SimpleTextRtf.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace DmData;
using namespace RichText;

namespace {

std::unique_ptr<TextBox> BoxWithText(std::string_view text) {
    auto box = std::make_unique<TextBox>();
    box->ReplaceAll(text);
    return box;
}

} // namespace

TEST(TextBox, EmptinessAndPlaceholderPrefix) {
    TextBox box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(BoxWithText(" ")->IsEmpty());
    EXPECT_FALSE(BoxWithText("\n")->IsEmpty()); // two empty lines

    // The prefix counts only as the first two characters of the whole text and in this order; at
    // the start of a second paragraph it is ordinary text.
    struct Case {
        const char* text;
        bool placeholder;
    } cases[] = {
        {"._Click to add title", true},
        {"._", true},
        {"Title\r._Click", false},
        {"_.Title", false},
        {".\r_x", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.placeholder, BoxWithText(c.text)->HasPlaceholderPrefix()) << c.text;

    auto prefix = BoxWithText("._");
    prefix->RemovePlaceholderPrefix();
    EXPECT_TRUE(prefix->IsEmpty());
    auto title = BoxWithText("._Title");
    title->RemovePlaceholderPrefix();
    EXPECT_EQ("Title", title->GetText());
    title->RemovePlaceholderPrefix(); // no prefix left: nothing happens
    EXPECT_EQ("Title", title->GetText());

    // In RTF the prefix stands behind the font table and paragraph settings, not at the start of
    // the string, so the check has to look at the text the RTF holds.
    EXPECT_TRUE(TextBox::IsPlaceholderRtf(SimpleTextRtf("._Click", "Arial", 18, 1)));
    EXPECT_FALSE(TextBox::IsPlaceholderRtf(SimpleTextRtf("Click", "Arial", 18, 1)));
}

TEST(TextBox, ScaleFontSizes) {
    TextBox box;
    // \fs counts half-points, so 23 is 11.5 points or 230 twips. The eight positions are a, b, c,
    // two paragraph marks, d, the line break and e.
    box.SetRtf(R"({\rtf1\fs23 ab\b\fs40 c\par\par\fs20 d\line e})");
    const std::string before = box.GetRtf();
    box.ScaleFontSizes(1.0);
    EXPECT_EQ(before, box.GetRtf());

    box.ScaleFontSizes(2.0);
    const Document& d = box.GetDocument();
    // The break characters after non-empty lines belong to no line and keep
    // their size; an empty line's mark is its single position.
    const int expected[] = {460, 460, 800, 400, 800, 400, 200, 400};
    // The first paragraph mark stays at 400 and the line break at 200, while the second mark, an
    // empty line, doubles from 400 to 800.
    ASSERT_EQ(8, d.Length());
    for (int i = 0; i < d.Length(); ++i)
        EXPECT_EQ(expected[i], d.CharFormatAt(i).yHeight) << i;
    box.SetSel(0, 1);
    EXPECT_DOUBLE_EQ(23.0, box.GetSelectionFontSize());

    // Sizes are truncated to whole twips.
    box.ScaleFontSizes(1.01);
    // 460 * 1.01 = 464.6, cut to 464.
    EXPECT_EQ(464, box.GetDocument().CharFormatAt(0).yHeight);
    // A factor that is not a number has to be ignored, since converting the product to an integer
    // size has no defined result in C++.
    box.ScaleFontSizes(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(464, box.GetDocument().CharFormatAt(0).yHeight);
}

TEST(TextBox, LineTextShowsBullets) {
    auto box = BoxWithText("\xC2\xA4\tfirst\rsecond \xC2\xA4");
    // U+00A4 is shown as the bullet U+2022 wherever it stands in the line, not just at the start.
    // A line index outside the text gives an empty string.
    EXPECT_EQ("\xE2\x80\xA2\tfirst", box->GetLineText(0));
    EXPECT_EQ("second \xE2\x80\xA2", box->GetLineText(1));
    EXPECT_EQ("", box->GetLineText(2));
    EXPECT_EQ("", box->GetLineText(-1));
    EXPECT_EQ("\xC2\xA4\tfirst", box->GetLine(0)); // the text itself keeps the character
}

TEST(TextBox, RangesLengthsAndLineBreaks) {
    auto box = BoxWithText("ab\rcd\vef\r\rgh");
    EXPECT_EQ(12, box->GetTextLength());
    box->SetSel(1, 2);
    // Reading a range must not move the selection, which is why 1 to 2 is set before and checked
    // after. The end is exclusive: 3 to 8 covers c, d, the line break, e and f.
    EXPECT_EQ("cd\vef", box->GetRangeText(3, 8));
    int s, e;
    box->GetSel(s, e);
    EXPECT_EQ(1, s);
    EXPECT_EQ(2, e);

    // Positions in the text without breaks ("abcdefgh") to positions with them.
    struct Case {
        int position, breaks;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 4}, {7, 4}, {8, 4}};
    // Position plus count gives the place in the full text: g is 6 without breaks, four breaks
    // come before it, and it stands at 10. A break directly before a character counts already, as
    // for c at 2, and the end, 8, maps to 12.
    for (const auto& c : cases)
        EXPECT_EQ(c.breaks, box->CountLineBreaksBefore(c.position)) << c.position;

    box->ReplaceAll("new\rtext");
    EXPECT_EQ("new\rtext", box->GetText());
    box->SelectAll();
    EXPECT_EQ("new\rtext", box->GetSelText());
    box->MoveCaretToEnd();
    box->GetSel(s, e);
    EXPECT_EQ(8, s);
    EXPECT_EQ(8, e);
}

TEST(TextBox, SelectionSizeAndColour) {
    TextBox box;
    box.SetRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;}\fs24 ab\cf1 cd})");
    COLORREF color = 1;
    // Both characters are automatic, which counts as one common colour.
    box.SetSel(0, 2);
    EXPECT_TRUE(box.GetSelectionColor(color));
    box.SetSel(1, 3);
    EXPECT_FALSE(box.GetSelectionColor(color)); // automatic and red
    // Changes b and c only; a has to stay automatic, which is checked below.
    box.SetSelectionColor(0x00FF00);
    EXPECT_TRUE(box.GetSelectionColor(color));
    EXPECT_EQ(0x00FF00u, color);
    box.SetSel(0, 1);
    EXPECT_TRUE(box.GetDocument().CharFormatAt(0).dwEffects & CFE_AUTOCOLOR);

    box.SetSel(0, 4);
    box.SetSelectionFontSize(11.57); // 231.4 twips, truncated
    EXPECT_EQ(231, box.GetDocument().CharFormatAt(3).yHeight);
    // The stored 231 twips come back as 11.55 points, not the 11.57 that was set.
    EXPECT_DOUBLE_EQ(231 * 0.05, box.GetSelectionFontSize());
}

// The result has a bit for each attribute that is equal, so a difference removes its bit.
TEST(TextBox, CompareFormats) {
    CharFormat a = DefaultCharFormat();
    CharFormat b = a;
    EXPECT_EQ(CFM_ALL, CompareCharFormats(a, b));
    b.dwEffects &= ~CFE_AUTOCOLOR; // differs only in colour, one automatic
    // An automatic colour differs from an explicit one even where the stored numbers agree. Once a
    // is explicit too, both are 0 and match again.
    b.crTextColor = 0;
    EXPECT_EQ(CFM_ALL & ~CFM_COLOR, CompareCharFormats(a, b));
    a.dwEffects &= ~CFE_AUTOCOLOR;
    EXPECT_EQ(CFM_ALL, CompareCharFormats(a, b));
    b.crTextColor = 0xFF;
    b.dwEffects |= CFE_BOLD;
    b.szFaceName = "arial"; // exact comparison
    b.bPitchAndFamily = 0;  // pitch does not take part
    EXPECT_EQ(CFM_ALL & ~(CFM_COLOR | CFM_BOLD | CFM_FACE), CompareCharFormats(a, b));

    ParaFormat p = DefaultParaFormat();
    ParaFormat q = p;
    const uint32_t all = PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT |
                         PFM_NUMBERING | PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_TABSTOPS | PFM_LINESPACING;
    EXPECT_EQ(all, CompareParaFormats(p, q));
    p.cTabCount = q.cTabCount = 1;
    p.rgxTabs[0] = q.rgxTabs[0] = 720;
    q.rgxTabs[1] = 1440; // beyond the count
    // One changed start indent clears two bits, PFM_STARTINDENT and PFM_OFFSETINDENT.
    q.dxStartIndent = 10;
    EXPECT_EQ(all & ~(PFM_STARTINDENT | PFM_OFFSETINDENT), CompareParaFormats(p, q));
    // Starts again from p, so the indent and the extra tab no longer differ.
    q = p;
    q.bLineSpacingRule = 4;
    q.dyLineSpacing = 0;
    q.wNumbering = PFN_BULLET;
    EXPECT_EQ(all & ~(PFM_LINESPACING | PFM_NUMBERING), CompareParaFormats(p, q));
}

TEST(TextBox, TextExtentFromLinePositions) {
    TextBox box;
    // Arial (Liberation Sans) at 10 pixels: a, b and d 6 wide, c 5; lines 9 + 2 high.
    box.SetRtf(R"({\rtf1\fs20 abcd\par ab\par})");
    // At 72 dpi a point is a pixel, so \fs20 gives a 10-pixel font. The width is that of the
    // widest line, 6 + 6 + 5 + 6 = 23, and the height is 2 * 11: the \par that ends the RTF adds
    // no third line.
    box.SetDpi(72);
    box.SetSel(1, 2);
    EXPECT_EQ((Size{23, 22}), box.GetTextExtent());
    int s, e;
    box.GetSel(s, e);
    EXPECT_EQ(1, s); // the box itself is not disturbed
    EXPECT_EQ("abcd\rab", box.GetText());
    TextBox empty; // one line of the default 12 points: 11 + 3 pixels
    empty.SetDpi(72);
    EXPECT_EQ((Size{0, 14}), empty.GetTextExtent());
}

TEST(TextBox, HiddenConverterIsLeasedNotShared) {
    TextBox* shared = nullptr;
    {
        auto outer = TextBox::GetHiddenInstanceWithRtf(SimpleTextRtf("outer", "Arial", 18, 1));
        // Kept only to compare addresses after the lease has ended; it is not dereferenced.
        shared = &*outer;
        {
            // A nested user (a shape asked something while the outer user
            // still works) gets its own converter.
            auto inner = TextBox::GetHiddenInstanceWithRtf(SimpleTextRtf("inner", "Arial", 18, 1));
            EXPECT_NE(&*outer, &*inner);
            EXPECT_EQ("inner", inner->GetText());
        }
        EXPECT_EQ("outer", outer->GetText());
    }
    EXPECT_EQ(shared, &*TextBox::GetHiddenInstance()); // released and reused

    TextBox* other = nullptr;
    // The converter is free by now, yet another thread must not be given it. The join comes first
    // so that other is set before the comparison.
    std::thread([&] { other = &*TextBox::GetHiddenInstance(); }).join();
    EXPECT_NE(shared, other);
}

// The size is given in points and written in half-points: 18 becomes \fs36. Alignments 0, 1 and 2
// are left, centred and right; another number, such as 7, writes no alignment word.
TEST(SimpleTextRtf, BuildsTheOneParagraphDocument) {
    EXPECT_EQ(R"({\rtf{\fonttbl {\f0 Arial;}}\pard\qc\f0\fs36 Hello\par})",
              SimpleTextRtf("Hello", "Arial", 18, 1));
    EXPECT_EQ(R"({\rtf{\fonttbl {\f0 Arial;}}\pard\ql\f0\fs20 x\par})", SimpleTextRtf("x", "Arial", 10, 0));
    EXPECT_EQ(R"({\rtf{\fonttbl {\f0 Arial;}}\pard\f0\fs20 x\par})", SimpleTextRtf("x", "Arial", 10, 7));

    // Text and font names from a description cannot act as RTF.
    struct Case {
        const char* text;
        const char* font;
    } cases[] = {
        {"}\\par{\\b bold", "Arial"},
        {"a{b}c\\", "Evil;}}{\\f1 x"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "Caf\xC3\xA9"},
    };
    // Text and font name must come back byte for byte. Unescaped, a brace or backslash would end
    // the group or start bold, and a semicolon would end the font's table entry. The last case has
    // UTF-8 characters of two, three and four bytes.
    for (const auto& c : cases) {
        auto box = TextBox::GetHiddenInstanceWithRtf(SimpleTextRtf(c.text, c.font, 18, 2));
        EXPECT_EQ(c.text, box->GetText());
        EXPECT_EQ(c.font, box->GetDocument().CharFormatAt(0).szFaceName);
        EXPECT_EQ(0u, box->GetDocument().CharFormatAt(0).dwEffects & CFE_BOLD);
        // The \par in the first text is plain text, so it must not start a second line.
        EXPECT_EQ(1, box->GetLineCount());
        ParaFormat pf;
        box->SelectAll();
        box->GetParaFormat2(pf);
        EXPECT_EQ(PFA_RIGHT, pf.wAlignment);
    }
}
