/*
 * Reads the table selected in the running presentation program. Read finds the table, keeps it in
 * table_ and then calls ReadTable; the GetSource methods answer from table_, so it must be set
 * before they are used. Expected problems are recorded as an error id or text, and thrown
 * automation errors become error text in Read.
 */
#include "Panel/core/PowerPointTableSource.h"

#include "Platform/automation/DispatchException.h"

namespace DioramixPanel {

using Automation::Dispatch;
using Automation::Variant;

namespace {

constexpr int SelectionShapes = 2;
constexpr int SelectionText = 3;
constexpr int TableShapeType = 19;

Dispatch Obj(const Dispatch& d, const char* member, std::vector<Variant> args = {}) {
    return d.Wrap(d.Get(member, std::move(args)));
}

} // namespace

int PowerPointTableSource::GetSourceRowCount() const {
    return Obj(table_, "Rows").Get("Count").ToLong();
}

int PowerPointTableSource::GetSourceColumnCount() const {
    return Obj(table_, "Columns").Get("Count").ToLong();
}

std::string PowerPointTableSource::GetSourceCellText(int row, int column) const {
    const Dispatch cell = table_.Wrap(table_.Call("Cell", {Variant::Long(row), Variant::Long(column)}));
    return Obj(Obj(Obj(cell, "Shape"), "TextFrame"), "TextRange").Get("Text").ToText();
}

// Fetches the cell's text again through automation, so asking for both text and value costs two
// round trips.
double PowerPointTableSource::GetSourceCellValue(int row, int column) const {
    return ParseNumberText(GetSourceCellText(row, column));
}

Dispatch PowerPointTableSource::FindSelectedTable(const Dispatch& app) {
    const Dispatch selection = Obj(Obj(app, "ActiveWindow"), "Selection");
    const int type = selection.IsEmpty() ? 0 : selection.Get("Type").ToLong();
    // A text selection counts as well, because a cursor inside a cell still has the table's shape
    // as its ShapeRange.
    if (type != SelectionShapes && type != SelectionText) {
        SetErrorId(NoTableId);
        return {};
    }
    const Dispatch shapes = Obj(selection, "ShapeRange");
    const int n = shapes.IsEmpty() ? 0 : shapes.Get("Count").ToLong();
    if (n == 0) {
        SetErrorId(NoTableId);
        return {};
    }
    if (n >= 2) {
        SetErrorText("More than 1 item is selected");
        return {};
    }
    const Dispatch shape = shapes.Wrap(shapes.Call("Item", {Variant::Long(1)}));
    // Both tests must pass; -1 is the automation value for true.
    if (shape.Get("Type").ToLong() != TableShapeType || shape.Get("HasTable").ToLong() != -1) {
        SetErrorId(NotATableId);
        return {};
    }
    const Dispatch table = Obj(shape, "Table");
    if (table.IsEmpty())
        SetErrorId(TableProblemId);
    return table;
}

bool PowerPointTableSource::Read(const Dispatch& app) {
    // Cleared first, so a failed read never leaves an earlier success standing.
    valid_ = false;
    try {
        table_ = FindSelectedTable(app);
        if (table_.IsEmpty() || !ReadTable())
            return false;
        valid_ = true;
    } catch (const Automation::Exception& e) {
        // A DispatchException carries the program's own description, which is preferred to the
        // general what() text.
        const auto* d = dynamic_cast<const Automation::DispatchException*>(&e);
        std::string text = d ? d->GetDescription() : std::string(e.what());
        // Longer texts are cut, so 300 characters become 254.
        if (text.size() > 254)
            text.resize(254);
        SetErrorText(text);
    }
    return valid_;
}

} // namespace DioramixPanel
