/*
 * Prepares text for a rich text tip and computes where tips and windows go on the screen. The
 * functions keep no state; the size that TipSizeForText gives is in the form PlaceTip takes.
 * Rectangles leave out their right and bottom edges, and the distance to a monitor counts on that.
 */
#include "Panel/core/RichTip.h"

#include <algorithm>
#include <climits>

namespace DioramixPanel {

std::string TextToRtf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += "{\\par}";
            out += c;
            const char other = c == '\r' ? '\n' : '\r';
            // Takes the second half of a mixed pair along, so CR LF makes one paragraph while LF
            // LF makes two.
            if (i + 1 < text.size() && text[i + 1] == other)
                out += text[++i];
        } else {
            out += c;
        }
    }
    return out;
}

void TipSizeForText(const std::string& text, int measuredWidth, int measuredHeight, int& width, int& height) {
    width = measuredWidth + 5;
    const size_t q = text.find("\\q");
    if (q != std::string::npos && q + 2 < text.size() && (text[q + 2] == 'r' || text[q + 2] == 'c'))
        width += 5;
    height = measuredHeight + 5;
}

namespace {

long long DistanceSquared(const TipRect& r, int x, int y) {
    // The right edge is outside the rectangle: with right 1280, x = 1280 is 1 pixel away and x =
    // 1279 is 0.
    const long long dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
    const long long dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

} // namespace

TipRect PlaceTip(int cursorX, int cursorY, int width, int height, const std::vector<TipRect>& monitors) {
    // Without monitors the area has no practical limit, so the tip stays below the cursor.
    TipRect area{0, 0, INT_MAX, INT_MAX};
    if (!monitors.empty()) {
        area = monitors.front();
        if (!area.Contains(cursorX, cursorY))
            area =
                *std::min_element(monitors.begin(), monitors.end(), [&](const TipRect& a, const TipRect& b) {
                    return DistanceSquared(a, cursorX, cursorY) < DistanceSquared(b, cursorX, cursorY);
                });
    }
    int left = cursorX;
    int top = cursorY + 16;
    if (left + width > area.right)
        left = std::max(area.right - width, area.left);
    // With bottom 1024, cursor 1000 and height 50, 1016 + 50 is too low and top becomes 934.
    if (top + height > area.bottom)
        top = std::max(cursorY - height - 16, area.top);
    return {left, top, left + width, top + height};
}

void KeepPositionOnScreen(int& x, int& y, int width, int height, int screenWidth, int screenHeight) {
    auto keep = [](int& v, int size, int screen) {
        // Tested first, so a window larger than the screen starts at 0 instead of a negative
        // position.
        if (v <= 0 || screen - size <= 0)
            v = 0;
        else if (v >= screen - size)
            v = screen - size;
    };
    keep(x, width, screenWidth);
    keep(y, height, screenHeight);
}

} // namespace DioramixPanel
