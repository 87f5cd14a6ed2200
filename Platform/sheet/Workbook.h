#pragma once
#include "Platform/sheet/CellRef.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Sheet {

// A workbook that cannot be read: missing, damaged, or no workbook at all.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a cell holds, as typed: nothing, a number (dates are day numbers),
// a text, a truth value or an error such as "#DIV/0!" (kept as its text).
struct Cell {
    enum class Kind { Empty, Number, Text, Bool, Error };
    Kind kind = Kind::Empty;
    double number = 0.0;
    std::string text;  // the text of a text or error cell
    std::string shown; // what the cell displays
};

class Worksheet {
public:
    explicit Worksheet(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }

    void Set(int row, int column, Cell cell);
    // The cell, or an empty one.
    const Cell& At(int row, int column) const;
    // The smallest rectangle holding every cell that is not empty; A1 on an
    // empty sheet.
    CellRect UsedRange() const;

private:
    std::string name_;
    std::map<std::pair<int, int>, Cell> cells_;
    CellRect used_{};
    bool any_ = false;
};

// An open workbook: its sheets in order and which one is active. Opened
// from an .xlsx package or a .csv file; nothing is ever written back.
class Workbook {
public:
    // Raises Sheet::Error with what went wrong and the file.
    static std::shared_ptr<Workbook> Open(const std::string& path);

    const std::string& GetPath() const { return path_; }
    std::string GetName() const;
    std::vector<std::shared_ptr<Worksheet>>& Sheets() { return sheets_; }
    std::shared_ptr<Worksheet> Find(const std::string& name) const;
    std::shared_ptr<Worksheet> Active() const { return sheets_.at(active_); }
    void Activate(size_t index) { active_ = index; }

private:
    friend class XlsxReader;
    friend class CsvReader;
    std::string path_;
    std::vector<std::shared_ptr<Worksheet>> sheets_;
    size_t active_ = 0;
};

// Reads the cells of an .xlsx package into a workbook.
class XlsxReader {
public:
    static void Read(const std::string& path, Workbook& book);
};

// Reads a comma-separated file (quotes as usual, CRLF or LF) into one sheet:
// a field that is a plain number becomes a number, shown as written.
class CsvReader {
public:
    static void Read(const std::string& path, Workbook& book);
    static void ReadText(const std::string& text, Worksheet& sheet);
};

} // namespace Sheet
