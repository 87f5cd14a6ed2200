#pragma once
#include "Platform/ui/CommandBars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QMainWindow;

namespace DmView {

// The command bars' layout as a line of text: two capital letters per byte,
// the low half first ("A" + b mod 16, then "A" + b div 16).
std::string CommandBarsBytesToText(const std::vector<std::uint8_t>& bytes);
// The bytes of a layout text; none when the text is empty or of odd length.
std::optional<std::vector<std::uint8_t>> CommandBarsTextToBytes(const std::string& text);

// The layout text of the frame's bars, with their controls when asked.
std::string CommandBarsToText(const QMainWindow& frame, bool withControls);
// Applies a layout text: nothing for an empty or odd text; a damaged one
// leaves the bars as they were. The maker makes the controls of bars whose
// contents the text changes. False when nothing was applied.
bool CommandBarsFromText(QMainWindow& frame, const std::string& text, bool withControls,
                         const Ui::BarControlMaker& maker);

} // namespace DmView
