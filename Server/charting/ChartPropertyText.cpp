/*
 * Looks up the chart grids' texts by string id in one constant table and builds grid rows from
 * them. Each row maker takes the caption and description from the table, sets the kind of the row
 * and binds it to a field of the caller by pointer, so an edit in the grid can reach the chart's
 * own parameters. The bound fields must therefore outlive the rows. Categories are appended first
 * and filled through the item list that AddChartCategory returns; the two category functions at
 * the end do this for the rows that the chart kinds share.
 */
#include "Server/charting/ChartPropertyText.h"

#include <algorithm>
#include <iterator>

namespace DmData {

namespace {

// The texts are string literals, so the table holds only pointers and needs no setup at run time;
// a std::string is made when an id is looked up.
struct Entry {
    // Has to be ascending through the table, because the lookup is a binary search. An entry put
    // in the wrong place could be missed, or hide others from the search.
    int id;
    // For a row or a category, the part before the newline is the caption and the rest the
    // description; the names of choices have no newline.
    const char* text;
};

// Sorted by id.
constexpr Entry kTexts[] = {
    {5000, "Chart Type\nChange the type/style of the chart."},
    {5001, "Data Labels\nChange the appearance of text labels for data values."},
    {5002, "Position\nPosition of data value labels."},
    {5003, "Above"},
    {5004, "Above-top"},
    {5005, "Top"},
    {5006, "Middle"},
    {5007, "Bottom"},
    {5008, "On top"},
    {5009, "Show\nShow values on the chart bars."},
    {5020, "Series Labels\nChange the appearance of text labels for data series."},
    {5021, "Side\nPosition of series labels."},
    {5022, "Left"},
    {5023, "Right"},
    {5024, "Orientation\nOrientation of series labels."},
    {5025, "Upright"},
    {5026, "Flat"},
    {5027, "Flat-sideways"},
    {5028, "Show\nShow labels for data series."},
    {5030, "Category Labels\nChange the appearance of text labels for data categories."},
    {5031, "Orientation\nOrientation of category labels."},
    {5032, "Upright"},
    {5033, "Upright-left"},
    {5034, "Upright-right"},
    {5035, "Flat"},
    {5036, "Flat-left"},
    {5037, "Flat-right"},
    {5038, "Show\nShow labels for data categories."},
    {5100, "Sizes\nChange the sizes of the chart items."},
    {5101, "Bar Width\nWidth of each bar."},
    {5102, "Bar Depth\nDepth of each bar."},
    {5103, "Category Gap\nGap between each category."},
    {5104, "Series Gap\nGap between each series."},
    {5105, "Bar Height\nMaximum height of each bar."},
    {5106, "Slice Radius\nRadius of each slice."},
    {5107, "Slice Gap\nGap between each slice."},
    {5108, "Slice Depth\nDepth of each slice."},
    {5204, "Shape Type\nType of shape to use for each bar."},
    {5205, "Block"},
    {5206, "Cylinder"},
    {5207, "Cone"},
    {5208, "Pyramid"},
    {5209, "Wedge"},
    {5210, "Triangle"},
    {5211, "3D Arrow"},
    {5212, "Block Arrow"},
    {5213, "Tablet"},
    {5214, "Rounded Rectangle"},
    {5220, "Chart Type\nType of chart."},
    {5221, "Column chart"},
    {5222, "Clustered column"},
    {5223, "Bar chart"},
    {5224, "Clustered bar"},
    {5300, "Gridlines\nChange the appearance of gridlines on the chart."},
    {5301, "Show\nShow gridlines."},
    {5302, "Show Values\nShow values on the gridlines."},
    {5303, "Value Side\nPosition of gridline values."},
    {5304, "Interval\nInterval between gridlines."},
    {5305, "Value Depth\nPosition of gridline values."},
    {5306, "Walls\nPosition of the chart walls."},
    {5310, "Position\nPosition of gridlines."},
    {5311, "Front"},
    {5312, "Back"},
    {5313, "Left / Bottom"},
    {5314, "Right / Top"},
    {5315, "Across"},
    {5400, "Outside\nShow labels outside the slice shapes."},
    {5401, "Clockwise\nShow slices in a clockwise direction."},
    {5402, "Initial Angle\nShow slices starting at this angle."},
    {5403, "Rotation\nChange properties related to the pie chart rotation."},
    {5407, "Show Percentages\nShow percentage values on the slice shapes."},
    {5408, "Show Values\nShow data values on the slice shapes."},
    {5500, "View\nChange the view of the chart."},
    {5501, "Horizontal Swivel\nHorizontal angle of view."},
    {5502, "Vertical Tilt\nVertical angle of view."},
    {5503, "Show\nShow the chart legend."},
    {5504, "X-Position\nPosition of the center of the chart."},
    {5505, "Y-Position\nPosition of the center of the chart."},
    {5506, "Legend\nChange the appearance of the chart legend."},
    {5630, "Series Axis\nChange properties related to the series axis."},
    {5631, "Bar Transparency\nTransparency of each bar."},
    {5632, "Front Transparency\nTransparency of the front row of bars."},
    {5633, "Back Transparency\nTransparency of the back row of bars."},
    {5660, "Value Axis\nChange properties related to the value axis."},
    {5661, "Lower Value\nLowest value to display in the chart."},
    {5662, "Upper Value\nHighest value to display in the chart."},
    {5700, "Chart Data\nChange properties related to the chart data."},
    {5710, "Data Format\nSpecifies whether the data series are from the rows or columns of the chart data."},
    {5711, "Series in rows"},
    {5712, "Series in columns"},
    {5900, "Left"},
    {5901, "Right"},
    {5902, "Front"},
    {5903, "Back"},
    {5904, "Top"},
    {5905, "Bottom"},
    {5906, "Baseline"},
};

// The common start of the row makers: id, kind and both texts, with no field bound yet. For id
// 5101 the text is split into the caption "Bar Width" and the description "Width of each bar.". An
// unknown id gives SplitCaption an empty text.
Ui::PropertyItem NamedItem(int id, Ui::PropertyKind kind) {
    Ui::PropertyItem item;
    item.id = id;
    item.kind = kind;
    Ui::SplitCaption(ChartPropertyString(id), item.caption, item.description);
    return item;
}

// Keeps the order of the pairs. The text goes in whole, without SplitCaption, so an id used here
// should be one whose text has no description, such as 5205, "Block".
std::vector<Ui::PropertyChoice> Choices(const std::vector<std::pair<int, int>>& pairs) {
    std::vector<Ui::PropertyChoice> choices;
    for (const auto& [id, value] : pairs)
        choices.push_back({ChartPropertyString(id), value});
    return choices;
}

} // namespace

// A miss is not an error: the caller gets an empty string and the row is still made.
std::string ChartPropertyString(int id) {
    const auto* end = std::end(kTexts);
    // Finds the first entry whose id is not below the wanted one, which is not yet a match: 5010
    // is not in the table, and the search stops at 5020.
    const auto* found =
        std::lower_bound(std::begin(kTexts), end, id, [](const Entry& e, int key) { return e.id < key; });
    // Tests for the end before reading the entry, because an id above 5906 leaves the search past
    // the last one. The id is then compared, so that 5010 gives an empty text and not the one of
    // 5020.
    return found != end && found->id == id ? found->text : "";
}

// Makes the category without items; they are added to its list afterwards.
Ui::PropertyCategory ChartPropertyCategory(int id) {
    Ui::PropertyCategory category;
    category.id = id;
    Ui::SplitCaption(ChartPropertyString(id), category.caption, category.description);
    return category;
}

// The field holds the value of the chosen pair, not its position in the list, so pairs can be
// reordered without changing what stored parameters mean.
Ui::PropertyItem ChartChoiceItem(int id, int* field, const std::vector<std::pair<int, int>>& choices) {
    Ui::PropertyItem item = NamedItem(id, Ui::PropertyKind::Choice);
    item.intField = field;
    item.choices = Choices(choices);
    return item;
}

// Built as a choice row, since both kinds need the same int field and list of texts and values;
// only the kind differs, and it is set last to replace the one ChartChoiceItem gave.
Ui::PropertyItem ChartFlagsItem(int id, int* field, const std::vector<std::pair<int, int>>& flags) {
    Ui::PropertyItem item = ChartChoiceItem(id, field, flags);
    item.kind = Ui::PropertyKind::Flags;
    return item;
}

// The yes or no value is bound as an int field, like the choices, and not as a bool.
Ui::PropertyItem ChartBoolItem(int id, int* field) {
    Ui::PropertyItem item = NamedItem(id, Ui::PropertyKind::Bool);
    item.intField = field;
    return item;
}

// The format is a printf pattern that includes the unit: with PointsFormat 12.5 reads "12.50 pt",
// with DegreesFormat 30 reads "30 degrees". Number rows are the ones bound to a double.
Ui::PropertyItem ChartNumberItem(int id, double* field, const char* format) {
    Ui::PropertyItem item = NamedItem(id, Ui::PropertyKind::Number);
    item.doubleField = field;
    item.format = format;
    return item;
}

// The reference points into the category just appended. Finish adding its items before appending
// another category, since growing the grid may move the categories and leave the reference
// dangling.
std::vector<Ui::PropertyItem>& AddChartCategory(Ui::PropertyGridContents& grid, int id) {
    grid.push_back(ChartPropertyCategory(id));
    return grid.back().items;
}

// The choice writes 1 into the field for series in rows and 0 for series in columns, so the int
// can be read as a plain truth value.
void AddChartDataCategory(Ui::PropertyGridContents& grid, int* seriesInRows) {
    AddChartCategory(grid, 5700).push_back(ChartChoiceItem(5710, seriesInRows, {{5711, 1}, {5712, 0}}));
}

// The rows are appended with the position first and the angles after it, which is not the order of
// their ids. The first two fields are in points and the last two in degrees; as all four are
// double pointers, the compiler can't catch swapped arguments.
void AddChartViewCategory(Ui::PropertyGridContents& grid, double* x, double* y, double* swivel,
                          double* tilt) {
    auto& view = AddChartCategory(grid, 5500);
    view.push_back(ChartNumberItem(5504, x, PointsFormat));
    view.push_back(ChartNumberItem(5505, y, PointsFormat));
    view.push_back(ChartNumberItem(5501, swivel, DegreesFormat));
    view.push_back(ChartNumberItem(5502, tilt, DegreesFormat));
}

} // namespace DmData
