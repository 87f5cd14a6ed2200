#pragma once
#include "Server/model/base/ColorHelpers.h"

#include <optional>
#include <string>
#include <vector>

namespace DmData {

class Chart;

// The cells of the chart values dialog's grid, apart from any widget: row 0
// holds the column letters, column 0 the row numbers, row 1 the column
// names, column 1 the row names, and from (2, 2) on the values. The grid
// always has 50 empty rows and 15 empty columns beyond the table.
class ChartValuesGrid {
public:
    static constexpr int SpareRows = 50;
    static constexpr int SpareColumns = 15;
    // Light yellow of the name cells.
    static constexpr COLORREF NameBackground = 0xE5FFFF;

    struct Cell {
        std::string text;
        std::optional<COLORREF> background;
        std::optional<COLORREF> textColor;
        bool centred = false;
        bool rightAligned = false;
    };

    // The grid of the chart's table, with the series colours on the headers;
    // a temporary table shows an empty grid. Without a chart, an empty grid
    // of the spare rows and columns.
    explicit ChartValuesGrid(Chart* chart);

    int GetRowCount() const { return static_cast<int>(cells_.size()); }
    int GetColumnCount() const { return cells_.empty() ? 0 : static_cast<int>(cells_.front().size()); }
    const Cell& GetCell(int row, int column) const { return cells_.at(row).at(column); }
    void SetText(int row, int column, const std::string& text);
    bool IsTemporary() const { return temporary_; }

    struct Table {
        std::vector<std::string> columnLabels;
        std::vector<std::string> rowLabels;
        std::vector<std::vector<std::string>> cellTexts;
    };
    // The rows and columns with at least one value, gaps squeezed out;
    // missing names become "Col-%d" and "Row-%d", empty values "0".
    Table ReadGrid() const;
    // Replaces the chart's table with the grid and rebuilds the chart; a
    // grid without values changes nothing. False when nothing changed.
    bool Apply();

private:
    Chart* chart_;
    bool temporary_ = false;
    std::vector<std::vector<Cell>> cells_;
};

} // namespace DmData
