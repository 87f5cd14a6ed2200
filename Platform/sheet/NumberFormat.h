#pragma once
#include <string>
#include <string_view>

namespace Sheet {

// The text a number shows under a spreadsheet number format code ("General",
// "0.00", "#,##0", "0%", "\"$\"#,##0.00", "[$€-407]#,##0.00", "yyyy-mm-dd",
// "0.00E+00", with a section for negatives after ";"). Dates show as their
// day number counted from 1899-12-30. Shown with a point and commas, as an
// English-language spreadsheet would.
std::string FormatNumber(double value, std::string_view code);

// The code of a built-in format number; "General" for unknown ones.
std::string BuiltInFormat(int id);

} // namespace Sheet
