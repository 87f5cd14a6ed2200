/*
 * Checks the chart tree that the panel offers: families hold styles and styles hold charts, each
 * node being a ChartTemplate addressed by its indices. The tests build the families with the two
 * Build functions, walk down with AppendStyles and AppendCharts, and compare counts, names and
 * generated XML with fixed expectations. Counting is checked level by level, the leaves for
 * distinct thumbnails and well-formed attributes, and a handful of charts for their exact text.
 * The last test joins parameters, sample data and scene into one description and parses it.
 */
#include "Panel/core/ChartTemplate.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <regex>
#include <set>

using namespace DioramixPanel;

namespace {

// Both builders append to the same list, so the call order fixes the family index: the bar
// builder's four families take 0 to 3 and the pie family 4. The tests below rely on these
// positions.
std::vector<ChartTemplate> AllFamilies() {
    SampleChartData data;
    std::vector<ChartTemplate> list;
    BuildBarChartFamilies(list, data);
    BuildPieChartFamily(list, data);
    return list;
}

// Flattens the tree to its charts in family, style and chart order. The style list is created anew
// for each family because AppendStyles adds to what it is given; a shared list would visit earlier
// styles again.
std::vector<ChartTemplate> AllCharts() {
    std::vector<ChartTemplate> charts;
    for (const ChartTemplate& family : AllFamilies()) {
        std::vector<ChartTemplate> styles;
        family.AppendStyles(styles);
        for (const ChartTemplate& style : styles)
            style.AppendCharts(charts);
    }
    return charts;
}

} // namespace

TEST(PanelChartTemplates, FiveFamiliesInOrderWithTheirCounts) {
    const std::vector<ChartTemplate> families = AllFamilies();
    const std::vector<std::pair<std::string, int>> expected = {{"Column Chart", 17},
                                                               {"Clustered Column Chart", 7},
                                                               {"Bar Chart", 8},
                                                               {"Clustered Bar Chart", 6},
                                                               {"Pie Chart", 10}};
    // Stops the test on a mismatch, since the loop uses the same index for both lists and would
    // read past the end of the shorter one.
    ASSERT_EQ(families.size(), expected.size());
    for (std::size_t i = 0; i < families.size(); ++i) {
        EXPECT_EQ(families[i].GetName(), expected[i].first);
        EXPECT_EQ(families[i].CountCharts(), expected[i].second);
        EXPECT_EQ(families[i].GetType(), i == 4 ? "pie" : "bar");
        // Each level's count is what the level below holds.
        std::vector<ChartTemplate> styles;
        // Counts one family by hand: the sizes of its styles' chart lists must add up to the
        // family's own count, for example 17 for Column Chart.
        families[i].AppendStyles(styles);
        int sum = 0;
        for (const ChartTemplate& s : styles) {
            std::vector<ChartTemplate> charts;
            s.AppendCharts(charts);
            EXPECT_EQ(s.CountCharts(), static_cast<int>(charts.size())) << s.GetName();
            sum += s.CountCharts();
        }
        EXPECT_EQ(sum, expected[i].second);
    }
    EXPECT_EQ(ChartTemplate(0, 0).CountCharts(), 5); // Column Chart / Basic
    // The five family counts together: 17 + 7 + 8 + 6 + 10 = 48.
    EXPECT_EQ(AllCharts().size(), 48u);
}

TEST(PanelChartTemplates, ChartsAreLeavesWithOwnThumbnailsAndWellFormedAttributes) {
    // Accepts zero or more name='value' pairs, each followed by one blank. An empty text passes,
    // but a missing blank after the last pair, or a quote inside a value, fails.
    const std::regex attributes("([A-Za-z0-9]+='[^']*' )*");
    std::set<std::string> thumbnails;
    std::map<std::string, int> names;
    for (const ChartTemplate& chart : AllCharts()) {
        EXPECT_EQ(chart.GetLevel(), ChartTemplate::Level::Chart);
        EXPECT_EQ(chart.CountCharts(), 1);
        // One list serves both calls because a chart must add nothing at either level.
        std::vector<ChartTemplate> below;
        chart.AppendStyles(below);
        chart.AppendCharts(below);
        EXPECT_TRUE(below.empty());
        // insert reports false in second for a value already in the set, so a thumbnail shared by
        // two charts fails here.
        EXPECT_TRUE(thumbnails.insert(chart.GetThumbnail()).second) << chart.GetThumbnail();
        EXPECT_TRUE(std::regex_match(chart.GetParams(), attributes)) << chart.GetParams();
        ++names[chart.GetName()];
    }
    // A chart is known by its place only: names repeat across styles.
    EXPECT_EQ(names["Cylinders"], 8);
}

TEST(PanelChartTemplates, ParamsAndSceneTexts) {
    struct Case {
        int family, style, chart;
        const char* params;
        const char* scene;
    };
    // The texts are compared character by character, blanks included. Each attribute brings its
    // own trailing blank and the closing part starts with another, hence two blanks before "/>",
    // and "<Scene  />" where a chart has no scene attributes.
    const Case cases[] = {
        {0, 0, 0, "<ChartParams shapeType='Box' swivel='-30' tilt='20'  />",
         "<Scene light1Direction='-1.5,-0.4,1'  />"},
        {0, 1, 0, "<ChartParams shapeType='Can' swivel='-30' tilt='20' barShininess='60'  />",
         "<Scene light1Direction='-1.5,-0.4,1' light2Direction='1.5,-0.4,1' light2Strength='0.05'  />"},
        // Shiny Thin lights from the upper left alone.
        {0, 1, 2,
         "<ChartParams shapeType='Tablet' barDepthFactor='0.04' swivel='-30' tilt='20' showSeriesLabels='0' "
         "barShininess='60'  />",
         "<Scene light1Direction='-1.5,1,1'  />"},
        {0, 3, 0, "<ChartParams gridlinePosition='16' swivel='-30' tilt='20'  />", "<Scene  />"},
        {2, 1, 0,
         "<ChartParams chartType='2' swivel='-10' tilt='20' backingPosition='49' shapeType='Can' "
         "barShininess='60'  />",
         "<Scene light1Direction='0,1,1'  light2Direction='0,-3,1' light2Strength='0.05'  />"},
        {4, 0, 3, "<ChartParams swivel='20' tilt='10' radiusFactor='0.315' sliceLineWidth='3'  />",
         "<Scene  />"},
        // A tilted pie's scene is the one light alone; 0.370 keeps its zero.
        {4, 1, 3,
         "<ChartParams tilt='-50' yPosition='10' radiusFactor='0.370' depthFactor='0.05' gap='20' "
         "sliceLineWidth='3'  />",
         "<Scene light1Direction='0,1,1'  />"},
    };
    for (const Case& c : cases) {
        const ChartTemplate chart(c.family, c.style, c.chart);
        EXPECT_EQ(chart.GetParamsXml(), c.params) << c.family << "/" << c.style << "/" << c.chart;
        EXPECT_EQ(chart.GetSceneXml(), c.scene) << c.family << "/" << c.style << "/" << c.chart;
    }
    EXPECT_EQ(ChartTemplate(4, 1, 3).GetName(), "Separated, Lined");
    EXPECT_EQ(ChartTemplate(4, 1, 3).GetThumbnail(), "pie-tilted-separated-lined.jpg");
    // The trailing blank belongs to the result, so attributes can be strung together without a
    // separator.
    EXPECT_EQ(ChartTemplate::AddIntAttribute("gap", -15), "gap='-15' ");
}

TEST(PanelChartTemplates, ToXmlJoinsChartParamsDataAndScene) {
    SampleChartData data;
    const std::string xml = ChartTemplate(0, 0, 0).ToXml(data);
    EXPECT_EQ(xml, "<Chart type='bar'><ChartParams shapeType='Box' swivel='-30' tilt='20'  />" +
                       data.ToXml() + "</Chart><Scene light1Direction='-1.5,-0.4,1'  />");
    // Every chart's description is well-formed XML once wrapped in a root.
    for (const ChartTemplate& chart : AllCharts()) {
        pugi::xml_document doc;
        // A chart's text has two elements side by side, Chart and Scene, while an XML document has
        // a single root; the wrapper supplies it.
        const std::string wrapped = "<Dioramix>" + chart.ToXml(data) + "</Dioramix>";
        EXPECT_TRUE(doc.load_string(wrapped.c_str())) << chart.GetThumbnail();
        // The first first_child is the Dioramix wrapper, the second the Chart element that carries
        // the type.
        EXPECT_EQ(doc.first_child().first_child().attribute("type").value(), chart.GetType());
    }
}
