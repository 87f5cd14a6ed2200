#pragma once

namespace DmView {

class DmViewWindow;
class EditorCommands;

// The first command of each light's strength presets (None, Low, Medium,
// High) and of its nine position presets (top-left to bottom-right).
inline constexpr int kLightStrengthIds[4] = {40208, 40221, 40234, 40247};
inline constexpr int kLightPositionIds[4] = {40212, 40225, 40238, 40251};
// Ambient light None, Low, Medium, High.
inline constexpr int kAmbientLightIds[4] = {40207, 40202, 40203, 40204};

// The lighting presets: ambient strength, and each light's strength and
// direction. Their check marks show the scene's lights; none is ever
// disabled.
void AddLightingCommands(EditorCommands& commands, DmViewWindow& view);

} // namespace DmView
