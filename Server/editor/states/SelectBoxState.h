#pragma once
#include "Server/editor/states/SuperimposeState.h"

namespace DmView {

// Selects items by a dotted rectangle dragged over empty space: on release
// every top-level item whose centre lies inside the rectangle, as seen
// through the camera, changes its selection state.
class SelectBoxState : public SuperimposeState {
public:
    explicit SelectBoxState(Desktop::Point anchor);

    void OnLButtonUp(unsigned flags, int x, int y) override;
    void Track(unsigned flags, Desktop::Point point) override;
    void DrawOverlay(std::uint32_t backgroundColour) override;

private:
    Desktop::Point anchor_;
    // Overlay coordinates, normalised.
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

} // namespace DmView
