/*
 * Checks how addresses are parsed, numbers are formatted and workbooks are read, mostly through
 * tables of inputs and expected results. The .xlsx files come from other programs and are made on
 * first use, then shared by the tests that read them. Comma-separated text is passed in directly,
 * and damaged files are written to a separate folder that is removed at the end.
 */
#include "Platform/sheet/Workbook.h"
#include "Platform/sheet/CellRef.h"
#include "Platform/sheet/NumberFormat.h"
#include "Platform/sheet/tests/SheetProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using Sheet::Cell;
using Sheet::CellRect;

namespace {

// The workbooks other programs wrote, made once for the test program.
const fs::path& Books() {
    // The static runs this once, on the first call. A failure is only recorded here, because a
    // fatal assertion cannot be used in a function that returns a value.
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("sheet-books-" + std::to_string(getpid()));
        const std::string error = SheetTest::MakeWorkbooks(f);
        if (!error.empty())
            ADD_FAILURE() << error;
        return f;
    }();
    return folder;
}

// One expected cell, with row and column counted from 1. The number stays 0 for text and empty
// cells, as the reader leaves it unset there.
struct ShownCase {
    const char* book;
    const char* sheet;
    int row, column;
    Cell::Kind kind;
    double number;
    const char* shown;
};

} // namespace

// Areas are written as top, left, bottom, right. Corners typed in reverse are put in order, so
// C5:A1 equals A1:C5, and whole columns or rows reach to the limits of the sheet.
TEST(SheetAddress, ParsesWhatUsersType) {
    struct Case {
        const char* text;
        const char* sheet;
        std::vector<CellRect> areas;
    } cases[] = {
        {"B3", "", {{3, 2, 3, 2}}},
        {"$A$1:$C$5", "", {{1, 1, 5, 3}}},
        {"C5:A1", "", {{1, 1, 5, 3}}},
        {"A1:A5, C1:D5", "", {{1, 1, 5, 1}, {1, 3, 5, 4}}},
        {"A:B", "", {{1, 1, Sheet::MaxRows, 2}}},
        {"2:4", "", {{2, 1, 4, Sheet::MaxColumns}}},
        {"'My Data'!AA10", "My Data", {{10, 27, 10, 27}}},
    };
    for (const Case& c : cases) {
        const auto a = Sheet::ParseAddress(c.text);
        // Fatal, because the next lines look into the result, which is empty for a refused
        // address.
        ASSERT_TRUE(a) << c.text;
        EXPECT_EQ(c.sheet, a->sheet) << c.text;
        EXPECT_EQ(c.areas, a->areas) << c.text;
    }
    // Among these are a column or row alone, row 0, one step past the last column (XFE) and the
    // last row (1048577), an empty area, and areas on two different sheets.
    for (const char* bad :
         {"", "A", "1", "A0", "XFE1", "A1048577", "A1:", "A1,,B2", "A1:B2:C3", "S1!A1,S2!B1"})
        EXPECT_FALSE(Sheet::ParseAddress(bad)) << bad;
    // Column 28 is 26 + 2, which gives AB.
    EXPECT_EQ("$A$1:$AB$7", Sheet::FormatAddress({1, 1, 7, 28}));
}

// General hides the rounding noise of 0.1 + 0.2, and 1234.5 without decimals rounds up to 1,235. A
// negative number uses the second section of a format, which writes its own minus sign, so -2
// gives -$2.00 with a single minus.
TEST(SheetNumberFormat, ShowsNumbersAsTheFormatsSay) {
    struct Case {
        double value;
        const char* code;
        const char* shown;
    } cases[] = {
        {1234.5, "General", "1234.5"},
        {0.1 + 0.2, "General", "0.3"},
        {1234.5, "#,##0", "1,235"},
        {-1234567.891, "#,##0.00", "-1,234,567.89"},
        {0.125, "0.0%", "12.5%"},
        {1234.5, "[$$-409]#,##0.00;[RED]\\-[$$-409]#,##0.00", "$1,234.50"},
        {-2, "[$$-409]#,##0.00;[RED]\\-[$$-409]#,##0.00", "-$2.00"},
        {3.5, "\"EUR \"0.00", "EUR 3.50"},
        {45000, "yyyy-mm-dd", "2023-03-15"},
        {12345, "0.00E+00", "1.23E+04"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, Sheet::FormatNumber(c.value, c.code)) << c.code;
}

TEST(SheetWorkbook, ReadsCellsWrittenByOtherPrograms) {
    const ShownCase cases[] = {
        // The office suite's conversion of a text file with currency and percentages.
        {"regions.xlsx", "regions", 1, 2, Cell::Kind::Text, 0, "Q1"},
        {"regions.xlsx", "regions", 2, 2, Cell::Kind::Number, 1234.5, "$1,234.50"},
        {"regions.xlsx", "regions", 2, 3, Cell::Kind::Number, 0.12, "12.00%"},
        {"regions.xlsx", "regions", 4, 1, Cell::Kind::Empty, 0, ""},
        {"regions.xlsx", "regions", 5, 5, Cell::Kind::Number, 9, "9"},
        // The Python library's workbook: formats, a truth value, a second sheet.
        {"sales.xlsx", "Sales", 2, 2, Cell::Kind::Number, 1200, "1,200"},
        {"sales.xlsx", "Sales", 2, 3, Cell::Kind::Number, 950.5, "950.50"},
        {"sales.xlsx", "Sales", 2, 4, Cell::Kind::Number, 0.125, "12.5%"},
        {"sales.xlsx", "Sales", 2, 6, Cell::Kind::Bool, 1, "TRUE"},
        {"sales.xlsx", "Notes", 2, 2, Cell::Kind::Text, 0, "a <tag> & \"quote\""},
    };
    for (const ShownCase& c : cases) {
        const auto book = Sheet::Workbook::Open((Books() / c.book).string());
        const auto sheet = book->Find(c.sheet);
        ASSERT_TRUE(sheet) << c.book << " " << c.sheet;
        // The reference points at a cell the sheet may own, so the book and the sheet are held in
        // variables while it is used.
        const Cell& cell = sheet->At(c.row, c.column);
        EXPECT_EQ(c.kind, cell.kind) << c.book << " " << c.row << "," << c.column;
        EXPECT_DOUBLE_EQ(c.number, cell.number) << c.book << " " << c.row << "," << c.column;
        EXPECT_EQ(c.shown, cell.shown) << c.book << " " << c.row << "," << c.column;
    }
    // A used range is the bounding rectangle: rows 1 to 7 and columns 1 to 7 here. In regions.xlsx
    // it runs to E5 although A4 inside it is empty.
    const auto sales = Sheet::Workbook::Open((Books() / "sales.xlsx").string());
    EXPECT_EQ("Sales", sales->Active()->GetName());
    EXPECT_EQ((CellRect{1, 1, 7, 7}), sales->Active()->UsedRange());
    EXPECT_EQ((CellRect{1, 1, 5, 5}),
              Sheet::Workbook::Open((Books() / "regions.xlsx").string())->Active()->UsedRange());
}

TEST(SheetWorkbook, ReadsCommaSeparatedText) {
    Sheet::Worksheet s("t");
    // Four rows with both kinds of line ending and none after the last. They cover a comma inside
    // quotes, doubled quotes, an empty field at the end and at the start of a row, and fields that
    // only look like numbers.
    Sheet::CsvReader::ReadText("Name,\"Value, net\",x\r\n\"A \"\"b\"\"\",1.5,\r\n,-2e3,12%\n\"007\",0x10, 3",
                               s);
    EXPECT_EQ("Value, net", s.At(1, 2).shown);
    EXPECT_EQ("A \"b\"", s.At(2, 1).text);
    EXPECT_EQ(Cell::Kind::Number, s.At(2, 2).kind);
    EXPECT_DOUBLE_EQ(1.5, s.At(2, 2).number);
    EXPECT_DOUBLE_EQ(-2000, s.At(3, 2).number);
    // The value is -2000, but the field is shown as it was written.
    EXPECT_EQ("-2e3", s.At(3, 2).shown);
    EXPECT_DOUBLE_EQ(0.12, s.At(3, 3).number);
    EXPECT_EQ(Cell::Kind::Text, s.At(4, 1).kind) << "a quoted field stays text";
    // Neither the hexadecimal 0x10 nor the 3 with a space before it is a plain number, so both
    // stay text.
    EXPECT_EQ(Cell::Kind::Text, s.At(4, 2).kind);
    EXPECT_EQ(Cell::Kind::Text, s.At(4, 3).kind);
    EXPECT_EQ((CellRect{1, 1, 4, 3}), s.UsedRange());
    Sheet::Worksheet open("o");
    // A quote still open at the end of the text is an error, not a field that ends there.
    EXPECT_THROW(Sheet::CsvReader::ReadText("a,\"b\n", open), Sheet::Error);
}

TEST(SheetWorkbook, RefusesWhatIsNoWorkbookWithAClearError) {
    const fs::path work = fs::temp_directory_path() / ("sheet-bad-" + std::to_string(getpid()));
    fs::create_directories(work);
    // A package cut short, a presentation, bytes that are no workbook at all.
    const std::string good = [] {
        std::ifstream in(Books() / "sales.xlsx", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // A zip archive keeps its directory at the end, so half the file has lost it.
    std::ofstream(work / "cut.xlsx", std::ios::binary) << good.substr(0, good.size() / 2);
    // The length takes in the closing zero byte: 3 bytes, 12 characters and 1 more make 16.
    std::ofstream(work / "noise.xlsx", std::ios::binary) << std::string("\x01\x02\x03 no workbook", 16);
    // An intact package with the wrong contents, so the refusal has to come from looking at its
    // main part.
    fs::copy_file(fs::path(DM_SOURCE_DIR) / "samples/sample-deck.pptx", work / "deck.xlsx");
    for (const char* name : {"cut.xlsx", "noise.xlsx", "deck.xlsx", "missing.xlsx"}) {
        const fs::path file = work / name;
        // The missing file counts as size 0, before and after.
        const auto before = fs::exists(file) ? fs::file_size(file) : 0;
        try {
            Sheet::Workbook::Open(file.string());
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << name << " opened";
        } catch (const Sheet::Error& e) {
            // The message has to name the file in full, so that a user can tell which one failed.
            EXPECT_NE(std::string::npos, std::string(e.what()).find(file.string())) << e.what();
        }
        EXPECT_EQ(before, fs::exists(file) ? fs::file_size(file) : 0) << name << " was changed";
    }
    fs::remove_all(work);
}
