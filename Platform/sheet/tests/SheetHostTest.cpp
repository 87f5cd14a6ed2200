// The stand-in as its own process: control commands set the selection, a
// client reads it through the automation members.
#include "Platform/automation/DispatchException.h"
#include "Platform/sheet/tests/SheetProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using Automation::Dispatch;
using Automation::Variant;
using SheetTest::SheetProcess;

namespace {

// Reads a member that yields an object and wraps it, so that member lookups can be nested.
Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

// The workbooks are made once for the whole suite, since making them runs other programs. The
// process id in the folder name keeps test runs going on at once apart.
struct SheetHostFixture : ::testing::Test {
    static inline fs::path books;
    static void SetUpTestSuite() {
        books = fs::temp_directory_path() / ("sheethost-books-" + std::to_string(getpid()));
        const std::string error = SheetTest::MakeWorkbooks(books);
        ASSERT_EQ("", error);
    }
    static void TearDownTestSuite() { fs::remove_all(books); }
};

} // namespace

// One host process serves the whole test, and each control command is a process of its own that
// changes or reads the state of that host.
TEST_F(SheetHostFixture, ServesTheSelectionsAreasAndCells) {
    SheetProcess sheet({(books / "sales.xlsx").string()});
    std::string out;
    ASSERT_EQ(0, SheetProcess::Control({"select", "A1:A4,C1:D4"}, &out)) << out;
    ASSERT_EQ(0, SheetProcess::Control({"selection"}, &out)) << out;
    EXPECT_EQ("Sales!$A$1:$A$4,$C$1:$D$4\n", out);

    Dispatch app = SheetProcess::Attach();
    ASSERT_FALSE(app.IsEmpty());
    Dispatch areas = Obj(Obj(Obj(app, "ActiveWindow"), "RangeSelection"), "Areas");
    ASSERT_EQ(2, areas.Get("Count").ToLong());
    // Items count from 1, so this is C1:D4 with two columns and four rows.
    Dispatch second = Obj(areas, "Item", {Variant::Long(2)});
    EXPECT_EQ(2, Obj(second, "Columns").Get("Count").ToLong());
    EXPECT_EQ(4, Obj(second, "Rows").Get("Count").ToLong());
    // Cells count from the area's corner: (2, 2) of C1:D4 is D2.
    Dispatch d2 = second.Wrap(second.Get("Item", {Variant::Long(2), Variant::Long(2)}));
    EXPECT_EQ("12.5%", d2.Get("Text").ToText());
    EXPECT_EQ(Variant::Double(0.125), d2.Get("Value"));
    Dispatch c1 = second.Wrap(second.Get("Item", {Variant::Long(1), Variant::Long(1)}));
    EXPECT_EQ(Variant::Text("South"), c1.Get("Value"));

    // Whole columns: the sheet's used range tells how far the cells go.
    ASSERT_EQ(0, SheetProcess::Control({"select", "B:C"}, &out)) << out;
    // Fetched again from the application after the new selection.
    Dispatch columns = Obj(Obj(app, "ActiveWindow"), "RangeSelection");
    // A whole-column selection counts every row of the sheet; only the used range shows that the
    // data ends at row 7.
    EXPECT_EQ(1048576, Obj(columns, "Rows").Get("Count").ToLong());
    Dispatch used = Obj(Obj(columns, "Worksheet"), "UsedRange");
    EXPECT_EQ("$A$1:$G$7", used.Get("Address").ToText());

    ASSERT_EQ(0, SheetProcess::Control({"open", (books / "regions.xlsx").string()}, &out)) << out;
    ASSERT_EQ(0, SheetProcess::Control({"text", "A1:C2"}, &out)) << out;
    // The displayed texts come back, not the raw numbers, with tabs between cells and a line break
    // after each row.
    EXPECT_EQ("Region\tQ1\tQ2\nEast\t$1,234.50\t12.00%\n", out);
    EXPECT_EQ(0, SheetProcess::Control({"quit"}, &out)) << out;
    // The process may still be ending when the command returns, so the test waits up to 500 * 10
    // ms, or 5 seconds. Running() also collects the exit status.
    for (int i = 0; i < 500 && sheet.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(sheet.Running());
}

TEST_F(SheetHostFixture, RefusesBadInputWithClearErrors) {
    const fs::path bad = books / "bad.xlsx";
    std::ofstream(bad, std::ios::binary) << "PK\x03\x04 cut short";
    const auto size = fs::file_size(bad);
    {
        // A file named at the start that cannot be read ends the host with status 1 before it
        // serves. The exit status is known only once Running() has seen the process end.
        SheetProcess sheet({bad.string()});
        EXPECT_FALSE(sheet.Running());
        EXPECT_EQ(1, sheet.ExitStatus());
    }
    // This host starts without files, so it stays up when a later open is refused and can take the
    // next commands.
    SheetProcess sheet;
    std::string out;
    EXPECT_EQ(1, SheetProcess::Control({"open", bad.string()}, &out));
    EXPECT_NE(std::string::npos, out.find("cannot be read")) << out;
    EXPECT_EQ(size, fs::file_size(bad)) << "nothing is written";
    EXPECT_EQ(1, SheetProcess::Control({"select", "A1"}, &out)) << "no workbook open: " << out;
    ASSERT_EQ(0, SheetProcess::Control({"open", (books / "sales.xlsx").string()}, &out)) << out;
    // An area without its end, a column past the last one, and a sheet that does not exist.
    for (const char* address : {"A1:", "ZZZZ1", "Nowhere!A1"})
        EXPECT_EQ(1, SheetProcess::Control({"select", address}, &out)) << address;
    sheet.Stop();
    // Status 2 means no host was there to ask, unlike the 1 of a refused command.
    EXPECT_EQ(2, SheetProcess::Control({"selection"}, &out)) << "none running: " << out;
}
