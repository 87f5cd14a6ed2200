/*
 * Checks the path from a requested face name, weight and slant to a font file, from that file to a
 * shared face with metrics in design units, and from the face and an em size to pixel
 * measurements. The expected numbers are literals for particular installed fonts, so the tests
 * depend on those fonts being present and on their tables. Faces come from a cache that serves the
 * whole process, so one test may receive a face that an earlier one loaded.
 */
#include "Platform/richtext/FaceCache.h"
#include "Platform/richtext/FontError.h"
#include "Platform/richtext/FontLookup.h"
#include "Platform/richtext/ScaledFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <vector>

using namespace RichText;

namespace {

// Tests that load by path need the font at exactly this place; the others go through the lookup by
// name.
const char* LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// One request (face, weight, italic) and the match expected for it. The substituted flag is
// expected when the family found is not the one asked for; a difference in letter case alone does
// not count.
struct LookupCase {
    const char* face;
    int weight;
    bool italic;
    const char* family;
    const char* style;
    bool substituted;
};

TEST(FontLookupTest, FindsFacesAndReportsSubstitutes) {
    const LookupCase cases[] = {
        {"Liberation Sans", 400, false, "Liberation Sans", "Regular", false},
        {"liberation sans", 400, false, "Liberation Sans", "Regular", false},
        {"Arial", 400, false, "Liberation Sans", "Regular", true},
        {"Arial", 700, false, "Liberation Sans", "Bold", true},
        {"Arial", 400, true, "Liberation Sans", "Italic", true},
        {"Arial", 700, true, "Liberation Sans", "Bold Italic", true},
        {"Times New Roman", 400, false, "Liberation Serif", "Regular", true},
        {"DejaVu Sans", 700, false, "DejaVu Sans", "Bold", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight) + (c.italic ? " italic" : ""));
        const FontMatch m = FontLookup::Find({c.face, c.weight, c.italic});
        EXPECT_EQ(m.family, c.family);
        EXPECT_EQ(m.style, c.style);
        EXPECT_EQ(m.substituted, c.substituted);
        // The table holds weights 400 and 700, so a change of the 600 threshold between them would
        // go unnoticed here.
        EXPECT_EQ(m.bold, c.weight >= 600);
        EXPECT_EQ(m.italic, c.italic);
        // Each style in the table has a font file of its own, so nothing needs to be emboldened or
        // slanted artificially.
        EXPECT_FALSE(m.syntheticBold);
        EXPECT_FALSE(m.syntheticItalic);
    }
}

TEST(FontLookupTest, MissingAndOddNamesStillGiveAFont) {
    // A missing face, an empty one, one with bytes that are not UTF-8 and one
    // longer than a face-name field: each gets some installed font.
    const std::string names[] = {"No Such Font Anywhere", "", "Caf\xE9 \xFF", std::string(80, 'X')};
    for (const auto& name : names) {
        const FontMatch m = FontLookup::Find({name, 400, false});
        EXPECT_FALSE(m.file.empty());
        EXPECT_FALSE(m.family.empty());
        // An empty name asks for no particular face, so whatever font it gets is not reported as a
        // substitute.
        EXPECT_EQ(m.substituted, !name.empty()) << name;
    }
}

TEST(FaceCacheTest, SharesOneFacePerFileAcrossThreads) {
    std::vector<const FontFace*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own slot of a vector whose size is already fixed, so the results need
    // no lock. The joins below must come before the slots are read.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            auto face = FaceCache::Get(LiberationSans);
            // Characters outside Latin-1 are looked up lazily, under the face's lock.
            for (char32_t c = 0x100; c < 0x600; ++c)
                face->AdvanceUnits(c);
            seen[i] = face.get();
        });
    for (auto& t : threads)
        t.join();
    // A set of the addresses collapses to one element when all eight threads got the same face
    // object. Reading through seen[0] afterwards relies on the cache still holding the face once
    // the threads have dropped their handles.
    EXPECT_EQ(std::set<const FontFace*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0], FaceCache::Get(LiberationSans).get());
    EXPECT_EQ(seen[0]->Family(), "Liberation Sans");
}

TEST(FaceCacheTest, RefusesFilesThatAreNoFont) {
    // The first file exists but does not parse as a font, the second cannot be opened; callers get
    // the same exception type for both.
    EXPECT_THROW(FaceCache::Get(std::string(DM_SOURCE_DIR) + "/CMakeLists.txt"), FontError);
    EXPECT_THROW(FaceCache::Get("/nonexistent/font.ttf"), FontError);
}

TEST(FontMetricsTest, LiberationSansDesignMetricsAreArials) {
    // These values are in design units, 2048 to the em, before any scaling. Signs differ by
    // source: winDescent is a positive distance below the baseline, while typoDescender is
    // negative there.
    const DesignMetrics& d = FaceCache::Get(LiberationSans)->Design();
    EXPECT_TRUE(d.hasOs2);
    EXPECT_EQ(d.unitsPerEm, 2048);
    EXPECT_EQ(d.winAscent, 1854);
    EXPECT_EQ(d.winDescent, 434);
    EXPECT_EQ(d.typoAscender, 1491);
    EXPECT_EQ(d.typoDescender, -431);
    EXPECT_EQ(d.typoLineGap, 307);
    EXPECT_EQ(d.hheaLineGap, 67);
    EXPECT_EQ(d.strikeoutSize, 102);
    EXPECT_EQ(d.strikeoutPosition, 530);
    EXPECT_EQ(d.underlineSize, 150);
    EXPECT_EQ(d.underlinePosition, -67); // the post table's value, not FreeType's stroke centre
}

TEST(FontMetricsTest, TextMetricsAtTwelvePointsOnA96DpiScreen) {
    // 12 points at 96 dpi is 12 * 96 / 72 = 16 pixels, the em that every value below scales to.
    const ScaledFont f = ScaledFont::Open({"Arial", 400, false}, 12.0, 96);
    EXPECT_EQ(f.Face().Family(), "Liberation Sans");
    EXPECT_EQ(f.EmPixels(), 16);
    const TextMetrics tm = f.GetTextMetrics();
    EXPECT_EQ(tm.ascent, 14); // 1854 * 16 / 2048 = 14.48
    EXPECT_EQ(tm.descent, 3); // 434 * 16 / 2048 = 3.39
    EXPECT_EQ(tm.height, 17);
    // Internal leading is the cell height beyond the em: 17 - 16 = 1.
    EXPECT_EQ(tm.internalLeading, 1);
    EXPECT_EQ(tm.externalLeading, 1); // 67 * 16 / 2048 = 0.52
    EXPECT_EQ(tm.weight, 400);
    EXPECT_EQ(f.CharWidth(U'W'), 15); // 1933 units
    EXPECT_EQ(f.CharWidth(U'i'), 4);
    EXPECT_EQ(f.CharWidth(U' '), 4);
    // CharAdvance keeps the fraction, about 15.10 for W, where CharWidth rounds to 15.
    EXPECT_NEAR(f.CharAdvance(U'W'), 1933 * 16.0 / 2048, 1e-12);
    const TextExtent e = f.GetTextExtent(std::string_view("Hello, World"));
    EXPECT_EQ(e.width, 88);
    EXPECT_EQ(e.height, 17);
    EXPECT_EQ(f.GetTextExtent(std::u32string_view(U"Hello, World")).width, 88);
}

TEST(FontMetricsTest, OutlineMetricsUseTheTypographicValues) {
    // Built from a face and an em size in pixels, so neither lookup nor dpi plays a part.
    const ScaledFont f(FaceCache::Get(LiberationSans), 72);
    const OutlineTextMetrics o = f.GetOutlineTextMetrics();
    EXPECT_EQ(o.emSquare, 2048);
    EXPECT_EQ(o.ascent, 52);   // 1491 * 72 / 2048 = 52.42
    EXPECT_EQ(o.descent, -15); // -431 -> -15.15
    EXPECT_EQ(o.lineGap, 11);  // 307 -> 10.79
    // Strokes scale and round the same way: 102 * 72 / 2048 = 3.59 gives 4, and the underline
    // position -67 gives -2.36, so -2.
    EXPECT_EQ(o.strikeoutSize, 4);
    EXPECT_EQ(o.strikeoutPosition, 19);
    EXPECT_EQ(o.underscoreSize, 5);
    EXPECT_EQ(o.underscorePosition, -2);
    // The nested text metrics still use the win values, 1854 giving 65.18 and 434 giving 15.26, so
    // the two ascents differ.
    EXPECT_EQ(o.textMetrics.ascent, 65);
    EXPECT_EQ(o.textMetrics.descent, 15);
}

TEST(FontMetricsTest, DejaVuSansAtSixteenPixels) {
    const ScaledFont f = ScaledFont::Open({"DejaVu Sans", 400, false}, 12.0, 96);
    const TextMetrics tm = f.GetTextMetrics();
    EXPECT_EQ(tm.ascent, 15);
    EXPECT_EQ(tm.descent, 4);
    // The em is 16 pixels again, yet the line is 19 high against 17 for Liberation Sans: height
    // follows the face, not the em alone.
    EXPECT_EQ(tm.height, 19);
    EXPECT_EQ(f.CharWidth(U'W'), 16);
}

TEST(FontMetricsTest, EmSizeInPixels) {
    // Pixels are points * dpi / 72, rounded to nearest: 10 points at 96 dpi is 13.33, so 13, and
    // 11 points is 14.67, so 15. Zero, negative or NaN points and a zero dpi give 0.
    struct {
        double points;
        int dpi;
        int pixels;
    } cases[] = {{12, 96, 16}, {10, 96, 13}, {11, 96, 15},
                 {9, 72, 9},   {72, 96, 96}, {0, 96, 0},
                 {-5, 96, 0},  {12, 0, 0},   {std::numeric_limits<double>::quiet_NaN(), 96, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaledFont::EmPixels(c.points, c.dpi), c.pixels) << c.points << " pt at " << c.dpi;
}

TEST(FontMetricsTest, MissingGlyphsAdvanceLikeTheMissingGlyphMark) {
    auto face = FaceCache::Get(LiberationSans);
    EXPECT_TRUE(face->HasGlyph(U'A'));
    EXPECT_FALSE(face->HasGlyph(U'\x4E00'));
    // Two characters the face lacks must measure alike and above zero, so unsupported text still
    // takes up room.
    EXPECT_EQ(face->AdvanceUnits(U'\x4E00'), face->AdvanceUnits(U'\x4E01'));
    EXPECT_GT(face->AdvanceUnits(U'\x4E00'), 0);
    // The euro sign lies outside Latin-1 and is in the face.
    EXPECT_TRUE(face->HasGlyph(U'\x20AC'));
    // A size of zero measures nothing and divides by nothing.
    const ScaledFont none(face, 0);
    EXPECT_EQ(none.GetTextExtent(std::string_view("abc")).width, 0);
    EXPECT_EQ(none.GetTextMetrics().height, 0);
}

} // namespace
