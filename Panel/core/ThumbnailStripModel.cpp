/*
 * Lays out thumbnail buttons in rows and works out scroll positions, focus and selection without
 * touching a window. Adding a button or resizing runs ArrangeButtons first, which counts the rows,
 * and then UpdateScrollBars, which needs that count. Vertical scrolling goes through
 * SetVerticalPos, which clamps the position, turns it into a row offset and arranges again.
 * positions_ runs parallel to buttons_ and is written by index, so both must grow and empty
 * together.
 */
#include "Panel/core/ThumbnailStripModel.h"

#include <algorithm>
#include <cmath>

namespace DioramixPanel {

void ThumbnailStripModel::InitLayout(int cellWidth, int cellHeight, float margin, int clientWidth) {
    buttons_.clear();
    positions_.clear();
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    margin_ = margin;
    clientWidth_ = clientWidth;
    // The test keeps a cell width of -Gap from dividing by zero, and a negative client width
    // counts as 0. A width of 320 with cells of 100 gives 320 / 104 = 3.
    perRow_ = cellWidth + Gap > 0 ? std::max(clientWidth, 0) / (cellWidth + Gap) : 0;
}

ThumbnailPicture ThumbnailStripModel::Picture() const {
    const float m = margin_;
    // The margin is a fraction of the cell, half of it on each side, and the casts drop fractions:
    // margin 0.25 in a 100 x 80 cell gives a 75 x 60 picture at left 12, top 10.
    return {static_cast<int>((1.0f - m) * static_cast<float>(cellWidth_)),
            static_cast<int>((1.0f - m) * static_cast<float>(cellHeight_)),
            static_cast<int>(m * 0.5f * static_cast<float>(cellWidth_)),
            static_cast<int>(m * 0.5f * static_cast<float>(cellHeight_))};
}

int ThumbnailStripModel::AddButton(Button button) {
    buttons_.push_back(std::move(button));
    positions_.emplace_back();
    ArrangeButtons();
    UpdateScrollBars();
    return static_cast<int>(buttons_.size()) - 1;
}

void ThumbnailStripModel::RemoveAllButtons() {
    buttons_.clear();
    positions_.clear();
    rows_ = 0;
    UpdateScrollBars();
    ScrollToTop();
}

void ThumbnailStripModel::Relayout(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    // The rows follow the new width, and so do the scroll bar and the keys.
    perRow_ = cellWidth_ + Gap > 0 ? std::max(clientWidth, 0) / (cellWidth_ + Gap) : 0;
    ArrangeButtons();
    UpdateScrollBars();
}

void ThumbnailStripModel::ArrangeButtons() {
    rows_ = 0;
    int x = 0, y = 0;
    const int stepDown = cellHeight_ + CaptionHeight + Gap;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (x == 0)
            ++rows_;
        // hOffset_ is in pixels but vOffset_ in rows, so the latter is multiplied by the row
        // height; both are zero or negative.
        positions_[i] = {x + hOffset_, y + stepDown * vOffset_};
        x += cellWidth_ + Gap;
        // Starts a new row when the next cell would be cut off: client width 320 and cells of 100
        // leave 8 pixels after the third.
        if (clientWidth_ - x < cellWidth_) {
            x = 0;
            y += stepDown;
        }
    }
}

void ThumbnailStripModel::UpdateScrollBars() {
    const int hExcess = perRow_ * (cellWidth_ + Gap) - clientWidth_;
    if (hExcess > 4 && static_cast<int>(buttons_.size()) >= perRow_) {
        hbar_.min = 0;
        hbar_.max = static_cast<int>((hExcess + 14) * 1.25);
        hbar_.page = static_cast<int>((hExcess + 14) * 0.25);
        hbar_.shown = true;
    }
    const int vExcess = rows_ * (cellHeight_ + CaptionHeight + Gap) - clientHeight_;
    // An overflow of up to 4 pixels is just the gap under the last row, which cuts no button.
    if (vExcess > 4) {
        vbar_.min = 0;
        vbar_.max = rows_ - 1;
        vbar_.page = RowsPerPage();
        vbar_.shown = true;
    } else {
        vbar_ = {};
        ScrollToTop();
    }
}

int ThumbnailStripModel::RowsPerPage() const {
    // 22 is CaptionHeight plus Gap, so this is the number of whole rows in view, gaps included.
    return cellHeight_ + 22 > 0 ? clientHeight_ / (cellHeight_ + 22) : 0;
}

void ThumbnailStripModel::ScrollHorizontalTo(int pixels) {
    hbar_.pos = std::clamp(pixels, hbar_.min, std::max(hbar_.min, hbar_.max - std::max(hbar_.page - 1, 0)));
    hOffset_ = -hbar_.pos;
    ArrangeButtons();
}

void ThumbnailStripModel::SetVerticalPos(int pos) {
    // Kept within the range as a scroll bar keeps it.
    const int top = std::max(vbar_.min, vbar_.max - std::max(vbar_.page - 1, 0));
    vbar_.pos = std::clamp(pos, vbar_.min, top);
    vOffset_ = -vbar_.pos;
    ArrangeButtons();
}

void ThumbnailStripModel::LineUp() {
    if (vbar_.pos > vbar_.min)
        SetVerticalPos(vbar_.pos - 1);
}

void ThumbnailStripModel::LineDown() {
    if (vbar_.max - vbar_.page >= vbar_.pos)
        SetVerticalPos(vbar_.pos + 1);
}

void ThumbnailStripModel::PageUp() {
    if (vbar_.pos > vbar_.min)
        SetVerticalPos(vbar_.pos - RowsPerPage());
}

void ThumbnailStripModel::PageDown() {
    if (vbar_.max - vbar_.page >= vbar_.pos)
        SetVerticalPos(vbar_.pos + RowsPerPage());
}

void ThumbnailStripModel::ScrollToTop() {
    SetVerticalPos(0);
}

void ThumbnailStripModel::ScrollToBottom() {
    // max lies past the last position when a page holds more than one row; SetVerticalPos brings
    // it back.
    if (vbar_.pos != vbar_.max)
        SetVerticalPos(vbar_.max);
}

void ThumbnailStripModel::Wheel(int delta) {
    // A positive delta moves up: 240 at row 5 gives row 3.
    SetVerticalPos(vbar_.pos - delta / 120);
}

bool ThumbnailStripModel::KeyDown(Key key) {
    const int count = static_cast<int>(buttons_.size());
    switch (key) {
    case Key::Space:
        if (focused_ >= 0 && focused_ < count)
            ToggleSelected(focused_);
        return true;
    case Key::PageUp:
        PageUp();
        return false;
    case Key::PageDown:
        PageDown();
        return false;
    case Key::End:
        SetFocusedButton(count - 1);
        ScrollToBottom();
        return false;
    case Key::Home:
        SetFocusedButton(0);
        ScrollToTop();
        return false;
    case Key::Left:
        if (focused_ > 0) {
            SetFocusedButton(focused_ - 1);
            ArrangeButtons();
        }
        return true;
    case Key::Up:
        LineUp();
        // In the top row the index falls below 0 and the focus stays, though the strip may still
        // scroll.
        SetFocusedButton(focused_ - perRow_);
        return true;
    case Key::Right:
        if (focused_ < count - 1) {
            SetFocusedButton(focused_ + 1);
            ArrangeButtons();
        }
        return true;
    case Key::Down:
        LineDown();
        SetFocusedButton(focused_ + perRow_);
        return true;
    }
    return false;
}

void ThumbnailStripModel::SetFocusedButton(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size()))
        focused_ = index;
}

void ThumbnailStripModel::ToggleSelected(int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size()))
        buttons_[static_cast<size_t>(index)].selected = !buttons_[static_cast<size_t>(index)].selected;
}

void ThumbnailStripModel::ClearSelection() {
    focused_ = 0;
    for (Button& b : buttons_)
        b.selected = false;
    ScrollToTop();
}

std::vector<std::string> ThumbnailStripModel::GetNameTexts() const {
    std::vector<std::string> names;
    for (const Button& b : buttons_)
        names.push_back(b.nameText);
    return names;
}

std::vector<std::string> ThumbnailStripModel::GetSelectedNameTexts() const {
    std::vector<std::string> names;
    for (const Button& b : buttons_)
        if (b.selected)
            names.push_back(b.nameText);
    return names;
}

} // namespace DioramixPanel
