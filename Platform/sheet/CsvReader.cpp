/*
 * Reads a comma-separated file into a new worksheet of a workbook. Read checks the size, loads the
 * file, drops a byte order mark and refuses binary data; ReadText then walks the characters,
 * collects fields and sets one cell per field. MakeCell decides whether an unquoted field is a
 * number or text, while quoted fields stay text. Problems are thrown as Error, and the sheet joins
 * the workbook after parsing has succeeded, so a bad file adds nothing.
 */
#include "Platform/sheet/Workbook.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Sheet {

namespace {

// Largest file read: a spreadsheet stand-in holds it all in memory.
constexpr std::uintmax_t MaxFile = 256u << 20;

// "12%" becomes the number 0.12, while shown keeps the text as it stood in the file. A lone "%" is
// text.
Cell MakeCell(const std::string& field) {
    Cell c;
    c.shown = field;
    if (field.empty())
        return c;
    // A plain number as C writes it ("12", "-3.5", "1e3"); a trailing
    // percent sign makes a fraction, as a spreadsheet reads it.
    std::string digits = field;
    const bool percent = digits.size() > 1 && digits.back() == '%';
    if (percent)
        digits.pop_back();
    // strtod reports overflow through errno but doesn't clear it on success, so an old error would
    // turn a good number into text.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(digits.c_str(), &end);
    // strtod also accepts hexadecimal, infinity, NaN and leading blanks, so these are ruled out
    // separately and stay text.
    const bool hex = digits.find_first_of("xX") != std::string::npos;
    if (end && *end == '\0' && end != digits.c_str() && errno == 0 && std::isfinite(v) && !hex &&
        !std::isspace(static_cast<unsigned char>(digits[0]))) {
        c.kind = Cell::Kind::Number;
        c.number = percent ? v / 100.0 : v;
        return c;
    }
    c.kind = Cell::Kind::Text;
    c.text = field;
    return c;
}

} // namespace

void CsvReader::ReadText(const std::string& text, Worksheet& sheet) {
    int row = 1, column = 1;
    std::string field;
    // wasQuoted outlives the closing quote until the field is flushed, so "007" in quotes stays
    // text and keeps its zeros.
    bool quoted = false, wasQuoted = false;
    auto flush = [&] {
        Cell c = wasQuoted ? Cell{Cell::Kind::Text, 0.0, field, field} : MakeCell(field);
        if (wasQuoted && field.empty())
            c = Cell{};
        sheet.Set(row, column, std::move(c));
        field.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"' && field.empty()) {
            // A quote opens a quoted field just at the field's start; in a"b it is an ordinary
            // character.
            quoted = wasQuoted = true;
        } else if (ch == ',') {
            flush();
            if (++column > MaxColumns)
                throw Error("A line has more than " + std::to_string(MaxColumns) + " fields.");
        } else if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            flush();
            column = 1;
            if (++row > MaxRows)
                throw Error("The file has more than " + std::to_string(MaxRows) + " lines.");
        } else
            field += ch;
    }
    if (quoted)
        throw Error("A quoted field is not closed.");
    // The last line may lack a newline. After "a," column is 2, so the empty last field is flushed
    // too, while a file that ends in a newline adds no further row.
    if (!field.empty() || wasQuoted || column > 1)
        flush();
}

void CsvReader::Read(const std::string& path, Workbook& book) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > MaxFile)
        throw Error("The file " + path + " cannot be read" + (ec ? "." : " (larger than 256 MB)."));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof())
        throw Error("The file " + path + " cannot be read.");
    std::string s = text.str();
    if (s.rfind("\xEF\xBB\xBF", 0) == 0)
        s.erase(0, 3);
    if (s.find('\0') != std::string::npos)
        throw Error("The file " + path + " is not a workbook (it holds binary data).");
    auto sheet = std::make_shared<Worksheet>(std::filesystem::path(path).stem().string());
    try {
        ReadText(s, *sheet);
    } catch (const Error& e) {
        // ReadText doesn't know the path, so its message is wrapped here.
        throw Error("The file " + path + " cannot be read: " + e.what());
    }
    book.sheets_.push_back(sheet);
}

} // namespace Sheet
