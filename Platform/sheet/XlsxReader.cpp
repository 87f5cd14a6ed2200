/*
 * Turns the XML parts of an .xlsx package into the sheets of a Workbook. The workbook part is
 * found through the package's relationships, and shared strings and cell formats are loaded before
 * any sheet, because cells refer to both by index. Each sheet's rows are then walked in document
 * order, and a cell with a value gets both that typed value and the text it displays. Elements are
 * matched by local name, so the namespace prefix does not matter. Package errors and the errors
 * raised here leave as one Sheet::Error that names the file.
 */
#include "Platform/office/package/OfficeError.h"
#include "Platform/office/package/Package.h"
#include "Platform/sheet/NumberFormat.h"
#include "Platform/sheet/Workbook.h"

#include <cstdlib>
#include <cstring>

namespace Sheet {

namespace {

constexpr const char* RelBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The element's name without its namespace prefix.
const char* Local(const pugi::xml_node& n) {
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(const pugi::xml_node& n, const char* local) {
    return n.type() == pugi::node_element && std::strcmp(Local(n), local) == 0;
}

// The first child element with this local name. When there is none, the result is pugixml's null
// node, which has no children, attributes or text, so lookups can be chained without a check at
// each step.
pugi::xml_node Child(const pugi::xml_node& n, const char* local) {
    for (pugi::xml_node c : n.children())
        if (Is(c, local))
            return c;
    return {};
}

// All text of <t> elements below a node (a shared or inline string, with
// or without runs; phonetic runs left out).
std::string StringItem(const pugi::xml_node& si) {
    std::string s;
    // Only direct children count: a plain <t>, or the <t> inside a run <r>. Phonetic text sits in
    // an element of another name and so drops out.
    for (pugi::xml_node c : si.children()) {
        if (Is(c, "t"))
            s += c.text().get();
        else if (Is(c, "r"))
            s += Child(c, "t").text().get();
    }
    return s;
}

// "B12" -> row 12, column 2; false when malformed.
bool CellPosition(const char* ref, int& row, int& column) {
    // Column letters are base-26 digits without a zero: "AA" is 1 * 26 + 1 = 27. Both loops stop
    // once the value passes its limit, so a very long reference cannot overflow an int.
    int c = 0, r = 0;
    const char* p = ref;
    while (*p >= 'A' && *p <= 'Z' && c <= MaxColumns)
        c = c * 26 + (*p++ - 'A' + 1);
    while (*p >= '0' && *p <= '9' && r <= MaxRows)
        r = r * 10 + (*p++ - '0');
    // Leftover characters such as "$" or small letters fail here, and a missing letter or digit
    // part fails as 0. The outputs are written only on success, so a caller's defaults survive a
    // refusal.
    if (*p || c < 1 || c > MaxColumns || r < 1 || r > MaxRows)
        return false;
    row = r;
    column = c;
    return true;
}

// The relationship id of an element ("r:id" under whatever prefix).
const char* RelId(const pugi::xml_node& n) {
    for (pugi::xml_attribute a : n.attributes()) {
        const char* name = a.name();
        const char* colon = std::strchr(name, ':');
        if (colon && std::strcmp(colon, ":id") == 0)
            return a.value();
    }
    return "";
}

// Takes the number at the start of the text; text that starts with none gives 0.
double Number(const char* text) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return end && end != text ? v : 0.0;
}

struct Styles {
    std::vector<std::string> cellFormats; // format code per cell style index
};

// Without a styles part the list stays empty and cells fall back to "General". Custom codes are
// gathered first, because the cell styles name them by id; an id without a custom code goes to
// BuiltInFormat.
Styles ReadStyles(Office::Package& package, const std::string& part) {
    Styles s;
    if (part.empty() || !package.Has(part))
        return s;
    pugi::xml_node root = package.Xml(part).document_element();
    std::map<int, std::string> custom;
    for (pugi::xml_node f : Child(root, "numFmts").children())
        if (Is(f, "numFmt"))
            custom[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").as_string();
    // Each <xf> adds exactly one entry, in order, since a cell's "s" attribute is an index into
    // this list.
    for (pugi::xml_node xf : Child(root, "cellXfs").children()) {
        if (!Is(xf, "xf"))
            continue;
        const int id = xf.attribute("numFmtId").as_int();
        const auto it = custom.find(id);
        s.cellFormats.push_back(it != custom.end() ? it->second : BuiltInFormat(id));
    }
    return s;
}

void ReadSheet(pugi::xml_node root, const std::vector<std::string>& strings, const Styles& styles,
               Worksheet& sheet) {
    int row = 0;
    for (pugi::xml_node r : Child(root, "sheetData").children()) {
        if (!Is(r, "row"))
            continue;
        // Row numbers are optional in the file: a row without one follows the row before it, and
        // the first is row 1.
        row = r.attribute("r") ? r.attribute("r").as_int() : row + 1;
        if (row < 1 || row > MaxRows)
            throw Error("a row number is out of range");
        int column = 0;
        for (pugi::xml_node c : r.children()) {
            if (!Is(c, "c"))
                continue;
            // A cell without a reference sits right of the previous one: after C2 comes column 4
            // of the current row. A reference replaces both numbers.
            int cr = row, cc = column + 1;
            if (const char* ref = c.attribute("r").as_string(nullptr); ref && !CellPosition(ref, cr, cc))
                throw Error(std::string("a cell reference is malformed: ") + ref);
            column = cc;
            const std::string type = c.attribute("t").as_string("n");
            const char* v = Child(c, "v").text().get();
            // An inline string keeps its text in <is> rather than <v>, so it counts as having a
            // value without a <v>.
            const bool hasValue = Child(c, "v") || type == "inlineStr";
            const size_t style = c.attribute("s").as_uint(0);
            const std::string format =
                style < styles.cellFormats.size() ? styles.cellFormats[style] : "General";
            Cell cell;
            if (!hasValue) {
                // A styled cell without a value shows nothing.
            } else if (type == "s") {
                // Shared strings count from 0: with three strings, index 3 already stops the whole
                // load.
                const size_t i = static_cast<size_t>(std::strtoul(v, nullptr, 10));
                if (i >= strings.size())
                    throw Error("a cell names a shared string that does not exist");
                cell.kind = Cell::Kind::Text;
                cell.text = cell.shown = strings[i];
            } else if (type == "inlineStr") {
                cell.kind = Cell::Kind::Text;
                cell.text = cell.shown = StringItem(Child(c, "is"));
            } else if (type == "str") {
                cell.kind = Cell::Kind::Text;
                cell.text = cell.shown = v;
            } else if (type == "b") {
                cell.kind = Cell::Kind::Bool;
                cell.number = std::strcmp(v, "1") == 0 ? 1 : 0;
                cell.shown = cell.number ? "TRUE" : "FALSE";
            } else if (type == "e") {
                cell.kind = Cell::Kind::Error;
                cell.text = cell.shown = v;
            } else {
                cell.kind = Cell::Kind::Number;
                cell.number = Number(v);
                // The format decides only the displayed text: 0.125 under "0.0%" is shown as 12.5%
                // while the number stays 0.125.
                cell.shown = FormatNumber(cell.number, format);
            }
            sheet.Set(cr, cc, std::move(cell));
        }
    }
}

} // namespace

void XlsxReader::Read(const std::string& path, Workbook& book) {
    try {
        Office::Package package = Office::Package::Open(path);
        const std::string main = package.TargetOfType("", std::string(RelBase) + "officeDocument");
        if (main.empty() || !package.Has(main))
            throw Error("it holds no workbook");
        pugi::xml_node root = package.Xml(main).document_element();
        // A presentation package reaches its main part through the same relationship type, so only
        // the root element tells the two apart.
        if (!Is(root, "workbook"))
            throw Error("its main part is no workbook");
        // Kept in document order, because cells name them by position. Without a shared string
        // part the list is empty, and a cell of type "s" then fails.
        std::vector<std::string> strings;
        if (const std::string sst = package.TargetOfType(main, std::string(RelBase) + "sharedStrings");
            !sst.empty() && package.Has(sst))
            for (pugi::xml_node si : package.Xml(sst).document_element().children())
                if (Is(si, "si"))
                    strings.push_back(StringItem(si));
        const Styles styles =
            ReadStyles(package, package.TargetOfType(main, std::string(RelBase) + "styles"));
        for (pugi::xml_node s : Child(root, "sheets").children()) {
            if (!Is(s, "sheet"))
                continue;
            const std::string part = package.Target(main, RelId(s));
            auto sheet = std::make_shared<Worksheet>(s.attribute("name").as_string());
            // Chart sheets and the like have no cells: they stay empty.
            if (!part.empty() && package.Has(part)) {
                pugi::xml_node sheetRoot = package.Xml(part).document_element();
                if (Is(sheetRoot, "worksheet"))
                    ReadSheet(sheetRoot, strings, styles, *sheet);
            }
            // Added even when no cells were read, so that the order of the sheets and the active
            // index still match the file.
            book.sheets_.push_back(sheet);
        }
        const size_t active =
            Child(Child(root, "bookViews"), "workbookView").attribute("activeTab").as_uint(0);
        // The active tab counts from 0; an index past the last sheet falls back to the first.
        book.active_ = active < book.sheets_.size() ? active : 0;
    } catch (const Office::Error& e) {
        // The package reader speaks of presentations; here it read a workbook.
        std::string reason = e.what();
        // The loop ends because "workbook" does not contain the word being replaced, which is 12
        // letters long.
        for (size_t at; (at = reason.find("presentation")) != std::string::npos;)
            reason.replace(at, 12, "workbook");
        throw Error("The workbook " + path + " cannot be read: " + reason);
    } catch (const Error& e) {
        throw Error("The workbook " + path + " cannot be read: " + e.what() + ".");
    }
}

} // namespace Sheet
