/*
 * Runs a rich-edit control without a window on top of a document, a selection and a layout
 * computed on demand. Replacing content updates the document, collapses the selection, drops the
 * pending typing format and then calls Changed(), which marks the layout stale before notifying
 * the subclass. Line and position queries go through Laid(), which lays the text out again only
 * when it is stale. A pending format exists only while the selection is empty.
 */
#include "Platform/richtext/RichEdit.h"

#include "Platform/richtext/RtfWriter.h"

#include <algorithm>

namespace RichText {

RichEdit::RichEdit() : layout_(CreateDefaultLayout()) {}

RichEdit::~RichEdit() = default;

void RichEdit::SetDocument(const Document& doc) {
    doc_ = doc;
    selStart_ = selEnd_ = 0;
    selIncludesEnd_ = false;
    pending_.reset();
    Changed();
}

int RichEdit::ClampPos(int pos) const {
    return std::clamp(pos, 0, doc_.Length());
}

void RichEdit::SetSel(int start, int end) {
    const int length = doc_.Length();
    int s, e;
    bool includesEnd = false;
    if (start == -1) {
        s = e = selEnd_;
    } else {
        // Tested on the raw arguments, since clamping would hide that the caller went past the
        // text. With 10 characters, SetSel(0, 10) leaves the end mark out, while SetSel(0, 11)
        // selects the same range and includes it.
        if (end < 0 || end > length || start > length)
            includesEnd = true;
        s = ClampPos(start);
        e = end < 0 ? length : ClampPos(end);
        if (s > e)
            std::swap(s, e);
    }
    // Setting the same selection again keeps the pending format; a real move discards it.
    if (s != selStart_ || e != selEnd_ || includesEnd != selIncludesEnd_)
        pending_.reset();
    selStart_ = s;
    selEnd_ = e;
    selIncludesEnd_ = includesEnd;
}

void RichEdit::GetSel(int& start, int& end) const {
    start = selStart_;
    end = selEnd_;
}

std::string RichEdit::GetSelText() const {
    return doc_.Text(selStart_, selEnd_);
}

CharFormat RichEdit::TypingFormat() const {
    if (pending_)
        return *pending_;
    // Typing continues the format of the character before the caret. At the start of a paragraph
    // that character is the previous paragraph's mark, so the format at the caret is used instead.
    if (selStart_ > 0 && doc_.At(selStart_ - 1) != ParagraphMark)
        return doc_.CharFormatAt(selStart_ - 1);
    return doc_.CharFormatAt(selStart_);
}

void RichEdit::ReplaceSel(std::string_view text) {
    // The format is read before Replace removes the characters that carry it.
    const CharFormat format = selStart_ < selEnd_ ? doc_.CharFormatAt(selStart_) : TypingFormat();
    const int inserted = doc_.Replace(selStart_, selEnd_, text, format);
    selStart_ = selEnd_ = selStart_ + inserted;
    selIncludesEnd_ = false;
    pending_.reset();
    Changed();
}

uint32_t RichEdit::GetSelectionCharFormat(CharFormat& cf) const {
    uint32_t mask = CFM_ALL;
    if (selStart_ < selEnd_) {
        cf = doc_.UniformCharFormat(selStart_, selEnd_, mask);
    } else {
        cf = TypingFormat();
        cf.dwMask = mask;
    }
    return mask;
}

bool RichEdit::SetSelectionCharFormat(const CharFormat& cf) {
    if (selStart_ < selEnd_) {
        doc_.ApplyCharFormat(selStart_, selEnd_, cf, selIncludesEnd_);
    } else {
        CharFormat typing = TypingFormat();
        ApplyCharFormat(typing, cf);
        pending_ = CanonicalCharFormat(typing);
        // The pending format is lost when the selection moves. Writing cf to the end mark as well
        // makes it last where the end is included or there is no text to hold it.
        if (selIncludesEnd_ || doc_.Empty())
            doc_.ApplyCharFormat(selStart_, selStart_, cf, true);
    }
    Changed();
    return true;
}

int RichEdit::ParagraphSpanEnd() const {
    if (selIncludesEnd_)
        return doc_.ParagraphCount() - 1;
    // The end is exclusive, so the last selected character decides. A selection that ends just
    // after a paragraph mark does not reach into the next paragraph.
    return doc_.ParagraphOf(selEnd_ > selStart_ ? selEnd_ - 1 : selStart_);
}

uint32_t RichEdit::GetParaFormat(ParaFormat& pf) const {
    uint32_t mask = 0;
    pf = doc_.UniformParaFormat(doc_.ParagraphOf(selStart_), ParagraphSpanEnd(), mask);
    return mask;
}

bool RichEdit::SetParaFormat(const ParaFormat& pf) {
    doc_.ApplyParaFormat(doc_.ParagraphOf(selStart_), ParagraphSpanEnd(), pf);
    Changed();
    return true;
}

int RichEdit::StreamIn(unsigned format, std::string_view data, RtfReadReport* report) {
    const bool selection = (format & SFF_SELECTION) != 0;
    if (report)
        *report = RtfReadReport();
    // Anything without SF_RTF is taken as plain text, even if SF_TEXT is not set; the report then
    // stays in its freshly reset state.
    if (!(format & SF_RTF)) {
        if (selection) {
            const int before = selStart_;
            ReplaceSel(data);
            return selStart_ - before;
        }
        doc_ = Document();
        doc_.Replace(0, 0, data, DefaultCharFormat());
        selStart_ = selEnd_ = 0;
        selIncludesEnd_ = false;
        pending_.reset();
        Changed();
        return doc_.Length();
    }
    // The RTF is read in full before the document or selection is touched.
    Document read = ReadRtf(data, report, selection);
    int inserted = 0;
    if (selection) {
        inserted = doc_.ReplaceWithFragment(selStart_, selEnd_, read);
        selStart_ = selEnd_ = selStart_ + inserted;
    } else {
        doc_ = std::move(read);
        inserted = doc_.Length();
        selStart_ = selEnd_ = 0;
    }
    selIncludesEnd_ = false;
    pending_.reset();
    Changed();
    return inserted;
}

std::string RichEdit::StreamOut(unsigned format) const {
    const bool selection = (format & SFF_SELECTION) != 0;
    if (format & SF_RTF)
        return selection ? WriteRtfRange(doc_, selStart_, selEnd_) : WriteRtf(doc_);
    return selection ? GetSelText() : doc_.Text();
}

void RichEdit::Changed() {
    // The layout is marked stale first, so an OnChange override that asks for lines gets them for
    // the new content.
    layoutValid_ = false;
    OnChange();
}

// Const queries can trigger the layout because layoutValid_ is mutable and layout_ points to a
// non-const object.
const TextLayout& RichEdit::Laid() const {
    if (!layoutValid_) {
        layout_->Layout(doc_, formatWidth_, dpi_);
        layoutValid_ = true;
    }
    return *layout_;
}

int RichEdit::GetLineCount() const {
    return static_cast<int>(Laid().Lines().size());
}

int RichEdit::LineIndex(int line) const {
    if (line == -1)
        line = LineFromChar(selStart_);
    const auto& lines = Laid().Lines();
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return -1;
    return lines[line].first;
}

int RichEdit::LineFromChar(int charIndex) const {
    if (charIndex < 0)
        charIndex = selStart_;
    charIndex = ClampPos(charIndex);
    const auto& lines = Laid().Lines();
    auto it = std::upper_bound(lines.begin(), lines.end(), charIndex,
                               [](int pos, const LineInfo& l) { return pos < l.first; });
    return std::max(0, static_cast<int>(it - lines.begin()) - 1);
}

int RichEdit::LineLength(int charIndex) const {
    const auto& lines = Laid().Lines();
    // LineFromChar returns 0 even when there are no lines, so emptiness is checked before
    // indexing.
    return lines.empty() ? 0 : lines[LineFromChar(charIndex)].length;
}

std::string RichEdit::GetLine(int line) const {
    const auto& lines = Laid().Lines();
    if (line < 0 || line >= static_cast<int>(lines.size()))
        return {};
    return doc_.Text(lines[line].first, lines[line].first + lines[line].length);
}

Point RichEdit::PosFromChar(int charIndex) const {
    return Laid().PosFromChar(ClampPos(charIndex));
}

Size RichEdit::GetLayoutExtent() const {
    return Laid().Extent();
}

void RichEdit::SetFormatWidth(int width) {
    // Width and resolution affect only the layout, so these setters mark it stale without calling
    // OnChange.
    if (width != formatWidth_) {
        formatWidth_ = width;
        layoutValid_ = false;
    }
}

void RichEdit::SetDpi(int dpi) {
    if (dpi > 0 && dpi != dpi_) {
        dpi_ = dpi;
        layoutValid_ = false;
    }
}

void RichEdit::SetLayout(std::unique_ptr<TextLayout> layout) {
    // A null layout is ignored and the current one kept, because Laid() dereferences layout_
    // without a check.
    if (layout) {
        layout_ = std::move(layout);
        layoutValid_ = false;
    }
}

} // namespace RichText
