/*
 * Reads the selected cells of a spreadsheet program over automation into memory and offers them as
 * a table without empty rows and columns. Read does the work in a fixed order: find the
 * selection's areas, trim them to the used range, fetch the cells in blocks or one by one, note
 * which rows and columns show text, then let ReadTable decide whether the result is valid. Three
 * numberings are in play: places in an area, places among the cells read, and table places that
 * count only filled rows and columns. The lists of filled places translate the last into the
 * second.
 */
#include "Panel/core/ExcelRangeSource.h"

#include "Platform/automation/DispatchException.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

namespace {

// The message of an automation failure, as long as an error text may be.
std::string FailureText(const Automation::Exception& e) {
    // Only a DispatchException carries the other program's own description; other failures give
    // their general text.
    const auto* d = dynamic_cast<const Automation::DispatchException*>(&e);
    std::string text = d ? d->GetDescription() : std::string(e.what());
    if (text.size() > 254)
        text.resize(254);
    return text;
}

// A position and size on the sheet: first row and column, rows, columns.
struct Extent {
    // Rows and columns count from 1, as in the automation calls. In Read, row and column of an
    // area keep their defaults when the used range is unknown, and nothing reads them then.
    int row = 1, column = 1, rows = 0, columns = 0;
};

} // namespace

void ExcelRangeSource::Fail(const std::string& text) {
    SetErrorText(text);
    valid_ = false;
}

Dispatch ExcelRangeSource::GetSelectedRange(const Dispatch& app) {
    const Dispatch window = app.Wrap(app.Get("ActiveWindow"));
    const Dispatch range = window.Wrap(window.Get("RangeSelection"));
    // The error is set here, but the empty range is still returned, so the caller has to test it
    // before use.
    if (range.IsEmpty())
        SetErrorId(NoRangeId);
    return range;
}

int ExcelRangeSource::GetAreaColumnCount(const Dispatch& area) const {
    const Dispatch columns = area.Wrap(area.Get("Columns"));
    // A missing Columns object counts as 0, which leads Read to report that there is no range.
    return columns.IsEmpty() ? 0 : columns.Get("Count").ToLong();
}

int ExcelRangeSource::GetAreaRowCount(const Dispatch& area) const {
    const Dispatch rows = area.Wrap(area.Get("Rows"));
    return rows.IsEmpty() ? 0 : rows.Get("Count").ToLong();
}

bool ExcelRangeSource::Read(const Dispatch& app) {
    // Cleared first, so each early return and each failure leaves the source invalid; only a
    // successful ReadTable sets it again.
    valid_ = false;
    try {
        const Dispatch range = GetSelectedRange(app);
        if (range.IsEmpty())
            return false;
        const Dispatch areas = range.Wrap(range.Get("Areas"));
        if (areas.IsEmpty()) {
            SetErrorId(NoRangeId);
            return false;
        }
        const int n = areas.Get("Count").ToLong();
        areas_.clear();
        areaColumnCounts_.clear();
        rowIsEmpty_.clear();
        columnIsEmpty_.clear();
        cells_.clear();
        filledRows_.clear();
        filledColumns_.clear();
        rows_ = 0;
        columns_ = 0;

        // Where the sheet's cells end: rows and columns of the selection
        // past the used range hold nothing, so whole columns or rows are
        // read only as far as it reaches.
        std::optional<Extent> used;
        try {
            const Dispatch sheet = range.Wrap(range.Get("Worksheet"));
            const Dispatch u = sheet.Wrap(sheet.Get("UsedRange"));
            if (!u.IsEmpty())
                used = Extent{u.Get("Row").ToLong(), u.Get("Column").ToLong(), GetAreaRowCount(u),
                              GetAreaColumnCount(u)};
        } catch (const Automation::DispatchException&) {
            used.reset(); // a program without these reads every cell
        }

        std::vector<std::pair<Dispatch, Extent>> raw;
        int totalColumns = 0;
        for (int v = 1; v <= n; ++v) {
            // Automation collections count from 1, hence the loop from 1 to n.
            const Dispatch area = areas.Wrap(areas.Get("Item", {Variant::Long(v)}));
            Extent e{1, 1, GetAreaRowCount(area), GetAreaColumnCount(area)};
            // The areas are set side by side as one table, so all must have the row count of the
            // first. Selecting five rows in one column and four in another is refused. This is
            // tested on the full counts, before trimming.
            if (v == 1)
                rows_ = e.rows;
            else if (e.rows != rows_) {
                SetErrorId(RowsDifferId);
                return false;
            }
            if (used) {
                e.row = area.Get("Row").ToLong();
                e.column = area.Get("Column").ToLong();
            }
            totalColumns += e.columns;
            raw.emplace_back(area, e);
        }
        if (rows_ <= 0 || totalColumns <= 0) {
            SetErrorId(NoRangeId);
            return false;
        }

        // The rows read: from the first to the last that meets the used
        // range in any area (row r of every area sits in table row r).
        int firstRow = 1, lastRow = rows_;
        if (used) {
            // These start values describe an empty span (lo above hi), which stays that way if no
            // area meets the used range.
            int lo = rows_ + 1, hi = 0;
            for (const auto& [area, e] : raw) {
                // First and last used row, counted within the area. For a column selected from row
                // 1 and a used range of 10 rows from row 3, a is 3 - 1 + 1 = 3 and b is 3 + 10 - 1
                // = 12, so ten rows are read. The span covers what any area needs, because a row
                // must stay the same row in all of them.
                const int a = std::max(1, used->row - e.row + 1);
                const int b = std::min(e.rows, used->row + used->rows - e.row);
                if (a <= b) {
                    lo = std::min(lo, a);
                    hi = std::max(hi, b);
                }
            }
            // Nothing meets it: one empty row stands for the rest.
            firstRow = lo <= hi ? lo : 1;
            lastRow = lo <= hi ? hi : 1;
        }
        // Now the number of rows to be read; after the scan it becomes the number of filled ones.
        rows_ = lastRow - firstRow + 1;
        for (const auto& [area, e] : raw) {
            // Columns are trimmed for each area on its own, since areas share rows but not
            // columns. An area outside the used range keeps one column, so that every area has a
            // width of at least 1.
            int a = 1, b = e.columns;
            if (used) {
                a = std::max(1, used->column - e.column + 1);
                b = std::min(e.columns, used->column + used->columns - e.column);
                if (a > b)
                    a = b = 1;
            }
            areas_.push_back(Area{area, firstRow, a, b - a + 1});
            areaColumnCounts_.push_back(b - a + 1);
            columns_ += b - a + 1;
        }

        // Rows count as empty until a cell with text is found in them. Both this and cells_ need
        // their full size before the readers run, because those write by index.
        rowIsEmpty_.assign(static_cast<size_t>(rows_), true);
        cells_.assign(static_cast<size_t>(rows_), std::vector<CellData>(static_cast<size_t>(columns_)));
        // Areas must be read in order: the readers append to columnIsEmpty_, and its positions
        // have to match the columns of cells_. When ReadBlocks returns false it has appended
        // nothing, so the cell by cell scan can start afresh.
        for (size_t v = 0; v < areas_.size(); ++v)
            if (!ReadBlocks(static_cast<int>(v) + 1))
                for (int k = 1; k <= areaColumnCounts_[v]; ++k)
                    ScanColumn(static_cast<int>(v) + 1, k);

        rows_ -= static_cast<int>(std::count(rowIsEmpty_.begin(), rowIsEmpty_.end(), true));
        columns_ -= static_cast<int>(std::count(columnIsEmpty_.begin(), columnIsEmpty_.end(), true));
        filledRows_.clear();
        filledColumns_.clear();
        // Keeps the positions, from 1, of the filled rows. If rows 1 and 3 of three hold text, the
        // list is 1, 3 and table row 2 means read row 3.
        for (size_t i = 0; i < rowIsEmpty_.size(); ++i)
            if (!rowIsEmpty_[i])
                filledRows_.push_back(static_cast<int>(i) + 1);
        for (size_t i = 0; i < columnIsEmpty_.size(); ++i)
            if (!columnIsEmpty_[i])
                filledColumns_.push_back(static_cast<int>(i) + 1);
        // Has to come last, once the counts and both lists describe the finished table.
        if (ReadTable())
            valid_ = true;
        return valid_;
    } catch (const Automation::Exception& e) {
        // Automation failures end here, including those the readers pass on, and become the error
        // text. Other exceptions go on to the caller.
        Fail(FailureText(e));
        return false;
    }
}

ExcelRangeSource::CellData ExcelRangeSource::FetchCell(const Area& area, int row, int column) {
    CellData out;
    // Row and column count from 1 within the trimmed part, while Item counts within the whole
    // area. With firstRow 3, row 1 asks for item row 3.
    const Dispatch cell = area.range.Wrap(area.range.Get(
        "Item", {Variant::Long(area.firstRow + row - 1), Variant::Long(area.firstColumn + column - 1)}));
    if (cell.IsEmpty())
        return out;
    const Variant text = cell.Get("Text");
    if (text.GetType() == Variant::Type::Text)
        out.text = text.ToText();
    // A cell that shows nothing gives 0; a number (a date as its day
    // number) is taken as it is; text, truth values and errors give 0.
    if (!out.text.empty()) {
        const Variant value = cell.Get("Value");
        if (value.GetType() == Variant::Type::Double)
            out.value = value.ToDouble();
    }
    return out;
}

bool ExcelRangeSource::ReadBlocks(int area) {
    const Area& a = areas_[static_cast<size_t>(area - 1)];
    int first = 0; // physical column before the area's first
    // Adds up the widths of the areas before this one: with widths 2 and 3, the third area starts
    // after column 5.
    for (int v = 1; v < area; ++v)
        first += areaColumnCounts_[static_cast<size_t>(v - 1)];
    const int rows = static_cast<int>(rowIsEmpty_.size());
    // Blocks of whole rows, of at most this many cells each.
    const int perBlock = std::max(1, 100000 / std::max(1, a.columns));
    std::vector<bool> filled(static_cast<size_t>(a.columns), false);
    for (int top = 1; top <= rows; top += perBlock) {
        const int count = std::min(perBlock, rows - top + 1);
        Variant block;
        try {
            block =
                a.range.Call("CellTable", {Variant::Long(a.firstRow + top - 1), Variant::Long(a.firstColumn),
                                           Variant::Long(count), Variant::Long(a.columns)});
        } catch (const Automation::DispatchException& e) {
            // Only on the first block does an unknown member mean that the program lacks the call.
            // Later on nothing may fall back, since part of the area is already stored, so the
            // failure goes up to Read.
            if (e.GetCode() == Automation::Status::MemberNotFound && top == 1)
                return false; // a program without blocks: cell by cell
            throw;
        }
        const std::string text = block.ToText();
        size_t at = 0;
        for (int r = 0; r < count; ++r)
            for (int c = 0; c < a.columns; ++c) {
                // kind TAB number TAB shown text (escaped) LF
                const size_t tab1 = text.find('\t', at), tab2 = text.find('\t', tab1 + 1);
                const size_t end = text.find('\n', tab2 + 1);
                if (tab1 == std::string::npos || tab2 == std::string::npos || end == std::string::npos)
                    throw Automation::DispatchException("The program gave back a malformed block of cells.");
                CellData cell;
                for (size_t i = tab2 + 1; i < end; ++i) {
                    char ch = text[i];
                    // Tabs and line ends inside a cell arrive escaped, or they would break the
                    // splitting above. Any other character after a backslash stands for itself, so
                    // a doubled backslash gives one.
                    if (ch == '\\' && i + 1 < end) {
                        const char e = text[++i];
                        ch = e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
                    }
                    cell.text += ch;
                }
                // A number (a date as its day number) counts; text, truth
                // values and errors give 0, as does a cell that shows nothing.
                if (text[at] == '1' && !cell.text.empty())
                    cell.value = std::strtod(text.c_str() + tab1 + 1, nullptr);
                if (!cell.text.empty()) {
                    rowIsEmpty_[static_cast<size_t>(top - 1 + r)] = false;
                    filled[static_cast<size_t>(c)] = true;
                }
                // The cell is moved away here, so its text must be tested before this line.
                cells_[static_cast<size_t>(top - 1 + r)][static_cast<size_t>(first + c)] = std::move(cell);
                at = end + 1;
            }
    }
    // Appended once for each column after the last block, because a column may get its first text
    // in any of them.
    for (int c = 0; c < a.columns; ++c)
        columnIsEmpty_.push_back(!filled[static_cast<size_t>(c)]);
    return true;
}

void ExcelRangeSource::ScanColumn(int area, int column) {
    // The column's place in cells_, counted across the areas: column 2 of an area that follows one
    // of width 3 is 5.
    int physical = column;
    for (int v = 1; v < area; ++v)
        physical += areaColumnCounts_[static_cast<size_t>(v - 1)];
    bool empty = true;
    // Runs over the rows read, by the size of rowIsEmpty_, which keeps that length when rows_
    // later drops to the filled ones.
    for (int r = 1; r <= static_cast<int>(rowIsEmpty_.size()); ++r) {
        CellData cell = FetchCell(areas_[static_cast<size_t>(area - 1)], r, column);
        if (!cell.text.empty()) {
            rowIsEmpty_[static_cast<size_t>(r - 1)] = false;
            empty = false;
        }
        cells_[static_cast<size_t>(r - 1)][static_cast<size_t>(physical - 1)] = std::move(cell);
    }
    columnIsEmpty_.push_back(empty);
}

namespace {

// The position (from 1) of the n-th entry that is not empty; 0 when there
// are fewer than n (the walk never passes the end).
int NthFilled(const std::vector<int>& filled, int n) {
    return n >= 1 && n <= static_cast<int>(filled.size()) ? filled[static_cast<size_t>(n - 1)] : 0;
}

} // namespace

bool ExcelRangeSource::LocateCell(int row, int column, int& area, int& rowInArea, int& columnInArea) const {
    // Translates a table place back to an area and a place in its trimmed part, the same numbering
    // FetchCell takes. With areas of widths 2 and 3 and columns 1 and 4 filled, table column 2 is
    // read column 4, which lies in area 2 at column 2. The three results are left untouched when
    // false is returned.
    const int p = NthFilled(filledColumns_, column);
    const int q = NthFilled(filledRows_, row);
    if (p == 0 || q == 0)
        return false;
    int total = 0;
    for (size_t v = 0; v < areaColumnCounts_.size(); ++v) {
        if (total + areaColumnCounts_[v] >= p) {
            area = static_cast<int>(v) + 1;
            columnInArea = p - total;
            rowInArea = q;
            return true;
        }
        total += areaColumnCounts_[v];
    }
    return false;
}

std::string ExcelRangeSource::GetSourceCellText(int row, int column) const {
    // The filled lists give positions from 1, or 0 for a place outside the table, hence the test
    // before 1 is taken off for the index.
    const int p = NthFilled(filledColumns_, column), q = NthFilled(filledRows_, row);
    if (p == 0 || q == 0)
        return {};
    return cells_[static_cast<size_t>(q - 1)][static_cast<size_t>(p - 1)].text;
}

double ExcelRangeSource::GetSourceCellValue(int row, int column) const {
    const int p = NthFilled(filledColumns_, column), q = NthFilled(filledRows_, row);
    // A place outside the table gives 0, as does a cell that holds text, so the value alone cannot
    // tell the two apart.
    if (p == 0 || q == 0)
        return 0.0;
    return cells_[static_cast<size_t>(q - 1)][static_cast<size_t>(p - 1)].value;
}

} // namespace DioramixPanel
