/*
 * Edits and measures rich text through the control's selection, and keeps the in-place editor's
 * box as high as its text. The editing methods select a range, change the selection and leave it
 * where it is. Measuring happens in a second control, created on first use and loaded with this
 * one's width, resolution and document. For the editor, CreateWindowBox must come first: it fixes
 * the centre and width, after which OnChange measures the text and UpdateWindowRect places the
 * window. Hidden converters live in a pool for each thread and are leased through handles that
 * free their slot when destroyed.
 */
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DmData {

using RichText::CharFormat;
using RichText::ParaFormat;

uint32_t CompareCharFormats(const CharFormat& a, const CharFormat& b) {
    return RichText::CompareCharFormat(a, b);
}

uint32_t CompareParaFormats(const ParaFormat& a, const ParaFormat& b) {
    using namespace RichText;
    constexpr uint32_t bits = PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_RIGHTINDENT | PFM_OFFSET |
                              PFM_ALIGNMENT | PFM_NUMBERING | PFM_SPACEBEFORE | PFM_SPACEAFTER |
                              PFM_TABSTOPS | PFM_LINESPACING;
    // The mask drops agreement on attributes outside the list, whatever the underlying comparison
    // reports.
    return RichText::CompareParaFormat(a, b) & bits;
}

TextBox::TextBox() = default;
TextBox::~TextBox() = default;

std::string TextBox::GetRtf() const {
    return StreamOut(RichText::SF_RTF);
}

void TextBox::SetRtf(std::string_view rtf) {
    StreamIn(RichText::SF_RTF, rtf);
}

void TextBox::ReplaceAll(std::string_view text) {
    SetSel(0, GetTextLength());
    ReplaceSel(text);
}

std::string TextBox::GetLineText(int line) const {
    if (line < 0 || line >= GetLineCount())
        return {};
    // U+00A4 stands in the text for bullets outside the character set.
    const std::string text = GetLine(line);
    std::string out;
    out.reserve(text.size());
    // Both the match and its replacement are UTF-8 byte sequences, so a hit skips one extra byte:
    // 41 C2 A4 42 becomes 41 E2 80 A2 42.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\xC2\xA4") == 0) {
            out += "\xE2\x80\xA2";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TextBox::GetRangeText(int first, int last) {
    int start = 0, end = 0;
    GetSel(start, end);
    SetSel(first, last);
    std::string text = GetSelText();
    SetSel(start, end);
    return text;
}

RichText::Size TextBox::GetTextExtent() const {
    if (!measurer_)
        measurer_ = std::make_unique<CRichEditCtrl20>();
    CRichEditCtrl20& m = *measurer_;
    m.SetFormatWidth(GetFormatWidth());
    m.SetDpi(GetDpi());
    m.SetDocument(GetDocument());
    // Counted before the padding goes in, so the added paragraphs are not measured.
    const int n = m.GetLineCount();
    // Two more paragraphs, so that the last line has a line below it to measure against.
    m.SetSel(m.GetTextLength(), m.GetTextLength());
    m.ReplaceSel("\n\r");
    RichText::Size extent;
    for (int i = 0; i < n; ++i) {
        const int first = m.LineIndex(i);
        const int length = m.LineLength(first);
        const RichText::Point p0 = m.PosFromChar(first);
        const RichText::Point p1 = m.PosFromChar(first + length);
        // A line's height is the step in y to the line below. One position past the end can still
        // lie on the same line, so the next is tried: for a first line of 3 characters, position 4
        // and then 5.
        RichText::Point p2 = m.PosFromChar(first + length + 1);
        if (p2.y == p0.y)
            p2 = m.PosFromChar(first + length + 2);
        extent.width = std::max(extent.width, p1.x - p0.x);
        extent.height += p2.y - p0.y;
    }
    return extent;
}

void TextBox::CreateWindowBox(const RichText::Rect& rect, std::optional<RichText::Rect> parentClient) {
    parentClient_ = parentClient;
    boxWidth_ = rect.right - rect.left;
    boxHeight_ = rect.bottom - rect.top;
    centerX_ = rect.left + boxWidth_ / 2;
    centerY_ = rect.top + boxHeight_ / 2;
    windowBox_ = true;
    // Makes the next OnChange place the window even if the text's height equals the box's.
    positioned_ = false;
    SetFormatWidth(boxWidth_);
}

// The first change after CreateWindowBox places the window in any case. Later ones do so only when
// the measured height differs, and with keepSize_ not at all.
void TextBox::OnChange() {
    if (!windowBox_)
        return;
    if (positioned_) {
        if (keepSize_)
            return;
        const int height = GetTextExtent().height;
        if (height == boxHeight_)
            return;
        boxHeight_ = height;
    } else if (!keepSize_) {
        boxHeight_ = GetTextExtent().height;
    }
    UpdateWindowRect();
}

void TextBox::UpdateWindowRect() {
    // The far edges are computed from the near ones, so an odd width survives the halving. The
    // stored centre is not changed below, so a box pushed aside by the parent returns to its place
    // once it fits.
    RichText::Rect r{centerX_ - boxWidth_ / 2, centerY_ - boxHeight_ / 2, 0, 0};
    r.right = r.left + boxWidth_;
    r.bottom = r.top + boxHeight_;
    if (parentClient_) {
        const RichText::Rect& client = *parentClient_;
        auto shift = [&r](int dx, int dy) {
            r.left += dx;
            r.right += dx;
            r.top += dy;
            r.bottom += dy;
        };
        // The order matters for a box larger than the parent. With a width of 100 in a client of 0
        // to 80, the first shift gives 0 to 100, the second -20 to 80, and the cut leaves 0 to 80.
        shift(std::max(0, client.left - r.left), std::max(0, client.top - r.top));
        shift(-std::max(0, r.right - client.right), -std::max(0, r.bottom - client.bottom));
        r.left = std::max(r.left, client.left);
        r.top = std::max(r.top, client.top);
        r.right = std::min(r.right, client.right);
        r.bottom = std::min(r.bottom, client.bottom);
    }
    windowRect_ = r;
    positioned_ = true;
    MoveWindow(r);
}

void TextBox::SelectAll() {
    SetSel(0, -1);
}

void TextBox::MoveCaretToEnd() {
    SetSel(GetTextLength(), GetTextLength());
}

bool TextBox::IsEmpty() const {
    const int lines = GetLineCount();
    return lines == 0 || (lines == 1 && LineLength(LineIndex(0)) == 0);
}

// Positions are collected before any size changes, because resizing can rewrap the lines and so
// alter the line starts being read. The selection ends on the last position handled.
void TextBox::ScaleFontSizes(double factor) {
    if (factor == 1.0 || !std::isfinite(factor) || factor <= 0.0)
        return;
    // Every character of every line, and the single position of an empty line.
    std::vector<int> positions;
    for (int line = GetLineCount() - 1; line >= 0; --line) {
        const int first = LineIndex(line);
        const int length = LineLength(first);
        if (length == 0)
            positions.push_back(first);
        for (int i = first + length - 1; i >= first; --i)
            positions.push_back(i);
    }
    for (int pos : positions) {
        SetSel(pos, pos + 1);
        CharFormat cf;
        GetSelectionCharFormat(cf);
        // The cap keeps the conversion to a 32-bit integer in range; the fraction is cut off, so
        // 25 twips times 1.5 gives 37.
        const double scaled = std::min(cf.yHeight * factor, 1.0e6);
        cf.dwMask = RichText::CFM_SIZE;
        cf.yHeight = static_cast<int32_t>(scaled);
        SetSelectionCharFormat(cf);
    }
}

void TextBox::SetSelectionFontSize(double points) {
    CharFormat cf;
    cf.dwMask = RichText::CFM_SIZE;
    // Sizes are stored in twips, 20 to a point: 12 points become 240. A size that is not finite
    // becomes 0, and the clamp bounds the integer conversion.
    const double twips = std::isfinite(points) ? std::clamp(points * 20.0, 0.0, 1.0e6) : 0.0;
    cf.yHeight = static_cast<int32_t>(twips);
    SetSelectionCharFormat(cf);
}

double TextBox::GetSelectionFontSize() const {
    CharFormat cf;
    GetSelectionCharFormat(cf);
    return cf.yHeight * 0.05;
}

bool TextBox::GetSelectionColor(RichText::COLORREF& color) const {
    CharFormat cf;
    const uint32_t mask = GetSelectionCharFormat(cf);
    color = cf.crTextColor;
    return (mask & RichText::CFM_COLOR) != 0;
}

void TextBox::SetSelectionColor(RichText::COLORREF color) {
    CharFormat cf;
    cf.dwMask = RichText::CFM_COLOR;
    // The colour mask bit also governs the automatic-colour effect, so zero effects switch it off
    // without touching bold or italic.
    cf.dwEffects = 0;
    cf.crTextColor = color;
    SetSelectionCharFormat(cf);
}

int TextBox::CountLineBreaksBefore(int position) const {
    const int lines = GetLineCount();
    int total = 0, breaks = 0;
    for (int line = 0; line < lines; ++line) {
        const int first = LineIndex(line);
        const int length = LineLength(first);
        const int next = line + 1 < lines ? LineIndex(line + 1) : first + length;
        total += length;
        // Zero for a line that merely wraps, as the next one starts right at its end. With "abc",
        // one break character and "de", position 2 gives 0 and position 3 gives 1, the start of
        // the second line.
        const int after = next - first - length;
        if (after <= 0)
            continue;
        if (total > position)
            break;
        breaks += after;
    }
    return breaks;
}

int TextBox::GetTextLength() const {
    const int first = LineIndex(GetLineCount() - 1);
    return first + LineLength(first);
}

bool TextBox::HasPlaceholderPrefix() const {
    return GetLine(0).starts_with("._");
}

void TextBox::RemovePlaceholderPrefix() {
    if (!HasPlaceholderPrefix())
        return;
    SetSel(0, 2);
    ReplaceSel("");
}

namespace {

// The hidden converters of one thread: the first is the shared one, the
// others serve users who ask while it is leased.
struct ConverterPool {
    // Both vectors run in parallel by index. The boxes are held by pointer, so a leased converter
    // keeps its address when the pool grows.
    std::vector<std::unique_ptr<TextBox>> boxes;
    std::vector<bool> leased;
};

ConverterPool& Pool() {
    thread_local ConverterPool pool;
    return pool;
}

} // namespace

// A reused converter still holds whatever its last user left in it. The pool grows to the deepest
// nesting reached and does not shrink.
TextBox::HiddenInstance TextBox::GetHiddenInstance() {
    ConverterPool& pool = Pool();
    for (size_t i = 0; i < pool.boxes.size(); ++i) {
        if (!pool.leased[i]) {
            pool.leased[i] = true;
            return HiddenInstance(pool.boxes[i].get());
        }
    }
    auto box = std::make_unique<TextBox>();
    box->Create();
    pool.boxes.push_back(std::move(box));
    pool.leased.push_back(true);
    return HiddenInstance(pool.boxes.back().get());
}

TextBox::HiddenInstance::~HiddenInstance() {
    if (!box_)
        return;
    // This looks in the pool of the thread running the destructor, so a handle must end on the
    // thread that leased it. A handle that was moved from holds null and has returned above.
    ConverterPool& pool = Pool();
    for (size_t i = 0; i < pool.boxes.size(); ++i) {
        if (pool.boxes[i].get() == box_)
            pool.leased[i] = false;
    }
}

TextBox::HiddenInstance TextBox::GetHiddenInstanceWithRtf(std::string_view rtf) {
    HiddenInstance converter = GetHiddenInstance();
    converter->SetRtf(rtf);
    return converter;
}

bool TextBox::IsPlaceholderRtf(std::string_view rtf) {
    // The temporary handle lives until the whole expression is evaluated, so the lease covers the
    // test and ends right after it.
    return GetHiddenInstanceWithRtf(rtf)->HasPlaceholderPrefix();
}

} // namespace DmData
