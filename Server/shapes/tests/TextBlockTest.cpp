/*
 * Lays out small RTF snippets with TextBlock and compares the resulting lines, characters and
 * heights with numbers worked out from the font metrics. The first tests check the rules for
 * anchors, line spacing, indents and wrap width on their own, the next ones check FontCacheEntry
 * and the cache, and the fixture tests see all of this combined in Layout. Positions and heights
 * come out in points, while wrapping happens in whole pixels at the target resolution. The font
 * cache is one instance for the process, and the resolution and message handler are static, so the
 * tests share them.
 */
#include "Server/shapes/TextBlock.h"
#include "Server/shapes/FontCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace DmData;

namespace {

// Wraps body in a document whose defaults the expectations rest on: font 0 is Arial, \fs24 is 24
// half-points or 12 points, and colour 1 is red, because the empty entry before the first
// semicolon is colour 0, the automatic one. The space after \fs24 ends the control word and is not
// part of the text.
std::string Rtf(const std::string& body) {
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\pard\\f0\\fs24 " +
           body + "}";
}

// Joins a line's characters as laid out, so spaces left at a wrap are part of the result.
std::u32string Text(const TextBlock::LineLayout& line) {
    std::u32string s;
    for (const auto& c : line.characters)
        s += c.character;
    return s;
}

// Liberation Sans (Arial) outline metrics at 72 pixels: ascent 52, descent
// -15, line gap 11, so lines are 78 high.
constexpr double ArialDescentRatio = 15.0 / 52.0;

// Names match exactly, case included: "Top" and "BOTTOM" give 1, not 0 and 2. Anchors 1 and 2 are
// top, 3 is middle, 4 and 5 are bottom. Anchor 0 follows one that has set 2, which shows that a
// value out of range resets to 1 rather than keeping the last one.
TEST(TextBlockVAlignment, NamesAndAnchors) {
    TextBlock::VAlignment v;
    EXPECT_EQ(v.Get(), 1);
    const std::pair<const char*, int> names[] = {{"top", 0}, {"bottom", 2}, {"middle", 1},
                                                 {"", 1},    {"Top", 1},    {"BOTTOM", 1}};
    for (const auto& [name, value] : names) {
        v.SetFromName(name);
        EXPECT_EQ(v.Get(), value) << name;
    }
    const int anchors[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2}, {0, 1}, {6, 1}, {-1, 1}};
    for (const auto& a : anchors) {
        v.SetFromAnchor(a[0]);
        EXPECT_EQ(v.Get(), a[1]) << a[0];
    }
    // A value without a name gives an empty string, not the name of the default.
    const std::pair<int, const char*> values[] = {
        {0, "top"}, {1, "middle"}, {2, "bottom"}, {3, ""}, {-1, ""}};
    for (const auto& [value, name] : values) {
        v.Set(value);
        EXPECT_EQ(v.GetName(), name) << value;
    }
}

// Rules 0, 1 and 2 multiply the line height by 1, 1.5 and 2. Rules 3 and 4 take spacing in twips,
// 20 to a point: 240 is 12 points, which is a minimum for rule 3, so a height of 20 stays 20 and
// one of 10 grows to 12, and the exact advance for rule 4. Rule 5 takes twentieths of a line: 30 /
// 20 * 10 = 15. An unknown or absent rule gives 0.
TEST(TextBlockRules, LineSpacing) {
    struct {
        bool hasRule;
        int rule;
        int spacing;
        double lineHeight;
        double advance;
    } cases[] = {
        {true, 0, 0, 15, 15},   {true, 1, 0, 10, 15},   {true, 2, 0, 10, 20},  {true, 3, 240, 20, 20},
        {true, 3, 240, 10, 12}, {true, 4, 240, 20, 12}, {true, 5, 30, 10, 15}, {true, 6, 240, 10, 0},
        {true, -1, 240, 10, 0}, {false, 0, 0, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextBlock::LineAdvance(c.hasRule, c.rule, c.spacing, c.lineHeight), c.advance)
            << "rule " << c.rule << " spacing " << c.spacing << " height " << c.lineHeight;
}

// The sign of the offset does not matter, only its size in twips: 360 / 20 = 18 points. An absent
// offset and one of 0 give the default of 36 points, yet a single twip counts as a real offset and
// gives 0.05.
TEST(TextBlockRules, Indent) {
    struct {
        bool hasOffset;
        int offset;
        double indent;
    } cases[] = {{true, -360, 18}, {true, 360, 18}, {true, 0, 36}, {false, -360, 36}, {true, 1, 0.05}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextBlock::HangingIndent(c.hasOffset, c.offset), c.indent) << c.offset;
}

TEST(TextBlockRules, WrapWidth) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        double width;
        int dpi;
        int pixels;
    } cases[] = {
        {2.0, 96, 107}, // (2 * 50.42 - 20) * 96 / 72 = 107.8
        {2.0, 72, 80},  {1.0, 96, 40}, {0.4, 96, 1}, {0.0, 96, 1},  {-3.0, 96, 1},
        {inf, 96, 0},   {-inf, 96, 1}, {nan, 96, 0}, {1e12, 96, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBlock::WrapWidthPixels(c.width, 10.0, c.dpi), c.pixels) << c.width << " at " << c.dpi;
}

TEST(FontCacheEntryTest, LogFontFromTheFields) {
    FontCacheEntry e;
    // Bits 1 and 4 are bold and underline. The second round sets 2 and 8, italic and strikeout, on
    // the same entry, so ToLogFont has to write every one of these flags anew: the weight must
    // fall back to 400 and the underline to 0.
    e.effects = 1 | 4;
    e.charset = 2;
    e.pitchAndFamily = 0x22;
    e.faceName = "Arial";
    e.ToLogFont();
    EXPECT_EQ(e.logFont.lfWeight, 700);
    EXPECT_EQ(e.logFont.lfItalic, 0);
    EXPECT_EQ(e.logFont.lfUnderline, 1);
    EXPECT_EQ(e.logFont.lfStrikeOut, 0);
    EXPECT_EQ(e.logFont.lfCharSet, 2);
    EXPECT_EQ(e.logFont.lfPitchAndFamily, 0x22);
    EXPECT_EQ(e.logFont.lfHeight, 0);
    EXPECT_STREQ(e.logFont.lfFaceName, "Arial");
    e.effects = 2 | 8;
    e.ToLogFont();
    EXPECT_EQ(e.logFont.lfWeight, 400);
    EXPECT_EQ(e.logFont.lfItalic, 1);
    EXPECT_EQ(e.logFont.lfUnderline, 0);
    EXPECT_EQ(e.logFont.lfStrikeOut, 1);
}

// lfFaceName holds 32 bytes, the last one for the terminating zero, so at most 31 bytes of a name
// remain. A name of exactly 32 bytes is the boundary: copied whole, it would leave no room for the
// zero.
TEST(FontCacheEntryTest, LongFaceNamesKeepTheirTerminator) {
    FontCacheEntry e;
    e.faceName = std::string(40, 'F');
    e.ToLogFont();
    EXPECT_EQ(std::strlen(e.logFont.lfFaceName), 31u);
    e.faceName = std::string(32, 'G');
    e.ToLogFont();
    EXPECT_EQ(std::string(e.logFont.lfFaceName), std::string(31, 'G'));
    // A character is not split: 30 bytes and a two-byte letter leave 30.
    e.faceName = std::string(30, 'H') + "\xC3\xA9";
    e.ToLogFont();
    EXPECT_EQ(std::string(e.logFont.lfFaceName), std::string(30, 'H'));
}

// Face name, charset and effects must be equal, the name byte for byte, while pitchAndFamily is
// left out, so a lookup with another pitch finds the same entry. b is reset from a before the
// effects and charset steps, so each of those fails on its own field.
TEST(FontCacheEntryTest, MatchesIgnoresPitchAndNotCase) {
    FontCacheEntry a;
    a.faceName = "Arial";
    FontCacheEntry b = a;
    b.pitchAndFamily = 0x22;
    EXPECT_TRUE(a.Matches(b));
    b.faceName = "arial";
    EXPECT_FALSE(a.Matches(b));
    b = a;
    b.effects = 1;
    EXPECT_FALSE(a.Matches(b));
    b = a;
    b.charset = 2;
    EXPECT_FALSE(a.Matches(b));
}

TEST(FontCacheTest, MeasuresOnceAndCopiesTheStoredEntry) {
    FontCacheEntry regular;
    regular.faceName = "Liberation Sans";
    regular.pitchAndFamily = 0x22;
    regular.ToLogFont();
    // Returns the index of the entry and writes the metrics into the object passed in.
    const int k = GetCachedFontMetrics(regular);
    // The ratios have different bases: the descent is divided by the ascent, 15 / 52, while
    // strikeout and underline are divided by the whole line, 52 + 15 + 11 = 78. A negative
    // position lies below the baseline.
    EXPECT_DOUBLE_EQ(regular.descentRatio, ArialDescentRatio);
    EXPECT_DOUBLE_EQ(regular.strikeoutSize, 4.0 / 78);
    EXPECT_DOUBLE_EQ(regular.strikeoutPosition, 19.0 / 78);
    EXPECT_DOUBLE_EQ(regular.underlineSize, 5.0 / 78);
    EXPECT_DOUBLE_EQ(regular.underlinePosition, -2.0 / 78);

    // Found again: the stored fields come back, pitch and family included.
    FontCacheEntry again;
    again.faceName = "Liberation Sans";
    // Has to be replaced by the 0x22 of the entry stored first. This holds only while no earlier
    // call in the process has stored the same face, charset and effects with another pitch.
    again.pitchAndFamily = 0x12;
    again.ToLogFont();
    EXPECT_EQ(GetCachedFontMetrics(again), k);
    EXPECT_EQ(again.pitchAndFamily, 0x22);
    EXPECT_EQ(again.logFont.lfPitchAndFamily, 0x22);

    // Bold is a second entry with the same metrics (measured upright and regular).
    FontCacheEntry bold = regular;
    bold.effects = 1;
    bold.ToLogFont();
    const int b = GetCachedFontMetrics(bold);
    EXPECT_NE(b, k);
    EXPECT_EQ(FontCache::Instance().Get(b)->logFont.lfWeight, 700);
    EXPECT_DOUBLE_EQ(bold.descentRatio, regular.descentRatio);
    EXPECT_DOUBLE_EQ(bold.underlinePosition, regular.underlinePosition);
    // Valid indexes run from 0 to Count() - 1; the neighbours on both sides give a null pointer.
    EXPECT_EQ(FontCache::Instance().Get(-1), nullptr);
    EXPECT_EQ(FontCache::Instance().Get(FontCache::Instance().Count()), nullptr);
}

// One thread reads by index and pointer while another adds entries, so adding must neither move an
// entry nor let it be counted before it is complete.
TEST(FontCacheTest, EntriesStayPutWhileTheRenderingThreadReads) {
    FontCacheEntry first;
    first.faceName = "DejaVu Sans";
    first.ToLogFont();
    const int k = GetCachedFontMetrics(first);
    // Taken before the additions; the same address afterwards shows that growth did not move the
    // entry.
    const FontCacheEntry* stored = FontCache::Instance().Get(k);

    std::atomic<bool> done{false};
    std::atomic<int> mismatches{0};
    std::thread reader([&] {
        while (!done) {
            // Every index below the count just read must already give a finished entry. The names
            // used here fit lfFaceName uncut, so the two copies of a name differ only if an entry
            // is seen half written.
            const int count = FontCache::Instance().Count();
            for (int i = 0; i < count; ++i) {
                const FontCacheEntry* e = FontCache::Instance().Get(i);
                if (!e || e->faceName != e->logFont.lfFaceName)
                    ++mismatches;
            }
        }
    });
    for (int i = 0; i < 100; ++i) {
        FontCacheEntry e;
        e.faceName = "DejaVu Sans";
        // The charset takes part in matching, so 100 to 199 make a hundred separate entries. With
        // one charset for all, the loop would find the same entry again and the cache would not
        // grow.
        e.charset = static_cast<std::uint8_t>(100 + i);
        e.ToLogFont();
        GetCachedFontMetrics(e);
    }
    // The reader loops until this is set, so joining first would wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(FontCache::Instance().Get(k), stored);
    EXPECT_EQ(stored->faceName, "DejaVu Sans");
}

class TextBlockLayout : public ::testing::Test {
protected:
    // Both settings are static and outlive the test. A handler left in place would still refer to
    // the local vector of a finished test, so empty functions are put back after each one, passed
    // or failed.
    void TearDown() override {
        TextBlock::SetTargetResolution({});
        TextBlock::SetMessageHandler({});
    }
    TextBlock block;
};

TEST_F(TextBlockLayout, EmptyAndPlaceholderTexts) {
    for (const std::string& rtf : {std::string(), Rtf(""), Rtf("._"), std::string("._")}) {
        block.Layout(rtf, 2.0);
        EXPECT_TRUE(block.isEmpty) << rtf;
        EXPECT_TRUE(block.lines.empty()) << rtf;
        EXPECT_EQ(block.height, 0);
    }
    // With text behind the prefix, only the prefix is dropped.
    block.Layout(Rtf("._Hello"), 2.0);
    EXPECT_FALSE(block.isEmpty);
    ASSERT_EQ(block.lines.size(), 1u);
    EXPECT_EQ(Text(block.lines[0]), U"Hello");
}

TEST_F(TextBlockLayout, WrapsAtTheWidthAndMarksParagraphs) {
    // 2 units: 107 pixels at 96 dpi.
    block.Layout(Rtf("\\sb120\\sa240 The quick brown fox jumps over the lazy dog\\par End"), 2.0);
    EXPECT_EQ(block.width, 2.0);
    ASSERT_EQ(block.lines.size(), 5u);
    // The spaces at a wrap stay with the line they end. The second paragraph has no \pard before
    // it, so it inherits \sb120 and \sa240, 6 and 12 points.
    const std::u32string texts[] = {U"The quick ", U"brown fox ", U"jumps over the ", U"lazy dog", U"End"};
    const bool starts[] = {true, false, false, false, true};
    const bool ends[] = {false, false, false, true, true};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& line = block.lines[i];
        EXPECT_EQ(Text(line), texts[i]);
        EXPECT_EQ(line.startsParagraph, starts[i]);
        EXPECT_EQ(line.endsParagraph, ends[i]);
        EXPECT_EQ(line.alignment, 1);
        EXPECT_EQ(line.indent, 36.0);
        EXPECT_EQ(line.x, 0.0);
        // The font size plus its descent: 12 + 12 * 15 / 52 = 15.46 points. No \sl is given, so
        // the advance is the same.
        EXPECT_DOUBLE_EQ(line.lineHeight, 12 + 12 * ArialDescentRatio);
        EXPECT_DOUBLE_EQ(line.descent, 12 * ArialDescentRatio);
        EXPECT_DOUBLE_EQ(line.advance, line.lineHeight);
        // Each line repeats its paragraph's spacing, so code that adds it up has to look at
        // startsParagraph and endsParagraph. The height is 5 * 15.46 + 2 * 18 = 113.3, not 5 *
        // 33.46.
        EXPECT_EQ(line.spaceBefore, 6.0);
        EXPECT_EQ(line.spaceAfter, 12.0);
    }
    // Spacing only before each paragraph's first line and after its last.
    EXPECT_DOUBLE_EQ(block.height, 5 * (12 + 12 * ArialDescentRatio) + 2 * (6 + 12));
    EXPECT_EQ(block.maxFontSize, 12.0);
}

TEST_F(TextBlockLayout, CharactersCarryFontColourSizeAndOffset) {
    block.Layout(Rtf("a{\\b\\cf1\\fs48 B}{\\up6 c}\\'a4"), 0.0);
    ASSERT_EQ(block.lines.size(), 4u); // a width of 0 leaves a pixel: one character per line
    // Laying out again replaces the earlier lines; none of the four remains.
    block.Layout(Rtf("a{\\b\\cf1\\fs48 B}{\\up6 c}\\'a4"), 5.0);
    ASSERT_EQ(block.lines.size(), 1u);
    const auto& cs = block.lines[0].characters;
    ASSERT_EQ(cs.size(), 4u);
    EXPECT_EQ(Text(block.lines[0]), U"aBc\x2022");
    // Red is in the lowest byte of a colour, and the automatic colour reads as 0.
    EXPECT_EQ(cs[1].color, 0x0000FFu);
    EXPECT_EQ(cs[0].color, 0u);
    EXPECT_EQ(cs[1].size, 24.0);
    EXPECT_EQ(cs[2].offset, 3.0);
    // A raised character shares the font of its neighbours and differs only in its offset, while
    // bold needs an entry of its own.
    EXPECT_EQ(cs[0].fontIndex, cs[2].fontIndex);
    EXPECT_NE(cs[0].fontIndex, cs[1].fontIndex);
    const FontCacheEntry* regular = FontCache::Instance().Get(cs[0].fontIndex);
    const FontCacheEntry* bold = FontCache::Instance().Get(cs[1].fontIndex);
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(regular->faceName, "Arial");
    EXPECT_EQ(bold->effects, 1);
    EXPECT_DOUBLE_EQ(bold->descentRatio, regular->descentRatio);
    EXPECT_DOUBLE_EQ(regular->descentRatio, ArialDescentRatio);
    EXPECT_EQ(block.maxFontSize, 24.0);
    // The largest font on a line sets its height: 24 + 24 * 15 / 52 = 30.9.
    EXPECT_DOUBLE_EQ(block.lines[0].lineHeight, 24 + 24 * ArialDescentRatio);
}

// The sign of \sl picks the rule. 400 means at least 20 points, more than the 15.46 the text
// needs, so 20 counts; -240 means exactly 12, although the text is higher. The \pard in between
// drops the hanging offset and the centring, which brings the indent back to 36.
TEST_F(TextBlockLayout, ParagraphFormats) {
    // Hanging offset 360 twips, centred, at least 20 points between lines.
    block.Layout(Rtf("\\li360\\fi-360\\qc\\sl400 Hi\\par\\pard\\sl-240 Lo"), 2.0);
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.lines[0].indent, 18.0);
    EXPECT_EQ(block.lines[0].alignment, 3);
    EXPECT_GT(block.lines[0].x, 30.0); // centred in the 107 pixels
    EXPECT_EQ(block.lines[0].advance, 20.0);
    EXPECT_EQ(block.lines[1].indent, 36.0);
    EXPECT_EQ(block.lines[1].advance, 12.0); // exactly 12 points
    EXPECT_EQ(block.lines[1].x, 0.0);
    EXPECT_EQ(block.height, 32.0);
}

TEST_F(TextBlockLayout, LinesCarryTheirParagraphsTabStopsAndIndents) {
    // A list item indented 36 points, hanging by 18, wrapped; then a
    // paragraph with two tab stops.
    block.Layout(
        Rtf("\\li720\\fi-360\\tx2160 x\\tab The quick brown fox jumps\\par\\pard\\tx1440\\tx2880 a\\tab b"),
        2.0);
    ASSERT_GE(block.lines.size(), 3u);
    const auto& first = block.lines.front();
    EXPECT_EQ(Text(first).substr(0, 2), U"x\t");
    // The first line starts at 36 - 18 = 18 points, and x equals left because the text is
    // left-aligned.
    EXPECT_EQ(first.left, 18.0);
    EXPECT_EQ(first.x, 18.0);
    // Stops are plain twips over 20, 2160 / 20 = 108, with no indent taken off.
    EXPECT_EQ(first.tabs, (std::vector<double>{108.0}));
    EXPECT_EQ(block.lines[1].left, 36.0) << "a wrapped line starts at the hanging indent";
    // \pard clears the list item's indent and stop, so only 1440 / 20 and 2880 / 20 are left.
    const auto& last = block.lines.back();
    EXPECT_EQ(last.left, 0.0);
    EXPECT_EQ(last.tabs, (std::vector<double>{72.0, 144.0}));
}

// Both widths give 0 wrap pixels, which means no wrapping, and block.width is stored as 0, so
// neither value stays in the block.
TEST_F(TextBlockLayout, WidthsThatAreNoNumberLayOutUnwrapped) {
    for (double w : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        block.Layout(Rtf("The quick brown fox jumps over the lazy dog"), w);
        ASSERT_EQ(block.lines.size(), 1u) << w;
        EXPECT_EQ(block.width, 0.0);
        EXPECT_TRUE(std::isfinite(block.height));
    }
}

TEST_F(TextBlockLayout, WithoutATargetTheBlockIsEmptyAndTheUserToldOnce) {
    std::vector<int> shown;
    TextBlock::SetMessageHandler([&](int id, const std::string& text) {
        shown.push_back(id);
        EXPECT_EQ(text, TextBlock::NoTargetMessage);
    });
    // An empty optional means there is no target to measure on. Layout then leaves an empty block
    // and reports it; the second call stays silent, so shown holds a single id.
    TextBlock::SetTargetResolution([] { return std::optional<int>(); });
    block.Layout(Rtf("Hello"), 2.0);
    EXPECT_TRUE(block.isEmpty);
    EXPECT_TRUE(block.lines.empty());
    block.Layout(Rtf("Hello"), 2.0);
    EXPECT_EQ(shown, std::vector<int>{TextBlock::NoTargetMessageId});

    // At another resolution widths and fonts scale together; positions stay in points.
    TextBlock::SetTargetResolution([] { return std::optional<int>(192); });
    block.Layout(Rtf("\\qr The quick brown fox jumps over the lazy dog"), 2.0);
    EXPECT_FALSE(block.isEmpty);
    ASSERT_EQ(block.lines.size(), 4u);
    // The wrap width is 80.84 * 192 / 72, cut to 215 pixels, or 80.6 points, which puts x near
    // 35.6. The tolerance of one point takes up rounding in the character widths.
    EXPECT_NEAR(block.lines[3].x, 80.6 - 45.0, 1.0); // "lazy dog", 45 points, right-aligned in 80.6
}

} // namespace
