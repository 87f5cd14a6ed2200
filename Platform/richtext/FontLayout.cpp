/*
 * Turns a document into positioned lines in one pass from front to back. The outer loop cuts the
 * text at paragraph marks and line breaks, and the inner loop wraps each such piece to the width,
 * then aligns it, computes its height and records it. Fonts resolves character formats to measured
 * fonts for the duration of one Layout call. Per-position arrays hold one entry more than the text
 * has characters, so that the end mark has a place too; PosFromChar reads them afterwards.
 */
#include "Platform/richtext/FontLayout.h"

#include "Platform/richtext/FontError.h"
#include "Platform/richtext/ScaledFont.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>

namespace RichText {

namespace {

constexpr int DefaultTabTwips = 720;

// The font of one character format at the layout's resolution.
struct Measure {
    std::optional<ScaledFont> font; // none when no font could be opened at all
    int em = 0;
    int ascent = 0;
    int descent = 0;

    int Width(char32_t c) const {
        if (font)
            return font->CharWidth(c);
        return em / 2;
    }
};

class Fonts {
public:
    explicit Fonts(int dpi) : dpi_(dpi) {}

    // The key uses the rounded pixel size, so heights that round to the same em share one font.
    // yHeight is in twips, hence the division: 240 is 12 points. The entry is added before the
    // font is opened, so a format whose font fails is not tried again during this layout.
    const Measure& Of(const CharFormat& cf) {
        const bool bold = (cf.dwEffects & CFE_BOLD) != 0;
        const bool italic = (cf.dwEffects & CFE_ITALIC) != 0;
        const int em = ScaledFont::EmPixels(cf.yHeight / 20.0, dpi_);
        for (const auto& e : entries_) {
            if (e.bold == bold && e.italic == italic && e.em == em && e.face == cf.szFaceName)
                return e.measure;
        }
        Entry& e = entries_.emplace_back(Entry{cf.szFaceName, bold, italic, em, {}});
        e.measure.em = em;
        try {
            e.measure.font.emplace(
                ScaledFont::Open({cf.szFaceName, bold ? 700 : 400, italic}, cf.yHeight / 20.0, dpi_));
            const TextMetrics tm = e.measure.font->GetTextMetrics();
            e.measure.ascent = tm.ascent;
            e.measure.descent = tm.descent;
        } catch (const FontError&) {
            // No font at all: measure with fixed ratios rather than lose the text.
            e.measure.ascent = em * 4 / 5;
            // Subtracting keeps the sum equal to em despite rounding: an em of 16 gives ascent 12
            // and descent 4.
            e.measure.descent = em - e.measure.ascent;
        }
        return e.measure;
    }

private:
    struct Entry {
        std::string face;
        bool bold;
        bool italic;
        int em;
        Measure measure;
    };
    int dpi_;
    std::deque<Entry> entries_; // references stay valid as it grows
};

bool IsBlank(char32_t c) {
    return c == U' ' || c == Tab;
}

} // namespace

void FontLayout::Layout(const Document& doc, int width, int dpi) {
    if (dpi <= 0)
        dpi = 96;
    // Converts twips, 1440 to the inch, to whole pixels: 720 twips at 96 dpi are 48 pixels.
    const auto px = [dpi](double twips) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); };
    const int length = doc.Length();
    lines_.clear();
    textTop_.clear();
    x_.assign(static_cast<size_t>(length) + 1, 0);
    w_.assign(static_cast<size_t>(length) + 1, 0);
    lineOf_.assign(static_cast<size_t>(length) + 1, 0);
    extent_ = {};
    Fonts fonts(dpi);

    // The format of the character before, so that runs resolve their font once.
    int measuredAt = -1;
    // Points into an entry of fonts, so it relies on entries not moving when later formats are
    // added.
    const Measure* measure = nullptr;
    const auto measureAt = [&](int pos) -> const Measure& {
        if (measuredAt < 0 || !doc.SameFormat(measuredAt, pos))
            measure = &fonts.Of(doc.CharFormatAt(pos));
        measuredAt = pos;
        return *measure;
    };

    int top = 0;
    int paragraph = 0;
    int paragraphStart = 0;
    int lineStart = 0;
    // Runs at least once, so an empty document still gets one line; text that ends in a paragraph
    // mark gets an empty last line in the same way.
    while (true) {
        // The hard line [lineStart, end): up to the next paragraph mark or line break.
        int end = lineStart;
        while (end < length && doc.At(end) != ParagraphMark && doc.At(end) != LineBreak)
            ++end;
        const ParaFormat& pf = doc.ParaFormatOf(paragraph);

        int start = lineStart;
        while (true) {
            const bool firstOfParagraph = start == paragraphStart;
            // dxOffset is relative to the first line's indent and applies to the lines after it,
            // including those that follow a line break. With a start of 0 and an offset of 360 at
            // 96 dpi, the first line begins at 0 and the others at 24.
            const int left = std::max(0, px(pf.dxStartIndent + (firstOfParagraph ? 0 : pf.dxOffset)));
            const int right = width > 0 ? width - px(pf.dxRightIndent) : 0;

            // Place characters until one does not fit.
            int x = left;
            int breakAt = -1; // a position after blanks where the line may end
            int stop = end;
            for (int i = start; i < end; ++i) {
                const char32_t c = doc.At(i);
                int w;
                if (c == Tab) {
                    int next = -1;
                    // Takes the first stop in list order that lies beyond x, so the stops are
                    // expected in ascending order.
                    for (int t = 0; t < pf.cTabCount && next < 0; ++t) {
                        if (px(pf.rgxTabs[t]) > x)
                            next = px(pf.rgxTabs[t]);
                    }
                    if (next < 0) {
                        // Past the last stop, tabs fall on a regular grid measured from 0, not
                        // from the indent. At 96 dpi the step is 48, so x = 50 moves to 96, and x
                        // = 48 also moves on to 96.
                        const double tab = DefaultTabTwips * dpi / 1440.0;
                        next = static_cast<int>(std::lround((std::floor(x / tab) + 1.0) * tab));
                    }
                    w = next - x;
                } else {
                    w = measureAt(i).Width(c);
                }
                // Blanks are exempt, which lets them hang past the edge, and i > start forces one
                // character onto each line, without which a narrow width would loop forever. In
                // "ab cd", if 'd' does not fit, breakAt is 3 and the line stops there; the
                // position already stored for 'c' is overwritten by the next line.
                if (width > 0 && !IsBlank(c) && i > start && x + w > right) {
                    stop = breakAt > start ? breakAt : i;
                    break;
                }
                x_[i] = x;
                w_[i] = w;
                x += w;
                if (IsBlank(c))
                    breakAt = i + 1;
            }
            // A wrapped line stops before end, so equality means that the line reached its break
            // character or the end of the text.
            const bool hardEnd = stop == end;
            const auto rightOf = [&](int from, int to) { return to > from ? x_[to - 1] + w_[to - 1] : left; };
            if (hardEnd)
                x_[end] = rightOf(start, end);

            // Alignment in the room, without trailing blanks.
            int contentEnd = stop;
            while (contentEnd > start && IsBlank(doc.At(contentEnd - 1)))
                --contentEnd;
            const int contentX = rightOf(start, contentEnd);
            int shift = 0;
            if (width > 0 && (pf.wAlignment == PFA_CENTER || pf.wAlignment == PFA_RIGHT)) {
                const int room = right - contentX;
                // Content wider than the room gives a negative value, which is held at 0 so that
                // the line does not start left of its indent. A room of 50 shifts centred text by
                // 25.
                shift = std::max(0, pf.wAlignment == PFA_CENTER ? room / 2 : room);
            }

            // Height: the characters of the line, and its break character.
            int ascent = 0, descent = 0;
            // Counting the break character or end mark gives an empty line the height of that
            // mark's font.
            const int heightEnd = hardEnd ? end : stop - 1;
            for (int i = start; i <= heightEnd && i <= length; ++i) {
                const Measure& m = measureAt(i);
                // Raising a character adds to its ascent and takes from its descent: 12 and 4
                // raised by 4 pixels need 16 and 0.
                const int offset = px(doc.CharFormatAt(i).yOffset);
                ascent = std::max(ascent, m.ascent + offset);
                descent = std::max(descent, m.descent - offset);
            }
            const int natural = std::max(0, ascent) + std::max(0, descent);
            int height = natural;
            // Rule 3 is a minimum in twips, rule 4 an exact height that may be less than the
            // characters need, and rule 5 a factor in twentieths: a value of 30 turns 20 pixels
            // into 30.
            switch (pf.bLineSpacingRule) {
            case 1:
                height = static_cast<int>(std::lround(natural * 1.5));
                break;
            case 2:
                height = natural * 2;
                break;
            case 3:
                height = std::max(natural, px(pf.dyLineSpacing));
                break;
            case 4:
                height = px(std::abs(pf.dyLineSpacing));
                break;
            case 5:
                height = static_cast<int>(std::lround(natural * pf.dyLineSpacing / 20.0));
                break;
            default:
                break;
            }
            const bool lastOfParagraph = hardEnd && (end == length || doc.At(end) == ParagraphMark);
            const int before = firstOfParagraph ? std::max(0, px(pf.dySpaceBefore)) : 0;
            const int after = lastOfParagraph ? std::max(0, px(pf.dySpaceAfter)) : 0;

            const int line = static_cast<int>(lines_.size());
            const int lastPos = hardEnd ? end : stop - 1;
            // On a hard line this includes end, so the break character belongs to the line it ends
            // and moves with the alignment.
            for (int i = start; i <= lastPos; ++i) {
                x_[i] += shift;
                lineOf_[i] = line;
            }
            // The length leaves out the break character, which is counted separately: 1 for a mark
            // or line break, 0 for a wrap or the end of the text.
            lines_.push_back(
                {start, stop - start, hardEnd && end < length ? 1 : 0, top, before + height + after});
            textTop_.push_back(top + before);
            top += before + height + after;
            extent_.width = std::max(extent_.width, contentX + shift);
            if (hardEnd)
                break;
            start = stop;
        }

        if (end >= length)
            break;
        if (doc.At(end) == ParagraphMark) {
            // A line break skips this step, so the text after it keeps the paragraph's format but
            // not its first-line indent.
            ++paragraph;
            paragraphStart = end + 1;
        }
        lineStart = end + 1;
    }
    extent_.height = top;
}

// Positions out of range are clamped to the start or the end mark; before the first Layout the
// result is a default Point.
Point FontLayout::PosFromChar(int pos) const {
    if (lines_.empty())
        return {};
    pos = std::clamp(pos, 0, static_cast<int>(x_.size()) - 1);
    return {x_[pos], textTop_[lineOf_[pos]]};
}

} // namespace RichText
