#pragma once
#include "Server/model/base/XmlDocument.h"

#include <string>
#include <string_view>
#include <vector>

namespace DmData {

// The table of values behind a chart: row and column labels, and per cell
// the charted number with the text shown for it. Accessors answer 0 or an
// empty text outside the table; iteration goes by the sizes.
class ChartData {
public:
    struct Cell {
        std::string valueText;
        double value = 0.0;
    };

    static constexpr std::string_view ValuesElementName = "ChartValues";
    static constexpr std::string_view ValueElementName = "ChartValue";
    // Nesting below this is not read: two levels hold the whole table.
    static constexpr int MaxDepth = 8;

    ChartData() = default;
    virtual ~ChartData() = default;

    // A new element of the name, not yet appended.
    virtual XmlElement WriteXml(XmlDocument& document, std::string_view name) const;
    // Expects an empty table.
    virtual void ReadXml(const XmlElement& element);
    virtual void GetAllValues(std::vector<double>& values) const;
    virtual int GetSize(int dimension) const;
    virtual std::string GetLabel(int dimension, int index) const;
    virtual void SetSeriesInRows(bool inRows) { seriesInRows_ = inRows; }
    virtual bool GetSeriesInRows() const { return seriesInRows_; }
    virtual bool IsTemporary() const { return isTemporary_; }
    virtual double GetSeriesValue(int series, int category) const;
    virtual std::string GetSeriesValueText(int series, int category) const;
    virtual double GetValue(int row, int column) const;
    virtual double GetFirstRowValue(int column) const { return GetValue(0, column); }
    virtual std::string GetValueText(int row, int column) const;
    virtual std::string GetFirstRowValueText(int column) const { return GetValueText(0, column); }
    // Replaces the table; each value is read from its text (a currency
    // amount of the user's locale, else the leading number).
    virtual void SetTable(const std::vector<std::string>& columnLabels,
                          const std::vector<std::string>& rowLabels,
                          const std::vector<std::vector<std::string>>& cellTexts);
    int GetRowCount() const { return GetSize(0); }
    int GetColumnCount() const { return GetSize(1); }
    int GetSeriesCount() const { return seriesInRows_ ? GetRowCount() : GetColumnCount(); }
    int GetCategoryCount() const { return seriesInRows_ ? GetColumnCount() : GetRowCount(); }
    bool AreSeriesInColumns() const { return !seriesInRows_; }
    bool AreSeriesInRows() const { return seriesInRows_; }

    friend bool operator==(const ChartData& a, const ChartData& b);

protected:
    virtual void ReadValuesElement(int depth, bool collectLabels, const XmlElement& element);

private:
    const Cell* FindCell(int row, int column) const;

    std::vector<int> sizes_;
    std::vector<std::vector<std::string>> labels_;
    bool seriesInRows_ = true;
    bool isTemporary_ = false;
    std::vector<std::vector<Cell>> rows_;
};

} // namespace DmData
