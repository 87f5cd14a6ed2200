#pragma once
#include "Panel/core/ChartDataSource.h"
#include "Platform/automation/Dispatch.h"

#include <vector>

namespace DioramixPanel {

// Reads the cells selected in the running spreadsheet program into a chart
// table. The selection may have several areas of equal height, read side by
// side; rows and columns in which no cell shows text are left out before
// ReadTable places labels and values. Whole rows or columns are read only as
// far as the sheet's used range reaches, and every cell is fetched once.
class ExcelRangeSource : public ChartDataSource {
public:
    bool IsBuiltIn() const override { return false; }
    int GetSourceRowCount() const override { return rows_; }
    int GetSourceColumnCount() const override { return columns_; }
    std::string GetSourceCellText(int row, int column) const override;
    double GetSourceCellValue(int row, int column) const override;

    // True when a table was read; otherwise the error text says why.
    virtual bool Read(const Automation::Dispatch& app);
    // The selected cells of the active window; empty (error 60008) when none.
    virtual Automation::Dispatch GetSelectedRange(const Automation::Dispatch& app);
    virtual int GetAreaColumnCount(const Automation::Dispatch& area) const;
    virtual int GetAreaRowCount(const Automation::Dispatch& area) const;
    // The area and its cell (from 1) for a row and column of the table left
    // after dropping empty ones (from 1); false when none holds it.
    virtual bool LocateCell(int row, int column, int& area, int& rowInArea, int& columnInArea) const;
    virtual void ScanColumn(int area, int column);

    static constexpr int NoRangeId = 60008;
    static constexpr int RowsDifferId = 60010;

private:
    struct Area {
        Automation::Dispatch range;
        int firstRow = 1;    // first row read, from 1 in the area
        int firstColumn = 1; // first column read
        int columns = 0;     // columns read
    };
    struct CellData {
        std::string text;
        double value = 0.0;
    };
    // The text and number of a cell of an area (row and column from 1 in
    // the rows and columns read).
    CellData FetchCell(const Area& area, int row, int column);
    // Reads the rows and columns read of an area in blocks, where the
    // program offers whole blocks ("CellTable"); false when it does not,
    // and the cells are fetched one by one.
    bool ReadBlocks(int area);
    void Fail(const std::string& text);

    std::vector<Area> areas_;
    std::vector<int> areaColumnCounts_;
    std::vector<bool> rowIsEmpty_;
    std::vector<bool> columnIsEmpty_;
    // What the scan fetched, by physical row and column (from 0).
    std::vector<std::vector<CellData>> cells_;
    // The physical rows and columns (from 1) that show text, in order.
    std::vector<int> filledRows_;
    std::vector<int> filledColumns_;
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace DioramixPanel
