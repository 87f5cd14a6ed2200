/*
 * Checks what the RTF reader builds from whole documents, short strings and damaged input.
 * Fixtures are compared by their text first, then character and paragraph formats are sampled at
 * chosen positions. Inline cases cover control words, group scope and font names. The last tests
 * hand the reader a report and check its flags along with the text that was kept. Positions count
 * the characters of the whole document, paragraph marks included, and paragraphs count from 0.
 */
#include "Platform/richtext/RtfReader.h"
#include "Platform/richtext/RtfWriter.h"
#include "Platform/richtext/tests/RtfTestUtil.h"

#include <gtest/gtest.h>

using namespace RichText;

namespace {

// The paragraph texts of a document.
std::vector<std::string> Texts(const Document& d) {
    // Joining the runs makes the comparison independent of where the formatting splits a
    // paragraph.
    std::vector<std::string> out;
    for (const auto& p : d.Paragraphs()) {
        std::string t;
        for (const auto& r : p.runs)
            t += r.text;
        out.push_back(t);
    }
    return out;
}

} // namespace

TEST(RtfReader, OneParagraphDocumentsOfTheModel) {
    // The one-paragraph form built for a text in a font.
    Document d = ReadRtf(ReadFixture("buildrtf.rtf"));
    EXPECT_EQ("Hello", d.Text());
    ASSERT_EQ(1, d.ParagraphCount());
    EXPECT_EQ(PFA_CENTER, d.ParaFormatOf(0).wAlignment);
    const CharFormat& f = d.CharFormatAt(0);
    EXPECT_EQ("Arial", f.szFaceName);
    EXPECT_EQ(360, f.yHeight);
    EXPECT_EQ(0x22, f.bPitchAndFamily);
    EXPECT_TRUE(f.dwEffects & CFE_AUTOCOLOR);

    // The simple-text form: "\rtf" without version, a font without family,
    // and a trailing \par that is the end mark.
    d = ReadRtf(ReadFixture("simpletext.rtf"));
    EXPECT_EQ("Two words", d.Text());
    EXPECT_EQ(1, d.ParagraphCount());
    EXPECT_EQ(PFA_RIGHT, d.ParaFormatOf(0).wAlignment);
    EXPECT_EQ("Times New Roman", d.CharFormatAt(0).szFaceName);
    EXPECT_EQ(480, d.CharFormatAt(0).yHeight);
    EXPECT_EQ(480, d.CharFormatAt(d.Length()).yHeight); // the end mark keeps the paragraph's size
}

TEST(RtfReader, RichEditDocumentWithFontAndColourTables) {
    const Document d = ReadRtf(ReadFixture("richedit.rtf"));
    EXPECT_EQ((std::vector<std::string>{"Plain bold italic under gone",
                                        "Red Times green caf\xC3\xA9 \xE2\x82\xAC \xE2\x82\xAC\xC2\xB7",
                                        "a\tb\vcsup"}),
              Texts(d));
    const auto at = [&](std::string_view word) {
        // The word is widened byte by byte to code points, so it must be ASCII; "caf" below
        // therefore stops before the accented letter. The first match counts, and a word that
        // isn't found falls back to position 0.
        const auto pos = d.Characters().find(std::u32string(word.begin(), word.end()));
        return d.CharFormatAt(pos == std::u32string::npos ? 0 : static_cast<int>(pos));
    };
    // Comparing the whole masked value rather than one bit also shows that no other effect in the
    // mask carried over from a neighbouring word.
    EXPECT_EQ(CFE_BOLD, at("bold").dwEffects & CFM_EFFECTS);
    EXPECT_EQ(CFE_ITALIC, at("italic").dwEffects & CFM_EFFECTS);
    EXPECT_EQ(CFE_UNDERLINE, at("under").dwEffects & CFM_EFFECTS);
    EXPECT_EQ(CFE_STRIKEOUT, at("gone").dwEffects & CFM_EFFECTS);
    EXPECT_EQ(0u, at("Plain").dwEffects & CFM_EFFECTS);

    const CharFormat red = at("Red");
    EXPECT_EQ(0x0000FFu, red.crTextColor);
    EXPECT_FALSE(red.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ("Times New Roman", red.szFaceName);
    EXPECT_EQ(0x12, red.bPitchAndFamily);
    EXPECT_EQ(280, red.yHeight);
    EXPECT_EQ(0x008000u, at("green").crTextColor);
    EXPECT_TRUE(at("caf").dwEffects & CFE_AUTOCOLOR);

    // \'b7 in a symbol font is the byte itself, not its Windows-1252 character.
    const int dot = d.ParagraphStart(2) - 2;
    EXPECT_EQ(U'\u00B7', d.At(dot));
    EXPECT_EQ(SYMBOL_CHARSET, d.CharFormatAt(dot).bCharSet);

    const ParaFormat& p1 = d.ParaFormatOf(1);
    EXPECT_EQ(720, p1.dxStartIndent);
    EXPECT_EQ(0, p1.dxOffset);
    EXPECT_EQ(360, p1.dxRightIndent);
    EXPECT_EQ(120, p1.dySpaceBefore);
    EXPECT_EQ(240, p1.dySpaceAfter);
    EXPECT_EQ(1, p1.bLineSpacingRule); // \sl360\slmult1: one and a half lines
    const ParaFormat& p2 = d.ParaFormatOf(2);
    EXPECT_EQ(PFA_LEFT, p2.wAlignment);
    EXPECT_EQ(2, p2.cTabCount);
    EXPECT_EQ(1440, p2.rgxTabs[0]);
    EXPECT_EQ(2880, p2.rgxTabs[1]);
    EXPECT_EQ(60, at("sup").yOffset);
}

TEST(RtfReader, PowerPointTextWithBulletsAndUnicode) {
    const Document d = ReadRtf(ReadFixture("powerpoint.rtf"));
    // The bullets' own text (\pntext) is not part of the text.
    EXPECT_EQ((std::vector<std::string>{"First point \xE2\x80\x94\xE2\x80\x9Cquoted\xE2\x80\x9D",
                                        "Second \xF0\x9F\x98\x80 emoji", "Numbered", "._Click to add text"}),
              Texts(d));
    const ParaFormat& bullet = d.ParaFormatOf(0);
    EXPECT_EQ(PFN_BULLET, bullet.wNumbering);
    EXPECT_EQ(342, bullet.wNumberingTab);
    EXPECT_EQ(0, bullet.dxStartIndent);
    EXPECT_EQ(342, bullet.dxOffset);
    EXPECT_EQ(120, bullet.dySpaceBefore);
    EXPECT_EQ(4, bullet.bLineSpacingRule);
    EXPECT_EQ(240, bullet.dyLineSpacing);
    EXPECT_EQ(PFN_BULLET, d.ParaFormatOf(1).wNumbering);
    const ParaFormat& numbered = d.ParaFormatOf(2);
    EXPECT_EQ(PFN_ARABIC, numbered.wNumbering);
    EXPECT_EQ(1, numbered.wNumberingStart);
    EXPECT_EQ(PFNS_PERIOD, numbered.wNumberingStyle);
    EXPECT_EQ(0, d.ParaFormatOf(3).wNumbering);
    EXPECT_EQ(PFA_CENTER, d.ParaFormatOf(3).wAlignment);
    EXPECT_EQ(0x000000u, d.CharFormatAt(0).crTextColor);
    // A colour value of 0 doesn't show whether the document chose black, so the flag must be
    // checked as well.
    EXPECT_FALSE(d.CharFormatAt(0).dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(0x993333u, d.CharFormatAt(d.ParagraphStart(1)).crTextColor);
}

TEST(RtfReader, ControlWordsAndEscapes) {
    struct Case {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1 a\\b\{c\}})", "a\\b{c}"},
        {R"({\rtf1 \'e9\'80\'9f})", "\xC3\xA9\xE2\x82\xAC\xC5\xB8"},
        {R"({\rtf1\uc2 \u233xxy})", "\xC3\xA9y"},             // two fallback characters skipped
        {R"({\rtf1\uc1 \u233\'e9y})", "\xC3\xA9y"},           // a \'hh fallback
        {R"({\rtf1 \u-3?})", "\xEF\xBF\xBD"},                 // negative values are 16-bit
        {R"({\rtf1 \u-10179?\u-8704?})", "\xF0\x9F\x98\x80"}, // surrogate pair
        {R"({\rtf1 \u55357?x})", "\xEF\xBF\xBDx"},            // a lone high surrogate
        {R"({\rtf1 \u99999999999?x})", "\xEF\xBF\xBDx"},      // out of range
        {R"({\rtf1 {\*\unknown hidden}{\field{\*\fldinst HYPERLINK}{\fldrslt shown}}})", "shown"},
        {R"({\rtf1 {\foo kept}{\pict skipped}{\stylesheet x;}})", "kept"},
        {R"({\rtf1 a\~b\_c\-d\emdash\bullet})", "a\xC2\xA0"
                                                "b\xE2\x80\x91"
                                                "cd\xE2\x80\x94\xE2\x80\xA2"},
        {"{\\rtf1 line\r\none\\\nnext}", "lineone\rnext"}, // raw newlines ignored; \<newline> is \par
        {R"({\rtf1 a\bin4 {}\b})", "a"},                   // \bin bytes are data, braces included
        {R"({\rtf1 x\par\par})", "x\r"},
        {R"({\rtf1 x\par})", "x"},
        {R"({\rtf1 \par})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, ReadRtf(c.rtf).Text()) << c.rtf;
}

// The braces limit \b and \f1 to the letter b, so c is Arial and not bold again; the later \b\fs40
// lasts until \plain.
TEST(RtfReader, GroupsScopeFormatsAndPlainResets) {
    const Document d =
        ReadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}\deff0 a{\b\f1 b}c\b\fs40 d\plain e})");
    EXPECT_EQ("abcde", d.Text());
    EXPECT_EQ(CFE_BOLD, d.CharFormatAt(1).dwEffects & CFE_BOLD);
    EXPECT_EQ("Courier New", d.CharFormatAt(1).szFaceName);
    EXPECT_EQ(0u, d.CharFormatAt(2).dwEffects & CFE_BOLD);
    EXPECT_EQ("Arial", d.CharFormatAt(2).szFaceName);
    // \fs counts half-points, so 40 is 20 points or 400 twips; \plain then returns e to the
    // default of 240 twips.
    EXPECT_EQ(400, d.CharFormatAt(3).yHeight);
    EXPECT_EQ(240, d.CharFormatAt(4).yHeight);
    EXPECT_EQ(0u, d.CharFormatAt(4).dwEffects & CFE_BOLD);
}

// A raw semicolon ends a font entry, while the escaped \'3b belongs to the name and gives "A;B".
// The nested \panose group adds nothing to the name around it. The third name has 40 letters and
// is cut to 31.
TEST(RtfReader, FontNamesAreDecodedAndBounded) {
    const Document d =
        ReadRtf(R"({\rtf1{\fonttbl{\f0\fnil\fcharset0 Caf\'e9 {\*\panose 0000}Sans;}{\f1 A\'3bB;}{\f2 )"
                R"(ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn;}}\f0 x\f1 y\f2 z})");
    EXPECT_EQ("Caf\xC3\xA9 Sans", d.CharFormatAt(0).szFaceName);
    EXPECT_EQ("A;B", d.CharFormatAt(1).szFaceName);
    EXPECT_EQ(31u, d.CharFormatAt(2).szFaceName.size());
}

TEST(RtfReader, DamagedInputIsReadAsFarAsItGoes) {
    struct Case {
        std::string rtf;
        std::string text;
        bool truncated, unbalanced, limited;
    } cases[] = {
        {R"({\rtf1 abc)", "abc", true, false, false},
        {R"({\rtf1 {\b abc)", "abc", true, false, false},
        {R"({\rtf1 abc}}more)", "abc", false, false, false}, // text after the document is ignored
        {R"({\rtf1 a\)", "a", true, false, false},
        {R"({\rtf1 a\'4)", "a", true, false, false},
        {R"({\rtf1 a\fs99999999999999999999 b})", "ab", false, false, false},
        {R"({\rtf1 a\li-99999999999999999999 b})", "ab", false, false, false},
        {R"({\rtf1 a\bin99999999999 {}}})", "a", true, false, true},
        {R"({\rtf1 a\uc99999999 \u65 bcdefghijklmnopqrstuvwxyz})", "aArstuvwxyz", false, false, false},
        {"{\\rtf1 " + std::string(100000, '{') + "deep" + std::string(100000, '}') + "}", "deep", false,
         false, true},
        {"{\\rtf1 " + std::string(5000, '{') + "open", "open", true, false, true},
        {"{\\rtf1 \\" + std::string(5000, 'x') + "123 y}", "y", false, false, false},
    };
    for (const auto& c : cases) {
        RtfReadReport report;
        const Document d = ReadRtf(c.rtf, &report);
        // Some inputs hold more than 200,000 characters, so failure messages quote just the first
        // 60.
        EXPECT_EQ(c.text, d.Text()) << c.rtf.substr(0, 60);
        EXPECT_EQ(c.truncated, report.truncated) << c.rtf.substr(0, 60);
        EXPECT_EQ(c.limited, report.limited) << c.rtf.substr(0, 60);
    }
    // Sizes are clamped to what the control holds.
    EXPECT_EQ(32760, ReadRtf(R"({\rtf1\fs99999999999 x})").CharFormatAt(0).yHeight);
}

TEST(RtfReader, TextThatIsNotRtfIsPlainText) {
    RtfReadReport report;
    // Backslashes and braces stay as typed in plain text, but \r\n still becomes the single \r
    // that the document uses between paragraphs.
    const Document d = ReadRtf("Just text\r\nand \\par {braces}", &report);
    EXPECT_FALSE(report.rtf);
    EXPECT_EQ("Just text\rand \\par {braces}", d.Text());
    EXPECT_TRUE(ReadRtf("").Empty());
}
