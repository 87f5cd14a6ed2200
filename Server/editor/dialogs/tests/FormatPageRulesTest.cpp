// What OK changes on the format pages and the background dialog, from the
// values shown; no windows.
#include "Server/editor/dialogs/ColorsAndLinesPropertyPage.h"
#include "Server/editor/dialogs/FormatBackgroundDlg.h"
#include "Server/editor/dialogs/MaterialPropertyPage.h"
#include "Server/editor/dialogs/PicturePropertyPage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace DmView;

namespace {

// A page opened on a red fill 25% lighter, a 1.5 pt line and arrows at both
// ends.
ColorsAndLinesValues Opened() {
    // The colours, their numbers and the shown texts agree: 0x0000FF stands in both fill and
    // fillRgb, and a shade of 0.25 is 25 in lighter and "25 %" in lighterText. Keep them in step
    // when changing one, or the "unchanged" case would find a difference that no edit made.
    ColorsAndLinesValues v;
    v.canFill = v.canLine = v.canTransparency = v.canArrowheads = true;
    v.fill = DmData::Color(0x0000FF);
    v.fill.SetLighter(0.25);
    v.line = DmData::Color(0x000000);
    v.fillRgb = 0x0000FF;
    v.lineRgb = 0;
    v.lighter = 25;
    v.lighterText = "25 %";
    v.darkerText = " 0 %";
    v.width = 1.5;
    v.weightText = "1.50 pt";
    return v;
}

// Each case edits one fresh copy of Opened() and compares it with another, so whatever the result
// holds comes from that case's edit alone.
TEST(ColorsAndLinesRules, WhatOkChanges) {
    struct Case {
        const char* name;
        std::function<void(ColorsAndLinesValues&)> edit;
        std::function<void(const ColorsAndLinesChanges&)> check;
    } cases[] = {
        {"unchanged", [](ColorsAndLinesValues&) {},
         [](const ColorsAndLinesChanges& c) {
             // A change that tests false is not issued. Nothing was edited here, so none of the
             // four may hold a value.
             EXPECT_FALSE(c.transparency || c.fill || c.line || c.width);
             // Style 0 in the result means that this end of the line is left as it is.
             EXPECT_EQ(c.beginStyle + c.endStyle, 0);
         }},
        {"bar fully right", [](ColorsAndLinesValues& v) { v.transparency = 100; },
         [](const ColorsAndLinesChanges& c) { EXPECT_EQ(c.transparency, 1.0); }},
        {"weight with unit", [](ColorsAndLinesValues& v) { v.weightText = "12 pt"; },
         [](const ColorsAndLinesChanges& c) { EXPECT_EQ(c.width, 12.0); }},
        {"weight without unit", [](ColorsAndLinesValues& v) { v.weightText = "12"; },
         [](const ColorsAndLinesChanges& c) { EXPECT_EQ(c.width, 12.0); }},
        {"weight cleared", [](ColorsAndLinesValues& v) { v.weightText = ""; },
         [](const ColorsAndLinesChanges& c) { EXPECT_EQ(c.width, 0.0); }},
        {"no fill keeps the shades",
         [](ColorsAndLinesValues& v) {
             // -1 is how a picker reports no colour. The result is still a fill change: an unset
             // colour that keeps the lighter part of 0.25 and takes the darker part from the text,
             // "10 %" becoming 0.10.
             v.fillRgb = -1;
             v.darkerText = "10 %";
         },
         [](const ColorsAndLinesChanges& c) {
             // Asserted, not just expected, because the lines below look inside the fill.
             ASSERT_TRUE(c.fill);
             EXPECT_FALSE(c.fill->IsSet());
             EXPECT_DOUBLE_EQ(c.fill->GetLighter(), 0.25);
             EXPECT_DOUBLE_EQ(c.fill->GetDarker(), 0.10);
         }},
        {"new fill colour", [](ColorsAndLinesValues& v) { v.fillRgb = 0x00FF00; },
         [](const ColorsAndLinesChanges& c) {
             ASSERT_TRUE(c.fill);
             EXPECT_EQ(c.fill->GetRgbValue(), 0x00FF00u);
             EXPECT_FALSE(c.line);
         }},
        {"line drops its shades", [](ColorsAndLinesValues& v) { v.lineRgb = 0xFF0000; },
         [](const ColorsAndLinesChanges& c) {
             ASSERT_TRUE(c.line);
             EXPECT_EQ(c.line->GetRgbValue(), 0xFF0000u);
             EXPECT_EQ(c.line->GetLighter(), 0.0);
         }},
        {"no line", [](ColorsAndLinesValues& v) { v.lineRgb = -1; },
         [](const ColorsAndLinesChanges& c) { EXPECT_TRUE(c.line && !c.line->IsSet()); }},
        {"one end set", [](ColorsAndLinesValues& v) { v.endStyle = 3; },
         [](const ColorsAndLinesChanges& c) {
             // The end that was not touched stays at 0, so setting one end cannot overwrite the
             // other.
             EXPECT_EQ(c.beginStyle, 0);
             // The list index is stored one higher, 3 becoming 4, which keeps 0 free for "no
             // change".
             EXPECT_EQ(c.endStyle, 4);
         }},
    };
    for (const Case& c : cases) {
        // The checks sit in lambdas shared by one loop, so without the trace a failure would not
        // tell which case it came from.
        SCOPED_TRACE(c.name);
        ColorsAndLinesValues shown = Opened();
        c.edit(shown);
        c.check(ColorsAndLinesChanges::Between(Opened(), shown));
    }
}

// Between compares the exact values the page opened with against the numbers read from its texts,
// so rounding for display counts as a difference.
TEST(ColorsAndLinesRules, ShownRoundingIsAppliedOnlyWhenItDiffers) {
    // A width and a shade with more decimals than shown: the shown value
    // differs and is applied; a common arrow style is set again.
    ColorsAndLinesValues opened = Opened();
    // The text "1.50 pt" reads back as 1.5, which is not 1.504, so the width is issued as 1.5.
    opened.width = 1.504;
    // In the same way "25 %" gives 25, not 25.4, and the fill is issued with a lighter part of
    // 0.25.
    opened.lighter = 25.4;
    opened.beginStyle = opened.endStyle = 1;
    const ColorsAndLinesChanges c = ColorsAndLinesChanges::Between(opened, Opened());
    EXPECT_EQ(c.width, 1.5);
    ASSERT_TRUE(c.fill);
    EXPECT_DOUBLE_EQ(c.fill->GetLighter(), 0.25);
    ColorsAndLinesValues again = Opened();
    again.beginStyle = again.endStyle = 1;
    // Both sides are the same object, yet the styles are issued: index 1 becomes style 2 at each
    // end. Unlike the width, a selected style is not held back for being equal.
    const ColorsAndLinesChanges same = ColorsAndLinesChanges::Between(again, again);
    EXPECT_EQ(same.beginStyle, 2);
    EXPECT_EQ(same.endStyle, 2);

    // Index 3 at either end is enough to enable the fill, and -1, no selection, at the other end
    // does not prevent it. Indices 1 and 2 together do not.
    EXPECT_TRUE(ColorsAndLinesValues::FillEnabledForStyles(0, 3));
    EXPECT_TRUE(ColorsAndLinesValues::FillEnabledForStyles(3, -1));
    EXPECT_FALSE(ColorsAndLinesValues::FillEnabledForStyles(1, 2));
}

TEST(SurfaceRules, DescriptionsAndEqualShines) {
    // A name belongs to one exact value, not to a range: 30 has one and 31 has none.
    const std::pair<int, std::string> names[] = {{0, "Matte"},       {30, "Eggshell"},   {31, ""},
                                                 {60, "Semi-gloss"}, {90, "Full-gloss"}, {100, ""}};
    for (const auto& [shininess, name] : names)
        EXPECT_EQ(SurfaceValues::Description(shininess), name) << shininess;

    // Builds properties that carry only the shine part. An rgb of -1 stands for no shine colour:
    // the flag is then false, and 0 is passed so that -1 is not converted to a huge unsigned
    // colour.
    auto shine = [](int shininess, std::int32_t rgb) {
        DmData::DisplayProperties p(DmData::DisplayProperties::ShineMask);
        p.SetShininess(shininess);
        p.SetShineColorRgb(rgb != -1, DmData::COLORREF(rgb < 0 ? 0 : rgb));
        return p;
    };
    // The properties an item had, the shininess and colour shown on OK, and whether a change must
    // come out of the two.
    struct Case {
        DmData::DisplayProperties before;
        int shininess;
        std::int32_t rgb;
        bool issues;
    } cases[] = {
        {shine(0, -1), 0, 0xFF0000, false},            // matte ignores the colour
        {shine(30, -1), 30, -1, false},                // unchanged
        {shine(30, -1), 30, 0xFFFFFF, true},           // a colour where there was none
        {shine(30, 0x00FF00), 30, 0x00FF00, false},    // same colour
        {shine(30, 0x00FF00), 60, 0x00FF00, true},     // shinier
        {DmData::DisplayProperties(0), 60, -1, false}, // no shine part
    };
    for (const Case& c : cases) {
        SurfaceValues v;
        // True in every case, so the outcome depends only on the properties before and the values
        // shown.
        v.applies = true;
        v.shininess = c.shininess;
        v.shineRgb = c.rgb;
        const std::optional<DmData::DisplayProperties> change = v.Change(c.before);
        EXPECT_EQ(change.has_value(), c.issues) << c.shininess << " " << c.rgb;
        if (change) {
            // The mask names the shine and nothing else, so the change carries no other display
            // property with it.
            EXPECT_EQ(change->GetMask(), DmData::DisplayProperties::ShineMask);
            EXPECT_EQ(change->GetShininess(), c.shininess);
        }
    }
}

TEST(PictureRules, ReadAndWhatOkDoes) {
    // The "_file " prefix marks a linked picture. Read strips it, so the name shows only the path;
    // an id without it, such as "sky_2" below, is a stored picture whose name cannot be edited.
    const PictureValues link = PictureValues::Read("_file pictures/sky.png", true);
    EXPECT_TRUE(link.hasPicture && link.linked && link.wrap);
    EXPECT_EQ(link.pictureText, "pictures/sky.png");
    EXPECT_TRUE(link.NameEnabled());
    // A picture that was only read has no preview path; one appears after typing or selecting.
    EXPECT_EQ(link.PreviewPath("/decks"), "");
    const PictureValues stored = PictureValues::Read("sky_2", true);
    EXPECT_FALSE(stored.linked);
    EXPECT_FALSE(stored.NameEnabled());
    EXPECT_TRUE(stored.RemoveEnabled());

    // Typing a link's path previews it from the presentation's folder.
    PictureValues typed = link;
    typed.Typed("other.png");
    EXPECT_EQ(typed.PreviewPath("/decks"), "/decks/other.png");
    EXPECT_TRUE(typed.SetsPicture());

    // Removed and then selected again: only the new picture is set.
    PictureValues replaced = stored;
    // Remove alone asks for the fill to go. Select afterwards withdraws that, so OK does not both
    // remove the fill and set a picture.
    replaced.Remove();
    EXPECT_FALSE(replaced.RemoveEnabled());
    EXPECT_TRUE(replaced.RemovesFill());
    replaced.Select("/tmp/new.png", false);
    EXPECT_FALSE(replaced.RemovesFill());
    EXPECT_TRUE(replaced.SetsPicture());
    // An absolute path is previewed as it stands and is not joined to the folder.
    EXPECT_EQ(replaced.PreviewPath("/decks"), "/tmp/new.png");
    EXPECT_FALSE(replaced.SetsWrap());

    // Removed: the fill goes, nothing else.
    PictureValues removed = stored;
    removed.Remove();
    EXPECT_TRUE(removed.RemovesFill());
    EXPECT_FALSE(removed.SetsPicture() || removed.SetsWrap());

    // "Fill all sides" without a picture issues nothing.
    PictureValues none = PictureValues::Read("", false);
    // This differs from the false it was read with, but the setting is only issued together with a
    // picture.
    none.wrap = true;
    EXPECT_FALSE(none.RemovesFill() || none.SetsPicture() || none.SetsWrap());
}

TEST(BackgroundRules, AChangeOnlyWhenSomethingDiffers) {
    // pickerRgb is the colour chosen in the dialog and stored is the one kept behind it; Colour()
    // picks between the two.
    BackgroundValues initial;
    initial.pickerRgb = 0x336699;
    initial.stored = 0x336699;
    EXPECT_FALSE(initial.Differs(initial));
    BackgroundValues transparent = initial;
    transparent.transparent = true;
    EXPECT_TRUE(transparent.Differs(initial));
    // Back to the default state: no colour, the stored one kept with it.
    BackgroundValues cleared = initial;
    // With -1 in the picker Colour() falls back to the stored 0x336699. The colour is then the
    // same as before, but Differs still reports a change.
    cleared.pickerRgb = -1;
    EXPECT_TRUE(cleared.Differs(initial));
    EXPECT_EQ(cleared.Colour(), 0x336699u);
    // The stored colour is still 0x336699 here, so this shows that a picked colour wins over it.
    BackgroundValues picked = initial;
    picked.pickerRgb = 0x00FF00;
    EXPECT_EQ(picked.Colour(), 0x00FF00u);
}

} // namespace
