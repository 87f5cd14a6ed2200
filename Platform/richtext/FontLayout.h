#pragma once
#include "Platform/richtext/TextLayout.h"

#include <vector>

namespace RichText {

// The layout of a rich-text control on real font metrics. Characters
// advance by their font's whole-pixel widths (no kerning); a line is as high
// as the largest ascent plus the largest descent of its characters (raised
// and lowered characters included; the break character counts too), then
// stretched by its paragraph's line-spacing rule, with the paragraph's space
// before its first line and after its last.
//
// Lines break at paragraph marks and line breaks, and, with a positive
// width, after the last space or tab that still lets a line fit between the
// paragraph's indents; spaces may hang past the right edge. A word longer
// than the room is broken between characters, and every line holds at least
// one character. Centred and right-aligned lines are placed in the room
// without their trailing blanks; justified lines are laid out as left ones.
class FontLayout : public TextLayout {
public:
    void Layout(const Document& doc, int width, int dpi) override;
    const std::vector<LineInfo>& Lines() const override { return lines_; }
    Point PosFromChar(int pos) const override;
    Size Extent() const override { return extent_; }

private:
    std::vector<LineInfo> lines_;
    std::vector<int> textTop_; // per line: top of its characters' cells (after the space before)
    std::vector<int> x_;       // per position and the end: left edge in pixels
    std::vector<int> w_;       // per position: advance in pixels
    std::vector<int> lineOf_;  // per position and the end: its line
    Size extent_;
};

} // namespace RichText
