// The add-in's tables and rules, as tables.
#include "Addin/core/FrameFilter.h"
#include "Addin/core/SettingsStore.h"
#include "Addin/core/StringTable.h"
#include "Addin/core/Toolbar.h"
#include "Addin/core/ToolbarPosition.h"
#include "Addin/core/frmResolution.h"
#include "Addin/signals/ProgramSignals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace DioramixAddIn;

// Runs one table object through a locale without a satellite file and then one with it, so both
// the built-in texts and the overriding ones are seen.
TEST(Strings, SatelliteIsFoundByLocaleAndOverridesOnlyWhatItHas) {
    // The locale id is written in upper-case hex without leading zeros, so 0x0C0A gives C0A.
    EXPECT_EQ("DioramixAddIn409.clsResources", StringTable::SatelliteName(0x0409));
    EXPECT_EQ("DioramixAddIn407.clsResources", StringTable::SatelliteName(0x0407));
    EXPECT_EQ("DioramixAddInC0A.clsResources", StringTable::SatelliteName(0x0C0A));
    EXPECT_EQ(0x0407u, StringTable::LocaleIdOf("de_DE.UTF-8"));
    EXPECT_EQ(0x0407u, StringTable::LocaleIdOf("de_LU")); // the language when the region is unknown
    // A locale name that holds no language gives the English id.
    EXPECT_EQ(0x0409u, StringTable::LocaleIdOf("C.UTF-8"));

    const auto folder =
        std::filesystem::temp_directory_path() / ("addin-strings-" + std::to_string(getpid()));
    // A satellite line is a number, a tab and the text. The sample mixes a CRLF ending, a plain
    // one and a line with no tab, which must not spoil the entries before it.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "DioramixAddIn407.clsResources")
        << "101\tBereich\r\n119\tDioramix startet nicht.\nbad\n";
    StringTable strings;
    strings.InitResources(folder, 0x0409);
    EXPECT_FALSE(strings.HasOverride());
    EXPECT_EQ("Panel", strings.Get(101));
    strings.InitResources(folder, 0x0407);
    EXPECT_TRUE(strings.HasOverride());
    EXPECT_EQ("Bereich", strings.Get(101));
    EXPECT_EQ("Dioramix startet nicht.", strings.Get(119));
    EXPECT_EQ("There are no slides.", strings.Get(122)); // not in the override: English
    std::filesystem::remove_all(folder);
}

// No InitResources call is made here, so the lookups run on the built-in English texts.
TEST(Strings, HashCaptionsAndBoxes) {
    StringTable strings;
    // A caption is replaced only if a known number follows the # and then ends or meets a blank.
    // "#12x" fails that and stays whole, as does "#999 Kept", number included.
    const std::map<std::string, std::string> captions{
        {"#137 &Reset Values", "&Reset Values"},
        {"#145", StringTable::English(145)},
        {"#999 Kept", "#999 Kept"}, // no such text: the design text stays
        {"Plain", "Plain"},
        {"#12x", "#12x"},
        {"", ""}};
    for (const auto& [in, out] : captions)
        EXPECT_EQ(out, strings.LocalizeCaption(in)) << in;
    const ErrorBox box =
        MakeErrorBox("Update All Dioramix Images", "The presentation was closed.", -2147352567);
    EXPECT_EQ("Error: Update All Dioramix Images: The presentation was closed. (-2147352567)", box.text);
    EXPECT_EQ("Error in Dioramix", box.title);
    // PlainCaption drops a single & and trailing dots, while a doubled && stands for one real
    // ampersand.
    EXPECT_EQ("Update All Dioramix Images", PlainCaption("Up&date All Dioramix Images"));
    EXPECT_EQ("Show Dioramix Panel", PlainCaption("Show Dioramix &Panel..."));
    EXPECT_EQ("A&B", PlainCaption("A&&B"));
}

// The enum, the table and the tags must agree, because a button's enum value is also its index in
// the table.
TEST(Toolbar, ButtonsTagsAndGroups) {
    ASSERT_EQ(19u, Buttons().size());
    std::string groups;
    for (size_t i = 0; i < Buttons().size(); ++i) {
        EXPECT_EQ(i, static_cast<size_t>(Buttons()[i].button)) << "the table follows the bar's order";
        // value() throws for a tag that is not found, so a missing one fails the test too.
        EXPECT_EQ(Buttons()[i].button, ButtonByTag(Buttons()[i].tag).value());
        // Each tag that opens a group is added with a blank after it, hence the trailing blank in
        // the expected text.
        if (Buttons()[i].beginGroup)
            groups += std::string(Buttons()[i].tag) + " ";
    }
    EXPECT_EQ("DioramixConvertList DioramixInsertShape DioramixResolution DioramixCompress DioramixHelp ",
              groups);
    EXPECT_FALSE(ButtonByTag("dioramixedit")); // tags compare exactly
    EXPECT_EQ(984, SpecOf(Button::Help).faceId);
    EXPECT_EQ(487, SpecOf(Button::About).faceId);
    EXPECT_EQ(StyleIconAndCaption, SpecOf(Button::Edit).style);
}

// Spells the enabled state of the whole bar as one 19-character string per view, so a change to
// any button shows by its place in the string.
TEST(Toolbar, EnablingTable) {
    struct Case {
        const char* what;
        ViewState state;
        const char* expected; // 1 enabled, 0 disabled, - left as created
    };
    // Per button in bar order (Panel, Templates, InsertList, Charts, Layouts, ConvertList,
    // ConvertShapes, InsertShape, InsertSlide, Edit, Resolution, Publish, PublishAll, UpdateOne,
    // UpdateAll, UpdateAndImproveAll, Compress, Help, About).
    const Case cases[] = {
        {"last presentation closing", {false, false, false, false}, "11111100001000000--"},
        {"slide view, nothing selected", {true, true, false, true}, "11111101111010111--"},
        {"slide view, shapes selected", {true, true, true, true}, "11111111111111111--"},
        {"slide master view", {true, true, false, false}, "11111101011000001--"},
        {"sorter view", {true, false, false, false}, "11111100001000001--"},
    };
    for (const Case& c : cases) {
        std::string got;
        for (const ButtonSpec& b : Buttons()) {
            // An empty result differs from false: Help and About have no rule and print as a dash.
            const auto e = EnabledState(b.button, c.state);
            got += e ? (*e ? '1' : '0') : '-';
        }
        EXPECT_EQ(c.expected, got) << c.what;
    }
}

// Only the leading whole number counts, after any blanks; text without one gives 0 instead of an
// error.
TEST(Toolbar, VersionRules) {
    const std::map<std::string, int> versions{{"11.0", 11},  {"12.0", 12}, {"16.0", 16}, {"9", 9},
                                              {" 10.5", 10}, {"", 0},      {"abc", 0}};
    for (const auto& [text, major] : versions)
        EXPECT_EQ(major, ParseMajorVersion(text)) << text;
    EXPECT_TRUE(IsBeforeVersion12(11));
    EXPECT_FALSE(IsBeforeVersion12(12));
}

// The steps are compared as a sequence, so their order counts as well: Position comes first and
// Visible last.
TEST(Toolbar, PositionRestoreTable) {
    using Stored = std::map<std::string, std::string>;
    using Steps = std::vector<BarAssignment>;
    const Steps firstRun{{"Position", 1}, {"Visible", 1}};
    // The floating case stores RowIndex 2 and Visible False, yet yields no row step and Visible 1.
    // The docked case stores Width 900, which is dropped. One unreadable value discards all the
    // stored ones, so no half-restored bar results.
    const std::vector<std::pair<Stored, Steps>> cases{
        {{}, firstRun},
        {{{"Position", ""}}, firstRun},
        // Floating: the width, and always shown.
        {{{"Position", "4"},
          {"RowIndex", "2"},
          {"Width", "300"},
          {"Left", "10"},
          {"Top", "20"},
          {"Visible", "False"}},
         {{"Position", 4}, {"Width", 300}, {"Left", 10}, {"Top", 20}, {"Visible", 1}}},
        // Docked: the row, and the stored visibility.
        {{{"Position", "1"},
          {"RowIndex", "2"},
          {"Width", "900"},
          {"Left", "0"},
          {"Top", "50"},
          {"Visible", "False"}},
         {{"Position", 1}, {"RowIndex", 2}, {"Left", 0}, {"Top", 50}, {"Visible", 0}}},
        {{{"Position", "3"}, {"RowIndex", "1"}, {"Left", "-5"}, {"Top", "7"}, {"Visible", "True"}},
         {{"Position", 3}, {"RowIndex", 1}, {"Left", -5}, {"Top", 7}, {"Visible", 1}}},
        // Damaged values: the first-run placement.
        {{{"Position", "top"}}, firstRun},
        {{{"Position", "1"}, {"RowIndex", "x"}, {"Left", "0"}, {"Top", "0"}, {"Visible", "True"}}, firstRun},
        {{{"Position", "1"}, {"RowIndex", "1"}, {"Left", "0"}, {"Top", "0"}, {"Visible", "maybe"}}, firstRun},
    };
    for (const auto& [stored, steps] : cases) {
        // A missing key reads as an empty string, which is why an absent Position and an empty one
        // both lead to the first-run steps.
        const auto got = PositionRestoreSteps([&](const char* key) {
            const auto it = stored.find(key);
            return it == stored.end() ? std::string() : it->second;
        });
        EXPECT_EQ(steps, got) << (stored.count("Position") ? stored.at("Position") : "(none)");
    }
}

// Move, Size and SetFocus give the same action whether or not an edit is under way. For the other
// five messages only the flag depends on it, and they carry no signal.
TEST(FrameFilter, DecisionTable) {
    using M = Office::FrameMessage;
    namespace S = ProgramSignals;
    struct Case {
        M message;
        FrameAction whileEditing, otherwise;
    };
    const Case cases[] = {
        {M::Move, {true, {S::FrameChanged}}, {true, {S::FrameChanged}}},
        {M::Size, {true, {S::FrameChanged}}, {true, {S::FrameChanged}}},
        {M::SetFocus, {true, {S::FrameFocused}}, {true, {S::FrameFocused}}},
        {M::Minimize, {false, {}}, {true, {}}},
        {M::Maximize, {false, {}}, {true, {}}},
        {M::Restore, {false, {}}, {true, {}}},
        {M::Close, {false, {}}, {true, {}}},
        {M::StartSizing, {false, {}}, {true, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.whileEditing, DecideFrameMessage(c.message, true)) << static_cast<int>(c.message);
        EXPECT_EQ(c.otherwise, DecideFrameMessage(c.message, false)) << static_cast<int>(c.message);
    }
}

// The shown number is the value times 0.072 for inches or 0.02835 for centimetres, with two
// decimals: 700 gives 50.40 and 19.85. The rounded metric factor matters, since dividing 180 by
// 2.54 would show 70.87 where 70.88 is expected.
TEST(Resolution, ShownValuesInBothUnits) {
    struct Case {
        std::int16_t value;
        bool metric;
        const char* text;
    };
    const Case cases[] = {{700, false, "50.40"}, {2500, false, "180.00"},  {1250, false, "90.00"},
                          {2500, true, "70.88"}, {1250, true, "35.44"},    {700, true, "19.85"},
                          {1, false, "0.07"},    {32767, false, "2359.22"}};
    for (const Case& c : cases) {
        frmResolution form;
        form.UseMetric = c.metric;
        EXPECT_EQ(c.text, form.FormatValue(c.value)) << c.value << (c.metric ? " cm" : " in");
    }
    // The constructor's separator serves both directions, so a text the form has shown can be read
    // back.
    frmResolution german(",");
    EXPECT_EQ("50,40", german.FormatValue(700));
    EXPECT_EQ(700, german.ParseValue("50,40").value());
}

// Reading divides by the same factors. Ties go to the even neighbour, so 0.18 (2.5) gives 2 where
// rounding half up would give 3. The range is checked after rounding, and a result beyond 32767 is
// refused, not wrapped. Negative numbers are still read here; OnOK turns them down.
TEST(Resolution, ReadingRoundsHalfToEvenIntoSixteenBits) {
    struct Case {
        const char* text;
        bool metric;
        std::optional<std::int16_t> value;
    };
    const Case cases[] = {
        {"100", false, 1389},  // 100 / 0.072 = 1388.9
        {"0.108", false, 2},   // 1.5
        {"0.18", false, 2},    // 2.5
        {"0.252", false, 4},   // 3.5
        {"0.042525", true, 2}, // 1.5 per cm
        {"0.070875", true, 2}, // 2.5 per cm
        {" 50.40 ", false, 700},
        {"2359.224", false, 32767},
        {"2359.26", false, std::nullopt}, // 32767.5 rounds to 32768
        {"3000", false, std::nullopt},    // 41667
        {"-1", false, -14},
        {"", false, std::nullopt},
        {"abc", false, std::nullopt},
        {"1.2.3", false, std::nullopt},
        {"12 kg", false, std::nullopt},
    };
    for (const Case& c : cases) {
        frmResolution form;
        form.UseMetric = c.metric;
        EXPECT_EQ(c.value, form.ParseValue(c.text)) << c.text;
    }
}

// Two decimals shift a value by at most 0.005, which is about 0.18 of a step of 0.02835 and less
// for inches, so rounding finds the old number again.
TEST(Resolution, EveryValueSurvivesTheUnitChange) {
    // Two decimals of either unit are finer than one pixel per 1000 points.
    for (bool metric : {false, true}) {
        frmResolution form;
        form.UseMetric = metric;
        // The counter is an int because a 16-bit one could not pass 32767 to end the loop. It
        // starts at 1, which leaves the 0 from value_or free to mean a failed read.
        for (int v = 1; v <= 32767; ++v)
            ASSERT_EQ(v, form.ParseValue(form.FormatValue(static_cast<std::int16_t>(v))).value_or(0))
                << v << (metric ? " cm" : " in");
    }
    frmResolution form;
    form.ShowValues();
    const auto inches = form.texts;
    // The unit change reads the texts and writes them anew: 180.00 becomes 2500 and then 70.88; on
    // the way back 70.88 / 0.02835 = 2500.2 rounds to 2500 and shows 180.00.
    ASSERT_TRUE(form.OnUnitsChange(1));
    EXPECT_EQ("70.88", form.texts[1]);
    ASSERT_TRUE(form.OnUnitsChange(0));
    EXPECT_EQ(inches, form.texts);
}

TEST(Resolution, NoResolutionOfZeroOrLessIsTaken) {
    frmResolution form;
    form.ShowValues();
    for (const char* bad : {"0", "-3", "0.01", "x"}) {
        // The bad text sits in the middle, so the field before it is read and the one after it is
        // not reached.
        form.texts = {"60", bad, "90.00"};
        EXPECT_FALSE(form.OnOK()) << bad;
        EXPECT_FALSE(form.SaveValues);
        EXPECT_EQ(2500, form.BestQualityResolution_PixelsPer1000Points) << bad;
        EXPECT_FALSE(form.OnUnitsChange(1)) << bad;
        EXPECT_FALSE(form.UseMetric);
    }
    // OnOK stores each value as it reads it, so a refusal does not undo the first: 60 / 0.072 =
    // 833.3 stays as 833. Callers must look at SaveValues before using the numbers.
    EXPECT_EQ(833, form.DraftQualityResolution_PixelsPer1000Points) << "read before the bad one";
    // The reset shows the defaults, not the stored values; otherwise the 833 kept above would
    // appear as 59.98.
    form.OnResetValues();
    EXPECT_EQ((std::array<std::string, 3>{"50.40", "180.00", "90.00"}), form.texts);
}

// Unreadable text gives an empty result, which lets a caller tell it from a stored False or 0.
TEST(Settings, TextsReadBack) {
    EXPECT_EQ(true, ParseBool("True"));
    EXPECT_EQ(false, ParseBool("FALSE"));
    // -1 is how Basic writes True as a number.
    EXPECT_EQ(true, ParseBool("-1"));
    EXPECT_EQ(std::nullopt, ParseBool("yes"));
    EXPECT_EQ(std::optional<std::int16_t>(700), ParseInt16(" 700"));
    // 70000 does not fit in 16 bits and is refused, not cut down. "7e2" is refused although it
    // equals 700, since only plain digits are taken.
    EXPECT_EQ(std::nullopt, ParseInt16("70000"));
    EXPECT_EQ(std::nullopt, ParseInt16("7e2"));
}
