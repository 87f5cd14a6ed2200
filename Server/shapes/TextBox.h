#pragma once
#include "Platform/richtext/RichTextRasterizer.h"
#include "Server/shapes/CRichEditCtrl20.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace DmData {

// The mask bits of the character attributes in which a and b agree: each of
// bold, italic, underline, strike-out and protected; size, offset, character
// set and face name; colour when both are automatic or neither is and the
// colours are equal.
uint32_t CompareCharFormats(const RichText::CharFormat& a, const RichText::CharFormat& b);

// The mask bits of the paragraph attributes in which a and b agree: start
// indent (with the offset-indent bit), right indent, offset, alignment,
// numbering, space before and after, tab stops (count and stops up to it),
// line spacing (rule and value).
uint32_t CompareParaFormats(const RichText::ParaFormat& a, const RichText::ParaFormat& b);

// A rich-text control holding one RTF document, through which all text of
// the model is read, changed, measured and tested.
//
// The hidden converter is leased: GetHiddenInstance hands the calling thread's
// converter to one user at a time, and a user who asks while another holds it
// (a nested use) gets a converter of its own. No user can see another's text
// change under it. The context reaches the converter through
// GetHiddenInstance as well.
class TextBox : public CRichEditCtrl20 {
public:
    class HiddenInstance;

    TextBox();
    ~TextBox() override;

    // The whole content as RTF, and replacing it by RTF.
    std::string GetRtf() const;
    void SetRtf(std::string_view rtf);
    // Replaces the whole text by plain text.
    void ReplaceAll(std::string_view text);

    // A line's text, with the character U+00A4 shown as the bullet U+2022;
    // empty for a line that does not exist.
    std::string GetLineText(int line) const;
    // The text between two positions; the selection is kept.
    std::string GetRangeText(int first, int last);
    // Width of the widest line and height of all lines, in pixels, measured
    // in a separate control so that the selection is not disturbed.
    RichText::Size GetTextExtent() const;

    bool GetKeepSize() const { return keepSize_; }
    void SetKeepSize(bool keep) { keepSize_ = keep; }

    void SelectAll();
    void MoveCaretToEnd();
    // No line, or one line without characters.
    bool IsEmpty() const;
    // Multiplies the size of every character by factor, in whole twips.
    void ScaleFontSizes(double factor);
    void SetSelectionFontSize(double points);
    double GetSelectionFontSize() const;
    // Writes the selection's colour; true when it holds for the whole selection.
    bool GetSelectionColor(RichText::COLORREF& color) const;
    // Gives the selection a colour (the automatic colour off).
    void SetSelectionColor(RichText::COLORREF color);
    // The number of line-break characters before a position counted without
    // them: converts between positions with and without line breaks.
    int CountLineBreaksBefore(int position) const;
    // The first line's start plus the length of the last line's.
    int GetTextLength() const;

    // Placeholder text begins its first line with "._" and counts as empty.
    bool HasPlaceholderPrefix() const;
    void RemovePlaceholderPrefix();

    // The in-place editor's box: creating it takes the box from the window
    // rectangle (in the parent's client pixels) and the parent's client
    // rectangle (none: no parent). From then on, unless keepSize, the box's
    // height follows the text, centred on the same point and kept inside
    // the parent.
    void CreateWindowBox(const RichText::Rect& rect, std::optional<RichText::Rect> parentClient);
    void SetParentClient(std::optional<RichText::Rect> parentClient) { parentClient_ = parentClient; }
    bool HasWindowBox() const { return windowBox_; }
    // Places the box centred on its centre, moved into the parent and cut
    // to it, and moves the window there.
    void UpdateWindowRect();
    RichText::Rect GetWindowRect() const { return windowRect_; }
    int GetBoxWidth() const { return boxWidth_; }
    int GetBoxHeight() const { return boxHeight_; }

    // The calling thread's hidden converter, for as long as the handle lives.
    static HiddenInstance GetHiddenInstance();
    // The hidden converter with an RTF text loaded.
    static HiddenInstance GetHiddenInstanceWithRtf(std::string_view rtf);
    // Whether an RTF text is placeholder text.
    static bool IsPlaceholderRtf(std::string_view rtf);

protected:
    // The text changed: the box follows it.
    void OnChange() override;
    // The window is to cover the rectangle; by default nothing shows it.
    virtual void MoveWindow(const RichText::Rect&) {}

private:
    bool keepSize_ = false;
    mutable std::unique_ptr<CRichEditCtrl20> measurer_;
    bool windowBox_ = false;
    bool positioned_ = false;
    int centerX_ = 0;
    int centerY_ = 0;
    int boxWidth_ = 0;
    int boxHeight_ = 0;
    std::optional<RichText::Rect> parentClient_;
    RichText::Rect windowRect_;
};

// A lease on a hidden converter; move-only. The converter returns to its
// thread's pool when the handle is destroyed.
class TextBox::HiddenInstance {
public:
    HiddenInstance(HiddenInstance&& other) noexcept : box_(other.box_) { other.box_ = nullptr; }
    HiddenInstance& operator=(HiddenInstance&&) = delete;
    HiddenInstance(const HiddenInstance&) = delete;
    ~HiddenInstance();

    TextBox& operator*() const { return *box_; }
    TextBox* operator->() const { return box_; }

private:
    friend class TextBox;
    explicit HiddenInstance(TextBox* box) : box_(box) {}
    TextBox* box_;
};

} // namespace DmData
