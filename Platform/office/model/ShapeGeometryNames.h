#pragma once
#include <string>

namespace Office {

// The automation number of a preset geometry name, 138 (not primitive) for
// unknown names; and back, "" for unknown numbers.
int AutoShapeTypeOfPreset(const std::string& preset);
std::string PresetOfAutoShapeType(int type);

} // namespace Office
