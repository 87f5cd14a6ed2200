#pragma once
#include "Platform/richtext/TextLayout.h"

namespace RichText {

// A layout without font metrics, for tests. It breaks lines only at
// paragraph marks and line breaks, never wraps, and measures with fixed ratios instead of glyphs: every
// character advances half its size, a tab advances to the paragraph's next tab stop (or the next half inch),
// and a line is 1.2 times its largest character size high (the break character, or the end mark of an empty
// line, counts). Paragraph indents and alignment in the formatting width are applied.
class SimpleLayout : public TextLayout {
public:
    void Layout(const Document& doc, int width, int dpi) override;
    const std::vector<LineInfo>& Lines() const override { return lines_; }
    Point PosFromChar(int pos) const override;
    Size Extent() const override { return extent_; }

private:
    std::vector<LineInfo> lines_;
    std::vector<double> x_;   // twips: left edge of each position, and of the end
    std::vector<int> lineOf_; // line of each position, and of the end
    int dpi_ = 96;
    Size extent_;
};

} // namespace RichText
