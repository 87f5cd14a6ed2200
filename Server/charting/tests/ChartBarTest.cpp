/*
 * Builds bar charts from small XML texts and checks what the chart derives from them: default
 * sizes, value range, gridline step, generated shapes, saved text and series colours. MakeBar
 * yields a chart whose parameters are already worked out but which has no shapes yet; Generate
 * then puts the shapes into a Scene, and records and id lists lead from the data to them through
 * FindShape. The parameter tests stop before Generate, the ChartBarScene fixture goes through it,
 * and the ChartBarDescription tests go through whole documents loaded and saved by a Scene. The
 * colour test changes a scheme table shared by the process and clears it at its end.
 */
#include "Server/charting/ChartBar.h"
#include "Server/charting/tests/support/ChartTables.h"
#include "Server/model/Scene.h"
#include "Server/model/base/SchemeColorTable.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace DmData;
using DmTest::ChartTableXml;

namespace {

// Turns the scene units of GetSize into points, the unit in which fullBarHeight is given: a bar of
// 300 points is about 6.82 units high.
constexpr double PointsPerUnit = 44.0;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The params text goes in front of the table and must be a whole element or empty. The cast passes
// ownership on from the base pointer. Sizes left out of params depend on width and height, so a
// test that compares two charts must use the same ones for both.
std::unique_ptr<ChartBar> MakeBar(const std::string& params, const std::vector<std::vector<double>>& rows,
                                  double width = 720, double height = 540) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml("<Chart type='bar'>" + params + ChartTableXml(rows) + "</Chart>"));
    std::unique_ptr<Chart> chart = Chart::CreateFromXml(document.DocumentElement(), width, height);
    return std::unique_ptr<ChartBar>(dynamic_cast<ChartBar*>(chart.release()));
}

// Height (points) of a generated shape, whatever its turn.
double HeightOf(DisplayItem& item) {
    double w = 0, h = 0, d = 0;
    item.GetSize(w, h, d);
    return h * PointsPerUnit;
}

// Keeps the order of the ids. An id without a shape is left out, so a lost shape shows up as a
// list that is too short when compared.
std::vector<std::string> Texts(const Chart& chart, const IdList& ids) {
    std::vector<std::string> texts;
    for (int id : ids)
        if (ShapeObjBase* shape = chart.FindShape(id))
            texts.push_back(shape->GetPlainText());
    return texts;
}

} // namespace

TEST(ChartBarFactory, TypeIsExactAndMissingPartsGiveDefaults) {
    XmlDocument document;
    // Another letter case, a leading blank and a missing type each give no chart at all rather
    // than a default one.
    for (const char* xml : {"<Chart type='Bar'/>", "<Chart type=' bar'/>", "<Chart/>"}) {
        ASSERT_TRUE(document.LoadXml(xml));
        EXPECT_EQ(nullptr, Chart::CreateFromXml(document.DocumentElement(), 400, 300)) << xml;
    }
    ASSERT_TRUE(document.LoadXml("<Chart type='bar'/>"));
    const std::unique_ptr<Chart> chart = Chart::CreateFromXml(document.DocumentElement(), 400, 300);
    ASSERT_NE(nullptr, chart);
    EXPECT_EQ(0, chart->GetData().GetRowCount());
    const ChartBarParams& p = dynamic_cast<ChartBar&>(*chart).GetParams();
    EXPECT_EQ(60, p.shapeType);
    EXPECT_EQ(35, p.backingPosition);
    EXPECT_EQ(6, p.gridlinePosition);
    // -1 stands for "no step": without values the range is empty and there is nothing to divide.
    EXPECT_EQ(-1.0, p.gridlineInterval);
    // No bars: the sizes stay finite.
    EXPECT_TRUE(std::isfinite(p.barWidth));
    EXPECT_EQ(0.7 * 300, p.fullBarHeight);
}

// Each case has four categories on a chart of 720 x 540. With several series the four bars take
// half the width: 4 x 90 = 360. With one series they take three quarters: 4 x 135 = 540. In the
// case with chartType 1 the three series share the 90, which leaves 30 for each bar, while the
// category gap stays a tenth of the shared 90. Where there is a series gap, it is a tenth of the
// bar's depth, so the box with depth 28.8 gets 2.88.
TEST(ChartBarParams, DefaultSizesFollowTheTableAndTheType) {
    struct Case {
        const char* params;
        int series;
        double width, depth, categoryGap, seriesGap;
        int showSeriesLabels, showValueLabels, showLegend;
    };
    const Case cases[] = {
        // Can keeps its depth equal to its width.
        {"<ChartParams shapeType='Can' barDepthFactor='0.04'/>", 3, 90, 90, 9, 9, 1, 1, 1},
        {"<ChartParams shapeType='Can' barDepthFactor='0.04' chartType='1'/>", 3, 30, 30, 9, 0, 0, 0, 1},
        // A box has its own depth: 720 x 0.04.
        {"<ChartParams barDepthFactor='0.04'/>", 3, 90, 28.8, 9, 2.88, 1, 1, 1},
        // One series: wider bars, no series labels and no legend.
        {"<ChartParams shapeType='Can'/>", 1, 135, 135, 13.5, 13.5, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        // One row is one series here, since the table's series run in rows unless it says
        // otherwise.
        const std::vector<std::vector<double>> rows(c.series, std::vector<double>{1, 2, 3, 4});
        const auto bar = MakeBar(c.params, rows);
        const ChartBarParams& p = bar->GetParams();
        EXPECT_DOUBLE_EQ(c.width, p.barWidth);
        EXPECT_DOUBLE_EQ(c.depth, p.barDepth);
        EXPECT_DOUBLE_EQ(c.categoryGap, p.categoryGap);
        EXPECT_DOUBLE_EQ(c.seriesGap, p.seriesGap);
        // 0.7 of the chart height of 540, the same share as in the factory test.
        EXPECT_DOUBLE_EQ(378, p.fullBarHeight);
        EXPECT_EQ(c.showSeriesLabels, p.showSeriesLabels);
        EXPECT_EQ(c.showValueLabels, p.showValueLabels);
        EXPECT_EQ(c.showLegend, p.showLegend);
    }
}

// The range is stretched to take in zero, so {100} runs from 0 and {-12, -3} runs up to 0. The
// step is the smallest of 1, 2 or 5 times a power of ten that divides the range into ten parts or
// fewer. For 42 a tenth is 4.2, which rounds up to 5; for -5 to 10 it is 1.5, which gives 2. A
// range of 100 takes exactly ten steps of 10, while 110 would need eleven and so moves on to 20.
TEST(ChartBarParams, ValueRangeAlwaysReachesZeroAndGridStepsAre125) {
    struct Case {
        std::vector<double> values;
        double min, max, interval;
    };
    const Case cases[] = {
        {{3, 17, 42}, 0, 42, 5},     {{-12, -3}, -12, 0, 2},   {{0, 0}, 0, 0, -1},
        {{-5, 10}, -5, 10, 2},       {{100}, 0, 100, 10},      {{110}, 0, 110, 20},
        {{0.003}, 0, 0.003, 0.0005}, {{2.5e6}, 0, 2.5e6, 5e5},
    };
    for (const Case& c : cases) {
        const auto bar = MakeBar("", {c.values});
        EXPECT_EQ(c.min, bar->GetParams().minValue);
        EXPECT_EQ(c.max, bar->GetParams().maxValue);
        EXPECT_DOUBLE_EQ(c.interval, bar->GetParams().gridlineInterval) << c.max;
    }
    // Equal ends give -1 wherever the range lies, not just at zero.
    EXPECT_EQ(-1.0, ChartBar::ComputeGridlineInterval(5, 5));
}

TEST(ChartBarParams, WrittenParamsAndElementsReadBackUnchanged) {
    const auto bar = MakeBar("<ChartParams shapeType='UpCone' chartType='3' swivel='12.5' barShininess='7'/>",
                             {{1, 2}, {3, 4}}, 400, 300);
    XmlDocument document;
    const std::string params = bar->WriteParams(document, "ChartParams").ToXml();
    // Position 0 means that the text begins this way, so the order of the attributes is checked as
    // well as their values.
    EXPECT_EQ(0u, params.find("<ChartParams shapeType=\"UpCone\" chartType=\"3\" frontTransparency=\"0\""));
    EXPECT_NE(std::string::npos, params.find("swivel=\"12.5\""));
    EXPECT_NE(std::string::npos, params.find("showLegend=\"1\" barShininess=\"7\"/>"));
    // Factors such as barDepthFactor can be read but are not written here; the finished sizes are
    // saved instead.
    EXPECT_EQ(std::string::npos, params.find("Factor"));
    XmlDocument again;
    // The table and the chart size must be the same as before, because parameters missing from the
    // text would be worked out from them and could differ.
    ASSERT_TRUE(again.LoadXml("<Chart type='bar'>" + params + ChartTableXml({{1, 2}, {3, 4}}) + "</Chart>"));
    const auto reread = Chart::CreateFromXml(again.DocumentElement(), 400, 300);
    EXPECT_TRUE(bar->GetParams() == dynamic_cast<ChartBar&>(*reread).GetParams());

    // A name outside the catalogue is kept as "unknown".
    ASSERT_TRUE(again.LoadXml("<Chart type='bar'><ChartParams shapeType='Cone'/></Chart>"));
    const auto unknown = Chart::CreateFromXml(again.DocumentElement(), 400, 300);
    EXPECT_NE(std::string::npos,
              unknown->WriteParams(document, "ChartParams").ToXml().find("shapeType=\"unknown\""));

    // Generate has not run on this chart, so its id lists are empty. The attributes are written
    // all the same.
    EXPECT_EQ("<ChartElements barShapeIDs=\"\" valueShapeIDs=\"\" seriesShapeIDs=\"\" categoryShapeIDs=\"\" "
              "gridlineShapeIDs=\"\" gridlineValueShapeIDs=\"\" backingShapeIDs=\"\" legendShapeIDs=\"\"/>",
              bar->WriteElements(document, "ChartElements").ToXml());
}

TEST(ChartBarParams, MementoHoldsTheStateBeforeAnEdit) {
    const auto bar = MakeBar("", {{1, 2}});
    bar->GetParams().swivel = 30;
    // The memento is taken after swivel became 30, yet restoring it brings back 0. CreateMemento
    // thus hands out the state from before the edit, not a copy of the present one, and an editor
    // may change the parameters first and ask for the memento afterwards.
    const auto memento = bar->CreateMemento();
    bar->RestoreMemento(*memento);
    EXPECT_EQ(0.0, bar->GetParams().swivel);
}

// Gives each test a fresh scene and a chart of 400 x 300 whose shapes stand in it.
class ChartBarScene : public ::testing::Test {
protected:
    // The returned reference is good until the next Build, which replaces the chart.
    ChartBar& Build(const std::string& params, const std::vector<std::vector<double>>& rows) {
        chart = MakeBar(params, rows, 400, 300);
        chart->Generate(scene);
        return *chart;
    }
    // Counts the records whose bar can still be found. The number of records alone would not show
    // that the shapes exist.
    std::size_t BarCount() const {
        std::size_t n = 0;
        for (const auto& record : chart->GetRecords())
            n += chart->FindShape(record.barId) != nullptr;
        return n;
    }

    // The chart is null until Build has run.
    Scene scene{false};
    std::unique_ptr<ChartBar> chart;
};

TEST_F(ChartBarScene, OneBarPerValueReachingFromTheBaseline) {
    ChartBar& bar = Build("<ChartParams fullBarHeight='300'/>", {{10, -5}});
    ASSERT_EQ(2u, BarCount());
    const auto& records = bar.GetRecords();
    ShapeObjBase* up = bar.FindShape(records[0].barId);
    ShapeObjBase* down = bar.FindShape(records[1].barId);
    // Range [-5, 10]: the baseline at a third; ends clamped to 0.999 and 0.001.
    // Positions are kept in single precision.
    EXPECT_NEAR(199.7, HeightOf(*up), 1e-3);
    // The baseline is at 5 / 15 = 1/3. The upper bar is 300 x (0.999 - 1/3) = 199.7 points high
    // and the lower one 300 x (1/3 - 0.001) = 99.7. Without the clamping they would be 200 and
    // 100.
    EXPECT_NEAR(99.7, HeightOf(*down), 1e-3);
    EXPECT_FALSE(up->GetVerticalFlip());
    // A negative bar has a positive height too; its direction is kept in the flip, so height and
    // flip must be read together.
    EXPECT_TRUE(down->GetVerticalFlip());
    // The tops of both bars and the baseline wall share one plane through
    // the baseline: the bars' bottom and top centres differ by their height.
    EXPECT_EQ("10", up->GetPlainText());
    EXPECT_EQ("-5", down->GetPlainText());
}

TEST_F(ChartBarScene, SeriesAndCategoriesFollowTheTableDirection) {
    struct Case {
        const char* seriesInRows;
        int series, categories;
    };
    // The same table of two rows and three columns is read both ways. There are six bars either
    // way, but the series take their names from the rows r0 and r1 in one case and from the
    // columns a, b and c in the other. The cells of the second row have no labels, so the column
    // names come from the first row.
    for (const Case& c : {Case{"1", 2, 3}, Case{"0", 3, 2}}) {
        XmlDocument document;
        ASSERT_TRUE(
            document.LoadXml(std::string("<Chart type='bar'><ChartData seriesInRows='") + c.seriesInRows +
                             "'><ChartValues><ChartValues label='r0'><ChartValue label='a' value='1'/>"
                             "<ChartValue label='b' value='2'/><ChartValue label='c' value='3'/>"
                             "</ChartValues><ChartValues label='r1'><ChartValue value='4'/>"
                             "<ChartValue value='5'/><ChartValue value='6'/></ChartValues></ChartValues>"
                             "</ChartData></Chart>"));
        Scene own(false);
        auto generic = Chart::CreateFromXml(document.DocumentElement(), 400, 300);
        auto& bar = dynamic_cast<ChartBar&>(*generic);
        bar.Generate(own);
        EXPECT_EQ(static_cast<std::size_t>(c.series * c.categories), bar.GetRecords().size());
        EXPECT_EQ(static_cast<std::size_t>(c.series), bar.GetSeriesShapeIds().size()) << c.seriesInRows;
        EXPECT_EQ(static_cast<std::size_t>(c.categories), bar.GetCategoryShapeIds().size());
        const std::vector<std::string> seriesNames =
            c.series == 2 ? std::vector<std::string>{"r0", "r1"} : std::vector<std::string>{"a", "b", "c"};
        EXPECT_EQ(seriesNames, Texts(bar, bar.GetSeriesShapeIds()));
    }
}

TEST_F(ChartBarScene, GridlinesStandAtMultiplesOfTheIntervalWithTheirValues) {
    ChartBar& bar = Build("", {{3, 17, 42}});
    const ChartBarParams& p = bar.GetParams();
    // Nine gridlines at 0, 5, ... 40, two shapes each (back, left).
    EXPECT_EQ(18u, p.gridlineShapeIDs.size());
    EXPECT_EQ(
        (std::vector<std::string>{"0.0", "5.0", "10.0", "15.0", "20.0", "25.0", "30.0", "35.0", "40.0"}),
        Texts(bar, p.gridlineValueShapeIDs));
    // Only the baseline's value is bold.
    EXPECT_NE(std::string::npos, bar.FindShape(p.gridlineValueShapeIDs[0])->GetRtf().find("\\b\\"));
    // The pattern is the RTF word for bold with another control word right after it. A longer word
    // that begins with b, or b0 for bold off, does not match.
    EXPECT_EQ(std::string::npos, bar.FindShape(p.gridlineValueShapeIDs[1])->GetRtf().find("\\b\\"));
    // Back, left and baseline walls.
    EXPECT_EQ(3u, p.backingShapeIDs.size());
}

// The id list holds one group after another, from the lowest gridline up, with the same order of
// shapes in each group. Growing appends groups that copy the format of the last one, shape by
// shape, and shrinking removes groups from the end, so formats set by hand survive a change of
// range.
TEST_F(ChartBarScene, GridlineGroupsGrowKeepingTheirFormat) {
    ChartBar& bar = Build("<ChartParams gridlinePosition='17' gridlineInterval='5'/>", {{20}});
    ChartBarParams& p = bar.GetParams();
    ASSERT_EQ(10u, p.gridlineShapeIDs.size()); // 0 .. 20 by 5: five groups of across + front
    // A copy, because SyncGridlineShapes changes the list that p refers to.
    const IdList before = p.gridlineShapeIDs;
    bar.FindShape(before[8])->SetTransparency(0.6); // the last across plate
    p.maxValue = 35;
    bar.SyncGridlineShapes();
    // 0 to 35 by 5 makes eight groups of two. The new ones take indexes 10 to 15, the across
    // plates at the even ones.
    ASSERT_EQ(16u, p.gridlineShapeIDs.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), p.gridlineShapeIDs.begin()));
    for (std::size_t i = 10; i < 16; i += 2) {
        EXPECT_EQ(0.6, bar.FindShape(p.gridlineShapeIDs[i])->GetTransparency()) << i;
        EXPECT_NE(0.6, bar.FindShape(p.gridlineShapeIDs[i + 1])->GetTransparency()) << i;
    }
    // Fewer gridlines delete the groups at the end.
    p.maxValue = 5;
    bar.SyncGridlineShapes();
    // Gridlines 0 and 5 are left. The step of 5 from the parameters still holds: one worked out
    // anew for this range would be 0.5 and give eleven groups.
    EXPECT_EQ(4u, p.gridlineShapeIDs.size());
    EXPECT_EQ(nullptr, bar.FindShape(before[4]));
}

TEST_F(ChartBarScene, TransparencyRunsFromFrontToBackSeries) {
    ChartBar& bar =
        Build("<ChartParams frontTransparency='0' backTransparency='50'/>", {{1, 2}, {3, 4}, {5, 6}});
    // GetTransparency returns opacity, with 1 as solid, while the parameters are percentages of
    // transparency. The middle of three series lies halfway: 25 percent, so 0.75. Taking one
    // category leaves one bar per series, in series order.
    std::vector<double> opacity;
    for (const auto& record : bar.GetRecords())
        if (record.category == 0)
            opacity.push_back(bar.FindShape(record.barId)->GetTransparency());
    EXPECT_EQ((std::vector<double>{1.0, 0.75, 0.5}), opacity);
}

TEST_F(ChartBarScene, ValueLabelsOnBarsOrBesideThem) {
    // Middle of a column chart: the bars carry the values, no separate boxes.
    ChartBar& column = Build("<ChartParams valuePosition='4'/>", {{5, -2}});
    for (const auto& record : column.GetRecords()) {
        // -1 marks a value without a box of its own; its text is in the bar shape.
        EXPECT_EQ(-1, record.valueId);
        // Starts at a value that differs from the expected one, so a call that left it untouched
        // would fail the test.
        int alignment = -1;
        column.FindShape(record.barId)->GetVerticalAlignment(alignment);
        EXPECT_EQ(1, alignment);
    }
    // A bar chart keeps separate boxes, left of positive and right of negative.
    Scene other(false);
    const auto bar = MakeBar("<ChartParams chartType='2' valuePosition='4'/>", {{5, -2}}, 400, 300);
    bar->Generate(other);
    const auto& records = bar->GetRecords();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ("", bar->FindShape(records[0].barId)->GetPlainText());
    EXPECT_EQ("5", bar->FindShape(records[0].valueId)->GetPlainText());
    // In RTF ql aligns a paragraph left and qr aligns it right, so the two boxes differ by the
    // sign of their value.
    EXPECT_NE(std::string::npos, bar->FindShape(records[0].valueId)->GetRtf().find("\\ql"));
    EXPECT_NE(std::string::npos, bar->FindShape(records[1].valueId)->GetRtf().find("\\qr"));
}

// Range, step and labels must follow the new table and not stay as first worked out: the maximum
// goes from 4 to 60, and a tenth of 60 is 6, which rounds up to a step of 10. The id of the first
// bar finds nothing afterwards, so the new shapes do not take over old ids.
TEST_F(ChartBarScene, RegenerateReplacesEveryShape) {
    ChartBar& bar = Build("", {{1, 2}, {3, 4}});
    const int firstBar = bar.GetRecords().front().barId;
    bar.GetData().SetTable({"a", "b", "c"}, {"x", "y"}, {{"1", "2", "3"}, {"4", "5", "60"}});
    bar.Regenerate(true);
    EXPECT_EQ(nullptr, bar.FindShape(firstBar));
    EXPECT_EQ(6u, BarCount());
    EXPECT_EQ(60, bar.GetParams().maxValue);
    EXPECT_EQ(10, bar.GetParams().gridlineInterval);
    EXPECT_EQ(3u, bar.GetCategoryShapeIds().size());
}

TEST(ChartBarDescription, SavedChartLoadsWithItsShapesAndSavesUnchanged) {
    const std::string sample = ReadFile(std::filesystem::path(DM_SOURCE_DIR) / "samples" / "team-chart.xml");
    Scene first(false);
    ASSERT_TRUE(first.LoadDocumentXml(sample, 400, 300));
    const std::string saved = first.SaveDocumentXml({});
    // Two series of three values, legend, category and value labels (the
    // series are named by the legend alone), gridlines and walls.
    EXPECT_EQ(31u, first.GetActiveItems().size());
    // A plain search of the whole text, labels included. The sample must not hold a word such as
    // "info", or this fails without a bad number.
    EXPECT_EQ(std::string::npos, saved.find("nan"));
    EXPECT_EQ(std::string::npos, saved.find("inf"));

    // The chart finds its shapes again and builds none; its element is
    // written back as it was read.
    Scene second(false);
    ASSERT_TRUE(second.LoadDocumentXml(saved, 400, 300));
    EXPECT_EQ(first.GetActiveItems().size(), second.GetActiveItems().size());
    // Cuts the text off where the scene begins, so the comparison covers the chart element and
    // what stands before it, but not the shapes.
    const auto chartPart = [](const std::string& text) { return text.substr(0, text.find("<Scene")); };
    EXPECT_EQ(chartPart(saved), chartPart(second.SaveDocumentXml({})));
    // Zero is written without a sign, so that it is written again the same.
    EXPECT_EQ(std::string::npos, saved.find("-0.000000"));
    EXPECT_EQ(std::string::npos, second.SaveDocumentXml({}).find("-0.000000"));
}

// A chart saved without bars must not build its other shapes again at
// every load.
TEST(ChartBarDescription, EmptyChartDoesNotGrowOnEveryLoad) {
    std::string text = "<Dioramix majorVersion='1' minorVersion='500'><Chart type='bar'/><Scene/></Dioramix>";
    Scene scene(false);
    ASSERT_TRUE(scene.LoadDocumentXml(text, 400, 300));
    // The first load sets the count to compare with. The loop feeds each saved text into the next
    // load, so even one extra shape per round would show.
    const std::size_t shapes = scene.GetActiveItems().size();
    for (int i = 0; i < 3; ++i) {
        text = scene.SaveDocumentXml({});
        ASSERT_TRUE(scene.LoadDocumentXml(text, 400, 300));
        EXPECT_EQ(shapes, scene.GetActiveItems().size());
    }
    EXPECT_EQ(std::string::npos, text.find("nan"));
}

// Text, nan and a number too large for a double each become 0 and keep their place, so there are
// four records. An infinity let through would show in the maximum, which has to be 4.
TEST(ChartBarBadInput, ValuesThatAreNotNumbersChartAsZero) {
    XmlDocument document;
    ASSERT_TRUE(
        document.LoadXml("<Chart type='bar'><ChartData><ChartValues><ChartValues>"
                         "<ChartValue value='abc' valueText='abc'/><ChartValue value='nan'/>"
                         "<ChartValue value='1e999'/><ChartValue value='4'/></ChartValues></ChartValues>"
                         "</ChartData></Chart>"));
    auto chart = Chart::CreateFromXml(document.DocumentElement(), 400, 300);
    Scene scene(false);
    chart->Generate(scene);
    const auto& bar = dynamic_cast<ChartBar&>(*chart);
    EXPECT_EQ(4u, bar.GetRecords().size());
    EXPECT_EQ(0.0, bar.GetRecords()[1].value);
    EXPECT_EQ(4.0, bar.GetParams().maxValue);
    const std::string saved = scene.SaveDocumentXml({});
    EXPECT_EQ(std::string::npos, saved.find("nan"));
}

// Default sizes shrink as categories are added; with 1000 of them the bar width must still be
// above zero.
TEST(ChartBarBadInput, ThousandsOfValuesStillMakeAChart) {
    std::vector<std::vector<double>> rows(3, std::vector<double>(1000));
    for (std::size_t c = 0; c < 1000; ++c)
        rows[0][c] = rows[1][c] = rows[2][c] = static_cast<double>(c % 17);
    const auto bar = MakeBar("", rows, 400, 300);
    Scene scene(false);
    bar->Generate(scene);
    EXPECT_EQ(3000u, bar->GetRecords().size());
    EXPECT_GT(bar->GetParams().barWidth, 0.0);
}

// Steps of 0.0001 up to 1e9 would ask for about 1e13 gridlines. This gridlinePosition gives one
// shape per gridline, so the number of shapes equals the limit itself.
TEST(ChartBarBadInput, AFineIntervalStopsAtTheGridlineLimit) {
    const auto bar =
        MakeBar("<ChartParams gridlineInterval='0.0001' gridlinePosition='1'/>", {{1e9}}, 400, 300);
    Scene scene(false);
    bar->Generate(scene);
    EXPECT_EQ(static_cast<std::size_t>(ChartBar::MaxGridlines), bar->GetParams().gridlineShapeIDs.size());
}

TEST(ChartSeriesColors, SeriesOutsideTheSchemeAreNotBlack) {
    // The built-in scheme has six entries; the third and fourth series take
    // entries seven and eight.
    SchemeColorTable::SetSchemeColors(Color::DefaultSchemeColors());
    std::vector<COLORREF> rgbs;
    for (int i = 0; i < 4; ++i)
        rgbs.push_back(Chart::DefaultSeriesColor(i).GetRgb());
    // Series i takes the entry at index 4 + i, counted from zero. Series 2 therefore reads index
    // 6, which the six built-in entries do not have and the eight below do.
    EXPECT_EQ(Color::DefaultSchemeColors()[4], rgbs[0]);
    EXPECT_NE(0u, rgbs[2]);
    EXPECT_NE(0u, rgbs[3]);
    // Sorting puts equal colours side by side, so finding no equal neighbours proves that the four
    // differ. It loses the series order and must come after the checks by index.
    std::sort(rgbs.begin(), rgbs.end());
    EXPECT_EQ(rgbs.end(), std::adjacent_find(rgbs.begin(), rgbs.end()));
    // A presentation's scheme of eight entries gives them their own.
    SchemeColorTable::SetSchemeColors({1, 2, 3, 4, 5, 6, 0x123456, 0x654321});
    EXPECT_EQ(0x123456u, Chart::DefaultSeriesColor(2).GetRgb());
    EXPECT_TRUE(Chart::DefaultSeriesColor(3).IsSchemeBased());
    SchemeColorTable::Clear();
}
