/*
 * Turns two constant tables into tree nodes and their XML text. Families() holds the upper two
 * levels, Charts() the lowest, and they are joined only by position: a chart row names its family
 * and style by index. A node is built from up to three such indices, and its constructor copies
 * the matching texts, so later calls on it need no lookup except to count or list what lies below.
 * The Build functions give the top level, AppendStyles and AppendCharts open the next ones, and
 * ToXml joins a chart's stored attributes with the table's data.
 */
#include "Panel/core/ChartTemplate.h"

#include <cstddef>

namespace DioramixPanel {

namespace {

// Lighting attributes of the scene, each ending in one blank.
#define LIGHT_LEFT "light1Direction='-1.5,-0.4,1' "
// These are macros and not constants because neighbouring string literals join at compile time,
// which lets a row combine two lights in one scene text. The blank at the end of each keeps the
// joined attributes apart.
#define LIGHT_ABOVE "light1Direction='0,1,1' "
// The FILL macros set light2 and the others set light1. A scene may take one of each but not two
// of the same light, since XML forbids repeating an attribute in one element.
#define FILL_RIGHT "light2Direction='1.5,-0.4,1' light2Strength='0.05' "
#define LIGHT_LEFT_ABOVE "light1Direction='-1.5,1,1' "
#define FILL_BELOW "light2Direction='0,-3,1' light2Strength='0.05' "

// A style has no number of its own: its position in the family's list is the number that chart
// rows refer to.
struct StyleRow {
    const char* name;
    const char* thumbnail;
};

// The position in Families() is the family number. The type is no key, as the first four families
// share "bar"; their charts are told apart by chartType in the params, which Column Chart rows
// leave out.
struct FamilyRow {
    const char* type;
    const char* name;
    const char* thumbnail;
    std::vector<StyleRow> styles;
};

// params: name=value pairs separated by ", ", written as name='value' and
// a blank each; scene: the scene attribute text as the chart writes it.
struct ChartRow {
    // Positions in Families() and in that family's styles. Nothing checks them when the table is
    // built, so a row with a wrong pair is simply never found under the intended style.
    int family;
    int style;
    const char* name;
    const char* thumbnail;
    const char* params;
    const char* scene;
};

// Built on the first call and unchanged afterwards, so references into it stay valid while the
// program runs. Append new families at the end: a row put in the middle shifts the numbers used by
// Charts() and by the two Build functions. Each family shows the thumbnail of its first style.
const std::vector<FamilyRow>& Families() {
    static const std::vector<FamilyRow> families = {
        {"bar",
         "Column Chart",
         "column-basic-blocks.jpg",
         {{"Basic", "column-basic-blocks.jpg"},
          {"Shiny Columns", "column-shiny-cylinders.jpg"},
          {"Simple", "column-simple-blocks.jpg"},
          {"Sliced By Gridlines", "column-sliced-corner.jpg"},
          {"From Other Positions", "column-other-front.jpg"}}},
        {"bar",
         "Clustered Column Chart",
         "clcolumn-basic-blocks.jpg",
         {{"Basic", "clcolumn-basic-blocks.jpg"}, {"From Front", "clcolumn-front-standard.jpg"}}},
        {"bar",
         "Bar Chart",
         "bar-basic-blocks.jpg",
         {{"Basic", "bar-basic-blocks.jpg"},
          {"Shiny Bars", "bar-shiny-cylinders.jpg"},
          {"Simple", "bar-simple-blocks.jpg"}}},
        {"bar",
         "Clustered Bar Chart",
         "clbar-basic-blocks.jpg",
         {{"Basic", "clbar-basic-blocks.jpg"}, {"Shiny Bars", "clbar-shiny-cylinders.jpg"}}},
        {"pie",
         "Pie Chart",
         "pie-upright-together.jpg",
         {{"Upright", "pie-upright-together.jpg"}, {"Tilted", "pie-tilted-together.jpg"}}},
    };
    return families;
}

// The order of rows with the same family and style sets their chart numbers, since FindChart
// counts them from the top; rows of other styles in between would not matter. Each style's
// thumbnail in Families() is that of its first row here, so moving another row to the front calls
// for a change there too.
const std::vector<ChartRow>& Charts() {
    static const std::vector<ChartRow> charts = {
        // Column Chart
        {0, 0, "Blocks", "column-basic-blocks.jpg", "shapeType=Box, swivel=-30, tilt=20", LIGHT_LEFT},
        {0, 0, "Cylinders", "column-basic-cylinders.jpg", "shapeType=Can, swivel=-30, tilt=20", LIGHT_LEFT},
        {0, 0, "Cones", "column-basic-cones.jpg", "shapeType=UpCone, valuePosition=0, swivel=-30, tilt=20",
         LIGHT_LEFT},
        {0, 0, "Pyramids", "column-basic-pyramids.jpg",
         "shapeType=SquarePyramid, valuePosition=4, swivel=-30, tilt=20", LIGHT_LEFT},
        {0, 0, "Thin", "column-basic-thin.jpg",
         "shapeType=Tablet, barDepthFactor=0.04, swivel=-30, tilt=20, showSeriesLabels=0", LIGHT_LEFT},
        {0, 1, "Cylinders", "column-shiny-cylinders.jpg",
         "shapeType=Can, swivel=-30, tilt=20, barShininess=60", LIGHT_LEFT FILL_RIGHT},
        {0, 1, "Cones", "column-shiny-cones.jpg",
         "shapeType=UpCone, valuePosition=0, swivel=-30, tilt=20, barShininess=60", LIGHT_LEFT FILL_RIGHT},
        {0, 1, "Thin", "column-shiny-thin.jpg",
         "shapeType=Tablet, barDepthFactor=0.04, swivel=-30, tilt=20, showSeriesLabels=0, barShininess=60",
         LIGHT_LEFT_ABOVE},
        {0, 2, "Blocks", "column-simple-blocks.jpg",
         "shapeType=Box, swivel=-30, tilt=20, showSeriesLabels=0, showGridlines=0, backingPosition=32",
         LIGHT_LEFT},
        {0, 2, "Cylinders", "column-simple-cylinders.jpg",
         "shapeType=Can, yPosition=20, swivel=-20, tilt=55, showLegend=0, showGridlines=0, "
         "backingPosition=32, "
         "valuePosition=2, categoryLabelPosition=3, seriesLabelOrientation=2",
         LIGHT_ABOVE},
        {0, 2, "Wedges", "column-simple-wedges.jpg",
         "shapeType=Wedge, gapFactor=0.4, yPosition=20, swivel=25, tilt=55, showLegend=0, showGridlines=0, "
         "backingPosition=32, seriesLabelPosition=0, categoryLabelPosition=3, seriesLabelOrientation=2",
         ""},
        {0, 3, "View From Corner", "column-sliced-corner.jpg", "gridlinePosition=16, swivel=-30, tilt=20",
         ""},
        {0, 3, "View From Front", "column-sliced-front.jpg",
         "swivel=0, tilt=10, showSeriesLabels=0, gridlinePosition=16, backingPosition=0", ""},
        {0, 3, "Cylinder Towers", "column-sliced-towers.jpg",
         "shapeType=Can, barWidthFactor=0.6, gapFactor=0.8, xPosition=-20, yPosition=10, swivel=30, tilt=0, "
         "showSeriesLabels=0, showGridlineValues=0, categoryLabelPosition=1, gridlinePosition=17, "
         "backingPosition=0",
         ""},
        {0, 4, "From Front", "column-other-front.jpg",
         "shapeType=Tablet, swivel=0, tilt=10, frontTransparency=30, showSeriesLabels=0, "
         "gridlinePosition=14, "
         "backingPosition=7",
         ""},
        {0, 4, "From Above, Blocks", "column-other-aboveblocks.jpg",
         "yPosition=-20, swivel=-20, tilt=55, valuePosition=2, gridlineValuePosition=1, "
         "gridlineValueDepth=1, "
         "categoryLabelPosition=3, seriesLabelOrientation=2, shapeType=Box",
         LIGHT_ABOVE},
        {0, 4, "From Above, Cylinders", "column-other-abovecylinders.jpg",
         "yPosition=-20, swivel=-20, tilt=55, valuePosition=2, gridlineValuePosition=1, "
         "gridlineValueDepth=1, "
         "categoryLabelPosition=3, seriesLabelOrientation=2, shapeType=Can",
         LIGHT_ABOVE},
        // Clustered Column Chart
        {1, 0, "Blocks", "clcolumn-basic-blocks.jpg",
         "chartType=1, swivel=-25, tilt=10, shapeType=Box, barDepthFactor=0.04", LIGHT_LEFT},
        {1, 0, "Cylinders", "clcolumn-basic-cylinders.jpg", "chartType=1, swivel=-25, tilt=10, shapeType=Can",
         LIGHT_LEFT},
        {1, 0, "Cones", "clcolumn-basic-cones.jpg", "chartType=1, swivel=-25, tilt=10, shapeType=UpCone",
         LIGHT_LEFT},
        {1, 0, "Pyramids", "clcolumn-basic-pyramids.jpg",
         "chartType=1, swivel=-25, tilt=10, shapeType=SquarePyramid, barDepthFactor=0.04", LIGHT_LEFT},
        {1, 0, "Shiny Tablets", "clcolumn-basic-tablets.jpg",
         "chartType=1, swivel=-25, tilt=10, shapeType=Tablet, barDepthFactor=0.04, barShininess=60",
         LIGHT_LEFT},
        {1, 1, "Standard", "clcolumn-front-standard.jpg",
         "chartType=1, swivel=0, tilt=10, shapeType=Box, gridlinePosition=14, backingPosition=39", ""},
        {1, 1, "Sliced By Gridlines", "clcolumn-front-sliced.jpg",
         "chartType=1, swivel=0, tilt=10, shapeType=Box, gridlinePosition=16, backingPosition=0", ""},
        // Bar Chart
        {2, 0, "Blocks", "bar-basic-blocks.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=Box", ""},
        {2, 0, "Cylinders", "bar-basic-cylinders.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=Can", ""},
        {2, 0, "Cones", "bar-basic-cones.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=UpCone", ""},
        {2, 0, "Pyramids", "bar-basic-pyramids.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=SquarePyramid", ""},
        {2, 1, "Cylinders", "bar-shiny-cylinders.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=Can, barShininess=60",
         LIGHT_ABOVE " " FILL_BELOW},
        {2, 1, "Cones", "bar-shiny-cones.jpg",
         "chartType=2, swivel=-10, tilt=20, backingPosition=49, shapeType=UpCone, barShininess=60",
         LIGHT_ABOVE " " FILL_BELOW},
        {2, 2, "Blocks", "bar-simple-blocks.jpg",
         "chartType=2, swivel=-10, tilt=20, shapeType=Box, showSeriesLabels=0, showGridlines=0, "
         "backingPosition=32",
         ""},
        {2, 2, "Wedges", "bar-simple-wedges.jpg",
         "chartType=2, swivel=-10, tilt=20, shapeType=Wedge, showSeriesLabels=0, showGridlines=0, "
         "backingPosition=32",
         ""},
        // Clustered Bar Chart
        {3, 0, "Blocks", "clbar-basic-blocks.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=Box, barDepthFactor=0.04", ""},
        {3, 0, "Cylinders", "clbar-basic-cylinders.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=Can", ""},
        {3, 0, "Cones", "clbar-basic-cones.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=UpCone", ""},
        {3, 0, "Pyramids", "clbar-basic-pyramids.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=SquarePyramid, barDepthFactor=0.04",
         ""},
        {3, 1, "Cylinders", "clbar-shiny-cylinders.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=Can, barShininess=60", LIGHT_LEFT},
        {3, 1, "Tablets", "clbar-shiny-tablets.jpg",
         "chartType=3, swivel=-20, tilt=10, backingPosition=49, shapeType=Tablet, barDepthFactor=0.04, "
         "barShininess=60",
         LIGHT_LEFT},
        // Pie Chart
        {4, 0, "Together", "pie-upright-together.jpg", "swivel=20, tilt=10, radiusFactor=0.315", ""},
        {4, 0, "Separated", "pie-upright-separated.jpg", "tilt=10, radiusFactor=0.315, gap=15", ""},
        {4, 0, "Mini", "pie-upright-mini.jpg",
         "tilt=10, radiusFactor=0.259, gap=15, showLegend=0, showLabelsOutside=1", ""},
        {4, 0, "Together, Lined", "pie-upright-together-lined.jpg",
         "swivel=20, tilt=10, radiusFactor=0.315, sliceLineWidth=3", ""},
        {4, 0, "Separated, Lined", "pie-upright-separated-lined.jpg",
         "tilt=10, radiusFactor=0.315, gap=15, sliceLineWidth=3", ""},
        {4, 0, "Mini, Lined", "pie-upright-mini-lined.jpg",
         "tilt=10, radiusFactor=0.259, gap=15, showLegend=0, showLabelsOutside=1, sliceLineWidth=3", ""},
        {4, 1, "Together", "pie-tilted-together.jpg",
         "tilt=-50, yPosition=10, radiusFactor=0.370, depthFactor=0.05", LIGHT_ABOVE},
        {4, 1, "Separated", "pie-tilted-separated.jpg",
         "tilt=-50, yPosition=10, radiusFactor=0.370, depthFactor=0.05, gap=20", LIGHT_ABOVE},
        {4, 1, "Together, Lined", "pie-tilted-together-lined.jpg",
         "tilt=-50, yPosition=10, radiusFactor=0.370, depthFactor=0.05, sliceLineWidth=3", LIGHT_ABOVE},
        {4, 1, "Separated, Lined", "pie-tilted-separated-lined.jpg",
         "tilt=-50, yPosition=10, radiusFactor=0.370, depthFactor=0.05, gap=20, sliceLineWidth=3",
         LIGHT_ABOVE},
    };
    return charts;
}

// "a=1, b=x" as "a='1' b='x' ".
std::string AttributeText(std::string_view pairs) {
    // Names and values are copied without escaping, so a table value must hold no apostrophe and
    // no comma followed by a blank. An empty text gives an empty result.
    std::string out;
    while (!pairs.empty()) {
        // For the last pair this is npos, and substr then takes all that is left.
        const std::size_t end = pairs.find(", ");
        const std::string_view pair = pairs.substr(0, end);
        // Each pair needs its "=": without one, eq + 1 wraps round to 0 and the whole pair would
        // serve as both name and value.
        const std::size_t eq = pair.find('=');
        out.append(pair.substr(0, eq));
        out += "='";
        out.append(pair.substr(eq + 1));
        out += "' ";
        // The last pair is handled apart because npos + 2 would wrap round to 1 and the loop would
        // go on with old text. The empty view ends it.
        pairs = end == std::string_view::npos ? std::string_view() : pairs.substr(end + 2);
    }
    return out;
}

// The place of a chart in the table, or npos.
std::size_t FindChart(int family, int style, int chart) {
    // Counts the rows of this style passed so far. FindChart(0, 1, 2) skips the five rows of style
    // 0, passes Cylinders and Cones as 0 and 1, and returns 7, the place of Thin.
    int n = 0;
    for (std::size_t i = 0; i < Charts().size(); ++i) {
        const ChartRow& row = Charts()[i];
        // The order of the tests matters: n grows only when family and style both match. A
        // negative chart number equals no count, so it gives npos.
        if (row.family == family && row.style == style && n++ == chart)
            return i;
    }
    return std::string::npos;
}

// Adds the family's node only if it accepts the data. Styles and charts are not added here; they
// are listed when the node is asked for them.
void AppendFamily(std::vector<ChartTemplate>& list, const ChartDataSource& data, int family) {
    ChartTemplate node(family);
    if (node.AcceptsData(data))
        list.push_back(std::move(node));
}

} // namespace

// Goes down the tables as far as the indices allow and stops at the first negative one. An index
// past the end is no error: the node keeps its three numbers, and the texts not yet reached stay
// empty. ChartTemplate(0, 9), for instance, has the type "bar" but no name, and GetLevel still
// calls it a style.
ChartTemplate::ChartTemplate(int family, int style, int chart)
    : family_(family), style_(style), chart_(chart) {
    // The size is cast to int so that both sides are signed. Compared as unsigned, a negative
    // index would turn into a huge one.
    if (family < 0 || family >= static_cast<int>(Families().size()))
        return;
    const FamilyRow& f = Families()[family];
    // Set before the level is known, since styles and charts carry the type of their family.
    type_ = f.type;
    if (style < 0) {
        name_ = f.name;
        thumbnail_ = f.thumbnail;
        return;
    }
    if (style >= static_cast<int>(f.styles.size()))
        return;
    if (chart < 0) {
        name_ = f.styles[style].name;
        thumbnail_ = f.styles[style].thumbnail;
        return;
    }
    // Chart rows are not nested in their style, so the chart number has to be turned into a place
    // in the flat table.
    const std::size_t at = FindChart(family, style, chart);
    if (at == std::string::npos)
        return;
    const ChartRow& row = Charts()[at];
    name_ = row.name;
    thumbnail_ = row.thumbnail;
    // The params are rewritten into attribute form here, once for each node, while the scene text
    // already has that form and is copied as it stands. Only chart nodes get either of them.
    params_ = AttributeText(row.params);
    scene_ = row.scene;
}

// Judged by the indices alone, not by whether the tables have such a place. Style is tested first,
// so a node with a negative style counts as a family whatever its chart number is, just as in the
// constructor.
ChartTemplate::Level ChartTemplate::GetLevel() const {
    if (style_ < 0)
        return Level::Family;
    return chart_ < 0 ? Level::Style : Level::Chart;
}

// Counts table rows directly, without making nodes. For family 0 the styles hold 5, 3, 3, 3 and 3
// rows, so the family gives 17 and its style 1 gives 3.
int ChartTemplate::CountCharts() const {
    int n = 0;
    for (const ChartRow& row : Charts()) {
        if (row.family == family_ && (style_ < 0 || row.style == style_))
            ++n;
    }
    // The loop does not look at the chart number, so for a chart n is the count of its whole style
    // and is replaced by 1.
    return GetLevel() == Level::Chart ? 1 : n;
}

// Every node takes every table at present. AppendFamily asks this before it lists a family, so a
// limit set here would hide families from both Build functions.
bool ChartTemplate::AcceptsData(const ChartDataSource&) const {
    return true;
}

std::string ChartTemplate::ToXml(const ChartDataSource& data) const {
    // The Scene element follows the closed Chart element instead of lying inside it, so the result
    // is two elements side by side and not a document with a single root. The level is not
    // checked: a family or style would give both elements without attributes.
    return "<Chart type='" + GetType() + "'>" + GetParamsXml() + data.ToXml() + "</Chart>" + GetSceneXml();
}

void ChartTemplate::AppendStyles(std::vector<ChartTemplate>& list) const {
    // The family has to be checked here because the loop indexes Families() directly, and a node
    // can be made with a number outside it.
    if (GetLevel() != Level::Family || family_ < 0 || family_ >= static_cast<int>(Families().size()))
        return;
    // This node must not itself be an element of list: growing the vector may move its elements
    // while the loop still reads family_. The same holds for AppendCharts.
    for (std::size_t s = 0; s < Families()[family_].styles.size(); ++s)
        list.emplace_back(family_, static_cast<int>(s));
}

void ChartTemplate::AppendCharts(std::vector<ChartTemplate>& list) const {
    if (GetLevel() != Level::Style)
        return;
    // Chart numbers run without gaps from 0, so the first one not found ends the list. A family or
    // style that the tables lack ends it at once, which is why no range check is needed. Each step
    // searches the table from its start, which is cheap at this size.
    for (int c = 0; FindChart(family_, style_, c) != std::string::npos; ++c)
        list.emplace_back(family_, style_, c);
}

// The params already end in a blank, so two blanks come before the closing slash; XML allows that,
// as it does an element without attributes.
std::string ChartTemplate::GetParamsXml() const {
    return "<ChartParams " + params_ + " />";
}

std::string ChartTemplate::GetSceneXml() const {
    return "<Scene " + scene_ + " />";
}

// Gives the same form as AttributeText, so results can be appended to a params text or to each
// other: "tilt" and -50 give tilt='-50' and a blank. The name is not escaped.
std::string ChartTemplate::AddIntAttribute(const std::string& name, int value) {
    return name + "='" + std::to_string(value) + "' ";
}

void BuildBarChartFamilies(std::vector<ChartTemplate>& list, const ChartDataSource& data) {
    // Families 0 to 3 are the bar ones by their position in Families(); the 4 in
    // BuildPieChartFamily is the next row. These numbers must follow any change in that order.
    for (int family = 0; family < 4; ++family)
        AppendFamily(list, data, family);
}

void BuildPieChartFamily(std::vector<ChartTemplate>& list, const ChartDataSource& data) {
    AppendFamily(list, data, 4);
}

} // namespace DioramixPanel
