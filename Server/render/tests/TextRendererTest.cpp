/*
 * Checks how text is turned into glyph calls, without drawing anything: a recording canvas stands
 * in for OpenGL and keeps each call's position, colour and scale. The helpers build laid-out lines
 * and blocks by hand, Fixture passes them to DrawTextOnFace, and the tests compare the recorded
 * calls with positions worked out in points. The pass number decides what is expected: 4 uses fine
 * outlines, 5 coarse ones, 6 quick text from the atlas if that is on, and 7 the areas for picking.
 * The atlas is also tested directly, through its cells and bitmaps.
 */
#include "Server/render/text/TextRenderer.h"
#include "Platform/richtext/FontFace.h"
#include "Server/model/Reporter.h"
#include "Server/render/tests/RecordingTextCanvas.h"
#include "Server/render/text/QuickTextAtlas.h"
#include "Server/shapes/FontCache.h"
#include "Server/shapes/TextBlock.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using DmData::COLORREF;
using DmData::MakeRgb;
using DmRenderer::QuickTextAtlas;
using DmRenderer::TextRenderer;
using DmTest::RecordingCanvas;

namespace {

// Returns the number under which the font cache knows this face and effects; characters refer to
// their font by it. ToLogFont comes after the fields are set, as it works from them. An effects
// value of 1 gives the bold font.
int FontNumber(const std::string& face, int effects = 0) {
    DmData::FontCacheEntry e;
    e.faceName = face;
    e.effects = effects;
    e.ToLogFont();
    return DmData::GetCachedFontMetrics(e);
}

// Builds a one-line paragraph of 24 point characters. The line is 29 points high, of which 5 are
// descent, so the baseline lies 24 below its top. Alignment 1 is left, 2 right and 3 centred.
DmData::TextBlock::LineLayout Line(const std::u32string& text, int font, COLORREF color,
                                   short alignment = 1) {
    DmData::TextBlock::LineLayout line;
    line.startsParagraph = line.endsParagraph = true;
    line.alignment = alignment;
    line.lineHeight = 24 + 5;
    line.descent = 5;
    line.advance = line.lineHeight;
    line.x = 0;
    for (char32_t c : text)
        line.characters.push_back({c, color, font, 24.0, 0.0});
    return line;
}

DmData::TextBlock Block(std::vector<DmData::TextBlock::LineLayout> lines) {
    DmData::TextBlock b;
    b.width = 4.0; // internal units
    b.lines = std::move(lines);
    // The height is the sum of the advances, from which vertical alignment is worked out: three
    // lines give 87 points.
    for (const auto& l : b.lines)
        b.height += l.advance;
    b.isEmpty = false;
    return b;
}

DmData::DisplayProperties Props(std::optional<COLORREF> fill, bool contrast) {
    DmData::DisplayProperties p(0);
    // Without a value the properties keep no fill colour, which is not the same as a black fill.
    if (fill)
        p.SetFillColor(DmData::Color(*fill));
    p.SetEnsureTextContrast(contrast);
    return p;
}

struct Fixture {
    TextRenderer text{DmRenderer::ResolveSystemFace, false};
    RecordingCanvas canvas;
    Fixture() { text.SetCanvas(&canvas); }
    // The face is centred on the origin with y up and its normal along +z, so a recorded position
    // reads directly as x across, y up and z out of the face.
    void Draw(const DmData::TextBlock& block, double depth, const DmData::DisplayProperties& props,
              int pass = 4, bool quickOn = false) {
        text.DrawTextOnFace({pass, quickOn}, DmData::Vertex(0, 0, 0), DmData::Vertex(0, 1, 0),
                            DmData::Vertex(0, 0, 1), depth, block, 1.0, props);
    }
};

// Answers at once in place of a real message box, so that a report cannot hold up the test run.
class FakeBoxes : public DmControl::MessageBoxService {
public:
    int ShowMessage(const std::string&, unsigned) override { return DmControl::IdOk; }
};

} // namespace

TEST(TextRendererTest, ThickTextDrawsSidesInALighterColourThenTheFlatFace) {
    const int arial = FontNumber("Arial");
    const COLORREF red = MakeRgb(200, 0, 0);
    struct Case {
        double depth;
        std::vector<COLORREF> colours; // per glyph call of one character
        std::vector<bool> flat;
    };
    const Case cases[] = {
        {0.05, {DmData::LightenRgb(red, 0.35), red}, {false, true}},
        {0.5, {DmData::LightenRgb(red, 0.35), red}, {false, true}},
        {0.049, {red}, {true}},
        {0.0, {red}, {true}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Draw(Block({Line(U"Ab", arial, red)}), c.depth, Props(std::nullopt, false));
        // There are two characters, hence the factor. The calls for one character follow each
        // other, sides before face, so the first entries compared below all belong to the A.
        ASSERT_EQ(f.canvas.glyphs.size(), 2 * c.colours.size()) << "depth " << c.depth;
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            EXPECT_EQ(f.canvas.glyphs[i].color, c.colours[i]) << "depth " << c.depth;
            // A zScale of 0 marks the flat face; the sides have a depth.
            EXPECT_EQ(f.canvas.glyphs[i].zScale == 0, c.flat[i]) << "depth " << c.depth;
        }
        EXPECT_EQ(f.canvas.begins, 1);
        EXPECT_EQ(f.canvas.ends, 1);
    }
}

// The distance to the fill is the largest difference in one channel, not the sum. (195, 5, 100)
// differs by 95, 95 and 0, which makes 95 and is replaced; 96 is kept. Text equal to the fill also
// stays as it is when contrast is off or there is no fill.
TEST(TextRendererTest, ContrastColourReplacesTextCloseToTheFill) {
    const int arial = FontNumber("Arial");
    const COLORREF fill = MakeRgb(100, 100, 100); // dark: contrast is white
    struct Case {
        COLORREF text;
        bool contrastOn;
        bool hasFill;
        COLORREF expected;
    };
    const COLORREF white = MakeRgb(255, 255, 255);
    const Case cases[] = {
        {MakeRgb(195, 5, 100), true, true, white},                    // 95 in the largest channel
        {MakeRgb(196, 100, 100), true, true, MakeRgb(196, 100, 100)}, // 96: kept
        {MakeRgb(100, 100, 100), false, true, MakeRgb(100, 100, 100)},
        {MakeRgb(100, 100, 100), true, false, MakeRgb(100, 100, 100)},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Draw(Block({Line(U"A", arial, c.text)}), 0.0,
               Props(c.hasFill ? std::optional<COLORREF>(fill) : std::nullopt, c.contrastOn));
        ASSERT_EQ(f.canvas.glyphs.size(), 1u);
        EXPECT_EQ(f.canvas.glyphs[0].color, c.expected) << std::hex << c.text;
    }
}

TEST(TextRendererTest, TabsAlignmentAndLinesPlaceGlyphs) {
    const int arial = FontNumber("Arial");
    Fixture f;
    auto tabbed = Line(U"\tA", arial, 0);
    auto right = Line(U"B", arial, 0, 2);
    auto centred = Line(U"CC", arial, 0, 3);
    f.Draw(Block({tabbed, right, centred}), 0.0, Props(std::nullopt, false));
    ASSERT_EQ(f.canvas.glyphs.size(), 4u);
    const double k = 44.0; // points per world unit at factor 1
    // The block is 4 units wide around 0, with a margin of 10 points on each side: -2 + 10/44 is
    // about -1.773.
    const double left = -4.0 / 2 + 10.0 / k;
    const auto& a = f.canvas.glyphs[0];
    const auto& b = f.canvas.glyphs[1];
    const auto& c1 = f.canvas.glyphs[2];
    const auto& c2 = f.canvas.glyphs[3];
    // The text lies in the plane facing +z, x across and y up (the tab stop
    // is 36 points from the line's start).
    EXPECT_NEAR(a.at[0], left + 36.0 / k, 1e-9);
    // Advance is given per em, so it is multiplied by the 24 points and divided by 44 to get world
    // units. The right end of the B, not its start, must meet the right margin.
    const double advanceB = f.text.GetFont(arial, true)->Advance(U'B') * 24.0 / k;
    EXPECT_NEAR(b.at[0] + advanceB, 4.0 / 2 - 10.0 / k, 1e-9);
    EXPECT_NEAR(c1.at[0], -(c2.at[0] - c1.at[0]), 1e-9); // the pair straddles the middle
    // Lines go down by their advance times 0.86, from the middle alignment.
    EXPECT_NEAR(a.at[1] - b.at[1], 29.0 * 0.86 / k, 1e-9);
    // The block is 87 points high, so its top is 43.5 above the middle and the first baseline 24
    // below that: 19.5 * 0.86 / 44, about 0.381 units.
    EXPECT_NEAR(a.at[1], (3 * 29.0 / 2 - 24.0) * 0.86 / k, 1e-9);
    // Even at depth 0 the text lies slightly in front of the face, so the two do not share a
    // plane.
    EXPECT_GT(a.at[2], 0.0);
}

TEST(TextRendererTest, TabsAdvanceToTheLinesStopsThenItsTabWidth) {
    const int arial = FontNumber("Arial");
    struct Case {
        const char* name;
        std::u32string text;
        double left;              // the line's indents
        std::vector<double> tabs; // the paragraph's stops
        double indent;            // the hanging indent, the tab width
        std::vector<double> want; // where each character after a tab starts, points from the text's left
    };
    // A tab goes to the next stop beyond the current position, and past the last stop to the next
    // multiple of the tab width. In the second case A starts at 10 and ends near 26, so B goes to
    // 36; B ends near 52, so C goes to 72. Multiples count from the text's left, not from the
    // line's indent: a line starting at 18 tabs to 36, not 54. In the last case the stop at 24
    // already lies behind the start at 30.
    const Case cases[] = {
        {"paragraph stops", U"\tA\tB", 0, {72, 108}, 36, {72, 108}},
        {"past the last stop", U"\tA\tB\tC", 0, {10}, 36, {10, 36, 72}},
        {"list hanging indent", U"x\tA", 0, {}, 18, {18}},
        {"indented line", U"\tA", 18, {}, 36, {36}},
        {"stops from the text's left", U"\tA", 30, {24, 50}, 36, {50}},
    };
    const double k = 44.0;                       // points per world unit at factor 1
    const double textLeft = -4.0 / 2 * k + 10.0; // the left margin, points
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto line = Line(c.text, arial, 0);
        line.left = line.x = c.left;
        line.tabs = c.tabs;
        line.indent = c.indent;
        f.Draw(Block({line}), 0.0, Props(std::nullopt, false));
        std::vector<double> got;
        // Tabs draw no glyph, so g counts the recorded glyphs apart from i, the position in the
        // text.
        for (std::size_t i = 0, g = 0; i < c.text.size(); ++i) {
            if (c.text[i] == U'\t')
                continue;
            if (i > 0 && c.text[i - 1] == U'\t')
                got.push_back(f.canvas.glyphs[g].at[0] * k - textLeft);
            ++g;
        }
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-6) << i;
    }
}

TEST(TextRendererTest, QuickTextStaysInsideItsCellsForEveryCharacter) {
    const int regular = FontNumber("Arial");
    const int bold = FontNumber("Arial", 1);
    Fixture f;
    auto line = Line(U"A\u00e9\u4e2d\u2022\u20ac", regular, 0);
    // Bold cells lie 128 above the regular ones: A is 65 - 32 = 33, in bold 161, and the bold ~ is
    // 94 + 128 = 222. The y with diaeresis is 255 in the code page and the Cyrillic letter is not
    // in it, so neither has a cell.
    auto boldLine = Line(U"A\u00ff\u0416~", bold, 0);
    f.Draw(Block({line, boldLine}), 0.0, Props(std::nullopt, false), 6, true);
    // Two runs (mask, then glyphs) with the same cells; only characters 32
    // to 159 of the code page have one.
    const std::vector<int> cells{33, 117, 96, 161, 222};
    ASSERT_EQ(f.canvas.quickCells.size(), 2 * cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(f.canvas.quickCells[i], cells[i]);
        EXPECT_EQ(f.canvas.quickCells[cells.size() + i], cells[i]);
    }
    EXPECT_EQ(f.canvas.begins, 2);
    EXPECT_TRUE(f.canvas.glyphs.empty());
    // Thick text is never quick: coarse outlines instead.
    Fixture g;
    g.Draw(Block({line}), 0.2, Props(std::nullopt, false), 6, true);
    EXPECT_TRUE(g.canvas.quickCells.empty());
    EXPECT_FALSE(g.canvas.glyphs.empty());
}

TEST(TextRendererTest, QuickGlyphsSitOnTheMiddleOfTheirCharacters) {
    // Wide and narrow letters side by side: each quick square is centred on
    // its character's advance, so neighbours do not cover each other.
    const auto block = Block({Line(U"HIWi", FontNumber("Arial"), 0)});
    Fixture outlines, quick;
    outlines.Draw(block, 0.0, Props(std::nullopt, false), 5);
    quick.Draw(block, 0.0, Props(std::nullopt, false), 6, true);
    const auto& g = outlines.canvas.glyphs;
    ASSERT_EQ(4u, g.size());
    ASSERT_EQ(8u, quick.canvas.quickAt.size()); // mask and glyph runs
    // An outline is recorded at its left end, so half way to the next one is the middle of its
    // advance. The last letter has no successor and is not checked. The index 4 + i skips the mask
    // run.
    for (std::size_t i = 0; i + 1 < g.size(); ++i)
        EXPECT_NEAR((g[i].at[0] + g[i + 1].at[0]) / 2, quick.canvas.quickAt[4 + i][0], 1e-6) << i;
}

TEST(QuickTextAtlasTest, GlyphsAreCentredInTheirCells) {
    const QuickTextAtlas::Bitmaps atlas = QuickTextAtlas::Render();
    for (int cell : {'H' - 32, 'I' - 32, 'W' - 32, 'i' - 32, 'H' - 32 + 128}) {
        // Cells are 16 pixels square, 16 to a row, counted from the top left. H is cell 40: column
        // 8, row 2, so x0 is 128 and top is 32.
        const int x0 = (cell % 16) * 16, top = (cell / 16) * 16;
        double ink = 0, moment = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // The bitmap has its bottom row first, so the row counted from the top is flipped.
                // There are 3 bytes to a pixel and the first is enough.
                const double v = atlas.glyphs[3 * ((255 - top - y) * 256 + x0 + x)];
                ink += v;
                // Weighting each column's centre by its ink gives the centre of mass, which is 8.0
                // for a letter exactly in the middle of its 16 pixels.
                moment += v * (x + 0.5);
            }
        ASSERT_GT(ink, 0) << cell;
        EXPECT_NEAR(8.0, moment / ink, 1.5) << cell;
    }
}

TEST(TextRendererTest, CharactersOfAnyScriptDrawOrAreSkipped) {
    const int arial = FontNumber("Arial");
    Fixture f;
    // Cyrillic and Greek are in the face; Han and emoji are not (unless the
    // default font has them) and are skipped without advancing.
    f.Draw(Block({Line(U"\u0416\u03a9\u4e2d\U0001F600\u0001x", arial, 0)}), 0.1, Props(std::nullopt, false));
    std::u32string drawn;
    for (const auto& g : f.canvas.glyphs)
        if (g.zScale == 0)
            drawn += g.c;
    const auto* face = f.text.GetFont(arial, true)->Face();
    std::u32string expected;
    for (char32_t c : std::u32string(U"\u0416\u03a9\u4e2d\U0001F600x"))
        if (face->HasGlyph(c))
            expected += c;
    EXPECT_EQ(drawn, expected);
    // Guards against a face that has none of the characters, where two empty strings would match.
    EXPECT_GE(drawn.size(), 3u);
}

TEST(TextRendererTest, PickingNamesEachHalfOfEveryCharacter) {
    const int arial = FontNumber("Arial");
    Fixture f;
    f.Draw(Block({Line(U"ab", arial, 0)}), 0.0, Props(std::nullopt, false), 7);
    // Each character has two names, one per half: a has 1 and 2, b has 3 and 4. The name goes back
    // to 0 between the characters and at the end, so that nothing drawn later counts as part of a
    // character.
    const std::vector<unsigned> expected{0, 1, 1, 2, 0, 3, 3, 4, 0};
    EXPECT_EQ(f.canvas.names, expected);
    EXPECT_EQ(f.canvas.pickQuads, 8);
    EXPECT_TRUE(f.canvas.glyphs.empty()); // thin text: only the areas
}

TEST(TextRendererTest, FontsAreBuiltOncePerFontNumberAndOnlyFineOnBitmaps) {
    const int arial = FontNumber("Arial");
    int resolved = 0;
    // Counts how often a face is looked up, which shows whether a font was built again or reused.
    auto counting = [&](const DmData::LOGFONT& lf) {
        ++resolved;
        return DmRenderer::ResolveSystemFace(lf);
    };
    TextRenderer text(counting, false);
    RecordingCanvas canvas;
    text.SetCanvas(&canvas);
    const auto block = Block({Line(U"Hi", arial, 0)});
    for (int pass : {4, 5, 4, 5})
        text.DrawTextOnFace({pass, false}, {}, {0, 1, 0}, {0, 0, 1}, 0.0, block, 1.0,
                            Props(std::nullopt, false));
    EXPECT_EQ(resolved, 2); // fine and coarse, once
    // Two letters in four draws: the fonts were reused, but the text was drawn each time.
    EXPECT_EQ(canvas.glyphs.size(), 8u);

    TextRenderer bitmap(counting, false);
    bitmap.SetWindowTarget(false);
    RecordingCanvas c2;
    bitmap.SetCanvas(&c2);
    bitmap.DrawTextOnFace({5, false}, {}, {0, 1, 0}, {0, 0, 1}, 0.0, block, 1.0, Props(std::nullopt, false));
    // A bitmap gets no coarse font, so the coarse pass draws nothing there instead of falling back
    // to the fine one.
    EXPECT_TRUE(c2.glyphs.empty());
    EXPECT_EQ(bitmap.GetFont(arial, false), nullptr);
    EXPECT_NE(bitmap.GetFont(arial, true), nullptr);

    // While picking no font is made.
    TextRenderer picking(counting, false);
    picking.SetFontsCreatable(false);
    EXPECT_EQ(picking.GetFont(arial, true), nullptr);
}

TEST(TextRendererTest, UnbuildableFontFallsBackAndReportsOnlyWhenTheDefaultFails) {
    const int font = FontNumber("Zapfino Extra");
    FakeBoxes boxes;
    DmControl::Reporter reporter(boxes);
    const auto block = Block({Line(U"Hi", font, 0)});

    // Only the default font can be built: drawn in it, nothing said.
    TextRenderer arialOnly(
        [](const DmData::LOGFONT& lf) {
            return std::strcmp(lf.lfFaceName, "Arial") == 0 ? DmRenderer::ResolveSystemFace(lf) : nullptr;
        },
        false);
    RecordingCanvas c1;
    arialOnly.SetCanvas(&c1);
    arialOnly.SetReporter(&reporter);
    arialOnly.DrawTextOnFace({4, false}, {}, {0, 1, 0}, {0, 0, 1}, 0.0, block, 1.0,
                             Props(std::nullopt, false));
    EXPECT_EQ(c1.glyphs.size(), 2u);
    // The default font itself is returned in place of the one that could not be built, so both
    // calls give the same pointer.
    EXPECT_EQ(arialOnly.GetFont(font, true), arialOnly.GetDefaultFont());
    // Both renderers share this reporter, so this check has to come before the second one draws.
    EXPECT_TRUE(reporter.GetMessages().empty());

    // Nothing can be built: one message for the font, no text.
    TextRenderer none([](const DmData::LOGFONT&) { return nullptr; }, false);
    RecordingCanvas c2;
    none.SetCanvas(&c2);
    none.SetReporter(&reporter);
    // The passes are 4, 5 and 4, so the fine and the coarse font both fail and the fine one is
    // asked for again. One message in all shows that it is given per font, not per attempt or
    // quality.
    for (int i = 0; i < 3; ++i)
        none.DrawTextOnFace({i % 2 ? 5 : 4, false}, {}, {0, 1, 0}, {0, 0, 1}, 0.0, block, 1.0,
                            Props(std::nullopt, false));
    EXPECT_TRUE(c2.glyphs.empty());
    const std::vector<std::string> expected{
        "The Zapfino Extra font is not available - some text will not be displayed."};
    EXPECT_EQ(reporter.GetMessages(), expected);
}

TEST(TextRendererTest, MissingFaceResolvesToArial) {
    DmData::LOGFONT missing, arial;
    std::strcpy(missing.lfFaceName, "No Such Face Anywhere");
    std::strcpy(arial.lfFaceName, "Arial");
    // Equal weights, so that the face name is the only difference between the two requests.
    missing.lfWeight = arial.lfWeight = 400;
    const auto a = DmRenderer::ResolveSystemFace(missing);
    const auto b = DmRenderer::ResolveSystemFace(arial);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->File(), b->File());
}

TEST(QuickTextAtlasTest, CellRule) {
    struct Case {
        char32_t c;
        bool bold;
        std::optional<int> cell;
    };
    // The cell is the character's code page number less 32, plus 128 for bold. The euro sign is
    // 128 there and gets 96; U+0178 is 159 and in bold gets 255, the last cell. U+00A0 at 160 and
    // U+001F at 31 lie just outside the range, and 129 has no character assigned.
    const Case cases[] = {
        {U' ', false, 0},       {U'A', false, 33},       {U'A', true, 161},      {U'~', false, 94},
        {U'\u20ac', false, 96}, {U'\u2022', false, 117}, {U'\u0178', true, 255}, {U'\u00a0', false, {}},
        {U'\u00e9', true, {}},  {U'\x1f', false, {}},    {U'\u4e2d', false, {}}, {U'\x81', false, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickTextAtlas::Cell(c.c, c.bold), c.cell) << std::hex << static_cast<unsigned>(c.c);
    const auto t = QuickTextAtlas::CellTexCoords(33); // column 1, row 2 from the top
    EXPECT_FLOAT_EQ(t.s0, 1 / 16.f);
    EXPECT_FLOAT_EQ(t.s1, 2 / 16.f);
    // Texture t runs up from the bottom while rows count down from the top, so row 2 lies between
    // 13/16 and 14/16.
    EXPECT_FLOAT_EQ(t.t0, 1 - 3 / 16.f);
    EXPECT_FLOAT_EQ(t.t1, 1 - 2 / 16.f);
}

TEST(QuickTextAtlasTest, AtlasHoldsRegularAndBoldGlyphsInTheirCells) {
    const auto atlas = QuickTextAtlas::Render();
    ASSERT_EQ(atlas.glyphs.size(), 3u * 256 * 256);
    auto ink = [&](int cell) {
        long sum = 0;
        const int x0 = (cell % 16) * 16, top = (cell / 16) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                sum += atlas.glyphs[3 * ((255 - (top + y)) * 256 + x0 + x)];
        return sum;
    };
    EXPECT_EQ(ink(0), 0);         // the space
    EXPECT_GT(ink(33), 0);        // A
    // This also catches a bold half that was drawn with the regular face, as its ink would then be
    // equal.
    EXPECT_GT(ink(161), ink(33)); // bold A is heavier
    EXPECT_GT(ink(96), 0);        // the euro sign
    EXPECT_EQ(ink(129 - 32), 0);  // 129 has no character
    // Takes a sample of about 200 bytes. The step is not a multiple of 3, so all three colour
    // channels are reached.
    for (std::size_t i = 0; i < atlas.glyphs.size(); i += 997)
        EXPECT_EQ(atlas.mask[i], 255 - atlas.glyphs[i]);
}
