#pragma once
#include <cstdint>
#include <optional>

namespace DioramixPanel {

struct PanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PanelRect&) const = default;
};

// Where the panel and the presentation's frame go: the panel at the right
// edge of the work area, the frame beside it, and the frame and the panel
// following each other.
namespace DockingGeometry {

constexpr int PanelWidth = 220;
constexpr int MinimumFollowWidth = 150;

// The panel at the work area's right edge, PanelWidth wide; a work area
// that does not start at 0 keeps the panel at its right edge too (the
// panel does not grow by the offset).
PanelRect PlaceAtWorkAreaEdge(const PanelRect& workArea);

// The presentation's frame beside the panel: the work area's left and top,
// its height, ending at the panel's left (or the work area's right).
PanelRect FrameBesidePanel(const PanelRect& workArea, const std::optional<PanelRect>& panel);

// The frame moved or sized while beside the panel: either the panel follows
// the frame's right edge, or (when that would leave the panel under 150
// pixels) the frame is narrowed to leave 150.
struct Follow {
    std::optional<PanelRect> panel; // the panel's new place
    std::optional<PanelRect> frame; // the frame's new place
};
Follow FollowFrame(const PanelRect& panel, const PanelRect& frameNormal);

// The frame widened to the panel's right edge as the panel hides.
PanelRect FrameWidenedToPanel(const PanelRect& frame, const PanelRect& panel);

} // namespace DockingGeometry

// What a posted message asks of the panel (the add-in's and the editor's).
struct PanelMessageReaction {
    enum class Kind {
        None,
        FollowFrame,
        ShowPane,
        FrameFocused,
        EditingStarted,
        EditingFinished,
        PanelButton
    };
    Kind kind = Kind::None;
    int pane = 0;
    int libraryFilter = 0; // string number; 0: unchanged
    bool markListTask = false;
    bool markChartTask = false;
};
PanelMessageReaction ReactionTo(std::uint32_t message);

} // namespace DioramixPanel
