#include "Platform/richtext/RichEdit.h"
#include "Platform/richtext/SimpleLayout.h"
#include "Platform/richtext/tests/RtfTestUtil.h"

#include <gtest/gtest.h>

using namespace RichText;

namespace {

CharFormat Only(uint32_t mask) {
    CharFormat f;
    f.dwMask = mask;
    return f;
}

} // namespace

TEST(RichEdit, SelectionEditing) {
    RichEdit e;
    EXPECT_EQ(0, e.GetTextLength());
    e.ReplaceSel("Hello\r\nworld");
    EXPECT_EQ("Hello\rworld", e.GetText());
    int s = -1, t = -1;
    e.GetSel(s, t);
    EXPECT_EQ(11, s);
    EXPECT_EQ(11, t);

    e.SetSel(8, 2); // either order
    e.GetSel(s, t);
    EXPECT_EQ(2, s);
    EXPECT_EQ(8, t);
    EXPECT_EQ("llo\rwo", e.GetSelText());
    e.ReplaceSel("y, ");
    EXPECT_EQ("Hey, rld", e.GetText());

    e.SetSel(0, -1);
    EXPECT_EQ("Hey, rld", e.GetSelText());
    e.SetSel(-1, 0); // collapses at the end of the selection
    e.GetSel(s, t);
    EXPECT_EQ(8, s);
    EXPECT_EQ(8, t);
    e.SetSel(3, 100);
    EXPECT_EQ(", rld", e.GetSelText());
    e.ReplaceSel("\xC3\xA9\xF0\x9F\x98\x80"); // positions count characters
    EXPECT_EQ(5, e.GetTextLength());
}

TEST(RichEdit, UniformMasksOverMixedRuns) {
    RichEdit e;
    e.StreamIn(SF_RTF, R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier;}}{\colortbl;\red255\green0\blue0;})"
                       R"(\f0\fs20 ab\b cd\b0\f1 ef\cf1 gh\cf0\fs30 ij\par kl})");
    CharFormat cf;
    struct Case {
        int first, last;
        uint32_t mask; // uniform attributes
    } cases[] = {
        {0, 2, CFM_ALL},                           // "ab"
        {1, 3, CFM_ALL & ~CFM_BOLD},               // "bc": bold differs
        {3, 5, CFM_ALL & ~(CFM_BOLD | CFM_FACE)},  // "de"
        {5, 7, CFM_ALL & ~CFM_COLOR},              // "fg": automatic against red
        {7, 9, CFM_ALL & ~(CFM_COLOR | CFM_SIZE)}, // "hi"
        {0, 9, CFM_ALL & ~(CFM_BOLD | CFM_FACE | CFM_COLOR | CFM_SIZE)},
        {8, 13, CFM_ALL}, // "ij\rkl": the mark and the next paragraph share the format
    };
    for (const auto& c : cases) {
        e.SetSel(c.first, c.last);
        EXPECT_EQ(c.mask, e.GetSelectionCharFormat(cf)) << c.first << ".." << c.last;
        EXPECT_EQ(c.mask, cf.dwMask);
        EXPECT_EQ(e.GetDocument().CharFormatAt(c.first).yHeight, cf.yHeight); // the first character's values
    }
}

TEST(RichEdit, CharacterFormatsOverASelection) {
    RichEdit e;
    e.StreamIn(SF_RTF, R"({\rtf1\fs20 abcdef})");
    e.SetSel(1, 4);
    CharFormat bold = Only(CFM_BOLD | CFM_SIZE);
    bold.dwEffects = CFE_BOLD;
    bold.yHeight = 400;
    e.SetSelectionCharFormat(bold);
    CharFormat cf;
    e.SetSel(0, 6);
    EXPECT_EQ(CFM_ALL & ~(CFM_BOLD | CFM_SIZE), e.GetSelectionCharFormat(cf));
    e.SetSel(1, 4);
    EXPECT_EQ(CFM_ALL, e.GetSelectionCharFormat(cf));
    EXPECT_EQ(400, cf.yHeight);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);

    // Colour: setting one turns the automatic colour off; other attributes stay.
    CharFormat red = Only(CFM_COLOR);
    red.crTextColor = 0x0000FF;
    e.SetSelectionCharFormat(red);
    e.GetSelectionCharFormat(cf);
    EXPECT_EQ(0x0000FFu, cf.crTextColor);
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);

    // An empty selection keeps the format for what is typed there.
    e.SetSel(6, 6);
    CharFormat italic = Only(CFM_ITALIC);
    italic.dwEffects = CFE_ITALIC;
    e.SetSelectionCharFormat(italic);
    EXPECT_EQ(CFM_ALL, e.GetSelectionCharFormat(cf));
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    e.ReplaceSel("gh");
    EXPECT_TRUE(e.GetDocument().CharFormatAt(7).dwEffects & CFE_ITALIC);
    EXPECT_FALSE(e.GetDocument().CharFormatAt(5).dwEffects & CFE_ITALIC);

    // Select-all reaches the end mark, so an emptied control keeps the format.
    e.SetSel(0, -1);
    CharFormat big = Only(CFM_SIZE);
    big.yHeight = 720;
    e.SetSelectionCharFormat(big);
    e.SetSel(0, e.GetTextLength());
    e.ReplaceSel("");
    e.ReplaceSel("x");
    EXPECT_EQ(720, e.GetDocument().CharFormatAt(0).yHeight);
}

TEST(RichEdit, ParagraphFormatsOverASelection) {
    RichEdit e;
    e.ReplaceSel("one\rtwo\rthree");
    ParaFormat pf;
    pf.dwMask = PFM_ALIGNMENT | PFM_SPACEAFTER;
    pf.wAlignment = PFA_CENTER;
    pf.dySpaceAfter = 120;
    e.SetSel(5, 9); // "wo\rt": paragraphs 1 and 2
    e.SetParaFormat(pf);

    ParaFormat got;
    e.SetSel(0, 0);
    EXPECT_EQ(PFA_LEFT, (e.GetParaFormat(got), got.wAlignment));
    e.SetSel(4, 8); // "two\r" ends at the mark: paragraph 1 only
    EXPECT_EQ(PFM_ALL | PFM_OFFSETINDENT, e.GetParaFormat(got));
    EXPECT_EQ(PFA_CENTER, got.wAlignment);
    e.SetSel(0, 5);
    const uint32_t mask = e.GetParaFormat(got);
    EXPECT_FALSE(mask & PFM_ALIGNMENT);
    EXPECT_FALSE(mask & PFM_SPACEAFTER);
    EXPECT_TRUE(mask & PFM_STARTINDENT);

    // Relative start indents, and the offset-indent bit.
    ParaFormat indent;
    indent.dwMask = PFM_STARTINDENT | PFM_OFFSETINDENT;
    indent.dxStartIndent = 360;
    e.SetSel(0, -1);
    e.SetParaFormat(indent);
    e.SetParaFormat(indent);
    e.GetParaFormat(got);
    EXPECT_EQ(720, got.dxStartIndent);

    // Joining two paragraphs keeps the format of the later one.
    e.SetSel(3, 4);
    e.ReplaceSel("");
    EXPECT_EQ("onetwo\rthree", e.GetText());
    e.SetSel(0, 0);
    e.GetParaFormat(got);
    EXPECT_EQ(PFA_CENTER, got.wAlignment);
}

TEST(RichEdit, StreamsWholeAndSelection) {
    RichEdit e;
    EXPECT_EQ(5, e.StreamIn(SF_RTF, ReadFixture("buildrtf.rtf")));
    EXPECT_EQ("Hello", e.GetText());
    const std::string whole = e.StreamOut(SF_RTF);

    RichEdit other;
    other.StreamIn(SF_RTF, whole);
    EXPECT_TRUE(other.GetDocument() == e.GetDocument());

    e.SetSel(1, 4);
    const std::string part = e.StreamOut(SF_RTF | SFF_SELECTION);
    other.SetSel(5, 5);
    EXPECT_EQ(3, other.StreamIn(SF_RTF | SFF_SELECTION, part));
    EXPECT_EQ("Helloell", other.GetText());
    EXPECT_EQ(360, other.GetDocument().CharFormatAt(6).yHeight);
    int s, t;
    other.GetSel(s, t);
    EXPECT_EQ(8, s);

    // A fragment with paragraph marks brings its paragraphs' formats.
    other.SetSel(0, 0);
    other.StreamIn(SF_RTF | SFF_SELECTION, R"({\rtf1\pard\qr right\par\pard\qj tail})");
    EXPECT_EQ("right\rtailHelloell", other.GetText());
    ParaFormat pf;
    other.SetSel(0, 0);
    other.GetParaFormat(pf);
    EXPECT_EQ(PFA_RIGHT, pf.wAlignment);
    other.SetSel(7, 7);
    other.GetParaFormat(pf);
    EXPECT_EQ(PFA_CENTER, pf.wAlignment); // the fragment's last paragraph joins the one it lands in

    EXPECT_EQ("ell", e.StreamOut(SF_TEXT | SFF_SELECTION));
    e.StreamIn(SF_TEXT, "plain {text}");
    EXPECT_EQ("plain {text}", e.GetText());
}

TEST(RichEdit, LineQueriesOfTheSimpleLayout) {
    RichEdit e;
    e.SetLayout(std::make_unique<SimpleLayout>());
    EXPECT_EQ(1, e.GetLineCount());
    EXPECT_EQ(0, e.LineIndex(0));
    EXPECT_EQ(0, e.LineLength(0));

    e.StreamIn(SF_RTF, R"({\rtf1\fs20 ab\line cde\par\par f\tab g})");
    ASSERT_EQ("ab\vcde\r\rf\tg", e.GetText());
    EXPECT_EQ(4, e.GetLineCount());
    const int firsts[] = {0, 3, 7, 8};
    const int lengths[] = {2, 3, 0, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(firsts[i], e.LineIndex(i)) << i;
        EXPECT_EQ(lengths[i], e.LineLength(firsts[i])) << i;
    }
    EXPECT_EQ(-1, e.LineIndex(4));
    EXPECT_EQ("cde", e.GetLine(1));
    EXPECT_EQ("", e.GetLine(9));
    EXPECT_EQ(0, e.LineFromChar(2)); // the break character belongs to its line
    EXPECT_EQ(1, e.LineFromChar(3));
    EXPECT_EQ(3, e.LineFromChar(999));

    // 10-point characters advance 5 points (100 twips); lines are 12 points high.
    e.SetDpi(144); // 2 pixels per point
    EXPECT_EQ((Point{0, 0}), e.PosFromChar(0));
    EXPECT_EQ((Point{20, 0}), e.PosFromChar(2));
    EXPECT_EQ((Point{10, 24}), e.PosFromChar(4));
    EXPECT_EQ((Point{0, 72}), e.PosFromChar(8));
    EXPECT_EQ((Point{72, 72}), e.PosFromChar(10)); // after the tab: the half-inch stop
    EXPECT_EQ((Size{82, 96}), e.GetLayoutExtent());

    // Centred in a formatting width.
    e.SetFormatWidth(200);
    ParaFormat centre;
    centre.dwMask = PFM_ALIGNMENT;
    centre.wAlignment = PFA_CENTER;
    e.SetSel(0, 0);
    e.SetParaFormat(centre);
    EXPECT_EQ((Point{90, 0}), e.PosFromChar(0));
}

namespace {

// A layout that records its calls: the control must ask it, not guess.
class OneLinePerCharacter : public TextLayout {
public:
    void Layout(const Document& doc, int width, int dpi) override {
        ++calls;
        lastWidth = width;
        lastDpi = dpi;
        lines_.clear();
        for (int i = 0; i < std::max(1, doc.Length()); ++i)
            lines_.push_back({i, i < doc.Length() ? 1 : 0, 0, i * 10, 10});
    }
    const std::vector<LineInfo>& Lines() const override { return lines_; }
    Point PosFromChar(int pos) const override { return {0, pos * 10}; }
    Size Extent() const override { return {1, static_cast<int>(lines_.size()) * 10}; }

    inline static int calls = 0, lastWidth = 0, lastDpi = 0;

private:
    std::vector<LineInfo> lines_;
};

} // namespace

TEST(RichEdit, LineQueriesGoThroughTheInstalledLayout) {
    SetDefaultLayoutFactory([] { return std::make_unique<OneLinePerCharacter>(); });
    RichEdit e;
    SetDefaultLayoutFactory(nullptr);
    e.SetFormatWidth(300);
    e.SetDpi(120);
    e.ReplaceSel("abc");
    EXPECT_EQ(3, e.GetLineCount());
    EXPECT_EQ(2, e.LineFromChar(2));
    EXPECT_EQ((Point{0, 20}), e.PosFromChar(2));
    EXPECT_EQ(1, OneLinePerCharacter::calls); // laid out once for several queries
    EXPECT_EQ(300, OneLinePerCharacter::lastWidth);
    EXPECT_EQ(120, OneLinePerCharacter::lastDpi);
    e.ReplaceSel("d");
    EXPECT_EQ(4, e.GetLineCount());
    EXPECT_EQ(2, OneLinePerCharacter::calls);

    RichEdit plain; // the factory is back to the simple layout
    plain.ReplaceSel("abc");
    EXPECT_EQ(1, plain.GetLineCount());
}
