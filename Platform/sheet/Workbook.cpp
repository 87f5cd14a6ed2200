/*
 * Holds the cells of a sheet sparsely and opens workbooks from disk. Workbook::Open picks a reader
 * by the file's content and name, and the reader fills in the sheets. Worksheet::Set stores each
 * cell and widens the used range as it goes, so At and UsedRange answer without scanning.
 */
#include "Platform/sheet/Workbook.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace Sheet {

void Worksheet::Set(int row, int column, Cell cell) {
    // Blank cells are not stored and do not widen the used range.
    if (cell.kind == Cell::Kind::Empty && cell.shown.empty())
        return;
    cells_[{row, column}] = std::move(cell);
    if (!any_) {
        // The first cell sets all four edges; starting from the default rectangle could stretch
        // the range to cells never set. After B2 and D5 it is B2:D5.
        used_ = {row, column, row, column};
        any_ = true;
    } else {
        used_.top = std::min(used_.top, row);
        used_.left = std::min(used_.left, column);
        used_.bottom = std::max(used_.bottom, row);
        used_.right = std::max(used_.right, column);
    }
}

const Cell& Worksheet::At(int row, int column) const {
    // Static, because a reference is returned for cells that were never stored.
    static const Cell empty;
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? empty : it->second;
}

CellRect Worksheet::UsedRange() const {
    return any_ ? used_ : CellRect{};
}

std::shared_ptr<Workbook> Workbook::Open(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw Error("The file " + path + " does not exist or is no file.");
    auto book = std::make_shared<Workbook>();
    book->path_ = std::filesystem::absolute(path).lexically_normal().string();
    // Zero-filled, so a file too short to fill it simply fails the comparison below.
    char magic[4] = {};
    std::ifstream(path, std::ios::binary).read(magic, sizeof magic);
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // Content goes before the name: a zip package begins with "PK" and is read as .xlsx even when
    // it is called .csv.
    if (magic[0] == 'P' && magic[1] == 'K')
        XlsxReader::Read(path, *book);
    else if (ext == ".csv" || ext == ".txt")
        CsvReader::Read(path, *book);
    else
        throw Error("The file " + path + " is not a workbook (neither an .xlsx package nor a .csv file).");
    if (book->sheets_.empty())
        throw Error("The workbook " + path + " has no sheets.");
    return book;
}

std::string Workbook::GetName() const {
    return std::filesystem::path(path_).filename().string();
}

std::shared_ptr<Worksheet> Workbook::Find(const std::string& name) const {
    // Names must match exactly, including case.
    for (const auto& s : sheets_)
        if (s->GetName() == name)
            return s;
    return nullptr;
}

} // namespace Sheet
