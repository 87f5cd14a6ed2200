// The readers of outside tables: the spreadsheet stand-in as its own
// process with workbooks other programs wrote, and tables of a deck opened
// by the presentation program in this process.
#include "Panel/core/ExcelRangeSource.h"
#include "Panel/core/PowerPointTableSource.h"
#include "Platform/automation/DispatchException.h"
#include "Platform/automation/InProcessTransport.h"
#include "Platform/automation/SocketTransport.h"
#include "Platform/office/AutomationServer.h"
#include "Platform/sheet/SheetServer.h"
#include "Platform/sheet/tests/SheetProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

using namespace DioramixPanel;
using Automation::Dispatch;
using Automation::Variant;
using SheetTest::SheetProcess;
namespace fs = std::filesystem;

namespace {

// One spreadsheet process and one folder of workbooks serve all tests of the suite, hence the
// static members. A test that stops the process has to start another for the tests after it.
class ExcelRangeTest : public testing::Test {
protected:
    static inline fs::path books;
    static inline std::unique_ptr<SheetProcess> sheet;
    static void SetUpTestSuite() {
        // The process id in the name keeps test runs at the same time out of each other's folder.
        books = fs::temp_directory_path() / ("panel-books-" + std::to_string(getpid()));
        ASSERT_EQ("", SheetTest::MakeWorkbooks(books));
        sheet = std::make_unique<SheetProcess>(
            std::vector<std::string>{(books / "regions.xlsx").string(), (books / "sales.xlsx").string()});
    }
    static void TearDownTestSuite() {
        // The process goes first, so that it no longer has the workbooks open when their folder is
        // deleted.
        sheet.reset();
        fs::remove_all(books);
    }
    // Reads the cells of the address in the workbook (its file name).
    static std::unique_ptr<ExcelRangeSource> ReadSelection(const char* book, const char* address) {
        // The address names no workbook, so the file has to be opened before the cells are
        // selected, and both before Read looks at the selection. The source is returned even when
        // Read fails, which lets the tests of refused selections examine its error text.
        std::string out;
        EXPECT_EQ(0, SheetProcess::Control({"open", (books / book).string()}, &out)) << out;
        EXPECT_EQ(0, SheetProcess::Control({"select", address}, &out)) << out;
        auto source = std::make_unique<ExcelRangeSource>();
        source->Read(SheetProcess::Attach());
        return source;
    }
};

} // namespace

TEST_F(ExcelRangeTest, ReadsAreasSideBySideWithoutEmptyRowsAndColumns) {
    // The office suite's workbook: row 4 and column D are empty and go.
    auto regions = ReadSelection("regions.xlsx", "A1:E5");
    ASSERT_TRUE(regions->IsValid()) << regions->GetErrorText();
    // Five rows by five columns lose row 4 and column D, which leaves 4 by 4. The label row and
    // the label column then leave 3 by 3 values.
    EXPECT_EQ(3, regions->GetRows());
    EXPECT_EQ(3, regions->GetColumns());
    EXPECT_FALSE(regions->GetSeriesInRows()) << "a square source has its series in columns";
    EXPECT_EQ("North", regions->GetRowLabel(2));
    EXPECT_EQ("Q3", regions->GetColumnLabel(2));
    EXPECT_DOUBLE_EQ(1234.5, regions->GetValue(0, 0));
    EXPECT_EQ("$1,234.50", regions->GetValueText(0, 0));
    EXPECT_DOUBLE_EQ(0.12, regions->GetValue(0, 1)) << "a percentage keeps its text and gives its fraction";
    EXPECT_EQ("12.00%", regions->GetValueText(0, 1));
    EXPECT_DOUBLE_EQ(9, regions->GetValue(2, 2));
    EXPECT_EQ("", regions->GetValueText(1, 2));
    // Cells of the reduced table map past the empty column to E; a cell past
    // the table is none (the walk ends there).
    int area = 0, row = 0, column = 0;
    // LocateCell counts from 1 and includes the labels, while GetValue counts data cells from 0.
    // So (4, 4) is the cell of GetValue(2, 2): the fourth kept row is sheet row 5, and the fourth
    // kept column is E, the fifth.
    EXPECT_TRUE(regions->LocateCell(4, 4, area, row, column));
    EXPECT_EQ(std::make_tuple(1, 5, 5), std::make_tuple(area, row, column));
    EXPECT_FALSE(regions->LocateCell(1, 5, area, row, column));
    EXPECT_FALSE(regions->LocateCell(5, 1, area, row, column));
    EXPECT_EQ("", regions->GetSourceCellText(1, 1000));

    // The Python library's workbook: two areas read as one table.
    auto sales = ReadSelection("sales.xlsx", "A1:A4,C1:D4");
    ASSERT_TRUE(sales->IsValid()) << sales->GetErrorText();
    // One column from the first area and two from the second make a table of 4 by 3, and without
    // its labels 3 by 2. Column B lies between the areas and is not read.
    EXPECT_EQ(3, sales->GetRows());
    EXPECT_EQ(2, sales->GetColumns());
    EXPECT_EQ("Mar", sales->GetRowLabel(2));
    EXPECT_EQ("South", sales->GetColumnLabel(0));
    EXPECT_EQ("East", sales->GetColumnLabel(1));
    EXPECT_DOUBLE_EQ(1010.25, sales->GetValue(1, 0));
    EXPECT_EQ("12.5%", sales->GetValueText(0, 1));
    EXPECT_NE(std::string::npos,
              sales->ToXml().find("<ChartValue label='South' value='950.500000' valueText='950.50' />"));
}

TEST_F(ExcelRangeTest, WholeColumnsAreReadOnlyAsFarAsTheUsedRange) {
    // The counter is a running total, so the cost of one read is the difference of two readings.
    // The second is taken before the block is read, which keeps that read out of the count.
    const auto before = Automation::SocketTransport::GetTraffic().calls;
    auto columns = ReadSelection("sales.xlsx", "B:D");
    const auto calls = Automation::SocketTransport::GetTraffic().calls - before;
    ASSERT_TRUE(columns->IsValid()) << columns->GetErrorText();
    auto block = ReadSelection("sales.xlsx", "B1:D4");
    ASSERT_TRUE(block->IsValid());
    // Equal XML means that the used rows below the fourth add nothing to the table.
    EXPECT_EQ(block->ToXml(), columns->ToXml());
    // Seven used rows of three columns, a few calls a cell: nowhere near a
    // million cells.
    EXPECT_LT(calls, 200u);
}

TEST_F(ExcelRangeTest, RefusesSelectionsThatAreNoTable) {
    struct Case {
        const char* address;
        const char* error;
    } cases[] = {
        {"A1:A4,C1:C3", "The selected cells do not all have the same number of rows."},
        {"B2",
         "The data format is not recognized. The data must\nbe organized in rows and 2 or more columns."},
        {"H20:J30",
         "The data format is not recognized. The data must\nbe organized in rows and 2 or more columns."},
        {"X:Z",
         "The data format is not recognized. The data must\nbe organized in rows and 2 or more columns."},
        // A label row alone: no data row ever reaches the editor.
        {"A1:D1",
         "The data format is not recognized. The data must\nbe organized in rows and 2 or more columns."},
    };
    // The areas of the first case have 4 and 3 rows and cannot be joined side by side. The others
    // leave too little for labels and values: a single cell, cells without content, or labels
    // alone.
    for (const Case& c : cases) {
        auto source = ReadSelection("sales.xlsx", c.address);
        EXPECT_FALSE(source->IsValid()) << c.address;
        EXPECT_EQ(c.error, source->GetErrorText()) << c.address;
    }
}

TEST_F(ExcelRangeTest, AGoneProgramIsReportedWithItsMessage) {
    std::string out;
    ASSERT_EQ(0, SheetProcess::Control({"select", "A1:B3"}, &out)) << out;
    // Attached while the program still runs, so that Read below works with a connection whose
    // other end has gone.
    Dispatch app = SheetProcess::Attach();
    ExcelRangeSource source;
    sheet->Stop();
    EXPECT_FALSE(source.Read(app));
    // The general text is not enough here: the error must carry a more specific message.
    EXPECT_NE("There has been an error", source.GetErrorText());
    EXPECT_FALSE(source.GetErrorText().empty());
    EXPECT_TRUE(SheetProcess::Attach().IsEmpty());
    // The later tests share this process. Starting it with one workbook is enough, since
    // ReadSelection opens the one it needs.
    sheet = std::make_unique<SheetProcess>(std::vector<std::string>{(books / "sales.xlsx").string()});
}

namespace {

// The deck another program wrote, open in this process; slide 3 holds a
// picture "Photo" and a table "Table 0" of two columns: Region/Sales,
// North/120, South/95.
class PowerPointTableTest : public testing::Test {
protected:
    // The three members are initialised in the order of their declaration, each from the one
    // before, so that order must stay.
    std::shared_ptr<Office::Application> model_ = std::make_shared<Office::Application>();
    Office::AutomationServer::Running running_ = Office::AutomationServer::Start(model_);
    Dispatch app_ = running_.application;

    // Slide 3 has to be in view before a test begins, because Select looks its shapes up on the
    // slide the view shows. Wrap turns an object returned by a property into something that can be
    // called in turn.
    void SetUp() override {
        const Dispatch presentations = app_.Wrap(app_.Get("Presentations"));
        presentations.Call("Open",
                           {Variant::Text(std::string(DM_SOURCE_DIR) +
                                          "/Platform/office/host/tests/testdata/generated-deck.pptx")});
        const Dispatch window = app_.Wrap(app_.Get("ActiveWindow"));
        window.Wrap(window.Get("View")).Call("GotoSlide", {Variant::Long(3)});
    }
    void Select(std::vector<const char*> names) {
        const Dispatch window = app_.Wrap(app_.Get("ActiveWindow"));
        const Dispatch view = window.Wrap(window.Get("View"));
        const Dispatch slide = view.Wrap(view.Get("Slide"));
        const Dispatch shapes = slide.Wrap(slide.Get("Shapes"));
        // The first shape is selected with -1, the automation value for true, and replaces the
        // selection. The following ones pass 0 and are added to it. An empty list leaves the
        // selection as it was.
        for (size_t i = 0; i < names.size(); ++i)
            shapes.Wrap(shapes.Get("Item", {Variant::Text(names[i])}))
                .Call("Select", {Variant::Long(i == 0 ? -1 : 0)});
    }
};

} // namespace

TEST_F(PowerPointTableTest, ReadsTheSelectedTable) {
    Select({"Table 0"});
    PowerPointTableSource source;
    ASSERT_TRUE(source.Read(app_)) << source.GetErrorText();
    // Two columns: one series; a filled top left cell keeps the first row as data.
    EXPECT_FALSE(source.GetSeriesInRows());
    EXPECT_EQ(3, source.GetRows());
    // The first of the two columns gives the row labels, which leaves one column of values. All
    // three rows count as data, "Region" and "Sales" included.
    EXPECT_EQ(1, source.GetColumns());
    EXPECT_EQ("Region", source.GetRowLabel(0));
    EXPECT_EQ("South", source.GetRowLabel(2));
    EXPECT_DOUBLE_EQ(0, source.GetValue(0, 0)) << "a text without a number gives 0";
    EXPECT_DOUBLE_EQ(95, source.GetValue(2, 0));
    EXPECT_EQ("120", source.GetValueText(1, 0));
}

TEST_F(PowerPointTableTest, RefusesWhatIsNoSingleTable) {
    struct Case {
        std::vector<const char*> selection;
        const char* error;
    } cases[] = {
        {{}, "No table is selected."},
        {{"Photo"}, "The selected shape is not a table."},
        {{"Photo", "Table 0"}, "More than 1 item is selected"},
    };
    for (const Case& c : cases) {
        const Dispatch window = app_.Wrap(app_.Get("ActiveWindow"));
        // The selection outlasts each case, and Select with no names would not clear it.
        window.Wrap(window.Get("Selection")).Call("Unselect");
        Select(c.selection);
        PowerPointTableSource source;
        EXPECT_FALSE(source.Read(app_));
        // In the last case the picture comes first, yet the error is about the number of items:
        // the count is checked before the kind of shape.
        EXPECT_EQ(c.error, source.GetErrorText());
    }
}

namespace {

// The spreadsheet's object model in this process, with or without blocks of
// cells in one call.
class CellByCellServer : public Automation::ObjectServer {
public:
    explicit CellByCellServer(std::shared_ptr<Sheet::SheetServer> inner) : inner_(std::move(inner)) {}
    Automation::Reply Invoke(const Automation::Request& request) override {
        if (request.member == "CellTable")
            return Automation::Reply::Error(Automation::Status::MemberNotFound, "No such member.");
        return inner_->Invoke(request);
    }
    // The object ids are the inner server's own, so its reference counts must be kept there.
    void AddRef(Automation::ObjectId id) override { inner_->AddRef(id); }
    void Release(Automation::ObjectId id) override { inner_->Release(id); }

private:
    std::shared_ptr<Sheet::SheetServer> inner_;
};

} // namespace

TEST(ExcelRangeCells, CellByCellAndInBlocksReadTheSameTable) {
    const fs::path csv = fs::temp_directory_path() / ("cells-" + std::to_string(getpid()) + ".csv");
    // Row 3 and column 3 are empty and drop out: 5 by 4 cells become 4 by 3, and 3 by 2 without
    // the labels. The doubled backslashes put a real backslash before the t and the y, so a reader
    // that took them for escapes would change the text.
    std::ofstream(csv) << ",North,,South\nJan,1.5,,\"a\\tb\"\n,,,\nFeb,\"2,5\",,-3\nMar,7%,,x\\y\n";
    auto app = std::make_shared<Sheet::SheetApp>();
    app->Open(csv.string());
    // Rows 1 to 5 of columns 1 and 2, then of columns 3 and 4: two areas that touch, so joining
    // areas is covered on both ways of reading.
    app->selection = {{1, 1, 5, 2}, {1, 3, 5, 4}};
    auto server = std::make_shared<Sheet::SheetServer>(app);
    std::string xml[2];
    for (int blocks = 0; blocks < 2; ++blocks) {
        std::shared_ptr<Automation::ObjectServer> s = server;
        // The first round hides the block call and the second offers it, so xml[0] comes from
        // single cells and xml[1] from blocks.
        if (!blocks)
            s = std::make_shared<CellByCellServer>(server);
        auto transport = std::make_shared<Automation::InProcessTransport>(s);
        const Dispatch excel(transport, server->RootId(), true);
        ExcelRangeSource source;
        ASSERT_TRUE(source.Read(excel)) << source.GetErrorText();
        EXPECT_EQ(3, source.GetRows());
        EXPECT_EQ(2, source.GetColumns());
        EXPECT_EQ("x\\y", source.GetValueText(2, 1));
        EXPECT_EQ("a\\tb", source.GetValueText(0, 1));
        EXPECT_DOUBLE_EQ(0.07, source.GetValue(2, 0));
        xml[blocks] = source.ToXml();
    }
    // The checks in the loop look at a few cells only. This one compares the complete tables,
    // labels and value texts included.
    EXPECT_EQ(xml[0], xml[1]);
    fs::remove(csv);
}
