#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace Sheet {

// The control commands of the spreadsheet stand-in, sent from a terminal or
// a test as automation calls to the running instance:
//   open FILE              open a workbook (.xlsx or .csv) and make it active
//   select ADDRESS         select cells of the active sheet ("A1:B5,D1:D5",
//                          "Sheet2!A:B")
//   sheet NAME             make a sheet of the active workbook active
//   selection              print the selected address
//   text ADDRESS           print the shown text of each cell, a row a line
//   quit                   end the stand-in
// Returns 0 done, 1 refused (the reason on stderr), 2 not running, 3 bad
// command line.
int RunControl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
const char* ControlUsage();

} // namespace Sheet
