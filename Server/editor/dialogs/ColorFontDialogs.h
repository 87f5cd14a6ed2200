#pragma once
#include "Server/model/base/FontHelpers.h"
#include "Server/model/services/SelectionCommands.h"

#include <cstdint>

namespace DmView {

// The colour dialog opened on a colour (0x00BBGGRR); true and the chosen
// colour on OK.
bool ShowColorDialog(std::uint32_t initial, std::uint32_t& chosen);
// The font dialog opened on a font, scalable fonts only and no colour
// choice; true and the chosen font on OK (its character set, pitch and
// family stay those of the initial font).
bool ShowFontDialog(const DmData::LOGFONT& initial, DmData::LOGFONT& chosen);

class ControlState;

// The More Colors commands: the colour dialog on the state's current colour
// of the kind; OK sets an RGB colour of the choice (and remembers it).
void RunMoreColorsCommand(ControlState& state, DmData::ColorKind kind);

} // namespace DmView
