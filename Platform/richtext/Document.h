#pragma once
#include "Platform/richtext/Formats.h"
#include "Platform/richtext/Utf8.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace RichText {

// Character codes with a meaning in the text.
constexpr char32_t ParagraphMark = U'\r'; // ends a paragraph
constexpr char32_t LineBreak = U'\v';     // a line break inside a paragraph
constexpr char32_t Tab = U'\t';

// A run of characters of one format, and a paragraph made of runs, for
// reading a document as a whole.
struct Run {
    CharFormat format;
    std::string text; // UTF-8; no paragraph mark
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    ParaFormat format;
    std::vector<Run> runs;
    CharFormat markFormat; // the format of the paragraph's end mark
    bool operator==(const Paragraph&) const = default;
};

// The content of a rich-text control: a sequence of characters, each with
// a character format, split into paragraphs by paragraph marks. A position
// counts Unicode characters; a paragraph mark is one character. The last
// paragraph ends at the end mark, which is not part of the text but has a
// character format of its own (the format of an empty document, and of text
// typed at its end).
class Document {
public:
    Document();

    // Number of characters, without the end mark.
    int Length() const { return static_cast<int>(text_.size()); }
    bool Empty() const { return text_.empty(); }
    char32_t At(int pos) const { return text_[pos]; }
    const std::u32string& Characters() const { return text_; }

    // UTF-8 text of [first, last); paragraph marks are '\r', line breaks '\v'.
    std::string Text(int first, int last) const;
    std::string Text() const { return Text(0, Length()); }

    // The format of the character at pos; pos == Length() gives the end mark's.
    const CharFormat& CharFormatAt(int pos) const { return formats_[formatIndex_[pos]]; }
    // True when the characters at a and b share one format (cheap).
    bool SameFormat(int a, int b) const { return formatIndex_[a] == formatIndex_[b]; }

    int ParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
    const ParaFormat& ParaFormatOf(int paragraph) const { return paragraphs_[paragraph]; }
    // The paragraph that holds pos (a paragraph mark belongs to the paragraph it ends).
    int ParagraphOf(int pos) const;
    // First position of a paragraph.
    int ParagraphStart(int paragraph) const;

    // Replaces [first, last) by UTF-8 text in one format. "\r\n", "\n" and
    // "\r" become paragraph marks; '\t' and '\v' are kept and other control
    // characters dropped. A new paragraph takes the format of the one it is
    // split from; removed marks take their paragraph's format with them, so a
    // joined paragraph keeps the format of its last part. Returns the number
    // of characters inserted.
    int Replace(int first, int last, std::string_view utf8, const CharFormat& format);

    // Replaces [first, last) by a fragment. The fragment's paragraph marks
    // bring their paragraph formats; its last paragraph (which has no mark)
    // joins the paragraph it lands in. Returns the number of characters inserted.
    int ReplaceWithFragment(int first, int last, const Document& fragment);

    // Applies the masked attributes of `change` to [first, last), and to the
    // end mark when withEndMark.
    void ApplyCharFormat(int first, int last, const CharFormat& change, bool withEndMark);
    // Applies the masked attributes of `change` to paragraphs [first, last].
    void ApplyParaFormat(int firstParagraph, int lastParagraph, const ParaFormat& change);

    // The format of [first, last) (first < last) and the mask of its attributes
    // that hold for every character.
    CharFormat UniformCharFormat(int first, int last, uint32_t& mask) const;
    // The format of paragraphs [first, last] and the mask of uniform attributes.
    ParaFormat UniformParaFormat(int firstParagraph, int lastParagraph, uint32_t& mask) const;

    // Building a document front to back (the RTF reader uses these).
    void Append(char32_t c, const CharFormat& format);
    void AppendParagraphMark(const CharFormat& format, const ParaFormat& paragraph);
    void SetEndMark(const CharFormat& format, const ParaFormat& lastParagraph);
    // Turns a trailing paragraph mark into the end mark: "a\par" holds "a".
    void AbsorbTrailingMark();

    std::vector<Paragraph> Paragraphs() const;

    friend bool operator==(const Document& a, const Document& b);

private:
    uint32_t Intern(const CharFormat& f);
    void Insert(int pos, std::u32string_view chars, const std::vector<uint32_t>& formats);
    void Erase(int first, int last);

    std::u32string text_;
    std::vector<uint32_t> formatIndex_; // one per character, plus the end mark
    std::vector<CharFormat> formats_;   // distinct formats, canonical
    std::map<CharFormat, uint32_t> formatLookup_;
    std::vector<ParaFormat> paragraphs_; // one per paragraph mark, plus the last paragraph
};

} // namespace RichText
