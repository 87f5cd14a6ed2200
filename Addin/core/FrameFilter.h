#pragma once
#include "Platform/office/host/AddInInterface.h"

#include <cstdint>
#include <vector>

namespace DioramixAddIn {

// What the add-in does with one message to the host's frame window.
struct FrameAction {
    bool pass = true;                 // false: the host leaves the frame as it is
    std::vector<std::uint32_t> posts; // posted to the editor, then to the panel
    bool operator==(const FrameAction&) const = default;
};

// `editorHoldsFrame`: an edit is under way (the editor's window is visible)
// and the editor still answers (its process lives and is not stopped).
// Moves and size changes are announced; focus too; minimise, maximise,
// restore, close and sizing are held back only while the editor holds the frame.
FrameAction DecideFrameMessage(Office::FrameMessage message, bool editorHoldsFrame);

} // namespace DioramixAddIn
