/*
 * Exercises the colour, background, colour scheme and default font helpers on decks the fixture
 * builds or opens. The tests prepare state through the wrappers, through fill XML or directly on
 * `model`, then compare what PPHelper reports. Two pieces of state steer the results:
 * `model->version`, which decides where a slide's background comes from, and the scheme table,
 * which stays empty until ReadColorScheme fills it and is then shared by the lookups and by
 * DmData's scheme colours. Colours are COLORREF values with red in the lowest byte, so 0x0000FF is
 * red.
 */
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/powerpoint/tests/PresentationFixture.h"

#include <filesystem>

using Colors = PresentationFixture;
using DmData::COLORREF;

// GetFillColor reduces any of these fills to one colour. A solid 123456 comes back with its bytes
// reversed as 0x563412. With two gradient stops, the expected channel lies three quarters of the
// way from the lower to the higher value: 0 and 255 give 191, 32 and 96 give 32 + 48 = 80, and
// equal values of 64 stay 64. A single stop gives its own colour, a pattern its foreground.
TEST_F(Colors, EffectiveFillColours) {
    const PptSlide slide = Slide(NewDeck(), 1);
    const struct {
        const char* fill;
        COLORREF expected;
    } cases[] = {
        {"<a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill>", 0x563412},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\">"
         "<a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst></a:gradFill>",
         DmData::MakeRgb(191, 0, 191)},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"204060\"/></a:gs><a:gs pos=\"100000\">"
         "<a:srgbClr val=\"604020\"/></a:gs></a:gsLst></a:gradFill>",
         DmData::MakeRgb(80, 64, 80)},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"00FF00\"/></a:gs></a:gsLst></a:gradFill>",
         DmData::MakeRgb(0, 255, 0)},
        {"<a:pattFill prst=\"pct50\"><a:fgClr><a:srgbClr val=\"102030\"/></a:fgClr><a:bgClr>"
         "<a:srgbClr val=\"FFFFFF\"/></a:bgClr></a:pattFill>",
         DmData::MakeRgb(0x10, 0x20, 0x30)},
    };
    for (const auto& c : cases) {
        // A new box per case keeps the fill of one case out of the next.
        const PptShape shape = AddBox(slide, 0, 0, 10, 10);
        SetFillXml(ModelShape(1, shape), c.fill);
        EXPECT_EQ(c.expected, PPHelper::GetFillColor(shape)) << c.fill;
    }
    // An empty shape counts as white; callers get no error to tell it from a white fill.
    EXPECT_EQ(PPHelper::White, PPHelper::GetFillColor(PptShape()));
}

TEST_F(Colors, SlideBackgroundFollowsMasterOrLayoutByVersion) {
    const PptPresentation deck = NewDeck(1);
    const PptSlide slide = Slide(deck, 1);
    // Master red, layout green: the two differ so that the result tells which of them was read.
    deck.GetSlideMaster().GetBackground().GetFill().GetForeColor().SetRGB(0x0000FF);
    const PptCustomLayout layout = slide.GetCustomLayout();
    // The layout has to stop following the master, or its own green would not be the background in
    // effect.
    layout.GetDispatch().Put("FollowMasterBackground", Automation::Variant::Long(0));
    layout.GetBackground().GetFill().GetForeColor().SetRGB(0x00FF00);

    EXPECT_EQ(0x0000FFu, PPHelper::GetMasterBackgroundColor(deck.GetSlideMaster()));
    // Version 11 takes the background from the master and skips the layout; version 12 takes the
    // layout's.
    model->version = "11.0";
    EXPECT_EQ(0x0000FFu, PPHelper::GetSlideBackgroundColor(slide));
    model->version = "12.0";
    EXPECT_EQ(0x00FF00u, PPHelper::GetSlideBackgroundColor(slide));

    // Setting a colour also ends the slide's following of its master, so the slide's own fill now
    // wins in both versions.
    PPHelper::SetSlideBackgroundColor(slide, 0x123456);
    EXPECT_EQ(0, slide.GetFollowMasterBackground());
    for (const char* version : {"11.0", "12.0"}) {
        model->version = version;
        EXPECT_EQ(0x123456u, PPHelper::GetSlideBackgroundColor(slide)) << version;
    }
    EXPECT_EQ(PPHelper::White, PPHelper::GetSlideBackgroundColor(PptSlide()));
}

TEST_F(Colors, SchemeTableFromTheCurrentMaster) {
    NewDeck(1);
    // 7 marks the variable as untouched: a failed lookup must return false and leave the caller's
    // value alone.
    COLORREF rgb = 7;
    for (int index : {0, 1, 2, 8})
        EXPECT_FALSE(PPHelper::GetSchemeColorRgb(index, rgb)) << "before the first read: " << index;
    EXPECT_FALSE(PPHelper::GetSchemeTextColor(rgb));
    EXPECT_EQ(7u, rgb);

    PPHelper::ReadColorScheme();
    EXPECT_EQ(8, PPHelper::GetCurrentColorScheme(App()).GetCount());
    // Indexes start at 1. The theme's EEECE1 and 1F497D are written red first here, and MakeRgb
    // puts them into COLORREF order.
    const struct {
        int index;
        COLORREF rgb; // the stand-in's default theme
    } entries[] = {{1, 0xFFFFFF},
                   {2, 0x000000},
                   {3, DmData::MakeRgb(0xEE, 0xEC, 0xE1)},
                   {4, DmData::MakeRgb(0x1F, 0x49, 0x7D)}};
    for (const auto& e : entries) {
        ASSERT_TRUE(PPHelper::GetSchemeColorRgb(e.index, rgb)) << e.index;
        EXPECT_EQ(e.rgb, rgb) << e.index;
    }
    // The text colour equals entry 2, black. `rgb` still holds entry 4 at this point, so a result
    // of 0 shows that it was written.
    ASSERT_TRUE(PPHelper::GetSchemeTextColor(rgb));
    EXPECT_EQ(0u, rgb);
    rgb = 7;
    // 0 and 9 lie just outside the eight entries and are refused without touching the output.
    EXPECT_FALSE(PPHelper::GetSchemeColorRgb(0, rgb));
    EXPECT_FALSE(PPHelper::GetSchemeColorRgb(9, rgb));
    EXPECT_EQ(7u, rgb);

    // Scheme colours of the model resolve through the table read last.
    EXPECT_EQ(DmData::MakeRgb(0x1F, 0x49, 0x7D), DmData::SchemeColor(4).GetRgb());

    // The master view reads the shown master's scheme too.
    Window()->viewType = 2;
    PPHelper::ReadColorScheme();
    EXPECT_TRUE(PPHelper::GetSchemeColorRgb(8, rgb));

    // Nothing running: the table is emptied.
    Quit();
    // The table has to be read again after the program has gone; this read finds no scheme and
    // leaves no old entries behind.
    PPHelper::ReadColorScheme();
    EXPECT_FALSE(PPHelper::GetSchemeColorRgb(1, rgb));
}

TEST_F(Colors, DefaultTextFontOfTheMastersBody) {
    const PptPresentation deck = NewDeck(1);
    std::string font = "Keep";
    int size = 11;
    EXPECT_FALSE(PPHelper::GetDefaultTextFont(font, size)); // the body placeholder holds no text
    EXPECT_EQ("Keep", font);
    EXPECT_EQ(11, size);

    // Item 2 of the master's shapes is the body placeholder, the one whose font the helper
    // reports.
    const PptShape body = deck.GetSlideMaster().GetShapes().GetItem(2L);
    const PptTextRange text = body.GetTextFrame().GetTextRange();
    text.SetText("Body text");
    text.GetFont().SetName("Liberation Serif");
    // The size is cut to a whole number, not rounded: 28.6 gives 28.
    text.GetFont().SetSize(28.6f);
    ASSERT_TRUE(PPHelper::GetDefaultTextFont(font, size));
    EXPECT_EQ("Liberation Serif", font);
    EXPECT_EQ(28, size);

    // With the body placeholder gone there is no font to report, and the caller's name stays as it
    // was.
    body.Delete();
    font = "Keep";
    EXPECT_FALSE(PPHelper::GetDefaultTextFont(font, size));
    EXPECT_EQ("Keep", font);
}

TEST_F(Colors, ShapeColoursAsDisplayProperties) {
    const PptSlide slide = Slide(NewDeck(), 1);

    // Style colours: a scheme fill (accent1 = 5), no line colour read.
    const PptShape styled = AddBox(slide, 0, 0, 10, 10);
    DmData::DisplayProperties a(0);
    // With both flags off the line is left out, and the fill keeps its scheme index instead of
    // being resolved to RGB.
    PPHelper::GetShapeColors(styled, a, false, false);
    EXPECT_EQ(DmData::Color::KindScheme, a.GetFillColor().GetKind());
    EXPECT_EQ(5, a.GetFillColor().GetSchemeIndex());
    EXPECT_EQ(1.0, a.GetTransparency());
    EXPECT_FALSE(a.HasLine());

    // An RGB fill with transparency, a visible line of 2.5 points.
    const PptShape plain = AddBox(slide, 0, 0, 10, 10);
    plain.GetFill().GetForeColor().SetRGB(0x112233);
    // DisplayProperties counts the other way round from the shape: 1.0 is opaque, so a
    // transparency of 0.25 is stored as 1 - 0.25 = 0.75.
    plain.GetFill().SetTransparency(0.25f);
    plain.GetLine().SetWeight(2.5f);
    plain.GetLine().GetForeColor().SetRGB(0x445566);
    DmData::DisplayProperties b(0);
    PPHelper::GetShapeColors(plain, b, true, true);
    EXPECT_EQ(DmData::Color::KindRgb, b.GetFillColor().GetKind());
    EXPECT_EQ(0x112233u, b.GetFillColor().GetRgb());
    EXPECT_NEAR(0.75, b.GetTransparency(), 1e-6);
    EXPECT_DOUBLE_EQ(2.5, b.GetLineWidth());
    EXPECT_EQ(0x445566u, b.GetLineColor().GetRgb());

    // Hidden fill and line.
    const PptShape hidden = AddBox(slide, 0, 0, 10, 10);
    SetFillXml(ModelShape(1, hidden), "<a:noFill/>");
    hidden.GetLine().SetVisible(0);
    DmData::DisplayProperties c(0);
    // Values set beforehand show whether the helper overwrites them or leaves them.
    c.SetFillColor(DmData::Color(0x010203));
    c.SetTransparency(0.5);
    PPHelper::GetShapeColors(hidden, c, false, false);
    EXPECT_EQ(0x010203u, c.GetFillColor().GetRgb()); // unchanged without includeHiddenFill
    EXPECT_EQ(0.5, c.GetTransparency());
    c.SetLineColor(DmData::Color(0x0A0B0C));
    c.SetLineWidth(4);
    // With both flags on, a hidden fill and line clear what was there and put transparency and
    // line width back to 1.
    PPHelper::GetShapeColors(hidden, c, true, true);
    EXPECT_FALSE(c.HasFill());
    EXPECT_EQ(1.0, c.GetTransparency());
    EXPECT_FALSE(c.HasLine());
    EXPECT_EQ(1.0, c.GetLineWidth());

    DmData::DisplayProperties d(0);
    // An empty shape is accepted and leaves the properties without a fill.
    EXPECT_NO_THROW(PPHelper::GetShapeColors(PptShape(), d, true, true));
    EXPECT_FALSE(d.HasFill());
    EXPECT_TRUE(PPHelper::GetDefaultShape().IsEmpty());
}

// A deck saved by the stand-in: portrait, a title slide whose layout has its
// own background, a slide with its own background and shapes named Picture,
// Picture 2 and Hidden (hidden), and body text on the master.
TEST_F(Colors, HelpersOverASavedDeck) {
    const std::string path = std::string(DM_TESTDATA) + "/helpers.pptx";
    model->Open(path, true);
    const PptApplication app = App();
    EXPECT_EQ(std::filesystem::path(path).parent_path().string(), PPHelper::GetActivePresentationPath());
    EXPECT_TRUE(PPHelper::GetSlideOrientation());
    float width = 0, height = 0;
    PPHelper::GetSlideSize(app, width, height);
    EXPECT_EQ(540, width);
    EXPECT_EQ(720, height);

    const PptSlide title = PPHelper::GetSlides(app).GetItem(1L);
    const PptSlide shapes = PPHelper::GetSlides(app).GetItem(2L);
    EXPECT_EQ("Fixture Deck", PPHelper::GetSlideTitle(title));
    // The title slide has no background of its own, so the version decides: white from the master
    // in 11, the layout's green in 12. The second slide's own colour is used directly.
    model->version = "11.0";
    EXPECT_EQ(PPHelper::White, PPHelper::GetSlideBackgroundColor(title));
    model->version = "12.0";
    EXPECT_EQ(0x00FF00u, PPHelper::GetSlideBackgroundColor(title));
    EXPECT_EQ(0x336699u, PPHelper::GetSlideBackgroundColor(shapes));

    float l = 0, t = 0, r = 0, b = 0;
    // The result is left, top, right, bottom, not width and height; the hidden shape adds nothing
    // to it.
    ASSERT_TRUE(PPHelper::GetVisibleShapesExtent(shapes, l, t, r, b));
    EXPECT_EQ((std::vector<float>{40, 60, 300, 140}), (std::vector<float>{l, t, r, b}));

    // NameNewShape is given the application, not a slide, so the window is first moved to slide 2,
    // where Picture and Picture 2 are taken.
    Window()->slideIndex = 2;
    EXPECT_EQ(shapes.GetSlideID(), PPHelper::GetCurrentSlideID(app));
    const PptShape added = AddBox(shapes, 0, 0, 10, 10);
    PPHelper::NameNewShape(app, added, "Picture");
    EXPECT_EQ("Picture 3", added.GetName());

    std::string font;
    int size = 0;
    ASSERT_TRUE(PPHelper::GetDefaultTextFont(font, size));
    EXPECT_EQ("Liberation Serif", font);
    EXPECT_EQ(28, size);
}
