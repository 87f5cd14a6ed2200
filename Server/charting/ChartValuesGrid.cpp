/*
 * Lays out a chart's table as cells for editing and turns edited cells back into a table. The
 * constructor takes a snapshot of labels, values and series colours; SetText changes only that
 * snapshot, and the chart is left alone until Apply. Apply takes the compacted result of ReadGrid,
 * replaces the chart's data and then regenerates the chart. The chart is held by a plain pointer
 * and must stay alive as long as Apply may be called.
 */
#include "Server/charting/ChartValuesGrid.h"

#include "Server/charting/Chart.h"
#include "Server/model/base/TextHelpers.h"

namespace DmData {

ChartValuesGrid::ChartValuesGrid(Chart* chart) : chart_(chart) {
    int rows = 0;
    int columns = 0;
    if (chart_) {
        chart_->ResetSeriesColors();
        const ChartData& data = chart_->GetData();
        temporary_ = data.IsTemporary();
        rows = data.GetRowCount();
        columns = data.GetColumnCount();
    }
    // The two extra rows and columns are the headers and the names. A table of 3 rows and 4
    // columns gives 55 by 21 cells, with its first value at (2, 2).
    cells_.assign(static_cast<std::size_t>(rows + SpareRows + 2),
                  std::vector<Cell>(static_cast<std::size_t>(columns + SpareColumns + 2)));
    cells_[1][1].background = NameBackground;
    for (int i = 1; i <= columns + SpareColumns; ++i) {
        cells_[0][i + 1].text = ColumnLabel(i);
        cells_[0][i + 1].centred = true;
        cells_[1][i + 1].background = NameBackground;
    }
    for (int i = 1; i <= rows + SpareRows; ++i) {
        cells_[i + 1][0].text = std::to_string(i);
        cells_[i + 1][0].centred = true;
        cells_[i + 1][1].background = NameBackground;
    }
    for (std::size_t r = 2; r < cells_.size(); ++r)
        for (std::size_t c = 2; c < cells_[r].size(); ++c)
            cells_[r][c].rightAligned = true;
    // A temporary table counts for the size of the grid, but its names and values are not shown,
    // so the user starts with blank cells.
    if (!chart_ || temporary_)
        return;

    const ChartData& data = chart_->GetData();
    // The coloured items: the series of a bar chart, the categories of a pie.
    const bool series = chart_->UsesSeriesColors();
    const int count = series ? data.GetSeriesCount() : data.GetCategoryCount();
    // Says whether the coloured items run down the rows. Categories run across the series, hence
    // the negation: a pie with its series in rows has its categories in columns, and the colours
    // go to the column letters.
    const bool alongRows = series ? data.GetSeriesInRows() : !data.GetSeriesInRows();
    for (int i = 0; i < count; ++i) {
        Cell& header = alongRows ? cells_[i + 2][0] : cells_[0][i + 2];
        const COLORREF rgb = chart_->GetSeriesColor(i).GetRgb();
        header.background = rgb;
        header.textColor = ContrastingRgb(rgb);
    }
    // The first argument of GetLabel picks the side: 1 for the names of columns, 0 for those of
    // rows.
    for (int c = 0; c < columns; ++c)
        cells_[1][c + 2].text = data.GetLabel(1, c);
    for (int r = 0; r < rows; ++r) {
        cells_[r + 2][1].text = data.GetLabel(0, r);
        for (int c = 0; c < columns; ++c)
            cells_[r + 2][c + 2].text = data.GetValueText(r, c);
    }
}

// Positions outside the grid are ignored, unlike in GetCell, which throws for them.
void ChartValuesGrid::SetText(int row, int column, const std::string& text) {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount())
        return;
    cells_[row][column].text = text;
}

// A name alone does not keep a row or column; it needs a value from (2, 2) on. With values only in
// cells (2, 3) and (5, 3), the result has one column and two rows, and an unnamed row 5 becomes
// "Row-2", since numbering follows the squeezed position.
ChartValuesGrid::Table ChartValuesGrid::ReadGrid() const {
    std::vector<int> usedRows;
    std::vector<int> usedColumns;
    for (int r = 2; r < GetRowCount(); ++r)
        for (int c = 2; c < GetColumnCount(); ++c)
            if (!cells_[r][c].text.empty()) {
                usedRows.push_back(r);
                break;
            }
    for (int c = 2; c < GetColumnCount(); ++c)
        for (int r = 2; r < GetRowCount(); ++r)
            if (!cells_[r][c].text.empty()) {
                usedColumns.push_back(c);
                break;
            }
    Table table;
    for (std::size_t i = 0; i < usedColumns.size(); ++i) {
        const std::string& name = cells_[1][usedColumns[i]].text;
        table.columnLabels.push_back(name.empty() ? "Col-" + std::to_string(i + 1) : name);
    }
    for (std::size_t i = 0; i < usedRows.size(); ++i) {
        const std::string& name = cells_[usedRows[i]][1].text;
        table.rowLabels.push_back(name.empty() ? "Row-" + std::to_string(i + 1) : name);
        std::vector<std::string>& texts = table.cellTexts.emplace_back();
        // Visits the used columns only, so each row gets as many texts as there are column labels.
        for (int c : usedColumns) {
            const std::string& text = cells_[usedRows[i]][c].text;
            texts.push_back(text.empty() ? "0" : text);
        }
    }
    return table;
}

bool ChartValuesGrid::Apply() {
    if (!chart_)
        return false;
    const Table table = ReadGrid();
    // Testing the rows is enough: a value marks both its row and its column as used, so one list
    // is empty just when the other is.
    if (table.rowLabels.empty())
        return false;
    // Has to be read before SetTable replaces the data it asks about. The orientation is chosen
    // only when real values first take the place of a temporary table; later edits skip that step.
    const bool wasTemporary = chart_->GetData().IsTemporary();
    chart_->GetData().SetTable(table.columnLabels, table.rowLabels, table.cellTexts);
    if (wasTemporary)
        chart_->ChooseSeriesOrientation();
    chart_->Regenerate(true);
    return true;
}

} // namespace DmData
