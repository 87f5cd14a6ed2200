/*
 * Checks that writing a document as RTF and reading it back loses nothing. ExpectRoundTrip does
 * this for the fixtures and for a document built through the model, while other tests cover text
 * that looks like RTF, a range of a document and randomly damaged input. The comparison starts
 * from a Document rather than from the RTF source, because the writer needn't repeat the source's
 * bytes, just produce text that reads back as the same document.
 */
#include "Platform/richtext/RtfReader.h"
#include "Platform/richtext/RtfWriter.h"
#include "Platform/richtext/tests/RtfTestUtil.h"

#include <gtest/gtest.h>

#include <random>

using namespace RichText;

namespace {

const char* const Corpus[] = {"buildrtf.rtf", "simpletext.rtf", "richedit.rtf", "powerpoint.rtf"};

// A document with every attribute the writer carries, set through the model.
Document EveryAttribute() {
    Document d;
    CharFormat f = DefaultCharFormat();
    // The name holds the characters that end a font entry or a group, so the round trip fails
    // unless the writer escapes them.
    f.szFaceName = "Caf\xC3\xA9 {Odd}; \\Name";
    f.bCharSet = 0;
    f.bPitchAndFamily = 0x31;
    f.dwEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_PROTECTED;
    f.crTextColor = 0x123456;
    f.yHeight = 470;
    f.yOffset = -30;
    // RTF's own special characters are mixed with characters of two, three and four UTF-8 bytes;
    // the last needs a surrogate pair in RTF.
    d.Replace(0, 0, "x{\\}\t\v\xE2\x82\xAC\xC3\xA9\xCE\xA9\xF0\x9F\x98\x80", f);
    CharFormat sym = DefaultCharFormat();
    sym.szFaceName = "Symbol";
    sym.bCharSet = SYMBOL_CHARSET;
    d.Replace(d.Length(), d.Length(), "\xC2\xB7\xC2\xA7\xC5\x93\n", sym);
    ParaFormat p = DefaultParaFormat();
    p.dwMask = PFM_ALL;
    p.wAlignment = PFA_JUSTIFY;
    // The first line starts 100 twips left of the margin and the others at -100 + 400 = 300, so a
    // negative indent is carried together with a hanging one.
    p.dxStartIndent = -100;
    p.dxOffset = 400;
    p.dxRightIndent = 50;
    p.dySpaceBefore = 10;
    p.dySpaceAfter = 20;
    p.bLineSpacingRule = 5;
    p.dyLineSpacing = 23;
    p.cTabCount = 3;
    p.rgxTabs = {100, 200, 4000};
    p.wNumbering = PFN_UCROMAN;
    p.wNumberingStart = 4;
    p.wNumberingStyle = PFNS_PARENS;
    p.wNumberingTab = 300;
    d.ApplyParaFormat(0, 0, p);
    p.wNumbering = PFN_BULLET;
    p.bLineSpacingRule = 4;
    p.dyLineSpacing = 300;
    d.ApplyParaFormat(1, 1, p);
    CharFormat end = DefaultCharFormat();
    end.yHeight = 1000;
    // The mask limits the change to the height, and the empty range at Length() aims it at the end
    // mark.
    end.dwMask = CFM_SIZE;
    d.ApplyCharFormat(d.Length(), d.Length(), end, true);
    return d;
}

void ExpectRoundTrip(const Document& d, const std::string& label) {
    const std::string once = WriteRtf(d);
    RtfReadReport report;
    const Document back = ReadRtf(once, &report);
    EXPECT_TRUE(report.rtf && !report.truncated && !report.unbalanced && !report.limited) << label;
    EXPECT_TRUE(back == d) << label << "\n" << once << "\n" << WriteRtf(back);
    // Writing again must give the same text, so repeated saves don't drift.
    EXPECT_EQ(once, WriteRtf(back)) << label;
}

} // namespace

TEST(RtfRoundTrip, CorpusReadsBackIdentically) {
    for (const char* name : Corpus)
        ExpectRoundTrip(ReadRtf(ReadFixture(name)), name);
}

TEST(RtfRoundTrip, EveryAttributeOfTheModel) {
    const Document d = EveryAttribute();
    ASSERT_EQ(2, d.ParagraphCount());
    ExpectRoundTrip(d, "every attribute");
    ExpectRoundTrip(Document(), "empty");
    Document blank;
    blank.Replace(0, 0, "\n\n", DefaultCharFormat());
    ExpectRoundTrip(blank, "empty paragraphs");
}

TEST(RtfRoundTrip, WrittenTextCannotInjectControls) {
    Document d;
    CharFormat f = DefaultCharFormat();
    // Written raw, the semicolon and braces would close the font table early and the rest of the
    // name would be read as controls. The body text below tries the same with the document's own
    // group.
    f.szFaceName = "Evil;}}\\par{\\b";
    d.Replace(0, 0, "}\\par{\\b1 x", f);
    const Document back = ReadRtf(WriteRtf(d));
    EXPECT_EQ("}\\par{\\b1 x", back.Text());
    EXPECT_EQ(1, back.ParagraphCount());
    EXPECT_EQ("Evil;}}\\par{\\b", back.CharFormatAt(0).szFaceName);
    EXPECT_EQ(0u, back.CharFormatAt(0).dwEffects & CFE_BOLD);
}

TEST(RtfRoundTrip, RangesReadBackAsFragments) {
    const Document d = ReadRtf(ReadFixture("richedit.rtf"));
    // The six characters of "Plain " are left out, and the range ends three characters into
    // paragraph 1, so it spans a paragraph mark.
    const int first = 6, last = d.ParagraphStart(1) + 3; // "bold ... gone\rRed"
    const Document part = ReadRtf(WriteRtfRange(d, first, last), nullptr, true);
    ASSERT_EQ(last - first, part.Length());
    EXPECT_EQ(d.Text(first, last), part.Text());
    for (int i = 0; i < part.Length(); ++i)
        EXPECT_EQ(d.CharFormatAt(first + i), part.CharFormatAt(i)) << i;
    EXPECT_EQ(d.ParaFormatOf(0), part.ParaFormatOf(0));
}

// Random damage to the corpus: the reader must finish, and whatever it reads
// must survive a write and a read unchanged.
TEST(RtfRoundTrip, SeededMutationsNeverBreakTheReader) {
    std::vector<std::string> seeds;
    for (const char* name : Corpus)
        seeds.push_back(ReadFixture(name));
    const std::string tokens[] = {"{",     "}",          "\\",          "\\'",         "\\u",       "\\uc9",
                                  "\\bin", "\\*",        "\\par",       "\\pn",        "\\f",       "\\fs",
                                  "\\cf",  "\\sl",       "\\tx",        "99999999999", "-",         ";",
                                  "\\'ff", "{\\fonttbl", "{\\colortbl", "\\pntxta",    "\\u-10179?"};
    // The fixed seed repeats the same damage on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 rng(20240611);
    for (int iteration = 0; iteration < 1500; ++iteration) {
        std::string s = seeds[rng() % std::size(seeds)];
        const int edits = 1 + static_cast<int>(rng() % 8);
        // Cutting at position 0 empties the string, and rng() % s.size() would then divide by
        // zero.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const size_t at = rng() % s.size();
            switch (rng() % 5) {
            case 0:
                s[at] = static_cast<char>(rng());
                break;
            case 1:
                s.erase(at, 1 + rng() % 16);
                break;
            case 2:
                s.insert(at, tokens[rng() % std::size(tokens)]);
                break;
            case 3:
                s.insert(at, s.substr(rng() % s.size(), rng() % 64));
                break;
            case 4:
                s.resize(at);
                break;
            }
        }
        // Damaged text has no expected result of its own, so the document first read from it
        // becomes the reference for the second read.
        const Document d = ReadRtf(s);
        const std::string written = WriteRtf(d);
        const Document back = ReadRtf(written);
        ASSERT_TRUE(back == d) << "input:\n" << s << "\nwritten:\n" << written;
        ASSERT_EQ(written, WriteRtf(back));
    }
}
