/*
 * Answers automation calls on a tree of spreadsheet objects that are made on demand. Invoke looks
 * up the handler stored under the request's object id and runs it; the handler compares the member
 * name, then fills in a result, returns false or throws, and Invoke turns each outcome into a
 * Reply. A result that is itself an object is published as a new handler under a new id, which
 * lives until its references are released. The handlers share one SheetApp, so activating or
 * selecting through one object shows in the others that read the active workbook or selection.
 */
#include "Platform/sheet/SheetServer.h"

#include "Platform/automation/DispatchException.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>

namespace Sheet {

using Automation::CallKind;
using Automation::DispatchException;
using Automation::Reply;
using Automation::Request;
using Automation::Variant;
namespace Status = Automation::Status;

// Cells given back by one block call at most.
constexpr long long MaxTableCells = 250000;

namespace {

// Compares without regard to case, since clients may spell member names either way. The lengths
// must agree first, which keeps a[i] in range, and the casts are needed because std::tower is
// undefined for negative char values.
bool Same(const std::string& a, const char* b) {
    const size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Matches property reads and method calls alike. A Put matches nothing, so assigning to a member
// such as Name runs through to the handler's final return false and is answered as MemberNotFound.
bool Get(const Request& r, const char* name) {
    return r.kind != CallKind::Put && Same(r.member, name);
}

// A missing argument reads as an empty Variant, so handlers need not check the count first. The
// empty one is static because a reference to it is returned.
const Variant& Arg(const Request& r, size_t i) {
    static const Variant empty;
    return i < r.args.size() ? r.args[i] : empty;
}

// Ends the current handler; Invoke catches the exception and sends the text to the client with the
// InvalidArgument status.
[[noreturn]] void Refuse(const std::string& text) {
    throw DispatchException(text, Status::InvalidArgument);
}

// A Long holds 32 bits, so a count such as 2147483648 goes out as a double, which still represents
// it exactly.
Variant Count(long long n) {
    return n <= INT_MAX ? Variant::Long(static_cast<std::int32_t>(n))
                        : Variant::Double(static_cast<double>(n));
}

// Error values as their codes, the way a cell's value carries them.
Variant ErrorValue(const std::string& text) {
    static const std::pair<const char*, int> codes[] = {
        {"#NULL!", 2000}, {"#DIV/0!", 2007}, {"#VALUE!", 2015}, {"#REF!", 2023},
        {"#NAME?", 2029}, {"#NUM!", 2036},   {"#N/A", 2042}};
    for (const auto& [name, code] : codes)
        if (text == name)
            return Variant::Long(code);
    // Error texts outside the table share the code of #VALUE!.
    return Variant::Long(2015);
}

} // namespace

std::shared_ptr<Workbook> SheetApp::Open(const std::string& path) {
    // Paths are compared in absolute, normalised form, so "b.csv" and "a/../b.csv" find the same
    // open workbook instead of loading it twice.
    const std::string full = std::filesystem::absolute(path).lexically_normal().string();
    for (const auto& b : books)
        if (b->GetPath() == full) {
            active = b;
            return b;
        }
    // This can throw, so it comes before any change: after a failed open the list, the active
    // workbook and the selection are as they were.
    auto book = Workbook::Open(path);
    books.push_back(book);
    active = book;
    selection = {CellRect{}};
    return book;
}

void SheetApp::Close(const std::shared_ptr<Workbook>& book) {
    // Handlers that captured the workbook hold their own shared pointer, so removing it from the
    // list does not destroy it under them.
    books.erase(std::remove(books.begin(), books.end(), book), books.end());
    if (active == book) {
        // The workbook last in the list takes over, with the default selection, because the old
        // areas belonged to the closed one. Closing a workbook that is not active leaves both
        // untouched.
        active = books.empty() ? nullptr : books.back();
        selection = {CellRect{}};
    }
}

namespace {

// What a range object stands for: areas of a sheet, seen as cells, as rows
// or as columns.
struct RangeRef {
    // Shared ownership keeps a range readable after its workbook has been closed.
    std::shared_ptr<Workbook> book;
    std::shared_ptr<Worksheet> sheet;
    // Must hold at least one area, because the range members take areas.front() without a test.
    std::vector<CellRect> areas;
    // Changes what Count and Item mean: with B2:D5, Item(2) is the cell C2 under Cells, the block
    // B3:D3 under Rows and C2:C5 under Columns. Address, Text, Value and CellTable ignore it.
    enum class View { Cells, Rows, Columns } view = View::Cells;
};

// Builds the handlers of the object model. Each method publishes a lambda that captures its
// workbook, sheet or range by value and this by pointer, so the Objects instance must outlive
// every handler it made; the SheetServer constructor sees to that. A new member needs a branch
// that sets out and reaches return true.
class Objects {
public:
    Objects(SheetServer& server, std::shared_ptr<SheetApp> app) : server_(server), app_(std::move(app)) {}

    Variant Application() {
        return server_.Publish([this](const Request& r, Variant& out) {
            if (Get(r, "ActiveWindow") || Get(r, "ActiveWorkbook")) {
                // The comma expression clears out and returns true: the member is known but there
                // is nothing to give, so the client gets an empty value and not an error.
                if (!app_->active)
                    return out = Variant(), true;
                out = Same(r.member, "ActiveWindow") ? Window() : Book(app_->active);
            } else if (Get(r, "ActiveSheet"))
                out = app_->active ? Sheet(app_->active, app_->active->Active()) : Variant();
            else if (Get(r, "Workbooks"))
                out = Books();
            else if (Get(r, "Selection"))
                out = app_->active ? Selection() : Variant();
            else if (Get(r, "Range")) {
                if (!app_->active)
                    Refuse("No workbook is open.");
                // The active sheet is only the default; a sheet named in the address takes its
                // place.
                out = ParseRange(app_->active, app_->active->Active(), Arg(r, 0).ToText());
            } else if (Get(r, "Name"))
                out = Variant::Text("Spreadsheet Host");
            else if (Get(r, "Quit")) {
                // Only raises a flag in the shared state; the call itself still returns normally
                // to the client.
                app_->quitRequested = true;
                out = Variant();
            } else
                return false;
            return true;
        });
    }

private:
    Variant Window() {
        return server_.Publish([this](const Request& r, Variant& out) {
            // The window object holds no workbook of its own and follows whichever is active at
            // the time of the call. With none left, any member fails, even an unknown one.
            if (!app_->active)
                throw DispatchException("The window has closed.", Status::Fail);
            if (Get(r, "RangeSelection") || Get(r, "Selection"))
                out = Selection();
            else if (Get(r, "ActiveSheet"))
                out = Sheet(app_->active, app_->active->Active());
            else if (Get(r, "Caption"))
                out = Variant::Text(app_->active->GetName());
            else
                return false;
            return true;
        });
    }

    // Dereferences the active workbook, so callers check it first. The areas are copied, so a
    // client that keeps this range does not see later changes of the selection.
    Variant Selection() { return Range(RangeRef{app_->active, app_->active->Active(), app_->selection}); }

    Variant Books() {
        return server_.Publish([this](const Request& r, Variant& out) {
            if (Get(r, "Count"))
                out = Variant::Long(static_cast<std::int32_t>(app_->books.size()));
            else if (Get(r, "Item")) {
                // Indices count from 1 in the order of the list, so 1 is books[0]. Closing a
                // workbook moves the later ones down by one.
                const int i = Arg(r, 0).ToLong();
                if (i < 1 || i > static_cast<int>(app_->books.size()))
                    Refuse("The index " + std::to_string(i) + " is out of range.");
                out = Book(app_->books[i - 1]);
            } else if (Get(r, "Open")) {
                try {
                    out = Book(app_->Open(Arg(r, 0).ToText()));
                } catch (const Error& e) {
                    // The reason a file could not be opened goes to the client as the text of a
                    // failed call.
                    throw DispatchException(e.what(), Status::Fail);
                }
            } else
                return false;
            return true;
        });
    }

    Variant Book(std::shared_ptr<Workbook> book) {
        return server_.Publish([this, book](const Request& r, Variant& out) {
            if (Get(r, "Name"))
                out = Variant::Text(book->GetName());
            else if (Get(r, "FullName"))
                out = Variant::Text(book->GetPath());
            else if (Get(r, "Worksheets") || Get(r, "Sheets"))
                out = Sheets(book);
            else if (Get(r, "ActiveSheet"))
                out = Sheet(book, book->Active());
            else if (Get(r, "Activate")) {
                app_->active = book;
                // The old areas were chosen on another sheet, so the selection goes back to the
                // default.
                app_->selection = {CellRect{}};
                out = Variant();
            } else if (Get(r, "Close")) {
                app_->Close(book);
                out = Variant();
            } else
                return false;
            return true;
        });
    }

    Variant Sheets(std::shared_ptr<Workbook> book) {
        return server_.Publish([this, book](const Request& r, Variant& out) {
            if (Get(r, "Count"))
                out = Variant::Long(static_cast<std::int32_t>(book->Sheets().size()));
            else if (Get(r, "Item")) {
                const Variant& index = Arg(r, 0);
                std::shared_ptr<Worksheet> s;
                // Text is taken as a name even when it looks like a number: "2" looks for a sheet
                // called 2, while the number 2 takes the second sheet. A miss on either path
                // leaves s null and is refused below.
                if (index.GetType() == Variant::Type::Text)
                    s = book->Find(index.ToText());
                else if (const int i = index.ToLong(); i >= 1 && i <= static_cast<int>(book->Sheets().size()))
                    s = book->Sheets()[i - 1];
                if (!s)
                    Refuse("No such sheet.");
                out = Sheet(book, s);
            } else
                return false;
            return true;
        });
    }

    Variant Sheet(std::shared_ptr<Workbook> book, std::shared_ptr<Worksheet> sheet) {
        return server_.Publish([this, book, sheet](const Request& r, Variant& out) {
            if (Get(r, "Name"))
                out = Variant::Text(sheet->GetName());
            else if (Get(r, "UsedRange"))
                out = Range(RangeRef{book, sheet, {sheet->UsedRange()}});
            else if (Get(r, "Range"))
                out = ParseRange(book, sheet, Arg(r, 0).ToText());
            else if (Get(r, "Cells"))
                out = Range(RangeRef{book, sheet, {CellRect{1, 1, MaxRows, MaxColumns}}});
            else if (Get(r, "Activate")) {
                auto& list = book->Sheets();
                // Workbook::Activate takes a position from 0, which a sheet object does not carry,
                // so it is looked up in the list.
                book->Activate(std::find(list.begin(), list.end(), sheet) - list.begin());
                app_->active = book;
                app_->selection = {CellRect{}};
                out = Variant();
            } else
                return false;
            return true;
        });
    }

    Variant ParseRange(std::shared_ptr<Workbook> book, std::shared_ptr<Worksheet> sheet,
                       const std::string& text) {
        // All areas of an address lie on one sheet. "A1:B5,D1:D5" gives a single range with two
        // areas on the given sheet, and "Sheet2!A:B" moves the whole range to Sheet2.
        const auto address = ParseAddress(text);
        if (!address)
            Refuse("The address " + text + " is not a range of cells.");
        if (!address->sheet.empty()) {
            sheet = book->Find(address->sheet);
            if (!sheet)
                Refuse("The workbook has no sheet " + address->sheet + ".");
        }
        return Range(RangeRef{book, sheet, address->areas});
    }

    Variant Areas(RangeRef ref) {
        return server_.Publish([this, ref](const Request& r, Variant& out) {
            if (Get(r, "Count"))
                out = Variant::Long(static_cast<std::int32_t>(ref.areas.size()));
            else if (Get(r, "Item")) {
                const int i = Arg(r, 0).ToLong();
                if (i < 1 || i > static_cast<int>(ref.areas.size()))
                    Refuse("The index " + std::to_string(i) + " is out of range.");
                // Each area becomes a range of its own with the Cells view, so Count and Item on
                // it concern that area alone.
                out = Range(RangeRef{ref.book, ref.sheet, {ref.areas[i - 1]}});
            } else
                return false;
            return true;
        });
    }

    // One cell of the first area, counted from its top left corner (rows
    // and columns past its edge are allowed, as the program allows them).
    Variant CellAt(const RangeRef& ref, int row, int column) {
        const CellRect& a = ref.areas.front();
        // The sums are done in long long so that a huge index from a client cannot overflow before
        // the bounds test. In C3:D4, row 3 and column 1 give r = 3 + 3 - 1 = 5 and c = 3, the cell
        // C5 just below the area.
        const long long r = a.top + static_cast<long long>(row) - 1,
                        c = a.left + static_cast<long long>(column) - 1;
        if (r < 1 || r > MaxRows || c < 1 || c > MaxColumns)
            Refuse("The cell lies outside the sheet.");
        const int ri = static_cast<int>(r), ci = static_cast<int>(c);
        return Range(RangeRef{ref.book, ref.sheet, {CellRect{ri, ci, ri, ci}}});
    }

    Variant Range(RangeRef ref) {
        return server_.Publish([this, ref](const Request& r, Variant& out) {
            const CellRect& first = ref.areas.front();
            if (Get(r, "Areas"))
                out = Areas(RangeRef{ref.book, ref.sheet, ref.areas});
            else if (Get(r, "Count") || Get(r, "CountLarge")) {
                // Rows and columns are counted in the first area, cells over all areas.
                // "A1:B5,D1:D5" has 5 rows, 2 columns and 10 + 5 = 15 cells; a cell covered by two
                // areas counts twice.
                long long n = 0;
                if (ref.view == RangeRef::View::Rows)
                    n = first.Rows();
                else if (ref.view == RangeRef::View::Columns)
                    n = first.Columns();
                else
                    for (const CellRect& a : ref.areas)
                        n += static_cast<long long>(a.Rows()) * a.Columns();
                out = Count(n);
            } else if (Get(r, "Rows") || Get(r, "Columns")) {
                // The areas stay the same and only the view changes, so the address of the result
                // equals that of the range it came from.
                RangeRef v{ref.book, ref.sheet, ref.areas,
                           Same(r.member, "Rows") ? RangeRef::View::Rows : RangeRef::View::Columns};
                out = Range(v);
            } else if (Get(r, "Item") || Get(r, "Cells")) {
                if (r.args.empty())
                    out = Range(RangeRef{ref.book, ref.sheet, ref.areas});
                else if (ref.view == RangeRef::View::Rows) {
                    // k counts from 1 inside the area: for B2:D5 and k = 2 the row is 2 + 2 - 1 =
                    // 3, which gives B3:D3.
                    const int k = Arg(r, 0).ToLong();
                    out = Range(
                        RangeRef{ref.book,
                                 ref.sheet,
                                 {CellRect{first.top + k - 1, first.left, first.top + k - 1, first.right}}});
                } else if (ref.view == RangeRef::View::Columns) {
                    const int k = Arg(r, 0).ToLong();
                    out = Range(RangeRef{
                        ref.book,
                        ref.sheet,
                        {CellRect{first.top, first.left + k - 1, first.bottom, first.left + k - 1}}});
                } else if (r.args.size() >= 2)
                    out = CellAt(ref, Arg(r, 0).ToLong(), Arg(r, 1).ToLong());
                else {
                    // One index counts across the rows of the first area.
                    const int i = Arg(r, 0).ToLong() - 1, w = first.Columns();
                    // In a two-column area index 3 makes i = 2, so row 2 / 2 + 1 = 2 and column 2
                    // % 2 + 1 = 1. An index beyond the last cell goes on into the rows below the
                    // area.
                    out = CellAt(ref, i / w + 1, i % w + 1);
                }
            } else if (Get(r, "CellTable"))
                out = CellTable(ref, Arg(r, 0).ToLong(), Arg(r, 1).ToLong(), Arg(r, 2).ToLong(),
                                Arg(r, 3).ToLong());
            else if (Get(r, "Text"))
                out = Text(ref);
            else if (Get(r, "Value") || Get(r, "Value2"))
                out = Value(ref);
            else if (Get(r, "Row"))
                out = Variant::Long(first.top);
            else if (Get(r, "Column"))
                out = Variant::Long(first.left);
            else if (Get(r, "Address")) {
                std::string a;
                for (const CellRect& rect : ref.areas)
                    a += (a.empty() ? "" : ",") + FormatAddress(rect);
                out = Variant::Text(a);
            } else if (Get(r, "Worksheet"))
                out = Sheet(ref.book, ref.sheet);
            else if (Get(r, "Select") || Get(r, "Activate")) {
                // Selecting also brings the range's sheet and workbook to the front, because the
                // selection holds bare areas and is read against the active sheet. Setting one
                // without the others would move the selection to a different sheet.
                auto& list = ref.book->Sheets();
                ref.book->Activate(std::find(list.begin(), list.end(), ref.sheet) - list.begin());
                app_->active = ref.book;
                app_->selection = ref.areas;
                out = Variant::Bool(true);
            } else
                return false;
            return true;
        });
    }

    // A block of the first area's cells at once (row, column from 1 in the
    // area; rows and columns counted): one line per cell, row by row, of
    // kind, number and shown text separated by tabs, with backslash, tab,
    // line feed and carriage return written \\, \t, \n and \r. Kinds: 0 empty,
    // 1 number, 2 text, 3 truth value, 4 error.
    Variant CellTable(const RangeRef& ref, int row, int column, int rows, int columns) {
        const CellRect& a = ref.areas.front();
        const long long top = a.top + static_cast<long long>(row) - 1,
                        left = a.left + static_cast<long long>(column) - 1;
        // Unlike CellAt, positions before the area's corner are refused, though the block may
        // reach past its far edge. Zero rows or columns pass and give an empty text. The product
        // is taken in long long: 500 by 500 cells is exactly the limit and passes, 501 by 500 is
        // refused.
        if (row < 1 || column < 1 || rows < 0 || columns < 0 || top + rows - 1 > MaxRows ||
            left + columns - 1 > MaxColumns || static_cast<long long>(rows) * columns > MaxTableCells)
            Refuse("The block of cells is out of range or too large.");
        std::string out;
        char number[32];
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const Cell& cell = ref.sheet->At(static_cast<int>(top) + r, static_cast<int>(left) + c);
                // Writes the kind as one digit, so the numeric values of Cell::Kind are part of
                // what clients parse and must not be reordered.
                out += static_cast<char>('0' + static_cast<int>(cell.kind));
                out += '\t';
                // Seventeen significant digits bring any double back unchanged, so 0.1 is written
                // as 0.10000000000000001. The longest such text has 24 characters and fits the
                // buffer.
                std::snprintf(number, sizeof number, "%.17g", cell.number);
                out += number;
                out += '\t';
                // Escaping keeps tabs and line feeds free to act as separators: a client can split
                // on them first and undo the escapes afterwards.
                for (char ch : cell.shown) {
                    switch (ch) {
                    case '\\':
                        out += "\\\\";
                        break;
                    case '\t':
                        out += "\\t";
                        break;
                    case '\n':
                        out += "\\n";
                        break;
                    case '\r':
                        out += "\\r";
                        break;
                    default:
                        out += ch;
                    }
                }
                out += '\n';
            }
        return Variant::Text(std::move(out));
    }

    static bool OneCell(const RangeRef& ref) {
        return ref.areas.size() == 1 && ref.areas[0].Rows() == 1 && ref.areas[0].Columns() == 1;
    }

    // The shown text of one cell; of several, their common text or nothing.
    Variant Text(const RangeRef& ref) {
        const CellRect& a = ref.areas.front();
        if (OneCell(ref))
            return Variant::Text(ref.sheet->At(a.top, a.left).shown);
        return Variant();
    }

    Variant Value(const RangeRef& ref) {
        // A value is given for a single cell only; a larger range or several areas yield an empty
        // value, not an array.
        if (!OneCell(ref))
            return Variant();
        const Cell& c = ref.sheet->At(ref.areas[0].top, ref.areas[0].left);
        switch (c.kind) {
        case Cell::Kind::Number:
            return Variant::Double(c.number);
        case Cell::Kind::Text:
            return Variant::Text(c.text);
        case Cell::Kind::Bool:
            // Truth values are stored in the number field, with anything but 0 being true.
            return Variant::Bool(c.number != 0);
        case Cell::Kind::Error:
            return ErrorValue(c.text);
        case Cell::Kind::Empty:
            break;
        }
        return Variant();
    }

    // A plain reference, so that Objects, which the server's own table keeps alive, does not own
    // the server in turn.
    SheetServer& server_;
    std::shared_ptr<SheetApp> app_;
};

} // namespace

SheetServer::SheetServer(std::shared_ptr<SheetApp> app) : app_(std::move(app)) {
    // The objects' handlers share one table of helpers, alive as long as
    // the server.
    auto objects = std::make_shared<Objects>(*this, app_);
    // The application object is the first one published, so its id is 1, the starting value of
    // next_.
    root_ = objects->Application().ToObject();
    // Keep the helpers alive through the root object's handler.
    Handler root = objects_[root_].handler;
    objects_[root_].handler = [objects, root](const Request& r, Variant& out) { return root(r, out); };
}

Variant SheetServer::Publish(Handler handler) {
    // Ids only count up, so one that a client still holds after release does not come to mean
    // another object. Every call makes a new entry, even for a sheet or range published before.
    const Automation::ObjectId id = next_++;
    // The entry starts with one reference, which belongs to whoever receives the returned object
    // and is given back through Release.
    objects_[id] = Entry{std::move(handler), 1};
    return Variant::Object(id);
}

void SheetServer::AddRef(Automation::ObjectId id) {
    if (auto it = objects_.find(id); it != objects_.end())
        ++it->second.refs;
}

void SheetServer::Release(Automation::ObjectId id) {
    // The count drops before the root test, so the root's count may reach zero or less while its
    // entry stays. Other objects are erased at zero, and an unknown id is ignored.
    if (auto it = objects_.find(id); it != objects_.end() && --it->second.refs <= 0 && id != root_)
        objects_.erase(it);
}

Reply SheetServer::Invoke(const Request& request) {
    const auto it = objects_.find(request.object);
    if (it == objects_.end())
        return Reply::Error(Status::Disconnected, "The object invoked has disconnected from its clients.");
    // Running a copy also keeps the captured workbook and sheet alive should the entry be erased
    // during the call.
    Handler handler = it->second.handler; // the call may publish objects
    try {
        Variant result;
        if (!handler(request, result))
            return Reply::Error(Status::MemberNotFound, "The object has no member " + request.member + ".");
        return Reply::Value(std::move(result));
    } catch (const DispatchException& e) {
        // Refusals keep the status they were thrown with; other standard exceptions become a
        // general failure below. Neither leaves Invoke, so one failed call does not end the
        // server.
        return Reply::Error(e.GetCode(), e.GetDescription(), "Spreadsheet Host");
    } catch (const std::exception& e) {
        return Reply::Error(Status::Fail, e.what(), "Spreadsheet Host");
    }
}

} // namespace Sheet
