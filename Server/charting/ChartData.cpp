/*
 * Holds a chart's table as rows of cells, each a number beside the text it came from, with one
 * label list and one size per dimension: 0 for rows, 1 for columns. The table is filled either
 * from XML or from typed texts, and both ways end in the same layout. Sizes follow the labels
 * rather than the stored cells, so rows may be ragged; reads go through bounds-checked getters
 * that give 0 or an empty text for a cell that isn't there. Orientation never moves a cell: it
 * only decides which index the series getters use as the row.
 */
#include "Server/charting/ChartData.h"

#include "Server/charting/CurrencyText.h"
#include "Server/model/base/XmlHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace DmData {

namespace {

constexpr std::string_view SeriesInRowsAttr = "seriesInRows";
constexpr std::string_view IsTemporaryAttr = "isTemporary";
constexpr std::string_view LabelAttr = "label";
constexpr std::string_view ValueAttr = "value";
constexpr std::string_view ValueTextAttr = "valueText";

// A typed text as a number: a currency amount first, else its leading
// number; anything else (and a value that is not finite) charts as 0.
double ValueFromText(const std::string& text, const CurrencyFormat& format) {
    // The currency parse has to come first, since strtod stops at a leading symbol and would turn
    // "$5" into 0.
    if (const std::optional<double> amount = ParseCurrencyAmount(text, format))
        return *amount;
    const double value = std::strtod(text.c_str(), nullptr);
    // strtod also accepts "inf" and "nan", and overflows to infinity on a text such as "1e999";
    // all of these become 0.
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

XmlElement ChartData::WriteXml(XmlDocument& document, std::string_view name) const {
    XmlElement element = document.CreateElement(name);
    SetAttributeBool(element, SeriesInRowsAttr, seriesInRows_);
    XmlElement outer = element.AppendChild(document.CreateElement(ValuesElementName));
    for (int r = 0; r < GetSize(0); ++r) {
        XmlElement row = outer.AppendChild(document.CreateElement(ValuesElementName));
        SetAttributeString(row, LabelAttr, GetLabel(0, r));
        for (int c = 0; c < GetSize(1); ++c) {
            XmlElement cell = row.AppendChild(document.CreateElement(ValueElementName));
            SetAttributeDouble(cell, ValueAttr, GetValue(r, c));
            SetAttributeString(cell, ValueTextAttr, GetValueText(r, c));
            // Column labels go on the first row's cells only, which is where ReadXml collects
            // them.
            if (r == 0)
                SetAttributeString(cell, LabelAttr, GetLabel(1, c));
        }
    }
    return element;
}

// Expects empty lists, because ReadValuesElement appends to them.
void ChartData::ReadXml(const XmlElement& element) {
    if (const XmlElement values = element.FirstChild(ValuesElementName))
        ReadValuesElement(1, true, values);
    // A flat list of values has just one dimension. It becomes a single row with an empty label: 4
    // values give sizes {4}, then {4, 1}, and {1, 4} after the reversal.
    if (sizes_.size() == 1) {
        labels_.push_back({std::string()});
        sizes_.push_back(1);
    }
    // The recursion finishes the inner level first, so column labels arrive before row labels;
    // reversing puts rows at index 0.
    std::reverse(labels_.begin(), labels_.end());
    std::reverse(sizes_.begin(), sizes_.end());
    seriesInRows_ = GetAttributeBool(element, SeriesInRowsAttr, true);
    isTemporary_ = GetAttributeBool(element, IsTemporaryAttr, false);
}

// Each level adds its own labels after those of its nested rows. Only the first child of a level
// collects labels further down, so the first row alone sets the column count and labels.
void ChartData::ReadValuesElement(int depth, bool collectLabels, const XmlElement& element) {
    std::vector<Cell> cells;
    std::vector<std::string> labels;
    int count = 0;
    bool first = true;
    // Only elements count: comments and blank text between the rows would
    // otherwise move the values of the rows after them.
    for (const XmlElement& child : element.ChildElements()) {
        if (collectLabels) {
            labels.push_back(GetAttributeString(child, LabelAttr, ""));
            ++count;
        }
        if (child.NameIsNoCase(ValuesElementName)) {
            // Elements nested deeper than MaxDepth are skipped, which bounds the recursion.
            if (depth < MaxDepth)
                ReadValuesElement(depth + 1, first, child);
        } else if (child.NameIsNoCase(ValueElementName)) {
            cells.push_back(
                {GetAttributeString(child, ValueTextAttr, ""), GetAttributeDouble(child, ValueAttr, 0.0)});
        }
        first = false;
    }
    // A row element without cells still takes its row, so the rows after
    // it keep their own values.
    if (!cells.empty() || depth > 1)
        rows_.push_back(std::move(cells));
    if (collectLabels) {
        labels_.push_back(std::move(labels));
        sizes_.push_back(count);
    }
}

// Appends row by row and keeps what the list already holds.
void ChartData::GetAllValues(std::vector<double>& values) const {
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            values.push_back(GetValue(r, c));
}

int ChartData::GetSize(int dimension) const {
    if (dimension < 0 || dimension >= static_cast<int>(sizes_.size()))
        return 0;
    return sizes_[dimension];
}

std::string ChartData::GetLabel(int dimension, int index) const {
    if (dimension < 0 || dimension >= static_cast<int>(labels_.size()))
        return {};
    const std::vector<std::string>& list = labels_[dimension];
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[index];
}

const ChartData::Cell* ChartData::FindCell(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    const std::vector<Cell>& cells = rows_[row];
    if (column < 0 || column >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[column];
}

double ChartData::GetValue(int row, int column) const {
    const Cell* cell = FindCell(row, column);
    return cell ? cell->value : 0.0;
}

std::string ChartData::GetValueText(int row, int column) const {
    const Cell* cell = FindCell(row, column);
    return cell ? cell->valueText : std::string();
}

// With series in rows, series 2 of category 0 is row 2, column 0; otherwise it is row 0, column 2.
double ChartData::GetSeriesValue(int series, int category) const {
    return seriesInRows_ ? GetValue(series, category) : GetValue(category, series);
}

std::string ChartData::GetSeriesValueText(int series, int category) const {
    return seriesInRows_ ? GetValueText(series, category) : GetValueText(category, series);
}

// Replaces labels, sizes and cells but keeps the orientation. Each typed text is stored unchanged
// beside the number read from it.
void ChartData::SetTable(const std::vector<std::string>& columnLabels,
                         const std::vector<std::string>& rowLabels,
                         const std::vector<std::vector<std::string>>& cellTexts) {
    labels_ = {rowLabels, columnLabels};
    sizes_ = {static_cast<int>(rowLabels.size()), static_cast<int>(columnLabels.size())};
    const CurrencyFormat format = CurrencyFormat::FromUserLocale();
    rows_.clear();
    for (const std::vector<std::string>& texts : cellTexts) {
        std::vector<Cell>& row = rows_.emplace_back();
        for (const std::string& text : texts)
            row.push_back({text, ValueFromText(text, format)});
    }
    isTemporary_ = false;
}

// Sizes are compared first, so one pair of loops fits both tables. Texts count too: "5" and "5.0"
// differ despite equal values. The temporary flag is ignored.
bool operator==(const ChartData& a, const ChartData& b) {
    if (a.sizes_ != b.sizes_ || a.labels_ != b.labels_ || a.seriesInRows_ != b.seriesInRows_)
        return false;
    for (int r = 0; r < a.GetRowCount(); ++r)
        for (int c = 0; c < a.GetColumnCount(); ++c)
            if (a.GetValue(r, c) != b.GetValue(r, c) || a.GetValueText(r, c) != b.GetValueText(r, c))
                return false;
    return true;
}

} // namespace DmData
