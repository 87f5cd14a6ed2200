#pragma once
#include <string>

namespace DmData {

// The program's file version text, e.g. "1, 5, 0, 0".
std::string GetFileVersionText();

} // namespace DmData
