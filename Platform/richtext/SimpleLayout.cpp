/*
 * Lays text out in twips and turns the results into pixels only when they are stored or asked for,
 * so rounding errors do not add up. Layout makes one pass over the document, one line at a time,
 * and fills a left edge and a line number for each position, the end included. PosFromChar then
 * answers from those tables, so Layout must run again after the text changes. The rest of the code
 * picks the layout that CreateDefaultLayout hands out, through a replaceable factory guarded by a
 * mutex.
 */
#include "Platform/richtext/SimpleLayout.h"

#include "Platform/richtext/FontLayout.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace RichText {

namespace {

constexpr double DefaultTabTwips = 720.0;

// Takes the first stop strictly beyond x, which relies on the stops being in ascending order. Past
// the last one it uses multiples of 720: from 700 to 720, and from exactly 720 to 1440, so a tab
// always advances.
double NextTab(const ParaFormat& pf, double x) {
    for (int i = 0; i < pf.cTabCount; ++i) {
        if (pf.rgxTabs[i] > x)
            return pf.rgxTabs[i];
    }
    return (std::floor(x / DefaultTabTwips) + 1.0) * DefaultTabTwips;
}

} // namespace

void SimpleLayout::Layout(const Document& doc, int width, int dpi) {
    dpi_ = dpi > 0 ? dpi : 96;
    const auto px = [&](double twips) { return static_cast<int>(std::lround(twips * dpi_ / 1440.0)); };
    // A width of 0 or less means no formatting width, which turns alignment off below.
    const double widthTwips = width > 0 ? width * 1440.0 / dpi_ : 0.0;
    const int length = doc.Length();
    lines_.clear();
    x_.assign(static_cast<size_t>(length) + 1, 0.0);
    lineOf_.assign(static_cast<size_t>(length) + 1, 0);
    extent_ = {};

    double top = 0.0;
    int paragraph = 0;
    int pos = 0;
    // Runs at least once, so an empty document gets one line, and text ending in a break gets an
    // empty last line.
    for (;;) {
        int end = pos;
        while (end < length && doc.At(end) != ParagraphMark && doc.At(end) != LineBreak)
            ++end;
        const ParaFormat& pf = doc.ParaFormatOf(paragraph);
        // A line that follows a line break continues its paragraph, so it takes the offset as
        // well.
        const bool firstLine = pos == 0 || doc.At(pos - 1) == ParagraphMark;
        const double indent = pf.dxStartIndent + (firstLine ? 0 : pf.dxOffset);
        double x = indent;
        int largest = doc.CharFormatAt(end).yHeight;
        for (int i = pos; i < end; ++i) {
            x_[i] = x;
            const int size = doc.CharFormatAt(i).yHeight;
            largest = std::max(largest, size);
            x = doc.At(i) == Tab ? NextTab(pf, x) : x + size / 2.0;
        }
        x_[end] = x;
        if (widthTwips > 0 && (pf.wAlignment == PFA_CENTER || pf.wAlignment == PFA_RIGHT)) {
            const double room = widthTwips - pf.dxRightIndent - x;
            // Never negative, so a line wider than the room keeps its left edge instead of moving
            // out to the left.
            const double shift = std::max(0.0, pf.wAlignment == PFA_CENTER ? room / 2 : room);
            for (int i = pos; i <= end; ++i)
                x_[i] += shift;
        }
        const double height = largest * 1.2;
        const int line = static_cast<int>(lines_.size());
        for (int i = pos; i <= end; ++i)
            lineOf_[i] = line;
        // The height is the difference of two rounded edges, so lines meet without gaps. Lines of
        // 288 twips at 96 dpi are 19.2 pixels each and come out as 19, 19 and 20.
        lines_.push_back({pos, end - pos, end < length ? 1 : 0, px(top), px(top + height) - px(top)});
        top += height;
        extent_.width = std::max(extent_.width, px(x_[end]));
        if (end >= length)
            break;
        // A line break starts a new line but keeps the paragraph, and so its format.
        if (doc.At(end) == ParagraphMark)
            ++paragraph;
        pos = end + 1;
    }
    extent_.height = px(top);
}

Point SimpleLayout::PosFromChar(int pos) const {
    // Before the first Layout there are no lines, and the origin is returned.
    if (lines_.empty())
        return {};
    pos = std::clamp(pos, 0, static_cast<int>(x_.size()) - 1);
    const double x = x_[pos];
    return {static_cast<int>(std::lround(x * dpi_ / 1440.0)), lines_[lineOf_[pos]].top};
}

namespace {

std::mutex factoryMutex;
// Kept inside a function so that it exists on first use, even from another file's static
// initialiser. Callers must hold factoryMutex.
TextLayoutFactory& Factory() {
    static TextLayoutFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<TextLayout> CreateDefaultLayout() {
    TextLayoutFactory factory;
    {
        std::lock_guard lock(factoryMutex);
        // Copied under the lock but called outside it, so a factory may itself use these two
        // functions without a deadlock.
        factory = Factory();
    }
    if (factory) {
        // A factory that returns null falls through to FontLayout.
        if (auto layout = factory())
            return layout;
    }
    return std::make_unique<FontLayout>();
}

// An empty function brings FontLayout back; layouts already created are not affected.
void SetDefaultLayoutFactory(TextLayoutFactory factory) {
    std::lock_guard lock(factoryMutex);
    Factory() = std::move(factory);
}

} // namespace RichText
