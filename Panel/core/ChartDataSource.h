#pragma once
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace DioramixPanel {

// The panel's table of chart values: labels, a number and its shown text per
// cell, and which way the series run. Readers of outside tables override the
// four source operations and call ReadTable; the table writes itself as the
// "ChartData" element the editor reads.
class ChartDataSource {
public:
    virtual ~ChartDataSource() = default;

    virtual bool IsBuiltIn() const = 0;
    virtual std::string ToXml() const;
    virtual bool IsValid() const { return valid_; }
    virtual void SetErrorId(int id);
    virtual void SetErrorText(const std::string& text) { errorText_ = text; }
    virtual std::string GetErrorText() const { return errorText_; }
    virtual bool IsSample() const { return false; }
    virtual void SetTemporary(bool temporary) { temporary_ = temporary; }
    virtual std::string GetRowLabel(int row) const;
    virtual std::string GetColumnLabel(int column) const;
    virtual double GetValue(int row, int column) const { return values_[row][column]; }
    virtual std::string GetValueText(int row, int column) const { return valueTexts_[row][column]; }

    // The source, counted from 1.
    virtual int GetSourceRowCount() const { return 0; }
    virtual int GetSourceColumnCount() const { return 0; }
    virtual std::string GetSourceCellText(int /*row*/, int /*column*/) const { return {}; }
    virtual double GetSourceCellValue(int /*row*/, int /*column*/) const { return 0.0; }

    // Finds the labels and the series direction and reads the values; false
    // (with the error text set) when the source is no chartable table.
    virtual bool ReadTable();
    virtual std::vector<std::string> ReadFirstColumnTexts(int firstRow, int lastRow) const;
    virtual std::vector<std::string> ReadFirstRowTexts(int firstColumn, int lastColumn) const;
    virtual std::vector<double> ReadColumnValues(int column, int firstRow, int lastRow) const;
    virtual std::vector<double> ReadRowValues(int row, int firstColumn, int lastColumn) const;
    virtual std::vector<std::string> ReadColumnTexts(int column, int firstRow, int lastRow) const;
    virtual std::vector<std::string> ReadRowTexts(int row, int firstColumn, int lastColumn) const;

    int GetRows() const { return rows_; }
    int GetColumns() const { return columns_; }
    bool GetSeriesInRows() const { return seriesInRows_; }
    bool IsTemporary() const { return temporary_; }

    static constexpr int NotRecognizedId = 60009;

protected:
    bool valid_ = false;
    std::string errorText_ = "There has been an error";
    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::string> rowLabels_;
    std::vector<std::string> columnLabels_;
    std::vector<std::vector<double>> values_;
    std::vector<std::vector<std::string>> valueTexts_;
    bool seriesInRows_ = true;
    bool temporary_ = false;
};

// The built-in sample: East, West, North by four quarters, series in rows.
class SampleChartData : public ChartDataSource {
public:
    SampleChartData();
    bool IsBuiltIn() const override { return true; }
    bool IsSample() const override { return true; }
};

// The messages of the chart data table, its readers and the import dialog
// by string number; empty for others.
std::string ChartDataMessage(int id);

// Text for an XML attribute in single or double quotes: & < > ' " become
// entities; everything else, backslashes included, is kept as typed.
std::string EscapeXmlText(std::string_view text);

// A cell text as a number: a currency amount in the locale (its currency
// sign, thousands separator and decimal sign), else the number at the start
// of the text read the program's way (a point as decimal sign), else 0.
double ParseNumberText(std::string_view text, const std::locale& locale);
// The same in the user's locale.
double ParseNumberText(std::string_view text);

// A number as the chart text writes it: six decimals and a point, whatever
// the locale.
std::string FormatChartNumber(double value);

} // namespace DioramixPanel
