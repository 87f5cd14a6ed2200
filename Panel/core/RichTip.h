#pragma once
#include <string>
#include <vector>

namespace DioramixPanel {

struct TipRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The text made safe inside RTF: "\", "{" and "}" escaped, "{\par}" before
// each line break (CR LF, LF CR, CR or LF), the break itself kept.
std::string TextToRtf(const std::string& text);

// The tip's size from the measured text: 5 pixels of margin, 5 more when the
// first "\q" of the text is "\qr" or "\qc" (right or centred paragraphs).
void TipSizeForText(const std::string& text, int measuredWidth, int measuredHeight, int& width, int& height);

// Where a tip of the size opens for the cursor: 16 pixels below it, moved
// left to end at the screen's right edge and above the cursor when it does
// not fit below. The screen is the primary one (the first), or the monitor
// nearest to the cursor when the cursor is not on the primary one.
TipRect PlaceTip(int cursorX, int cursorY, int width, int height, const std::vector<TipRect>& monitors);

// A window position kept on a screen of sw x sh: a window that does not fit
// goes to 0; one past the right or bottom edge ends at it.
void KeepPositionOnScreen(int& x, int& y, int width, int height, int screenWidth, int screenHeight);

} // namespace DioramixPanel
