#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

// Where the picture sits in a button of one cell.
struct ThumbnailPicture {
    int width = 0, height = 0, left = 0, top = 0;
};

// The thumbnail strip without its windows: the buttons' layout in rows, the
// two scroll bars, the focused and the selected buttons and the keys. The
// window on top moves its button windows to ButtonPosition and mirrors the
// scroll bars.
class ThumbnailStripModel {
public:
    static constexpr int CaptionHeight = 18;
    static constexpr int Gap = 4;

    struct Button {
        std::string nameText, caption, picturePath;
        bool selected = false;
    };
    struct Point {
        int x = 0, y = 0;
    };
    struct ScrollBar {
        int min = 0, max = 0, page = 0, pos = 0;
        bool shown = false;
    };
    enum class Key { Space, PageUp, PageDown, End, Home, Left, Up, Right, Down };

    // Empties the strip; buttons per row from the client width at this time.
    void InitLayout(int cellWidth, int cellHeight, float margin, int clientWidth);
    ThumbnailPicture Picture() const;
    int ButtonWidth() const { return cellWidth_; }
    int ButtonHeight() const { return cellHeight_ + CaptionHeight; }

    // Adds a button and arranges; returns its index.
    int AddButton(Button button);
    void RemoveAllButtons();
    const std::vector<Button>& Buttons() const { return buttons_; }

    // The client area changed: buttons per row, the rows and the scroll
    // bars follow it.
    void Relayout(int clientWidth, int clientHeight);
    void ArrangeButtons();
    void UpdateScrollBars();
    Point ButtonPosition(int index) const { return positions_.at(static_cast<size_t>(index)); }
    int RowCount() const { return rows_; }
    int ButtonsPerRow() const { return perRow_; }
    const ScrollBar& Horizontal() const { return hbar_; }
    const ScrollBar& Vertical() const { return vbar_; }

    // Scrolling: pixels across, rows down.
    void ScrollHorizontalTo(int pixels);
    // The thumb dragged to a row.
    void ScrollVerticalTo(int row) { SetVerticalPos(row); }
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void ScrollToTop();
    void ScrollToBottom();
    void Wheel(int delta);

    // Returns whether the key is used up (no further processing).
    bool KeyDown(Key key);
    int FocusedIndex() const { return focused_; }
    void SetFocusedButton(int index);
    void ToggleSelected(int index);
    void ClearSelection();
    std::vector<std::string> GetNameTexts() const;
    std::vector<std::string> GetSelectedNameTexts() const;

private:
    void SetVerticalPos(int pos);
    int RowsPerPage() const;

    std::vector<Button> buttons_;
    std::vector<Point> positions_;
    int cellWidth_ = 0, cellHeight_ = 0;
    float margin_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;
    int perRow_ = 0, rows_ = 0;
    int hOffset_ = 0, vOffset_ = 0;
    int focused_ = 0;
    ScrollBar hbar_, vbar_;
};

} // namespace DioramixPanel
