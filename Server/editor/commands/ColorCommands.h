#pragma once
#include "Server/model/services/SelectionCommands.h"

#include <cstdint>
#include <optional>
#include <string>

namespace DmData {
class Color;
}

namespace DmView {

class DmDoc;
class EditorCommands;

// The first scheme button of each colour popup; six follow from it.
inline constexpr int kFillSchemeIds = 39101;
inline constexpr int kLineSchemeIds = 39121;
inline constexpr int kFontSchemeIds = 39141;

// The selection's colour of a kind and its automatic (default) colour.
DmData::Color CurrentColor(DmData::ColorKind kind);
DmData::Color AutomaticColor(DmData::ColorKind kind);
// Sets the colour over the selection through the current state, one undo
// step; a set colour (for the font any colour) is remembered as the last one
// used.
void SetViewColor(DmData::ColorKind kind, const DmData::Color& color);
// 1 to 6 for the scheme buttons of the three popups, else 0.
int GetSchemeIndexOfCommand(int id);
// The colour the palette highlights: the current colour's RGB, or -1 when it
// is none or looks like the automatic one.
std::int32_t PaletteHighlight(DmData::ColorKind kind);
// A colour picked on a palette (0x00BBGGRR).
void PickPaletteColor(DmData::ColorKind kind, std::uint32_t rgb);
// The weight box: a number that is not negative becomes the line width.
bool SetLineWidthFromText(DmDoc& document, const std::string& text);
// The selection's shininess (0 to 100); none when nothing selected shines.
std::optional<int> SelectionShininess();
// The shininess box: a whole number from 0 to 100 becomes the selection's
// shininess, one "Shininess" step.
bool SetShininessFromText(DmDoc& document, const std::string& text);

// The commands of the colour buttons and their popups, and the line width and
// arrowhead presets. A colour entry's update stores its swatch (0x00BBGGRR)
// in the action's "swatch" property.
void AddColorCommands(EditorCommands& commands, DmDoc& document);

} // namespace DmView
