/*
 * Breaks rich text into lines and measures them for drawing. Layout clears the block, asks for the
 * target resolution, lets a TextBox wrap the text at that resolution and then walks its lines
 * once, collecting characters, fonts, indents and spacing, and adding up the height. Lengths in
 * the rich text are twentieths of a point, hence the factor 0.05 throughout. The resolution source
 * and the message handler are shared by all blocks of the process and guarded by one mutex.
 */
#include "Server/shapes/TextBlock.h"

#include "Server/shapes/FontCache.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace DmData {

namespace {

// Points per internal unit for the wrap width.
constexpr double WrapPointsPerUnit = 50.42;

struct Environment {
    std::mutex mutex;
    std::function<std::optional<int>()> resolution;
    std::function<void(int, const std::string&)> message;
};

Environment& Env() {
    static Environment env;
    return env;
}

// The callback is copied under the lock and called after its release, so it may itself use the
// setters without a deadlock. No callback means 96 dpi, while an empty result from a callback is
// passed on and means that there is no target.
std::optional<int> TargetDpi() {
    std::function<std::optional<int>()> resolution;
    {
        std::lock_guard lock(Env().mutex);
        resolution = Env().resolution;
    }
    return resolution ? resolution() : std::optional<int>(96);
}

void ShowMessage(int id, const std::string& text) {
    std::function<void(int, const std::string&)> handler;
    {
        std::lock_guard lock(Env().mutex);
        handler = Env().message;
    }
    if (handler)
        handler(id, text);
    else
        std::fprintf(stderr, "Dioramix: %s\n", text.c_str());
}

// One flag for the process: the missing target is reported by the first layout that meets it and
// not again.
std::atomic<bool> noTargetShown{false};

} // namespace

void TextBlock::VAlignment::SetFromName(std::string_view name) {
    if (name == "top")
        value = 0;
    else if (name == "bottom")
        value = 2;
    else
        value = 1;
}

void TextBlock::VAlignment::SetFromAnchor(int anchor) {
    if (anchor == 1 || anchor == 2)
        value = 0;
    else if (anchor == 4 || anchor == 5)
        value = 2;
    else
        value = 1;
}

// A value outside 0 to 2 gives an empty name, which SetFromName reads back as the middle.
std::string TextBlock::VAlignment::GetName() const {
    switch (value) {
    case 0:
        return "top";
    case 1:
        return "middle";
    case 2:
        return "bottom";
    default:
        return {};
    }
}

TextBlock::TextBlock() {
    Clear();
}

void TextBlock::Clear() {
    width = 0;
    margin = 10.0;
    height = 0;
    maxFontSize = 0;
    // Swapping with an empty vector also gives back the memory, which clear() would keep.
    std::vector<LineLayout>().swap(lines);
    isEmpty = true;
    textOffsetX = 0;
    textOffsetY = 0;
}

// A width of 10 with a margin of 10 at 96 dpi gives (504.2 - 20) * 96 / 72 = 645.6, cut to 645
// pixels.
int TextBlock::WrapWidthPixels(double width, double margin, int dpi) {
    const double pixels = (width * WrapPointsPerUnit - 2.0 * margin) * dpi / 72.0;
    // The negated comparison also catches a NaN, for which every ordered comparison is false.
    if (!(pixels < 1.0e7)) // too wide to matter, infinite or not a number
        return 0;
    // Narrow and negative widths become 1, because 0 is the result for a width without a useful
    // limit.
    if (pixels < 1.0)
        return 1;
    return static_cast<int>(pixels);
}

// Rule 3 takes the spacing as a minimum and rule 4 as the exact distance, both in twentieths of a
// point; rule 5 takes it as twentieths of a line, so 30 with a height of 12 gives 18.
double TextBlock::LineAdvance(bool hasRule, int rule, int spacing, double lineHeight) {
    if (!hasRule)
        return 0;
    switch (rule) {
    case 0:
        return lineHeight;
    case 1:
        return 1.5 * lineHeight;
    case 2:
        return 2.0 * lineHeight;
    case 3:
        return std::max(spacing * 0.05, lineHeight);
    case 4:
        return spacing * 0.05;
    case 5:
        return lineHeight * spacing * 0.05;
    default:
        return 0;
    }
}

// The sign is dropped, so -360 gives 18 points. A missing or zero offset gives half an inch.
double TextBlock::HangingIndent(bool hasOffset, int offset) {
    const double indent = std::fabs(offset * 0.05);
    return hasOffset && indent != 0 ? indent : 36.0;
}

void TextBlock::SetTargetResolution(std::function<std::optional<int>()> resolution) {
    std::lock_guard lock(Env().mutex);
    Env().resolution = std::move(resolution);
}

// Falls back to 96 where Layout would give up without a valid target.
int TextBlock::LayoutDpi() {
    const std::optional<int> dpi = TargetDpi();
    return dpi && *dpi > 0 ? *dpi : 96;
}

void TextBlock::SetMessageHandler(std::function<void(int, const std::string&)> handler) {
    std::lock_guard lock(Env().mutex);
    Env().message = std::move(handler);
}

void TextBlock::Layout(std::string_view rtf, double newWidth) {
    using namespace RichText;
    // Clearing first means that a layout without a target leaves an empty block and not the lines
    // of the previous text.
    Clear();
    const std::optional<int> dpi = TargetDpi();
    if (!dpi || *dpi <= 0) {
        if (!noTargetShown.exchange(true))
            ShowMessage(NoTargetMessageId, NoTargetMessage);
        return;
    }

    TextBox box;
    box.Create();
    box.SetDpi(*dpi);
    box.SetFormatWidth(WrapWidthPixels(newWidth, margin, *dpi));
    width = std::isfinite(newWidth) ? newWidth : 0.0;
    box.SetRtf(rtf);
    box.RemovePlaceholderPrefix();

    // Tested after the placeholder prefix is removed, so text made up of nothing else counts as
    // empty. The width is already set by then.
    isEmpty = box.GetTextLength() == 0;
    if (isEmpty)
        return;

    const Document& doc = box.GetDocument();
    const int n = box.GetLineCount();
    lines.resize(n);
    // Starts as true so that the first line is treated as the beginning of a paragraph.
    bool previousEnded = true;
    // The font of the last character read, reused while the format stays the same.
    int fontPos = -1;
    int fontIndex = 0;
    double descentRatio = 0;
    // The paragraph of position `counted`: lines come in order, so the
    // paragraph marks are counted once over the whole text.
    int paragraph = 0;
    int counted = 0;

    for (int i = 0; i < n; ++i) {
        LineLayout& line = lines[i];
        const int first = box.LineIndex(i);
        const int t = box.LineLength(first);

        // In "ab", a mark, then "cd", the second line starts at 3; the mark at 2 is counted and
        // the line gets the format of paragraph 1.
        for (; counted < first; ++counted)
            paragraph += doc.At(counted) == ParagraphMark;
        const ParaFormat& pf = doc.ParaFormatOf(paragraph);
        line.alignment = (pf.dwMask & PFM_ALIGNMENT) ? static_cast<short>(pf.wAlignment) : 1;
        line.indent = HangingIndent((pf.dwMask & PFM_OFFSET) != 0, pf.dxOffset);
        line.x = static_cast<double>(box.PosFromChar(first).x * 72 / *dpi);
        // The offset applies to wrapped lines alone: with a start indent of 0 and an offset of 360
        // the first line starts at 0 and the next ones at 18 points. A negative sum is raised to
        // 0.
        line.left = std::max(0.0, (pf.dxStartIndent + (previousEnded ? 0 : pf.dxOffset)) * 0.05);
        line.tabs.clear();
        for (int k = 0; k < pf.cTabCount; ++k)
            line.tabs.push_back(pf.rgxTabs[k] * 0.05);

        line.characters.resize(t);
        double largestSize = 0;
        double largestDescent = 0;
        bool endsParagraph = false;
        // The loop also reads the position after the last character, so that an empty line gets
        // its height from the format found there. Nothing is stored for it.
        for (int j = 0; j <= t; ++j) {
            const int pos = first + j;
            const CharFormat& cf = doc.CharFormatAt(pos);
            if (j == t)
                endsParagraph = pos >= doc.Length() || doc.At(pos) == U'\n' || doc.At(pos) == U'\r';
            // Fonts are looked up just where the format changes; the index and the descent ratio
            // carry over from one character, and one line, to the next.
            if (fontPos < 0 || !doc.SameFormat(fontPos, pos)) {
                FontCacheEntry entry;
                entry.effects = static_cast<int>(cf.dwEffects & 0xF);
                entry.charset = cf.bCharSet;
                entry.pitchAndFamily = cf.bPitchAndFamily;
                entry.faceName = cf.szFaceName;
                entry.ToLogFont();
                fontIndex = GetCachedFontMetrics(entry);
                descentRatio = entry.descentRatio;
            }
            fontPos = pos;
            const double size = (cf.dwMask & CFM_SIZE) ? cf.yHeight * 0.05 : 0.0;
            const double offset = (cf.dwMask & CFM_OFFSET) ? cf.yOffset * 0.05 : 0.0;
            maxFontSize = std::max(maxFontSize, size);
            largestSize = std::max(largestSize, size);
            largestDescent = std::max(largestDescent, descentRatio * size);
            if (j < t) {
                char32_t c = doc.At(pos);
                // A currency sign in the text is laid out as a bullet.
                if (c == U'\x00A4')
                    c = U'\x2022';
                line.characters[j] = {c, (cf.dwMask & CFM_COLOR) ? cf.crTextColor : 0u, fontIndex, size,
                                      offset};
            }
        }

        line.lineHeight = largestSize + largestDescent;
        line.descent = largestDescent;
        line.advance = LineAdvance((pf.dwMask & PFM_LINESPACING) != 0, pf.bLineSpacingRule, pf.dyLineSpacing,
                                   line.lineHeight);
        line.spaceBefore = (pf.dwMask & PFM_SPACEBEFORE) ? pf.dySpaceBefore * 0.05 : 0.0;
        line.spaceAfter = (pf.dwMask & PFM_SPACEAFTER) ? pf.dySpaceAfter * 0.05 : 0.0;
        line.startsParagraph = previousEnded;
        line.endsParagraph = endsParagraph;
        // Space before counts on a paragraph's first line and space after on its last, so a
        // wrapped paragraph adds each of them once.
        height += line.advance;
        if (line.startsParagraph)
            height += line.spaceBefore;
        if (line.endsParagraph)
            height += line.spaceAfter;
        previousEnded = endsParagraph;
    }
}

} // namespace DmData
