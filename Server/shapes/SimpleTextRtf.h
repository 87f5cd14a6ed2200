#pragma once
#include <string>
#include <string_view>

namespace DmData {

// The one-paragraph RTF document of a simple text: the font, the alignment
// (0 left, 1 centre, 2 right, other values none) and the size in points.
// The text and the font name are escaped, so that no character of them acts
// as RTF.
std::string SimpleTextRtf(std::string_view text, std::string_view font, int size, int justification);

} // namespace DmData
