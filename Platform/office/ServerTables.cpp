// The table of a table frame: rows, columns and cell texts.
#include "Platform/office/ServerObjects.h"
#include "Platform/office/model/Shape.h"

namespace Office {

namespace {

// A missing element on the way gives a null node, not an error; its child lists are then empty,
// and the table reports no rows and no columns.
pugi::xml_node TableNode(const Shape& s) {
    return s.Node().child("a:graphic").child("a:graphicData").child("a:tbl");
}

// Collects the direct children of that name into a vector, so that callers can count them and
// reach them by position.
std::vector<pugi::xml_node> Children(pugi::xml_node n, const char* name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : n.children(name))
        out.push_back(c);
    return out;
}

// The text of a cell: its paragraphs joined by carriage returns, as the
// program gives a text range's text.
std::string CellText(pugi::xml_node tc) {
    std::string text;
    // A flag is needed because the first paragraph may be empty: an empty one followed by "x" must
    // give "\rx", which a test for empty text would miss.
    bool first = true;
    for (pugi::xml_node p : tc.child("a:txBody").children("a:p")) {
        if (!first)
            text += '\r';
        first = false;
        // Runs and fields give their text and a line break gives a vertical tab; property elements
        // add nothing. "A", break, "B" in one paragraph and "C" in the next give "A\vB\rC".
        for (pugi::xml_node run : p.children()) {
            const std::string name = run.name();
            if (name == "a:r" || name == "a:fld")
                text += run.child("a:t").text().get();
            else if (name == "a:br")
                text += '\v';
        }
    }
    return text;
}

// One function plays all three levels, with depth 0 for the shape, 1 for its frame and 2 for the
// range. Each level hands its copy of the text to the next, so the text is the one the cell had
// when Cell was called.
std::shared_ptr<ServerObject> TextHolder(const char* type, std::string text, int depth) {
    // Cell.Shape -> Shape.TextFrame -> TextFrame.TextRange -> TextRange.Text
    return MakeObject(type, [text, depth](const Call& c, Variant& r) {
        static const char* const members[] = {"TextFrame", "TextRange"};
        static const char* const types[] = {"TextFrame", "TextRange"};
        // The depth test also keeps the index inside the two-entry arrays.
        if (depth < 2 && c.Get(members[depth])) {
            r = c.Object(TextHolder(types[depth], text, depth + 1));
            return true;
        }
        if (depth == 0 && c.Get("HasTextFrame")) {
            r = Bool(true);
            return true;
        }
        if (depth == 2 && c.Get("Text")) {
            r = Variant::Text(text);
            return true;
        }
        return false;
    });
}

} // namespace

// The closure keeps the shape alive and looks the table up again on each call, so changed rows are
// seen. The count and text objects made from it keep the values of their moment.
std::shared_ptr<ServerObject> MakeTableObject(std::shared_ptr<Shape> shape) {
    return MakeObject("Table", [shape](const Call& c, Variant& r) {
        const pugi::xml_node tbl = TableNode(*shape);
        const auto rows = Children(tbl, "a:tr");
        const int columns = static_cast<int>(Children(tbl.child("a:tblGrid"), "a:gridCol").size());
        if (c.Get("Rows") || c.Get("Columns")) {
            const int count = c.Get("Rows") ? static_cast<int>(rows.size()) : columns;
            r = c.Object(MakeObject(c.Get("Rows") ? "Rows" : "Columns", [count](const Call& k, Variant& out) {
                if (!k.Get("Count"))
                    return false;
                out = Variant::Long(count);
                return true;
            }));
        } else if (c.Method("Cell")) {
            // Both indexes are checked, the column against the grid and not against the cells of
            // this row.
            const size_t row = ItemIndex(c.Arg(0), static_cast<int>(rows.size()));
            const size_t column = ItemIndex(c.Arg(1), columns);
            const auto cells = Children(rows[row], "a:tc");
            // A row may have fewer cells than the grid has columns; such a cell reads as empty
            // text.
            const std::string text = column < cells.size() ? CellText(cells[column]) : std::string();
            r = c.Object(MakeObject("Cell", [text](const Call& k, Variant& out) {
                if (!k.Get("Shape"))
                    return false;
                out = k.Object(TextHolder("Shape", text, 0));
                return true;
            }));
        } else
            return false;
        return true;
    });
}

} // namespace Office
