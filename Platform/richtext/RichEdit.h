#pragma once
#include "Platform/richtext/Document.h"
#include "Platform/richtext/RtfReader.h"
#include "Platform/richtext/TextLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace RichText {

// Stream formats.
constexpr unsigned SF_TEXT = 0x0001;
constexpr unsigned SF_RTF = 0x0002;
constexpr unsigned SFF_SELECTION = 0x8000;

// The rich-edit control without a window: a document, a selection, and a
// layout that answers line and position queries. Positions count characters
// (a paragraph mark is one); the selection is [start, end).
class RichEdit {
public:
    RichEdit();
    virtual ~RichEdit();
    RichEdit(const RichEdit&) = delete;
    RichEdit& operator=(const RichEdit&) = delete;

    const Document& GetDocument() const { return doc_; }
    // Replaces the whole content by a copy of a document.
    void SetDocument(const Document& doc);

    // Content.
    int GetTextLength() const { return doc_.Length(); }
    std::string GetText() const { return doc_.Text(); }

    // Selection. SetSel(0, -1) selects everything, the end mark included
    // (formats set then reach the end mark too, so they hold for text typed
    // later and for an empty control); an end past the text does the same.
    // SetSel(-1, ...) collapses the selection at its end. Other values are
    // clamped to the text; start and end may be given in either order.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    std::string GetSelText() const;
    // Replaces the selection by plain UTF-8 text in the format of the
    // selection's first character (or the pending format of an empty
    // selection) and collapses the selection after it.
    void ReplaceSel(std::string_view text);

    // Character format of the selection; the result is the mask of the
    // attributes uniform over it (an empty selection: its typing format, all
    // attributes). cf.dwMask is set to the same mask.
    uint32_t GetSelectionCharFormat(CharFormat& cf) const;
    // Applies the attributes of cf.dwMask to the selection; on an empty
    // selection they become the typing format (and the end mark's format when
    // the control is empty).
    bool SetSelectionCharFormat(const CharFormat& cf);
    // Paragraph format of the paragraphs the selection touches, and the mask
    // of the attributes uniform over them.
    uint32_t GetParaFormat(ParaFormat& pf) const;
    bool SetParaFormat(const ParaFormat& pf);

    // RTF or plain text in and out, of the whole content or (SFF_SELECTION)
    // of the selection. StreamIn returns the number of characters inserted.
    int StreamIn(unsigned format, std::string_view data, RtfReadReport* report = nullptr);
    std::string StreamOut(unsigned format) const;

    // Line queries, answered by the layout.
    int GetLineCount() const;
    // First character of a line; -1 for a line that does not exist. line -1:
    // the line of the selection's start.
    int LineIndex(int line = -1) const;
    // Length, without the break character, of the line that holds a
    // character (-1: the selection's start).
    int LineLength(int charIndex = -1) const;
    // The line that holds a character (-1: the selection's start); positions
    // past the text give the last line.
    int LineFromChar(int charIndex = -1) const;
    // Text of a line without its break character; empty for a line that
    // does not exist.
    std::string GetLine(int line) const;
    Point PosFromChar(int charIndex) const;
    // Widest line and total height of the laid-out text, in pixels.
    Size GetLayoutExtent() const;

    // The formatting rectangle's width in pixels (0: no wrapping) and the
    // resolution of the layout.
    void SetFormatWidth(int width);
    int GetFormatWidth() const { return formatWidth_; }
    void SetDpi(int dpi);
    int GetDpi() const { return dpi_; }
    // Replaces the layout (by default the process-wide default layout).
    void SetLayout(std::unique_ptr<TextLayout> layout);

protected:
    // Called after every change of the text or its formats.
    virtual void OnChange() {}

private:
    void Changed();
    const TextLayout& Laid() const;
    int ClampPos(int pos) const;
    CharFormat TypingFormat() const;
    int ParagraphSpanEnd() const;

    Document doc_;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool selIncludesEnd_ = false;
    std::optional<CharFormat> pending_;

    std::unique_ptr<TextLayout> layout_;
    mutable bool layoutValid_ = false;
    int formatWidth_ = 0;
    int dpi_ = 96;
};

} // namespace RichText
