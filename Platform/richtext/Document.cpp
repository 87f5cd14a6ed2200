/*
 * Keeps rich text as sequences that must stay in step: the characters, one format index per
 * character plus one for the end mark, and one paragraph format more than there are paragraph
 * marks. Character formats are interned in a table, so equal ones share an index. Replacing goes
 * through Erase and Insert, which adjust all sequences together, while the Append methods build a
 * document from front to back. Paragraphs turns the result into runs of equal format.
 */
#include "Platform/richtext/Document.h"

#include "Platform/richtext/RtfEscape.h"

#include <algorithm>

namespace RichText {

// Even an empty document has an end mark and one paragraph, so back() on either list is valid.
Document::Document() {
    formatIndex_.push_back(Intern(DefaultCharFormat()));
    paragraphs_.push_back(DefaultParaFormat());
}

// The canonical form is the key, so formats that differ only before that step get one index. The
// table only grows here, which keeps indices already handed out valid.
uint32_t Document::Intern(const CharFormat& f) {
    CharFormat c = CanonicalCharFormat(f);
    auto it = formatLookup_.find(c);
    if (it != formatLookup_.end())
        return it->second;
    const auto index = static_cast<uint32_t>(formats_.size());
    formats_.push_back(c);
    formatLookup_.emplace(std::move(c), index);
    return index;
}

std::string Document::Text(int first, int last) const {
    first = std::clamp(first, 0, Length());
    last = std::clamp(last, first, Length());
    std::string out;
    out.reserve(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i)
        AppendUtf8(out, text_[i]);
    return out;
}

// A mark belongs to the paragraph it ends: in "ab", mark, "cd", position 2 gives 0 and position 3
// gives 1.
int Document::ParagraphOf(int pos) const {
    pos = std::clamp(pos, 0, Length());
    return static_cast<int>(std::count(text_.begin(), text_.begin() + pos, ParagraphMark));
}

// The start is the position after the mark numbered paragraph. A number past the last paragraph
// gives Length().
int Document::ParagraphStart(int paragraph) const {
    if (paragraph <= 0)
        return 0;
    int seen = 0;
    for (int i = 0; i < Length(); ++i) {
        if (text_[i] == ParagraphMark && ++seen == paragraph)
            return i + 1;
    }
    return Length();
}

// Does not clamp: pos must lie in 0..Length(), and formats must hold one index per character.
void Document::Insert(int pos, std::u32string_view chars, const std::vector<uint32_t>& formats) {
    // Paragraph formats: each inserted mark splits the paragraph at pos, and
    // the new paragraphs take its format.
    const int para = ParagraphOf(pos);
    const auto marks = std::count(chars.begin(), chars.end(), ParagraphMark);
    paragraphs_.insert(paragraphs_.begin() + para, static_cast<size_t>(marks), paragraphs_[para]);
    text_.insert(static_cast<size_t>(pos), chars);
    formatIndex_.insert(formatIndex_.begin() + pos, formats.begin(), formats.end());
}

void Document::Erase(int first, int last) {
    if (first >= last)
        return;
    // Paragraph and marks are worked out before the text goes. Removing marks joins paragraphs,
    // and the joined one keeps the format of the last paragraph touched.
    const int para = ParagraphOf(first);
    const auto marks = std::count(text_.begin() + first, text_.begin() + last, ParagraphMark);
    paragraphs_.erase(paragraphs_.begin() + para, paragraphs_.begin() + para + marks);
    text_.erase(static_cast<size_t>(first), static_cast<size_t>(last - first));
    formatIndex_.erase(formatIndex_.begin() + first, formatIndex_.begin() + last);
}

int Document::Replace(int first, int last, std::string_view utf8, const CharFormat& format) {
    first = std::clamp(first, 0, Length());
    last = std::clamp(last, first, Length());
    std::u32string chars;
    chars.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = DecodeUtf8Lenient(utf8, pos);
        // Skips the second half of a "\r\n" pair, so that it does not count as two breaks.
        if (c == U'\r' && pos < utf8.size() && utf8[pos] == '\n')
            ++pos;
        if (c == U'\n')
            c = ParagraphMark;
        // Other control characters are dropped, so the count returned can be lower than the number
        // decoded.
        if (c < 0x20 && c != ParagraphMark && c != LineBreak && c != Tab)
            continue;
        chars += c;
    }
    Erase(first, last);
    Insert(first, chars, std::vector<uint32_t>(chars.size(), Intern(format)));
    return static_cast<int>(chars.size());
}

int Document::ReplaceWithFragment(int first, int last, const Document& fragment) {
    first = std::clamp(first, 0, Length());
    last = std::clamp(last, first, Length());
    Erase(first, last);
    std::vector<uint32_t> formats;
    formats.reserve(fragment.text_.size());
    // The fragment's indices refer to its own table, so each format is interned anew here.
    for (int i = 0; i < fragment.Length(); ++i)
        formats.push_back(Intern(fragment.CharFormatAt(i)));
    // Taken after erasing and before inserting. The fragment's last paragraph, which no mark ends,
    // runs into the text that follows and takes the format found here.
    const int para = ParagraphOf(first);
    Insert(first, fragment.text_, formats);
    // The fragment's complete paragraphs keep their own formats.
    for (int i = 0; i + 1 < fragment.ParagraphCount(); ++i)
        paragraphs_[para + i] = fragment.paragraphs_[i];
    return fragment.Length();
}

void Document::ApplyCharFormat(int first, int last, const CharFormat& change, bool withEndMark) {
    first = std::clamp(first, 0, Length());
    last = std::clamp(last, first, Length());
    // Runs of one format are changed once.
    uint32_t lastFrom = UINT32_MAX, lastTo = 0;
    // lastFrom starts at a value that is no real index, so the first call always works out a
    // format.
    auto update = [&](int i) {
        const uint32_t from = formatIndex_[i];
        if (from != lastFrom) {
            // Changes a copy, as other text may share the table entry.
            CharFormat f = formats_[from];
            RichText::ApplyCharFormat(f, change);
            lastFrom = from;
            lastTo = Intern(f);
        }
        formatIndex_[i] = lastTo;
    };
    for (int i = first; i < last; ++i)
        update(i);
    if (withEndMark)
        update(Length());
}

void Document::ApplyParaFormat(int firstParagraph, int lastParagraph, const ParaFormat& change) {
    firstParagraph = std::clamp(firstParagraph, 0, ParagraphCount() - 1);
    lastParagraph = std::clamp(lastParagraph, firstParagraph, ParagraphCount() - 1);
    for (int p = firstParagraph; p <= lastParagraph; ++p) {
        RichText::ApplyParaFormat(paragraphs_[p], change);
        // Made canonical again, as operator== compares the stored formats directly.
        paragraphs_[p] = CanonicalParaFormat(paragraphs_[p]);
    }
}

// The mask starts full and loses the bits in which a later character differs from the first. An
// empty range gives the format at first with a full mask.
CharFormat Document::UniformCharFormat(int first, int last, uint32_t& mask) const {
    first = std::clamp(first, 0, Length());
    last = std::clamp(last, first, Length());
    const CharFormat& head = CharFormatAt(first);
    mask = CFM_ALL;
    for (int i = first + 1; i < last && mask != 0; ++i) {
        // A character with its neighbour's index cannot clear further bits, so one comparison per
        // run is enough.
        if (formatIndex_[i] != formatIndex_[i - 1])
            mask &= CompareCharFormat(head, formats_[formatIndex_[i]]);
    }
    CharFormat out = head;
    out.dwMask = mask;
    return out;
}

ParaFormat Document::UniformParaFormat(int firstParagraph, int lastParagraph, uint32_t& mask) const {
    firstParagraph = std::clamp(firstParagraph, 0, ParagraphCount() - 1);
    lastParagraph = std::clamp(lastParagraph, firstParagraph, ParagraphCount() - 1);
    const ParaFormat& head = paragraphs_[firstParagraph];
    mask = PFM_ALL | PFM_OFFSETINDENT;
    for (int p = firstParagraph + 1; p <= lastParagraph; ++p)
        mask &= CompareParaFormat(head, paragraphs_[p]);
    ParaFormat out = head;
    out.dwMask = mask;
    return out;
}

void Document::Append(char32_t c, const CharFormat& format) {
    text_ += c;
    // Goes in before the last entry, which belongs to the end mark.
    formatIndex_.insert(formatIndex_.end() - 1, Intern(format));
}

void Document::AppendParagraphMark(const CharFormat& format, const ParaFormat& paragraph) {
    Append(ParagraphMark, format);
    // The mark completes the paragraph that was last until now; a default one is then opened for
    // the text to come.
    paragraphs_.back() = CanonicalParaFormat(paragraph);
    paragraphs_.push_back(DefaultParaFormat());
}

void Document::SetEndMark(const CharFormat& format, const ParaFormat& lastParagraph) {
    formatIndex_.back() = Intern(format);
    paragraphs_.back() = CanonicalParaFormat(lastParagraph);
}

void Document::AbsorbTrailingMark() {
    if (text_.empty() || text_.back() != ParagraphMark)
        return;
    text_.pop_back();
    formatIndex_.pop_back(); // the old end mark; the mark's format takes its place
    // Drops the empty paragraph behind the mark, so the one it ended becomes the last.
    paragraphs_.pop_back();
}

std::vector<Paragraph> Document::Paragraphs() const {
    std::vector<Paragraph> out;
    out.reserve(paragraphs_.size());
    out.push_back({paragraphs_[0], {}, {}});
    // Runs up to Length() itself, so that the end mark closes the last paragraph.
    for (int i = 0; i <= Length(); ++i) {
        Paragraph& p = out.back();
        if (i == Length() || text_[i] == ParagraphMark) {
            p.markFormat = CharFormatAt(i);
            if (i < Length())
                out.push_back({paragraphs_[out.size()], {}, {}});
            continue;
        }
        // A paragraph's first character always opens a run, and the short circuit keeps i - 1 from
        // being used at position 0.
        if (p.runs.empty() || !SameFormat(i, i - 1))
            p.runs.push_back({CharFormatAt(i), {}});
        AppendUtf8(p.runs.back().text, text_[i]);
    }
    return out;
}

bool operator==(const Document& a, const Document& b) {
    if (a.text_ != b.text_ || a.paragraphs_ != b.paragraphs_)
        return false;
    // Indices depend on the order of interning in each document, so the formats behind them are
    // compared.
    for (size_t i = 0; i < a.formatIndex_.size(); ++i) {
        if (a.formats_[a.formatIndex_[i]] != b.formats_[b.formatIndex_[i]])
            return false;
    }
    return true;
}

} // namespace RichText
