/*
 * Turns an outside table into labels, numbers and texts, and writes them as the ChartData element.
 * ReadTable asks the derived class for its size and cells, counted from 1, decides which edge
 * cells are labels, and fills the members that the getters and ToXml then read, counted from 0.
 * SampleChartData fills the same members directly. Helpers turn cell text into numbers, trying the
 * locale's money format first, and numbers back into text that no locale changes.
 */
#include "Panel/core/ChartDataSource.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

namespace DioramixPanel {

namespace {

void Append(std::string& out, std::string_view a) {
    out.append(a.data(), a.size());
}

// The result is a view into the caller's characters, so it must not outlive them. The casts matter
// because isspace is undefined for negative char values, such as bytes above 127 where char is
// signed.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool StripPrefix(std::string_view& s, std::string_view prefix) {
    if (prefix.empty() || s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool StripSuffix(std::string_view& s, std::string_view suffix) {
    // The size test must come before substr: with a text shorter than the suffix the unsigned
    // subtraction would wrap. An empty suffix counts as not found, which covers locales without a
    // currency symbol.
    if (suffix.empty() || s.size() < suffix.size() || s.substr(s.size() - suffix.size()) != suffix)
        return false;
    s.remove_suffix(suffix.size());
    return true;
}

// The amount of a text such as "1.234,50 €", "-12" or "(3,5)" in the
// locale's money format; nothing when the text is not such an amount.
std::optional<double> ParseCurrency(std::string_view text, const std::locale& locale) {
    const auto& money = std::use_facet<std::moneypunct<char, false>>(locale);
    // curr_symbol returns a temporary string and TrimBlanks only a view of it, so the symbol is
    // copied before the statement ends.
    const std::string symbol = std::string(TrimBlanks(money.curr_symbol()));
    const char decimal = money.decimal_point();
    const char thousands = money.thousands_sep();
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
        negative = true;
        s = TrimBlanks(s.substr(1, s.size() - 2));
    }
    // Two passes are needed because one pass looks for the sign before the symbol: "-€5" is
    // finished in the first, while "€-5" loses the symbol in the first and the minus in the
    // second. Each minus found flips the sign, also after parentheses.
    for (int pass = 0; pass < 2; ++pass) { // sign and symbol, in either order
        if (StripPrefix(s, "-") || StripSuffix(s, "-"))
            negative = !negative;
        else
            StripPrefix(s, "+");
        if (!StripPrefix(s, symbol))
            StripSuffix(s, symbol);
        s = TrimBlanks(s);
    }
    // Digits with thousands separators, then at most one decimal sign.
    std::string plain;
    bool digits = false;
    bool inFraction = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            plain += c;
            digits = true;
        } else if (c == decimal && !inFraction) {
            plain += '.';
            inFraction = true;
        } else if (c == thousands && !inFraction && digits && thousands != decimal) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign, symbol or decimal point has no digits and is no amount; LeadingNumber then gets
    // its try.
    if (!digits)
        return std::nullopt;
    double value = 0.0;
    if (std::from_chars(plain.data(), plain.data() + plain.size(), value).ec != std::errc())
        return std::nullopt;
    return negative ? -value : value;
}

// The number at the start of a text, read with a point as decimal sign
// whatever the locale; 0 when there is none or it is not finite.
double LeadingNumber(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    bool negative = false;
    // from_chars takes no plus sign, so the sign is removed by hand and applied at the end.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so "12 pcs" gives 12, and an
    // exponent counts: "1.5e3" gives 1500. from_chars also accepts "inf" and "nan", which the
    // finite test turns into 0.
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

std::locale UserLocale() {
    try {
        // The empty name asks for the environment's locale; the constructor throws when the system
        // does not have it.
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

} // namespace

std::string ChartDataMessage(int id) {
    switch (id) {
    case 60005:
        return "No table is selected.";
    case 60006:
        return "The selected shape is not a table.";
    case 60007:
        return "There was a problem accessing the table.";
    case 60008:
        return "No range of cells is selected.";
    case ChartDataSource::NotRecognizedId:
        return "The data format is not recognized. The data must\nbe organized in rows and 2 or more "
               "columns.";
    case 60010:
        return "The selected cells do not all have the same number of rows.";
    case 60108:
        return "Unable to connect to PowerPoint.";
    case 60119:
        return "Unable to connect to Excel.\nPlease ensure that Excel is open.";
    case 60120:
        return "Select PowerPoint Table";
    case 60121:
        return "Select a table from any PowerPoint presentation, then click Continue.";
    case 60122:
        return "Select Excel Cells";
    case 60123:
        return "Select a range of cells from any Excel workbook, then click Continue.";
    default:
        return {};
    }
}

void ChartDataSource::SetErrorId(int id) {
    errorText_ = ChartDataMessage(id);
}

// Out-of-range rows must give an empty label: a two-row source leaves rowLabels_ empty, yet ToXml
// asks for the label of its one data row.
std::string ChartDataSource::GetRowLabel(int row) const {
    return row >= 0 && row < static_cast<int>(rowLabels_.size()) ? rowLabels_[row] : std::string();
}

std::string ChartDataSource::GetColumnLabel(int column) const {
    return column >= 0 && column < static_cast<int>(columnLabels_.size()) ? columnLabels_[column]
                                                                          : std::string();
}

bool ChartDataSource::ReadTable() {
    rowLabels_.clear();
    columnLabels_.clear();
    values_.clear();
    valueTexts_.clear();
    const int r = GetSourceRowCount();
    const int c = GetSourceColumnCount();
    int f = 1;
    int g = 1;
    // Two columns mean labels and one series downwards. With an empty top left cell the first row
    // counts as a heading and is skipped: 5 source rows give 4 data rows, otherwise 5. This test
    // comes first, so a 2 by 2 source is read this way too.
    if (c == 2) {
        seriesInRows_ = false;
        g = 2;
        if (GetSourceCellText(1, 1).empty())
            f = 2;
        columns_ = 1;
        rows_ = r - f + 1;
        rowLabels_ = ReadFirstColumnTexts(f, r);
    } else if (r == 2) {
        seriesInRows_ = true;
        f = 2;
        if (GetSourceCellText(1, 1).empty())
            g = 2;
        rows_ = 1;
        columns_ = c - g + 1;
        columnLabels_ = ReadFirstRowTexts(g, c);
    } else if (c <= 2 && r <= 2) {
        // The cases above took every size of exactly 2, so what arrives here has at most one row
        // and one column.
        SetErrorId(NotRecognizedId);
        return false;
    } else {
        // The longer side becomes the direction of the series: 3 rows by 5 columns run in rows,
        // while a square table runs in columns. Row 1 and column 1 are labels, and the corner cell
        // is not used.
        seriesInRows_ = c > r;
        rows_ = r - 1;
        columns_ = c - 1;
        f = g = 2;
        rowLabels_ = ReadFirstColumnTexts(2, r);
        columnLabels_ = ReadFirstRowTexts(2, c);
    }
    // A table without data rows (or with fewer than no columns) has nothing
    // the editor could chart: refuse it like any other unusable source.
    if (rows_ <= 0 || columns_ < 0) {
        rows_ = columns_ = 0;
        rowLabels_.clear();
        columnLabels_.clear();
        SetErrorId(NotRecognizedId);
        return false;
    }
    // Starting at f and g makes both tables exactly rows_ by columns_, which GetValue and
    // GetValueText rely on, as they index without a check.
    for (int i = f; i <= r; ++i) {
        values_.push_back(ReadRowValues(i, g, c));
        valueTexts_.push_back(ReadRowTexts(i, g, c));
    }
    return true;
}

std::vector<std::string> ChartDataSource::ReadFirstColumnTexts(int firstRow, int lastRow) const {
    return ReadColumnTexts(1, firstRow, lastRow);
}

std::vector<std::string> ChartDataSource::ReadFirstRowTexts(int firstColumn, int lastColumn) const {
    return ReadRowTexts(1, firstColumn, lastColumn);
}

std::vector<double> ChartDataSource::ReadColumnValues(int column, int firstRow, int lastRow) const {
    std::vector<double> out;
    for (int i = firstRow; i <= lastRow; ++i)
        out.push_back(GetSourceCellValue(i, column));
    return out;
}

// A last column below the first gives an empty row; a one-column source gets this, with a span
// from 2 to 1.
std::vector<double> ChartDataSource::ReadRowValues(int row, int firstColumn, int lastColumn) const {
    std::vector<double> out;
    for (int j = firstColumn; j <= lastColumn; ++j)
        out.push_back(GetSourceCellValue(row, j));
    return out;
}

std::vector<std::string> ChartDataSource::ReadColumnTexts(int column, int firstRow, int lastRow) const {
    std::vector<std::string> out;
    for (int i = firstRow; i <= lastRow; ++i)
        out.push_back(GetSourceCellText(i, column));
    return out;
}

std::vector<std::string> ChartDataSource::ReadRowTexts(int row, int firstColumn, int lastColumn) const {
    std::vector<std::string> out;
    for (int j = firstColumn; j <= lastColumn; ++j)
        out.push_back(GetSourceCellText(row, j));
    return out;
}

std::string ChartDataSource::ToXml() const {
    std::string out = "<ChartData seriesInRows='";
    out += seriesInRows_ ? "1" : "0";
    out += "' ";
    if (temporary_)
        out += " isTemporary='1'";
    out += "><ChartValues>";
    for (int i = 0; i < rows_; ++i) {
        out += "<ChartValues label='";
        Append(out, EscapeXmlText(GetRowLabel(i)));
        out += "'>";
        for (int j = 0; j < columns_; ++j) {
            out += "<ChartValue ";
            // Column labels belong to all rows but are written only on the values of the first
            // one.
            if (i == 0) {
                out += "label='";
                Append(out, EscapeXmlText(GetColumnLabel(j)));
                out += "' ";
            }
            out += "value='";
            // The number needs no escaping, since its text cannot contain quotes or markup
            // characters; labels and cell texts can.
            Append(out, FormatChartNumber(GetValue(i, j)));
            out += "' valueText='";
            Append(out, EscapeXmlText(GetValueText(i, j)));
            out += "' />";
        }
        out += "</ChartValues>";
    }
    out += "</ChartValues></ChartData>";
    return out;
}

SampleChartData::SampleChartData() {
    seriesInRows_ = true;
    rows_ = 3;
    columns_ = 4;
    rowLabels_ = {"East", "West", "North"};
    columnLabels_ = {"1st Qtr", "2nd Qtr", "3rd Qtr", "4th Qtr"};
    // Texts and numbers are kept side by side because a number loses its typed form: "90.0" is
    // just 90 in values_. Both must stay 3 by 4 to match rows_ and columns_.
    valueTexts_ = {
        {"20.4", "27.4", "90.0", "20.4"}, {"30.6", "38.6", "34.6", "31.6"}, {"45.9", "46.9", "45.0", "43.9"}};
    values_ = {{20.4, 27.4, 90.0, 20.4}, {30.6, 38.6, 34.6, 31.6}, {45.9, 46.9, 45.0, 43.9}};
    valid_ = true;
}

std::string EscapeXmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input never sees the ampersands it writes itself. Text that is already
    // escaped is escaped again.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

double ParseNumberText(std::string_view text, const std::locale& locale) {
    // The locale's reading wins when both would work: with a comma for decimals "3,5" gives 3.5,
    // where LeadingNumber would stop at 3.
    if (const std::optional<double> amount = ParseCurrency(text, locale))
        return *amount;
    return LeadingNumber(text);
}

double ParseNumberText(std::string_view text) {
    // Looked up once, at the first call; a later change of the user's locale has no effect until
    // the program restarts.
    static const std::locale user = UserLocale();
    return ParseNumberText(text, user);
}

std::string FormatChartNumber(double value) {
    // The longest finite double takes 317 characters here: a minus, 309 digits, the point and 6
    // decimals. to_chars writes no terminating zero, so the string is built up to result.ptr.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(buffer, result.ptr);
}

} // namespace DioramixPanel
