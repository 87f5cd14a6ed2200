/*
 * Checks the table editor of a chart: how a chart's data is laid out in a grid of cells, how typed
 * cells are read back into a compact table, and how applying that table rebuilds the chart. Rows
 * and columns 0 hold the numbers and letters, row 1 and column 1 the names, and values start at
 * cell (2, 2), an offset the tests rely on throughout. Most tests use ChartValuesGrid without a
 * window; the last one drives the dialog's Qt table, whose accept carries the edited texts into
 * the chart.
 */
#include "Server/charting/ChartValuesGrid.h"
#include "Platform/ui/tests/QtTestApp.h"
#include "Server/charting/ChartBar.h"
#include "Server/charting/ChartValuesDlg.h"
#include "Server/model/Scene.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace DmData;

namespace {

std::unique_ptr<Chart> MakeChart(const std::string& type, const std::string& table) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml("<Chart type='" + type + "'>" + table + "</Chart>"));
    return Chart::CreateFromXml(document.DocumentElement(), 400, 300);
}

// Three rows of four values.
const char* const ThreeByFour =
    "<ChartData seriesInRows='1'><ChartValues>"
    "<ChartValues label='a'><ChartValue label='w' value='1' valueText='1'/><ChartValue label='x' value='2' "
    "valueText='2'/><ChartValue label='y' value='3' valueText='3'/><ChartValue label='z' value='4' "
    "valueText='4'/>"
    "</ChartValues><ChartValues label='b'><ChartValue value='5' valueText='5'/><ChartValue value='6' "
    "valueText='6'/>"
    "<ChartValue value='7' valueText='7'/><ChartValue value='8' valueText='8'/></ChartValues>"
    "<ChartValues label='c'><ChartValue value='9' valueText='9'/><ChartValue value='10' valueText='ten'/>"
    "<ChartValue value='11' valueText='11'/><ChartValue value='12' valueText='12'/></ChartValues>"
    "</ChartValues></ChartData>";

} // namespace

TEST(ChartValuesGrid, ShowsTheTableWithSpareRowsAndColumns) {
    const auto chart = MakeChart("bar", ThreeByFour);
    const ChartValuesGrid grid(chart.get());
    // Two header rows and three of data leave 50 spare rows; two header columns and four of data
    // leave 15 spare columns.
    EXPECT_EQ(55, grid.GetRowCount());
    EXPECT_EQ(21, grid.GetColumnCount());
    EXPECT_EQ("A", grid.GetCell(0, 2).text);
    // Letters start at column 2, so column 20 is the nineteenth letter. Row numbers start at row 2
    // in the same way, which makes row 54 number 53.
    EXPECT_EQ("S", grid.GetCell(0, 20).text);
    EXPECT_EQ("53", grid.GetCell(54, 0).text);
    EXPECT_EQ("x", grid.GetCell(1, 3).text);
    EXPECT_EQ("c", grid.GetCell(4, 1).text);
    // The cell shows the value's text, not its number 10.
    EXPECT_EQ("ten", grid.GetCell(4, 3).text);
    EXPECT_EQ(ChartValuesGrid::NameBackground, grid.GetCell(1, 1).background);
    EXPECT_TRUE(grid.GetCell(30, 10).rightAligned);
    // Bar series lie along the rows: their row numbers wear their colours.
    EXPECT_TRUE(grid.GetCell(2, 0).background.has_value());
    EXPECT_FALSE(grid.GetCell(0, 2).background.has_value());

    // A pie colours its categories: the column letters when series are rows.
    const auto pie = MakeChart("pie", ThreeByFour);
    const ChartValuesGrid pieGrid(pie.get());
    EXPECT_TRUE(pieGrid.GetCell(0, 5).background.has_value());
    // The colours follow what the chart type tells apart, so the same table marks the letters here
    // and the row numbers for the bar chart.
    EXPECT_FALSE(pieGrid.GetCell(2, 0).background.has_value());
}

TEST(ChartValuesGrid, ReadingSqueezesGapsAndNamesTheNameless) {
    // A grid without a chart can still be filled and read, which keeps this test to the reading
    // alone.
    ChartValuesGrid grid(nullptr);
    // Values in the rows numbered 2 and 4 and in columns B and E.
    grid.SetText(3, 3, "1");
    grid.SetText(5, 6, "2");
    grid.SetText(1, 6, "East");
    // A row with a name but no value does not count as data and is left out of the table.
    grid.SetText(6, 1, "name only");
    const ChartValuesGrid::Table table = grid.ReadGrid();
    // Generated names count the columns that remain after squeezing: column B becomes Col-1, not
    // Col-2. Empty cells between the values are read as 0.
    EXPECT_EQ((std::vector<std::string>{"Col-1", "East"}), table.columnLabels);
    EXPECT_EQ((std::vector<std::string>{"Row-1", "Row-2"}), table.rowLabels);
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "0"}, {"0", "2"}}), table.cellTexts);
    // Nothing typed: nothing to apply.
    EXPECT_TRUE(ChartValuesGrid(nullptr).ReadGrid().rowLabels.empty());
    // The typed table is not empty here; applying fails because there is no chart to receive it.
    EXPECT_FALSE(grid.Apply());
}

TEST(ChartValuesGrid, ApplyingRebuildsTheChartAndEndsTheTemporaryTable) {
    const auto chart = MakeChart("bar", "<ChartData isTemporary='1'><ChartValues><ChartValues label='s'>"
                                        "<ChartValue label='c' value='1' valueText='1'/></ChartValues>"
                                        "</ChartValues></ChartData>");
    Scene scene(false);
    // The chart is generated first, so that applying has shapes in a scene to rebuild.
    chart->Generate(scene);
    ChartValuesGrid grid(chart.get());
    // A temporary table is not shown.
    EXPECT_EQ("", grid.GetCell(2, 2).text);
    // Two rows of four values: the longer side becomes the categories.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetText(r + 2, c + 2, std::to_string(10 * r + c));
    ASSERT_TRUE(grid.Apply());
    const ChartData& data = chart->GetData();
    EXPECT_FALSE(data.IsTemporary());
    // Two rows are fewer than four columns, so the rows become the series and the columns the
    // categories.
    EXPECT_TRUE(data.GetSeriesInRows());
    const auto& bar = dynamic_cast<ChartBar&>(*chart);
    EXPECT_EQ(8u, bar.GetRecords().size());
    // The largest cell is 10 * 1 + 3 = 13, and the value axis now ends there, so the range was
    // taken from the new data.
    EXPECT_EQ(13.0, bar.GetParams().maxValue);
}

// Qt widgets need an application object, which the base fixture is there for; the tests above do
// without one.
class ChartValuesDialog : public QtAppTest {};

TEST_F(ChartValuesDialog, OkReadsTheGridIntoTheChart) {
    const auto chart = MakeChart("bar", ThreeByFour);
    Scene scene(false);
    chart->Generate(scene);
    DmView::ChartValuesDlg dialog(nullptr, chart.get());
    EXPECT_TRUE(dialog.GetHint().startsWith("You can change"));
    QTableWidget* grid = dialog.GetGrid();
    EXPECT_EQ(55, grid->rowCount());
    EXPECT_EQ("ten", grid->item(4, 3)->text().toStdString());
    EXPECT_FALSE(grid->item(0, 2)->flags() & Qt::ItemIsEditable);
    // Clear the middle row, change a value.
    for (int c = 2; c < 6; ++c)
        grid->item(3, c)->setText("");
    grid->item(2, 2)->setText("42");
    // Called directly, as pressing OK would do, so no event loop has to run.
    dialog.accept();
    const ChartData& data = chart->GetData();
    // The middle row still has its name b but no values, so it is dropped and c moves up to second
    // place. Two rows of four values give the 8 bars below.
    EXPECT_EQ(2, data.GetRowCount());
    EXPECT_EQ("c", data.GetLabel(0, 1));
    EXPECT_EQ(42.0, data.GetValue(0, 0));
    EXPECT_EQ(8u, dynamic_cast<ChartBar&>(*chart).GetRecords().size());
}
