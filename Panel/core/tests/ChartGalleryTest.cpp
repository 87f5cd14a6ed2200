// The chart galleries' contents and the steps of the chart task.
#include "Panel/core/ChartDataImport.h"
#include "Panel/core/ChartGalleryItems.h"
#include "Panel/core/ChartInsertion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace DioramixPanel;

namespace {

// Keeps the message texts in the order they arrive, so a test can compare the whole list or just
// the last one. The icon is dropped, and every question is answered with no, so no test here
// follows the path behind a yes.
class RecordingPrompts : public PanelPrompts {
public:
    std::vector<std::string> messages;
    void Message(const std::string& text, Icon) override { messages.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
};

// A table read from a source that held a label row only.
class LabelsOnly : public ChartDataSource {
public:
    // Sets the base class's fields directly instead of reading cells: the table counts as valid
    // but has 0 data rows. That separates the check for rows from the check for validity.
    LabelsOnly() {
        valid_ = true;
        rows_ = 0;
        columns_ = 3;
    }
    bool IsBuiltIn() const override { return false; }
};

} // namespace

// Walks down the three levels, each gallery filled from the first item of the one above. Families
// and styles carry the number of their charts in the caption, such as 17 for all column charts and
// 5 for the basic ones.
TEST(ChartGallery, ButtonsCarryIndexCaptionTipAndPicture) {
    SampleChartData sample;
    ChartGalleryItems families;
    families.ShowFamilies(sample);
    const auto buttons = families.Populate("/opt/dioramix/charts/");
    ASSERT_EQ(5u, buttons.size());
    EXPECT_EQ("0", buttons[0].nameText);
    EXPECT_EQ("Column Chart (17)", buttons[0].caption);
    EXPECT_EQ("/opt/dioramix/charts/column-basic-blocks.jpg", buttons[0].picturePath);
    // In RTF the empty first entry of the colour table is the default colour, so \cf1 picks the
    // second entry, blue, and \b makes it bold.
    EXPECT_EQ("{\\rtf {\\colortbl;\\red0\\green0\\blue255;}{\\cf1\\b Pie Chart} }", buttons[4].toolTip);

    ChartGalleryItems styles;
    styles.ShowStyles(families.Items()[0]);
    EXPECT_EQ("Basic (5)", styles.Populate("")[0].caption);
    ChartGalleryItems charts;
    charts.ShowCharts(styles.Items()[0]);
    EXPECT_EQ("Blocks", charts.Populate("")[0].caption) << "a chart's caption is its bare name";
}

TEST(ChartGallery, ButtonNamesOutsideTheListGiveNoTemplate) {
    SampleChartData sample;
    ChartGalleryItems g;
    g.ShowFamilies(sample);
    const struct {
        const char* name;
        // Null means that no template is expected. Five families give the indexes 0 to 4. The
        // number is read from the start of the name, so "2x" counts as 2 and "abc" as 0, while 5,
        // -1 and a number too large for 32 bits are refused.
        const char* family;
    } cases[] = {{"0", "Column Chart"}, {"4", "Pie Chart"}, {"2x", "Bar Chart"},     {"abc", "Column Chart"},
                 {"5", nullptr},        {"-1", nullptr},    {"99999999999", nullptr}};
    for (const auto& c : cases) {
        const auto t = g.GetTemplateForButton(c.name);
        ASSERT_EQ(c.family != nullptr, t.has_value()) << c.name;
        if (t) {
            EXPECT_EQ(c.family, t->GetName()) << c.name;
        }
    }
    // The index is checked against the items held now, so even "0" finds nothing once the list is
    // empty.
    g.ClearItems();
    EXPECT_FALSE(g.GetTemplateForButton("0"));
}

TEST(ChartInsertionSteps, ChosenTemplatesOutliveTheGalleriesThatShowedThem) {
    RecordingPrompts prompts;
    ChartInsertion task(prompts);
    ChartGalleryItems types, styles, charts;
    // The galleries are built for a table, so one of the value sources must be chosen before the
    // first Fill.
    EXPECT_FALSE(task.Fill(ChartInsertion::TypePane, types)) << "no table yet";
    task.UseSampleValues();
    ASSERT_TRUE(task.Fill(ChartInsertion::TypePane, types));
    // A click answers with the pane to show next, or with 0 when the button is unknown.
    EXPECT_EQ(ChartInsertion::StylePane, task.OnTypeClicked(types, "2")); // Bar Chart
    // The type gallery is filled again (the pane shown anew): the choice stays.
    types.ShowFamilies(SampleChartData());
    // A choice that merely pointed into the gallery's items would dangle from here on. The empty
    // gallery also serves the failing click on "0" further down.
    types.ClearItems();
    ASSERT_TRUE(task.Fill(ChartInsertion::StylePane, styles));
    EXPECT_EQ("Bar Chart", task.ChosenType()->GetName());
    EXPECT_EQ(3u, styles.Items().size());
    EXPECT_EQ(ChartInsertion::ChartPane, task.OnStyleClicked(styles, "1")); // Shiny Bars
    ASSERT_TRUE(task.Fill(ChartInsertion::ChartPane, charts));
    // Go back from the charts: the styles of the same type again.
    EXPECT_EQ(ChartInsertion::StylePane, ChartInsertion::GoBack(ChartInsertion::ChartPane));
    ASSERT_TRUE(task.Fill(ChartInsertion::StylePane, styles));
    EXPECT_EQ("Bar Chart", task.ChosenType()->GetName());
    EXPECT_EQ("Shiny Bars", task.ChosenStyle()->GetName());
    EXPECT_EQ(ChartInsertion::TypePane, ChartInsertion::GoBack(ChartInsertion::StylePane));
    // The way back depends on the given pane alone, as GoBack is static, so it cannot disturb the
    // choices held by the task. 0 means there is no pane before the types.
    EXPECT_EQ(0, ChartInsertion::GoBack(ChartInsertion::TypePane));

    EXPECT_EQ(0, task.OnTypeClicked(types, "0")) << "the emptied gallery knows no button";
    // Comparing the whole list also proves that the early Fill without a table and the successful
    // clicks showed no message.
    EXPECT_EQ(std::vector<std::string>{"Unable to identify chart type"}, prompts.messages);
    EXPECT_EQ(0, task.OnStyleClicked(styles, "7"));
    EXPECT_EQ("Unable to identify chart style", prompts.messages.back());
}

TEST(ChartInsertionSteps, AChartClickHandsTheChartToThePlaceholder) {
    RecordingPrompts prompts;
    ChartInsertion task(prompts);
    ChartGalleryItems types, styles, charts;
    std::vector<std::string> inserted;
    // Stands in for the placeholder: it records the chart's XML and reports success, which
    // OnChartClicked passes on as its result.
    const auto insert = [&](const std::string& xml) {
        inserted.push_back(xml);
        return true;
    };
    task.UseTypedValues();
    // Kept for its address alone, which is compared after the table has been replaced.
    const ChartDataSource* first = task.ChartData();
    task.Fill(ChartInsertion::TypePane, types);
    task.OnTypeClicked(types, "4"); // Pie Chart
    task.Fill(ChartInsertion::StylePane, styles);
    task.OnStyleClicked(styles, "0");
    task.Fill(ChartInsertion::ChartPane, charts);
    EXPECT_TRUE(task.OnChartClicked(charts, "0", insert));
    ASSERT_EQ(1u, inserted.size());
    // Position 0 means that the text starts with the chart element. The two spaces in the next
    // expected text are part of the output.
    EXPECT_EQ(0u, inserted[0].find("<Chart type='pie'>"));
    EXPECT_NE(std::string::npos, inserted[0].find("<ChartData seriesInRows='1'  isTemporary='1'>"));
    EXPECT_EQ(task.ChosenChart()->GetName(), charts.Items()[0].GetName());

    // Sample values twice: a new table each time, no longer temporary.
    task.UseSampleValues();
    EXPECT_NE(first, task.ChartData());
    EXPECT_FALSE(task.ChartData()->IsTemporary());

    EXPECT_FALSE(task.OnChartClicked(charts, "12", insert));
    EXPECT_EQ("Unable to identify chart", prompts.messages.back());
    // A table without data rows never reaches the editor.
    task.TakeChartData(std::make_unique<LabelsOnly>());
    // The gallery still holds its charts and "0" is a good button, so only the table can cause
    // this refusal.
    EXPECT_FALSE(task.OnChartClicked(charts, "0", insert));
    EXPECT_EQ(ChartDataMessage(ChartDataSource::NotRecognizedId), prompts.messages.back());
    // Still the one chart from the first click: neither refused click called the callback.
    EXPECT_EQ(1u, inserted.size());
}

TEST(ChartDataImportSteps, WithoutTheProgramTheUserIsToldToOpenIt) {
    // No program runs in a runtime folder of the test's own.
    std::string folder = (std::filesystem::temp_directory_path() / "charts-import.XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the writable buffer, and the string holds
    // the real folder name afterwards.
    ASSERT_NE(nullptr, mkdtemp(folder.data()));
    // Must be set before Continue looks for a running program. The 1 replaces a value that is
    // already there.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    RecordingPrompts prompts;
    EXPECT_EQ(nullptr, ChartDataImport::Continue(ChartDataImport::ExcelCells, prompts));
    EXPECT_EQ(nullptr, ChartDataImport::Continue(ChartDataImport::PowerPointTable, prompts));
    EXPECT_EQ((std::vector<std::string>{"Unable to connect to Excel.\nPlease ensure that Excel is open.",
                                        "Unable to connect to PowerPoint."}),
              prompts.messages);
    EXPECT_EQ("Select Excel Cells", ChartDataImport::Title(ChartDataImport::ExcelCells));
    EXPECT_EQ("Select a table from any PowerPoint presentation, then click Continue.",
              ChartDataImport::Instructions(ChartDataImport::PowerPointTable));
    std::filesystem::remove_all(folder);
}
