#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace DmView {

// The command bars' layout as a line of text: two capital letters per byte,
// the low half first ("A" + b mod 16, then "A" + b div 16).
std::string CommandBarsBytesToText(const std::vector<std::uint8_t>& bytes);
// The bytes of a layout text; none when the text is empty or of odd length.
std::optional<std::vector<std::uint8_t>> CommandBarsTextToBytes(const std::string& text);

} // namespace DmView
