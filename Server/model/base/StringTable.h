#pragma once
#include <string>
#include <string_view>

namespace DmControl {

// The editor's string table: the text of a resource string by its number;
// empty for a number the table does not hold.
std::string LoadResourceString(unsigned id);

// Replaces %1 in a resource string by the argument, as the resource
// formatting of menu texts does: "%" followed by 1 to 9 is an insertion
// (those other than %1 insert nothing), any other "%" stays as it is.
std::string FormatResourceString1(std::string_view pattern, std::string_view argument);

} // namespace DmControl
