/*
 * Checks how a chart's table gets its numbers and labels, either from XML through ReadXml or from
 * typed texts through SetTable, and how WriteXml gives it back. A cell keeps its number and its
 * text apart, and rows and columns become series and categories according to seriesInRows. Input
 * that is no number charts as 0 while its text stays. The last test covers ParseCurrencyAmount,
 * which reads an amount by a given locale format and, unlike the table, tells "no amount" from
 * zero.
 */
#include "Server/charting/ChartData.h"
#include "Server/charting/CurrencyText.h"

#include <gtest/gtest.h>

#include <string>

using namespace DmData;

namespace {

// A text that does not parse is reported as a failure, but the reading still goes on.
ChartData Read(const std::string& xml) {
    XmlDocument document;
    EXPECT_TRUE(document.LoadXml(xml));
    ChartData data;
    data.ReadXml(document.DocumentElement());
    return data;
}

// Two rows, North and South, with series in columns. The column names stand on the cells of the
// first row. Number and text differ in places, such as 1.5 with "1.50" and 5 with "five", which
// shows which of the two a getter returns.
const char* const TwoByThree =
    "<ChartData seriesInRows='0' isTemporary='1'><ChartValues>"
    "<ChartValues label='North'><ChartValue label='Q1' value='1.5' valueText='1.50'/>"
    "<ChartValue label='Q2' value='-2' valueText='-2'/>"
    "<ChartValue label='Q3' value='3.000000' valueText='3'/></ChartValues>"
    "<ChartValues label='South'><ChartValue value='4' valueText='4'/>"
    "<ChartValue value='5' valueText='five'/><ChartValue value='6' valueText='6'/>"
    "</ChartValues></ChartValues></ChartData>";

} // namespace

// The first argument of GetLabel picks the direction, 0 for rows and 1 for columns. GetValue takes
// row then column, GetSeriesValue takes series then category. With series in columns, series 1 and
// category 0 are column Q2 and row North, the same cell as GetValue(0, 1): -2.
TEST(ChartData, ReadsRowsColumnsAndSeriesDirection) {
    const ChartData data = Read(TwoByThree);
    EXPECT_EQ(2, data.GetRowCount());
    EXPECT_EQ(3, data.GetColumnCount());
    EXPECT_EQ("South", data.GetLabel(0, 1));
    EXPECT_EQ("Q3", data.GetLabel(1, 2));
    EXPECT_EQ(-2.0, data.GetValue(0, 1));
    EXPECT_EQ("five", data.GetValueText(1, 1));
    EXPECT_TRUE(data.IsTemporary());
    // Series in columns: three series of two categories.
    EXPECT_EQ(3, data.GetSeriesCount());
    EXPECT_EQ(2, data.GetCategoryCount());
    EXPECT_EQ(-2.0, data.GetSeriesValue(1, 0));
    EXPECT_EQ("five", data.GetSeriesValueText(1, 1));
    // Outside the table.
    EXPECT_EQ(0, data.GetSize(2));
    EXPECT_EQ("", data.GetLabel(0, -1));
    EXPECT_EQ(0.0, data.GetValue(2, 0));
    EXPECT_EQ("", data.GetValueText(0, 3));
}

TEST(ChartData, WrittenTableReadsBackTheSameAndNotTemporary) {
    const ChartData data = Read(TwoByThree);
    XmlDocument document;
    const XmlElement written = data.WriteXml(document, "ChartData");
    EXPECT_EQ(0u,
              written.ToXml().find("<ChartData seriesInRows=\"0\"><ChartValues><ChartValues label=\"North\">"
                                   "<ChartValue value=\"1.5\" valueText=\"1.50\" label=\"Q1\"/>"));
    const ChartData again = Read(written.ToXml());
    // The table read first is temporary and the one read back is not, yet they are equal: the
    // comparison leaves that mark out, and WriteXml does not save it.
    EXPECT_TRUE(again == data);
    EXPECT_FALSE(again.IsTemporary());

    XmlDocument empty;
    EXPECT_EQ("<ChartData seriesInRows=\"1\"><ChartValues/></ChartData>",
              ChartData().WriteXml(empty, "ChartData").ToXml());
}

TEST(ChartData, ReaderAcceptsTheOtherForms) {
    // One level: one unnamed row whose cells name the columns.
    const ChartData flat = Read("<ChartData><ChartValues><ChartValue label='a' value='1'/>"
                                "<ChartValue label='b' value='2'/></ChartValues></ChartData>");
    EXPECT_EQ(1, flat.GetRowCount());
    EXPECT_EQ(2, flat.GetColumnCount());
    EXPECT_EQ("", flat.GetLabel(0, 0));
    EXPECT_EQ("b", flat.GetLabel(1, 1));
    EXPECT_EQ(2.0, flat.GetValue(0, 1));
    // Without the attribute the series run in rows.
    EXPECT_TRUE(flat.GetSeriesInRows());

    // Any letter case below the outer element; the outer one is exact.
    const ChartData cased =
        Read("<ChartData><ChartValues><CHARTVALUES label='r'><chartvalue label='c' value='7'/>"
             "</CHARTVALUES></ChartValues></ChartData>");
    EXPECT_EQ(7.0, cased.GetValue(0, 0));
    EXPECT_EQ(0,
              Read("<ChartData><chartvalues><ChartValues><ChartValue value='1'/></ChartValues></chartvalues>"
                   "</ChartData>")
                  .GetRowCount());

    // The first row decides the columns; a longer row keeps its extra cell
    // out of reach.
    const ChartData ragged =
        Read("<ChartData><ChartValues><ChartValues><ChartValue value='1'/><ChartValue value='2'/>"
             "</ChartValues><ChartValues><ChartValue value='3'/><ChartValue value='4'/>"
             "<ChartValue value='5'/></ChartValues></ChartValues></ChartData>");
    EXPECT_EQ(2, ragged.GetColumnCount());
    std::vector<double> all;
    // The values come row after row and stop at the column count, so the 5 is missing.
    ragged.GetAllValues(all);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4}), all);
}

// A row without cells and a comment between the rows must not move the
// values of the rows after them.
TEST(ChartData, EmptyRowsAndCommentsKeepTheRowsAfterThemInPlace) {
    const ChartData data =
        Read("<ChartData><ChartValues><ChartValues label='a'><ChartValue value='1'/></ChartValues>"
             "<ChartValues label='b'/><!-- note --><ChartValues label='c'><ChartValue value='3'/>"
             "</ChartValues></ChartValues></ChartData>");
    EXPECT_EQ(3, data.GetRowCount());
    EXPECT_EQ("c", data.GetLabel(0, 2));
    // The row without cells still counts as a row and reads as 0. The comment does not count, so
    // "c" is row 2.
    EXPECT_EQ(0.0, data.GetValue(1, 0));
    EXPECT_EQ(3.0, data.GetValue(2, 0));
}

// Following 20000 levels by recursion could use up the stack. The outermost nested element still
// counts as one row.
TEST(ChartData, DeepNestingIsCutOffNotFollowed) {
    std::string xml = "<ChartData><ChartValues>";
    for (int i = 0; i < 20000; ++i)
        xml += "<ChartValues>";
    for (int i = 0; i < 20000; ++i)
        xml += "</ChartValues>";
    xml += "</ChartValues></ChartData>";
    XmlDocument document;
    if (!document.LoadXml(xml))
        GTEST_SKIP() << "the parser refuses the nesting itself";
    ChartData data;
    data.ReadXml(document.DocumentElement());
    EXPECT_EQ(1, data.GetRowCount());
}

// Column labels come first, then row labels, then the texts by row. A currency sign or a percent
// sign is dropped without scaling, so "12%" is 12 and not 0.12.
TEST(ChartData, SetTableReadsNumbersFromTheTexts) {
    ChartData data;
    data.SetTable({"a", "b", "c", "d", "e"}, {"r"}, {{"1,234.5", "$12", "12%", "n/a", "1e999"}});
    EXPECT_EQ(1, data.GetRowCount());
    EXPECT_EQ(5, data.GetColumnCount());
    // Whether the comma groups digits or marks decimals depends on the user's locale, so this
    // value is checked only where the point is the decimal sign.
    if (CurrencyFormat::FromUserLocale().decimal == ".") {
        EXPECT_EQ(1234.5, data.GetValue(0, 0));
    }
    EXPECT_EQ(12.0, data.GetValue(0, 1));
    EXPECT_EQ(12.0, data.GetValue(0, 2));
    // Not a number, and a number too large for a double, chart as 0.
    EXPECT_EQ(0.0, data.GetValue(0, 3));
    EXPECT_EQ(0.0, data.GetValue(0, 4));
    EXPECT_EQ("12%", data.GetValueText(0, 2));
    EXPECT_FALSE(data.IsTemporary());
}

// The whole text must be an amount. Blanks around it, a currency sign before or after it, and
// brackets for a negative amount are accepted: "($7)" is -7. A percent sign is refused here,
// though SetTable takes it. In the German format the point groups digits and the comma is decimal,
// so "1.234,5 €" is 1234.5, while "1,234.5" has a group sign after the decimal one and gives
// nothing.
TEST(CurrencyText, AmountsInTwoLocales) {
    const CurrencyFormat english;
    const CurrencyFormat german{"€", ".", ","};
    struct Case {
        const char* text;
        // A reference, so the formats must outlive the cases.
        const CurrencyFormat& format;
        std::optional<double> amount;
    };
    const Case cases[] = {
        {"1,234.5", english, 1234.5},    {"$12", english, 12.0},         {"-$3.25", english, -3.25},
        {"($7)", english, -7.0},         {" 42 ", english, 42.0},        {"12%", english, std::nullopt},
        {"1,2,", english, std::nullopt}, {"abc", english, std::nullopt}, {"", english, std::nullopt},
        {"1.234,5 €", german, 1234.5},   {"3,5", german, 3.5},           {"1,234.5", german, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.amount, ParseCurrencyAmount(c.text, c.format)) << c.text;
}
