/*
 * Turns a document, or a range of it, into RTF in two passes. The first pass numbers the fonts and
 * colours in use, so the tables in the header exist before the body refers to them. The second
 * walks the characters and writes a control word only where the wanted format differs from the one
 * last written. For that the writer keeps a copy of the state a reader would hold at the same
 * point, and every format change has to update it. A flag records whether the next plain character
 * must be parted from a control word by a space.
 */
#include "Platform/richtext/RtfWriter.h"

#include "Platform/richtext/RtfEscape.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <unordered_map>

namespace RichText {

namespace {

using FontKey = std::tuple<std::string, uint8_t, uint8_t>; // face, charset, pitch and family

// Both the table and the lookups in Format build their key here, so two formats with equal keys
// share one \f number.
FontKey KeyOf(const CharFormat& f) {
    return {f.szFaceName, f.bCharSet, f.bPitchAndFamily};
}

// The Windows-1252 byte of a character, or 0 when it has none.
unsigned char Cp1252Byte(char32_t c) {
    // Built once, on the first call, by inverting the decoder for the upper half. ASCII is not in
    // it and gives 0; Char writes printable ASCII before it asks.
    static const std::unordered_map<char32_t, unsigned char> table = [] {
        std::unordered_map<char32_t, unsigned char> t;
        for (unsigned b = 0x80; b <= 0xFF; ++b)
            t.emplace(Cp1252ToUnicode(static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
        return t;
    }();
    auto it = table.find(c);
    return it == table.end() ? 0 : it->second;
}

// Half points as the reader stores them (rounded to 10 twips).
int32_t HalfPoints(int32_t twips) {
    // Halves round away from zero on both sides: 244 gives 24, 245 gives 25 and -25 gives -3. The
    // negative branch mirrors the positive one because integer division truncates towards zero.
    return twips >= 0 ? (twips + 5) / 10 : -((-twips + 5) / 10);
}

// Serves one Write call: the tables and the output build up in members, and the result is moved
// out at the end. The document is held by reference and must outlive the writer.
class Writer {
public:
    Writer(const Document& doc, int first, int last, bool whole)
        : doc_(doc), first_(first), last_(last), whole_(whole) {}

    std::string Write() {
        // Has to come first: Format looks fonts and colours up with at(), which throws for one
        // that was not collected.
        CollectTables();
        out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (const auto& [key, index] : fontOrder_) {
            const auto& [face, charset, pitchFamily] = *key;
            static const char* const families[] = {"fnil",    "froman",  "fswiss",
                                                   "fmodern", "fscript", "fdecor"};
            out_ += "{\\f";
            Number(index);
            out_ += '\\';
            // The high four bits pick the family and the low two the pitch: 0x22 gives \fswiss and
            // \fprq2. The cap at 5 keeps larger family values inside the array.
            out_ += families[std::min(pitchFamily >> 4, 5)];
            if (pitchFamily & 3) {
                out_ += "\\fprq";
                Number(pitchFamily & 3);
            }
            out_ += "\\fcharset";
            Number(charset);
            out_ += ' ';
            out_ += EscapeRtfFontName(face);
            out_ += ";}";
        }
        out_ += "}";
        if (!colors_.empty()) {
            // The lone semicolon is the empty entry 0, which stands for the automatic colour, so
            // real colours count from 1.
            out_ += "\n{\\colortbl ;";
            // The map is sorted by colour value, but the table must follow the index numbers, so
            // the entries are put back in index order first.
            std::vector<COLORREF> byIndex(colors_.size());
            for (const auto& [c, i] : colors_)
                byIndex[i - 1] = c;
            for (COLORREF c : byIndex) {
                out_ += "\\red";
                // Red is in the low byte: 0x00FF8000 is written as red 0, green 128, blue 255.
                Number(c & 0xFF);
                out_ += "\\green";
                Number((c >> 8) & 0xFF);
                out_ += "\\blue";
                Number((c >> 16) & 0xFF);
                out_ += ';';
            }
            out_ += '}';
        }
        out_ += '\n';
        Word("uc", 1);

        // What the reader holds before any control: the default format in font 0.
        cur_ = DefaultCharFormat();
        // There is always a first font, since CollectTables adds one even for an empty document or
        // range. It has index 0, the one \deff0 names.
        const FontKey& f0 = *fontOrder_.front().first;
        cur_.szFaceName = std::get<0>(f0);
        cur_.bCharSet = std::get<1>(f0);
        cur_.bPitchAndFamily = std::get<2>(f0);
        curPara_ = DefaultParaFormat();

        int para = doc_.ParagraphOf(first_);
        // A fragment that starts in mid-paragraph still gets that paragraph's format.
        Paragraph(doc_.ParaFormatOf(para));
        for (int i = first_; i < last_; ++i) {
            const char32_t c = doc_.At(i);
            Format(doc_.CharFormatAt(i));
            if (c == ParagraphMark) {
                Word("par");
                out_ += '\n';
                // The newline already ends the control word, so the next character needs no space.
                delimit_ = false;
                // When a fragment ends with a mark, nothing in it belongs to the next paragraph,
                // so that format is left out. A whole document still has its last paragraph to
                // describe, even if empty.
                if (i + 1 < last_ || whole_)
                    Paragraph(doc_.ParaFormatOf(++para));
                continue;
            }
            Char(c, doc_.CharFormatAt(i).bCharSet);
        }
        if (whole_) {
            // The end mark has a character format of its own, at position Length(), and it is
            // written before the closing \par.
            Format(doc_.CharFormatAt(doc_.Length()));
            Word("par");
            out_ += '\n';
        }
        out_ += '}';
        return std::move(out_);
    }

private:
    void CollectTables() {
        auto add = [&](const CharFormat& f) {
            // The size is taken before the insertion, so it is the next free index: 0 for the
            // first font. Colours add 1 to skip the automatic entry.
            auto [it, inserted] = fonts_.emplace(KeyOf(f), static_cast<int>(fonts_.size()));
            if (inserted)
                fontOrder_.emplace_back(&it->first, it->second);
            if (!(f.dwEffects & CFE_AUTOCOLOR))
                colors_.emplace(f.crTextColor, static_cast<int>(colors_.size()) + 1);
        };
        for (int i = first_; i < last_; ++i) {
            // Only the first character of each run of equal format is looked up.
            if (i == first_ || !doc_.SameFormat(i, i - 1))
                add(doc_.CharFormatAt(i));
        }
        // Adds the format of the end mark, or for an empty fragment the one at its position, so
        // that the font table is never empty.
        if (whole_ || first_ == last_)
            add(doc_.CharFormatAt(whole_ ? doc_.Length() : first_));
    }

    void Number(long v) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }

    void Word(const char* w) {
        out_ += '\\';
        out_ += w;
        // Stays set after a number too: without a space, the text "5" after \fs20 would read as
        // \fs205.
        delimit_ = true;
    }

    void Word(const char* w, long v) {
        Word(w);
        Number(v);
    }

    void Paragraph(const ParaFormat& p) {
        if (p == curPara_)
            return;
        curPara_ = p;
        // \pard puts the reader back to the default paragraph, so everything that is not default
        // has to follow again, not just what changed.
        Word("pard");
        if (p.wNumbering != 0)
            Numbering(p);
        if (p.wAlignment == PFA_CENTER)
            Word("qc");
        else if (p.wAlignment == PFA_RIGHT)
            Word("qr");
        else if (p.wAlignment == PFA_JUSTIFY)
            Word("qj");
        // dxStartIndent places the first line and dxOffset moves the later ones relative to it,
        // while RTF measures the first line from the others. Start 360 and offset 360 give \li720
        // \fi-360, so the first line begins at 360.
        const long fi = -static_cast<long>(p.dxOffset);
        const long li = static_cast<long>(p.dxStartIndent) + p.dxOffset;
        if (li != 0)
            Word("li", li);
        if (fi != 0)
            Word("fi", fi);
        if (p.dxRightIndent != 0)
            Word("ri", p.dxRightIndent);
        if (p.dySpaceBefore != 0)
            Word("sb", p.dySpaceBefore);
        if (p.dySpaceAfter != 0)
            Word("sa", p.dySpaceAfter);
        // With \slmult1 the value counts in 240ths of a line, so 360 is one and a half. Rule 5
        // holds twentieths: 20 * 12 = 240 is single spacing. Without it, a positive value is a
        // minimum in twips and a negative one is exact.
        switch (p.bLineSpacingRule) {
        case 1:
            Word("sl", 360);
            Word("slmult", 1);
            break;
        case 2:
            Word("sl", 480);
            Word("slmult", 1);
            break;
        case 3:
            Word("sl", p.dyLineSpacing);
            Word("slmult", 0);
            break;
        case 4:
            Word("sl", -static_cast<long>(p.dyLineSpacing));
            Word("slmult", 0);
            break;
        case 5:
            Word("sl", static_cast<long>(p.dyLineSpacing) * 12);
            Word("slmult", 1);
            break;
        default:
            break;
        }
        for (int i = 0; i < p.cTabCount; ++i)
            Word("tx", p.rgxTabs[i]);
    }

    void Numbering(const ParaFormat& p) {
        out_ += "{\\*";
        Word("pn");
        if (p.wNumbering == PFN_BULLET) {
            Word("pnlvlblt");
        } else {
            Word(p.wNumberingStyle == PFNS_NONUMBER ? "pnlvlcont" : "pnlvlbody");
            static const char* const types[] = {"pndec", "pnlcltr", "pnucltr", "pnlcrm", "pnucrm"};
            // Bullets were handled above and Paragraph filters out 0, so wNumbering must be one of
            // the five kinds counted from PFN_ARABIC to stay inside the array.
            Word(types[p.wNumbering - PFN_ARABIC]);
            Word("pnstart", p.wNumberingStart);
        }
        Word("pnindent", p.wNumberingTab);
        if (p.wNumbering == PFN_BULLET)
            out_ += "{\\pntxtb\\u8226?}";
        else if (p.wNumberingStyle == PFNS_PARENS)
            out_ += "{\\pntxtb (}{\\pntxta )}";
        else if (p.wNumberingStyle == PFNS_PAREN)
            out_ += "{\\pntxta )}";
        else if (p.wNumberingStyle == PFNS_PERIOD)
            out_ += "{\\pntxta .}";
        out_ += '}';
        // The closing brace ends any control word before it.
        delimit_ = false;
    }

    void Format(const CharFormat& f) {
        if (f == cur_)
            return;
        auto effect = [&](uint32_t bit, const char* on, const char* off) {
            if ((f.dwEffects & bit) != (cur_.dwEffects & bit))
                Word((f.dwEffects & bit) ? on : off);
        };
        effect(CFE_BOLD, "b", "b0");
        effect(CFE_ITALIC, "i", "i0");
        effect(CFE_UNDERLINE, "ul", "ulnone");
        effect(CFE_STRIKEOUT, "strike", "strike0");
        effect(CFE_PROTECTED, "protect", "protect0");
        if (KeyOf(f) != KeyOf(cur_))
            Word("f", fonts_.at(KeyOf(f)));
        // Compared after rounding: 195 twips becomes \fs20, and if the reader already holds 200
        // nothing is written. The minimum of 1 keeps a zero or negative height from being written.
        const int32_t hp = std::max(1, HalfPoints(f.yHeight));
        if (hp * 10 != cur_.yHeight)
            Word("fs", hp);
        const bool autoColor = f.dwEffects & CFE_AUTOCOLOR;
        // Written when automatic is switched on or off, or when two explicit colours differ; the
        // colour value of an automatic format is ignored.
        if (autoColor != static_cast<bool>(cur_.dwEffects & CFE_AUTOCOLOR) ||
            (!autoColor && f.crTextColor != cur_.crTextColor))
            Word("cf", autoColor ? 0 : colors_.at(f.crTextColor));
        const int32_t up = HalfPoints(f.yOffset);
        if (up * 10 != cur_.yOffset) {
            if (up >= 0)
                Word("up", up);
            else
                Word("dn", -up);
        }
        cur_ = f;
        // Keeps what the reader will have after rounding, not what was asked for. Otherwise later
        // comparisons would drift from the reader's state.
        cur_.yHeight = hp * 10;
        cur_.yOffset = up * 10;
    }

    void Char(char32_t c, uint8_t charset) {
        if (c == Tab || c == LineBreak) {
            Word(c == Tab ? "tab" : "line");
            return;
        }
        if (c >= 0x20 && c < 0x80) {
            // The reader swallows one space after a control word, so even a text space needs this
            // extra one in front.
            if (delimit_)
                out_ += ' ';
            delimit_ = false;
            if (c == '\\' || c == '{' || c == '}')
                out_ += '\\';
            out_ += static_cast<char>(c);
            return;
        }
        unsigned char byte = 0;
        // In a symbol font the code is itself the byte, with no code page between; codes above
        // 0xFF go out as Unicode below.
        if (charset == SYMBOL_CHARSET)
            byte = c <= 0xFF ? static_cast<unsigned char>(c) : 0;
        else
            byte = Cp1252Byte(c);
        // The euro sign U+20AC, for one, has byte 0x80 and becomes \'80. Two hex digits have a
        // fixed length, so no space is needed after them.
        if (byte != 0) {
            static const char hex[] = "0123456789abcdef";
            out_ += "\\'";
            out_ += hex[byte >> 4];
            out_ += hex[byte & 15];
            delimit_ = false;
            return;
        }
        std::string utf8;
        AppendUtf8(utf8, c);
        out_ += EscapeRtf(utf8);
        delimit_ = false;
    }

    const Document& doc_;
    int first_, last_;
    bool whole_;
    std::string out_;
    bool delimit_ = false; // a control word was written last and text must be set apart
    std::map<FontKey, int> fonts_;
    // Fonts in index order, since fonts_ is sorted by key. The pointers lead to keys inside
    // fonts_, whose nodes stay put as it grows.
    std::vector<std::pair<const FontKey*, int>> fontOrder_;
    std::map<COLORREF, int> colors_;
    CharFormat cur_;
    ParaFormat curPara_;
};

} // namespace

// The range covers all characters, and the whole flag adds the end mark.
std::string WriteRtf(const Document& doc) {
    return Writer(doc, 0, doc.Length(), true).Write();
}

std::string WriteRtfRange(const Document& doc, int first, int last) {
    first = std::clamp(first, 0, doc.Length());
    // Clamped against the new first, so a reversed range becomes empty: with 5 characters, (4, 2)
    // turns into (4, 4).
    last = std::clamp(last, first, doc.Length());
    return Writer(doc, first, last, false).Write();
}

} // namespace RichText
