#pragma once
#include <string>

namespace DmData {

// Upper-case Roman numeral; empty for 0, no upper limit (4000 is MMMM).
std::string RomanNumeral(unsigned n);

// A to Z, then AA, BB, ... ZZ, then AAA; empty for 0.
std::string AlphabeticLabel(unsigned n);

} // namespace DmData
