/*
 * Tests how a chart table is read from source cells, how its numbers are parsed and written, and
 * the XML made from it. TextTable feeds literal cells through the source methods; ReadTable then
 * decides which cells are labels and whether series run in rows, and the getters and ToXml show
 * the result. Two tests change the process-wide locale or environment and put it back, so that
 * later tests are not affected.
 */
#include "Panel/core/ChartDataSource.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace DioramixPanel;

namespace {

// A source of cell texts, as a host table or a spreadsheet range reads.
class TextTable : public ChartDataSource {
public:
    // A column count of -1 takes the width of the first row; an explicit count lets a table
    // without rows still claim columns.
    TextTable(std::vector<std::vector<std::string>> cells, int columns = -1) : cells_(std::move(cells)) {
        columns_ = columns >= 0 ? columns : cells_.empty() ? 0 : static_cast<int>(cells_[0].size());
        sourceColumns_ = columns_;
    }
    bool IsBuiltIn() const override { return false; }
    int GetSourceRowCount() const override { return static_cast<int>(cells_.size()); }
    int GetSourceColumnCount() const override { return sourceColumns_; }
    std::string GetSourceCellText(int row, int column) const override {
        // Rows and columns count from 1. The check uses sourceColumns_ and not the row's own
        // length, so existing rows must be at least that long.
        if (row < 1 || row > GetSourceRowCount() || column < 1 || column > sourceColumns_)
            return {};
        return cells_[row - 1][column - 1];
    }
    double GetSourceCellValue(int row, int column) const override {
        return ParseNumberText(GetSourceCellText(row, column), std::locale::classic());
    }

private:
    std::vector<std::vector<std::string>> cells_;
    int sourceColumns_ = 0;
};

const std::string NotRecognized =
    "The data format is not recognized. The data must\nbe organized in rows and 2 or more columns.";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives an empty string, which the caller must test for.
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(PanelChartData, SampleTableText) {
    SampleChartData sample;
    EXPECT_TRUE(sample.IsValid());
    EXPECT_TRUE(sample.IsBuiltIn());
    EXPECT_TRUE(sample.IsSample());
    // Column labels stand in the first series alone; value has six decimals, while valueText has
    // one.
    EXPECT_EQ(
        sample.ToXml(),
        "<ChartData seriesInRows='1' ><ChartValues>"
        "<ChartValues label='East'>"
        "<ChartValue label='1st Qtr' value='20.400000' valueText='20.4' />"
        "<ChartValue label='2nd Qtr' value='27.400000' valueText='27.4' />"
        "<ChartValue label='3rd Qtr' value='90.000000' valueText='90.0' />"
        "<ChartValue label='4th Qtr' value='20.400000' valueText='20.4' /></ChartValues>"
        "<ChartValues label='West'>"
        "<ChartValue value='30.600000' valueText='30.6' /><ChartValue value='38.600000' valueText='38.6' />"
        "<ChartValue value='34.600000' valueText='34.6' /><ChartValue value='31.600000' valueText='31.6' />"
        "</ChartValues>"
        "<ChartValues label='North'>"
        "<ChartValue value='45.900000' valueText='45.9' /><ChartValue value='46.900000' valueText='46.9' />"
        "<ChartValue value='45.000000' valueText='45.0' /><ChartValue value='43.900000' valueText='43.9' />"
        "</ChartValues></ChartValues></ChartData>");
    sample.SetTemporary(true);
    EXPECT_EQ(sample.ToXml().substr(0, 50), "<ChartData seriesInRows='1'  isTemporary='1'><Char");
}

TEST(PanelChartData, ReadTableFindsLabelsAndSeriesDirection) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> cells;
        int rows, columns;
        bool seriesInRows;
        const char* firstRowLabel;
        const char* firstColumnLabel;
        double firstValue;
    };
    // In a 2x2 table an empty first cell makes the top row a heading, and a filled one makes it
    // data. More columns than rows put the series in rows. In the 3x4 case the top row and the
    // left column become labels, which leaves 2 rows of 3 values with 1 as the first.
    const Case cases[] = {
        {"2x2, labelled first cell: all rows are data", {{"A", "1"}, {"B", "2"}}, 2, 1, false, "A", "", 1},
        {"2x2, empty first cell: a heading row", {{"", "Sales"}, {"B", "2"}}, 1, 1, false, "B", "", 2},
        {"2 rows, empty first cell: a heading column",
         {{"", "Q1", "Q2"}, {"East", "3", "4"}},
         1,
         2,
         true,
         "",
         "Q1",
         3},
        {"2 rows, labelled first cell", {{"Q0", "Q1", "Q2"}, {"5", "3", "4"}}, 1, 3, true, "", "Q0", 5},
        {"3x3 square: series in columns",
         {{"", "a", "b"}, {"x", "1", "2"}, {"y", "3", "4"}},
         2,
         2,
         false,
         "x",
         "a",
         1},
        {"3x4: series in rows",
         {{"", "a", "b", "c"}, {"x", "1", "2", "6"}, {"y", "3", "4", "7"}},
         2,
         3,
         true,
         "x",
         "a",
         1},
        {"3x1: rows without columns", {{"h"}, {"x"}, {"y"}}, 2, 0, false, "x", "", 0},
    };
    for (const Case& c : cases) {
        TextTable table(c.cells);
        ASSERT_TRUE(table.ReadTable()) << c.what;
        EXPECT_EQ(table.GetRows(), c.rows) << c.what;
        EXPECT_EQ(table.GetColumns(), c.columns) << c.what;
        EXPECT_EQ(table.GetSeriesInRows(), c.seriesInRows) << c.what;
        EXPECT_EQ(table.GetRowLabel(0), c.firstRowLabel) << c.what;
        EXPECT_EQ(table.GetColumnLabel(0), c.firstColumnLabel) << c.what;
        if (c.columns > 0) {
            EXPECT_EQ(table.GetValue(0, 0), c.firstValue) << c.what;
            // Headings come off the top and left, so the last value is the source's bottom right
            // cell.
            EXPECT_EQ(table.GetValueText(c.rows - 1, c.columns - 1), c.cells.back().back()) << c.what;
        }
    }
}

TEST(PanelChartData, ReadTableRefusesSourcesWithoutDataRows) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> cells;
        int columns;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"1x1", {{"7"}}, -1},
        // Tables that would have no data rows (or -1 of them) are refused
        // too: nothing without rows may reach the editor.
        {"1 row, 3 columns", {{"", "a", "b"}}, -1},
        {"no rows, 3 columns", {}, 3},
        {"heading row only", {{"", "Sales"}}, -1},
        {"2 rows, no columns", {{}, {}}, 0},
    };
    for (const Case& c : cases) {
        TextTable table(c.cells, c.columns);
        EXPECT_FALSE(table.ReadTable()) << c.what;
        EXPECT_EQ(table.GetErrorText(), NotRecognized) << c.what;
        EXPECT_EQ(table.GetRows(), 0) << c.what;
        // Searching for the end of the text leaves the attributes open and still proves that no
        // series were written.
        EXPECT_NE(table.ToXml().find("><ChartValues></ChartValues></ChartData>"), std::string::npos)
            << c.what;
    }
    TextTable fresh({});
    EXPECT_EQ(fresh.GetErrorText(), "There has been an error");
}

TEST(PanelChartData, EscapeXmlTextKeepsBackslashes) {
    const std::pair<const char*, const char*> cases[] = {
        {"R&D", "R&amp;D"},
        {"<a> 'b' \"c\"", "&lt;a&gt; &apos;b&apos; &quot;c&quot;"},
        {"&lt;", "&amp;lt;"},
        {"C:\\data\\q1", "C:\\data\\q1"},
        {"", ""},
    };
    // Text that already looks escaped is escaped once more, so reading the XML gives back exactly
    // what was typed.
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeXmlText(text), escaped) << text;
}

// The text the panel writes for a table with a backslash and an ampersand in
// its labels is the shared fixture the editor's own test reads back.
TEST(PanelChartData, LabelsTravelToTheEditorAsTyped) {
    // The third row's label ends in a backslash, which puts it right before the closing quote of
    // the attribute.
    TextTable table({{"", "Q\\1", "R&D"}, {"C:\\data", "1.5", "2"}, {"end\\", "-3", "4.5"}});
    ASSERT_TRUE(table.ReadTable());
    const std::string fixture = ReadFile(DM_SOURCE_DIR "/Panel/core/tests/testdata/backslash-labels.xml");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(table.ToXml() + "\n", fixture);
}

TEST(PanelChartData, ParseNumberTextInTheUsersLocale) {
    // Constructing a named locale throws when the system does not have it, so de_DE.UTF-8 must be
    // installed.
    const std::locale german("de_DE.UTF-8");
    const std::locale& c = std::locale::classic();
    struct Case {
        const char* text;
        const std::locale* locale;
        double value;
    };
    // In German the point groups digits and the comma starts the decimals, so 1.234,50 is 1234.5;
    // parentheses make an amount negative. Text without a leading number and a value too large for
    // a double are both expected as 0.
    const Case cases[] = {
        {"1.234,50 €", &german, 1234.5},
        {"€ 1.234,50", &german, 1234.5},
        {"-3,5", &german, -3.5},
        {"(2,00 €)", &german, -2.0},
        {"12.5 kg", &german, 12.5}, // not an amount: the leading number, point as decimal sign
        {"1,234.5", &c, 1234.5},
        {"12 kg", &c, 12.0},
        {"  -7.25x", &c, -7.25},
        {"kg 12", &c, 0.0},
        {"", &c, 0.0},
        {"1e999", &c, 0.0},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(ParseNumberText(k.text, *k.locale), k.value) << k.text;
}

TEST(PanelChartData, NumbersAreWrittenWithAPointWhateverTheLocale) {
    // Copied, because a later setlocale call may overwrite the text its result points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    // The C and C++ libraries each have a global locale; setting both covers printf-style and
    // stream formatting.
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    SampleChartData sample;
    const std::string xml = sample.ToXml();
    std::locale::global(previous);
    // Comes last, because std::locale::global with a named locale sets the C locale too.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_NE(xml.find("value='20.400000'"), std::string::npos);
    EXPECT_EQ(xml.find(','), std::string::npos);
    EXPECT_EQ(FormatChartNumber(-1234567.5), "-1234567.500000");
}

TEST(PanelChartData, ParseNumberTextTakesTheLocaleFromTheEnvironment) {
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer; afterwards old merely tells whether
    // the variable was set.
    const std::string previous = old ? old : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    const double amount = ParseNumberText("1.234,5 €");
    // A variable that was not set is removed again rather than left empty.
    old ? ::setenv("LC_ALL", previous.c_str(), 1) : ::unsetenv("LC_ALL");
    EXPECT_DOUBLE_EQ(amount, 1234.5);
}
