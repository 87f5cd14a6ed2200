#include "Platform/richtext/RtfReader.h"

#include "Platform/richtext/RtfEscape.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>

namespace RichText {

namespace {

constexpr size_t MaxDepth = 256;     // saved group states; deeper groups share the innermost
constexpr size_t MaxWordLength = 32; // longer control words are unknown words
constexpr int MaxFallback = 16;      // \ucN
constexpr int MaxHalfPoints = 3276;  // \fsN
constexpr size_t MaxTextInPn = 32;   // \pntxta and \pntxtb
constexpr int32_t MaxLength = 1'000'000;

// Decides what words and characters mean at the moment. It is part of State, so a destination
// lasts until its group closes and is inherited by the groups inside it.
enum class Dest { Text, FontTable, ColorTable, Skip, Pn, PnTextBefore, PnTextAfter };

// Whatever a closing brace must undo belongs here. The font and colour tables, \deff and the
// collected numbering texts are Reader members instead, because they have to outlive the group
// that set them.
struct State {
    Dest dest = Dest::Text;
    int font = -1; // -1: the default font (\deff)
    CharFormat cf;
    ParaFormat pf;
    // Kept apart from pf because \li and \fi can come in either order; Paragraph combines them
    // when a format is needed. The same goes for sl and slmult.
    int32_t li = 0, fi = 0; // \li, \fi as written
    int32_t sl = 0, slmult = 0;
    int uc = 1;
};

// family uses the high four bits and pitch the low two, so Resolve can join them: \fswiss with
// \fprq2 gives 0x22.
struct FontEntry {
    std::string name;
    uint8_t charset = ANSI_CHARSET;
    uint8_t family = 0;
    uint8_t pitch = 0;
};

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes 64 bits so that callers can add or negate before the range is applied.
int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi));
}

// Groups whose content is not document text. pntext and listtext hold a ready-made copy of the
// bullet or number, which would otherwise appear as text beside the paragraph's numbering. fldinst
// is listed but fldrslt is not, so a field contributes its result and not its instruction.
const std::unordered_set<std::string_view>& SkippedDestinations() {
    static const std::unordered_set<std::string_view> words = {"stylesheet",
                                                               "info",
                                                               "pict",
                                                               "object",
                                                               "header",
                                                               "headerl",
                                                               "headerr",
                                                               "headerf",
                                                               "footer",
                                                               "footerl",
                                                               "footerr",
                                                               "footerf",
                                                               "footnote",
                                                               "pntext",
                                                               "listtext",
                                                               "filetbl",
                                                               "revtbl",
                                                               "rsidtbl",
                                                               "listtable",
                                                               "listoverridetable",
                                                               "fldinst",
                                                               "shp",
                                                               "shppict",
                                                               "nonshppict",
                                                               "themedata",
                                                               "xmlnstbl",
                                                               "latentstyles",
                                                               "datastore",
                                                               "colorschememapping",
                                                               "generator",
                                                               "template",
                                                               "annotation",
                                                               "atnid",
                                                               "atnauthor",
                                                               "bkmkstart",
                                                               "bkmkend",
                                                               "comment",
                                                               "doccomm",
                                                               "keywords",
                                                               "operator",
                                                               "subject",
                                                               "title",
                                                               "author",
                                                               "company",
                                                               "userprops",
                                                               "docvar",
                                                               "xe",
                                                               "tc",
                                                               "txe",
                                                               "mmathPr",
                                                               "pgdsctbl",
                                                               "protusertbl",
                                                               "ftnsep",
                                                               "ftnsepc",
                                                               "aftnsep",
                                                               "aftnsepc",
                                                               "ftncn",
                                                               "aftncn",
                                                               "objdata",
                                                               "result"};
    return words;
}

class Reader {
public:
    // in_ is only a view, so the caller's text must outlive the Reader.
    Reader(std::string_view in, bool fragment) : in_(in), fragment_(fragment) {}

    // Good for one call, since the document is moved out at the end. Reading stops when the
    // outermost group closes, and anything after it is ignored.
    Document Read(RtfReadReport& report) {
        st_.cf = DefaultCharFormat();
        st_.pf = DefaultParaFormat();
        bool closed = false;
        while (pos_ < in_.size() && !closed) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                skip_ = 0;
                star_ = false;
                Push();
            } else if (c == '}') {
                ++pos_;
                skip_ = 0;
                star_ = false;
                closed = Pop(report);
            } else if (c == '\\') {
                ReadControl();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                // Raw line ends only wrap the RTF source. They add no text and do not count as
                // fallback characters.
                ++pos_;
            } else {
                ++pos_;
                star_ = false;
                if (skip_ > 0) {
                    --skip_;
                    continue;
                }
                OnByte(static_cast<unsigned char>(c));
            }
        }
        if (!closed) {
            report.truncated = true;
            final_ = st_;
        }
        report.limited = limited_;
        // Input cut off inside the font table can leave an entry open. It is stored before
        // Resolve, which may need it for the end mark.
        CommitFont();
        doc_.SetEndMark(Resolve(final_), Paragraph(final_));
        if (!fragment_)
            doc_.AbsorbTrailingMark();
        return std::move(doc_);
    }

private:
    // Beyond MaxDepth groups are only counted, so that their closing braces still pair up. After
    // 258 opening braces 256 states are saved and overflow_ is 2; the next two closing braces just
    // count it down, and the third restores a state.
    void Push() {
        if (stack_.size() >= MaxDepth) {
            ++overflow_;
            limited_ = true;
            return;
        }
        stack_.push_back(st_);
    }

    // Returns true when the outermost group has closed.
    bool Pop(RtfReadReport& report) {
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.empty()) {
            report.unbalanced = true;
            final_ = st_;
            return true;
        }
        // The inner state is kept past the restore because the steps below need the values it had
        // when the group ended.
        State child = std::move(st_);
        st_ = std::move(stack_.back());
        stack_.pop_back();
        // Stores an entry that lacks its ';'. If the ';' was there, CommitFont has already run and
        // this does nothing. A starred group inside an entry has the destination Skip, so closing
        // it leaves the entry open.
        if (child.dest == Dest::FontTable)
            CommitFont();
        // Acts only when the \pn group itself closes, not a group nested in it. By now st_ is the
        // surrounding state, which receives the numbering.
        if (child.dest == Dest::Pn && st_.dest != Dest::Pn)
            EndNumbering(child);
        if (stack_.empty()) {
            // The end mark takes the formatting in force at the end of the text, not the defaults
            // just restored from before the first brace.
            final_ = std::move(child);
            return true;
        }
        return false;
    }

    void ReadControl() {
        ++pos_; // the backslash
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (IsAlpha(c)) {
            std::string word;
            while (pos_ < in_.size() && IsAlpha(in_[pos_])) {
                // Stores at most one letter more than MaxWordLength. That makes an overlong word
                // differ from every known one, while the loop still consumes all of it.
                if (word.size() <= MaxWordLength)
                    word += in_[pos_];
                ++pos_;
            }
            bool negative = false;
            // A hyphen is a sign only with a digit after it, so in \par-x it stays in the text.
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            bool hasParam = false;
            int64_t value = 0;
            while (pos_ < in_.size() && IsDigit(in_[pos_])) {
                hasParam = true;
                // Further digits are consumed but not added. The value stays below
                // 100,000,000,000, which fits 64 bits, and is clamped afterwards.
                if (value < 10'000'000'000)
                    value = value * 10 + (in_[pos_] - '0');
                ++pos_;
            }
            // One space ends the word and belongs to it; a second one is text.
            if (pos_ < in_.size() && in_[pos_] == ' ')
                ++pos_;
            // The lower limit is -INT32_MAX, so the parameter can be negated without overflow.
            const int32_t param = Clamp(negative ? -value : value, -INT32_MAX, INT32_MAX);
            OnWord(word, hasParam, param);
            return;
        }
        ++pos_;
        if (c == '\'') {
            int value = 0, digits = 0;
            while (digits < 2 && pos_ < in_.size() && RichText::HexDigitValue(in_[pos_]) >= 0) {
                value = value * 16 + RichText::HexDigitValue(in_[pos_]);
                ++pos_;
                ++digits;
            }
            star_ = false;
            // A hex escape counts as one fallback character, whatever its digits.
            if (skip_ > 0) {
                --skip_;
                return;
            }
            if (digits > 0)
                OnChar(Decode(static_cast<unsigned char>(value)));
            return;
        }
        // Remembered for the next control word, where OnWord reads it.
        if (c == '*') {
            star_ = true;
            return;
        }
        star_ = false;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            OnChar(static_cast<unsigned char>(c));
            break;
        case '~':
            OnChar(0x00A0);
            break;
        case '_':
            OnChar(0x2011);
            break;
        case '\r':
        case '\n':
            OnWord("par", false, 0);
            break;
        default: // \- optional hyphen, \| \: and others: nothing
            break;
        }
    }

    void OnWord(std::string_view w, bool hasParam, int32_t n) {
        const bool star = star_;
        star_ = false;
        // Tested before everything else because the raw bytes may contain braces and backslashes,
        // which would upset the group count even in a skipped group. A count past the end of the
        // input is cut to what is left and reported as limited.
        if (w == "bin") {
            // Binary data: skipped whole, whatever the destination.
            const size_t count = hasParam && n > 0 ? static_cast<size_t>(n) : 0;
            if (count > in_.size() - pos_)
                limited_ = true;
            pos_ += std::min(count, in_.size() - pos_);
            return;
        }
        if (st_.dest == Dest::Skip)
            return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (w == "u" && !hasParam)
            return;
        // Destinations.
        if (w == "pn") {
            // Collects in this group's own state, starting from no numbering; nothing reaches the
            // paragraph until EndNumbering. It is tested before the star because \pn is normally
            // written as {\*\pn ...}, which would otherwise be skipped.
            st_.dest = Dest::Pn;
            st_.pf.wNumbering = 0;
            st_.pf.wNumberingStart = 1;
            st_.pf.wNumberingStyle = PFNS_PLAIN;
            st_.pf.wNumberingTab = 0;
            pnBefore_.clear();
            pnAfter_.clear();
            return;
        }
        if ((w == "pntxta" || w == "pntxtb") && st_.dest == Dest::Pn) {
            st_.dest = w == "pntxta" ? Dest::PnTextAfter : Dest::PnTextBefore;
            return;
        }
        // A star marks a destination that readers may ignore, so any starred word not handled
        // above turns the rest of its group off. A listed word does so without a star.
        if (star || SkippedDestinations().contains(w)) {
            st_.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            st_.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            st_.dest = Dest::ColorTable;
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
            return;
        }
        switch (st_.dest) {
        case Dest::FontTable:
            OnFontWord(w, hasParam, n);
            return;
        case Dest::ColorTable:
            if (w == "red" || w == "green" || w == "blue") {
                const int v = Clamp(n, 0, 255);
                (w == "red" ? red_ : w == "green" ? green_ : blue_) = v;
                colorGiven_ = true;
            }
            return;
        case Dest::Pn:
            OnNumberingWord(w, hasParam, n);
            return;
        case Dest::PnTextBefore:
        case Dest::PnTextAfter:
        case Dest::Skip:
            return;
        case Dest::Text:
            break;
        }
        OnTextWord(w, hasParam, n);
    }

    void OnFontWord(std::string_view w, bool hasParam, int32_t n) {
        // A new \f also closes the entry before it, in case that one had no ';'.
        if (w == "f") {
            CommitFont();
            fontOpen_ = true;
            fontNumber_ = n;
            font_ = FontEntry();
        } else if (w == "fcharset") {
            font_.charset = static_cast<uint8_t>(Clamp(n, 0, 255));
        } else if (w == "fprq") {
            font_.pitch = static_cast<uint8_t>(Clamp(n, 0, 2));
        } else if (w == "fnil") {
            font_.family = 0x00;
        } else if (w == "froman") {
            font_.family = 0x10;
        } else if (w == "fswiss") {
            font_.family = 0x20;
        } else if (w == "fmodern") {
            font_.family = 0x30;
        } else if (w == "fscript") {
            font_.family = 0x40;
        } else if (w == "fdecor") {
            font_.family = 0x50;
        } else if (w == "u") {
            OnUnicode(n);
        }
        (void)hasParam;
    }

    void OnNumberingWord(std::string_view w, bool hasParam, int32_t n) {
        ParaFormat& pf = st_.pf;
        if (w == "pnlvlblt") {
            pf.wNumbering = PFN_BULLET;
        } else if (w == "pnlvlbody" || w == "pnlvlcont") {
            // Arabic is only the default: a number type already set by an earlier word such as
            // \pnlcltr is kept, while a bullet is replaced.
            if (pf.wNumbering == 0 || pf.wNumbering == PFN_BULLET)
                pf.wNumbering = PFN_ARABIC;
            if (w == "pnlvlcont")
                pnContinue_ = true;
        } else if (w == "pndec") {
            SetNumberType(PFN_ARABIC);
        } else if (w == "pnlcltr") {
            SetNumberType(PFN_LCLETTER);
        } else if (w == "pnucltr") {
            SetNumberType(PFN_UCLETTER);
        } else if (w == "pnlcrm") {
            SetNumberType(PFN_LCROMAN);
        } else if (w == "pnucrm") {
            SetNumberType(PFN_UCROMAN);
        } else if (w == "pnstart" && hasParam) {
            pf.wNumberingStart = static_cast<uint16_t>(Clamp(n, 0, 0xFFFF));
        } else if (w == "pnindent" && hasParam) {
            pf.wNumberingTab = static_cast<uint16_t>(Clamp(n, 0, 0x7FFF));
        }
    }

    void SetNumberType(uint16_t type) {
        // Once \pnlvlblt has chosen a bullet, a number type in the same group does not change it.
        if (st_.pf.wNumbering != PFN_BULLET)
            st_.pf.wNumbering = type;
    }

    // Copies only the numbering fields, so the paragraph keeps its own alignment and spacing. The
    // style follows from the collected texts: "(" with ")" gives (1), ")" alone gives 1), "."
    // gives 1., and anything else is plain. \pnlvlcont overrides them all with no number.
    void EndNumbering(const State& pn) {
        ParaFormat& pf = st_.pf;
        pf.wNumbering = pn.pf.wNumbering;
        pf.wNumberingStart = pn.pf.wNumberingStart;
        pf.wNumberingTab = pn.pf.wNumberingTab;
        if (pnContinue_)
            pf.wNumberingStyle = PFNS_NONUMBER;
        else if (pnBefore_ == "(" && pnAfter_ == ")")
            pf.wNumberingStyle = PFNS_PARENS;
        else if (pnAfter_ == ")")
            pf.wNumberingStyle = PFNS_PAREN;
        else if (pnAfter_ == ".")
            pf.wNumberingStyle = PFNS_PERIOD;
        else
            pf.wNumberingStyle = PFNS_PLAIN;
        pnContinue_ = false;
    }

    void OnTextWord(std::string_view w, bool hasParam, int32_t n) {
        CharFormat& cf = st_.cf;
        ParaFormat& pf = st_.pf;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || n != 0;
        auto effect = [&](uint32_t bit, bool set) {
            cf.dwEffects = set ? (cf.dwEffects | bit) : (cf.dwEffects & ~bit);
        };
        auto length = [&](int32_t v) { return Clamp(v, -MaxLength, MaxLength); };

        if (w == "par") {
            doc_.AppendParagraphMark(Resolve(st_), Paragraph(st_));
        } else if (w == "line") {
            OnChar(LineBreak);
        } else if (w == "tab") {
            OnChar(Tab);
        } else if (w == "u") {
            OnUnicode(n);
        } else if (w == "uc") {
            st_.uc = Clamp(n, 0, MaxFallback);
        } else if (w == "deff") {
            deff_ = n;
        } else if (w == "plain") {
            Plain();
        } else if (w == "pard") {
            pf = DefaultParaFormat();
            // These lie outside pf, so resetting pf alone would let the old indents and line
            // spacing return through Paragraph.
            st_.li = st_.fi = st_.sl = st_.slmult = 0;
        } else if (w == "b") {
            effect(CFE_BOLD, on);
        } else if (w == "i") {
            effect(CFE_ITALIC, on);
        } else if (w == "ulnone") {
            effect(CFE_UNDERLINE, false);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "uldashd" ||
                   w == "uldashdd" || w == "ulw" || w == "ulth" || w == "ulwave" || w == "ulhair") {
            effect(CFE_UNDERLINE, on);
        } else if (w == "strike") {
            effect(CFE_STRIKEOUT, on);
        } else if (w == "protect") {
            effect(CFE_PROTECTED, on);
        } else if (w == "f") {
            // A number missing from the table leaves the current font in force.
            if (fonts_.contains(n))
                st_.font = n;
        } else if (w == "fs") {
            // Half-points to twips: \fs24 becomes 240, which is 12 points.
            cf.yHeight = Clamp(hasParam ? n : 24, 1, MaxHalfPoints) * 10;
        } else if (w == "cf") {
            // \cf0, a number past the table and an entry without components all select the
            // automatic colour.
            if (n > 0 && static_cast<size_t>(n) < colors_.size() && colors_[n]) {
                cf.crTextColor = *colors_[n];
                effect(CFE_AUTOCOLOR, false);
            } else {
                cf.crTextColor = 0;
                effect(CFE_AUTOCOLOR, true);
            }
        } else if (w == "up") {
            cf.yOffset = Clamp(hasParam ? n : 6, -MaxHalfPoints, MaxHalfPoints) * 10;
        } else if (w == "dn") {
            cf.yOffset = -Clamp(hasParam ? n : 6, -MaxHalfPoints, MaxHalfPoints) * 10;
        } else if (w == "ql") {
            pf.wAlignment = PFA_LEFT;
        } else if (w == "qc") {
            pf.wAlignment = PFA_CENTER;
        } else if (w == "qr") {
            pf.wAlignment = PFA_RIGHT;
        } else if (w == "qj") {
            pf.wAlignment = PFA_JUSTIFY;
        } else if (w == "li") {
            st_.li = length(n);
        } else if (w == "fi") {
            st_.fi = length(n);
        } else if (w == "ri") {
            pf.dxRightIndent = length(n);
        } else if (w == "sb") {
            pf.dySpaceBefore = length(n);
        } else if (w == "sa") {
            pf.dySpaceAfter = length(n);
        } else if (w == "sl") {
            st_.sl = length(n);
        } else if (w == "slmult") {
            st_.slmult = n;
        } else if (w == "tx") {
            if (pf.cTabCount < MAX_TAB_STOPS)
                pf.rgxTabs[pf.cTabCount++] = Clamp(n, 0, MaxLength);
        } else if (w == "emdash") {
            OnChar(0x2014);
        } else if (w == "endash") {
            OnChar(0x2013);
        } else if (w == "emspace") {
            OnChar(0x2003);
        } else if (w == "enspace") {
            OnChar(0x2002);
        } else if (w == "bullet") {
            OnChar(0x2022);
        } else if (w == "lquote") {
            OnChar(0x2018);
        } else if (w == "rquote") {
            OnChar(0x2019);
        } else if (w == "ldblquote") {
            OnChar(0x201C);
        } else if (w == "rdblquote") {
            OnChar(0x201D);
        }
    }

    void Plain() {
        st_.cf = DefaultCharFormat();
        st_.font = -1;
    }

    // The paragraph format of the state, with \li \fi and \sl \slmult applied.
    static ParaFormat Paragraph(const State& s) {
        ParaFormat pf = s.pf;
        // \fi is relative to \li, while dxOffset moves the later lines relative to the first.
        // \li720\fi-360 gives a start of 360 and an offset of 360, so the later lines begin at
        // 720.
        pf.dxStartIndent = Clamp(int64_t(s.li) + s.fi, -MaxLength, MaxLength);
        pf.dxOffset = -s.fi;
        if (s.sl == 0) {
            pf.bLineSpacingRule = 0;
            pf.dyLineSpacing = 0;
        } else if (s.slmult != 0) {
            // As a multiple of the line height the sign has no meaning: \sl360\slmult1 gives 30
            // twentieths, or one and a half lines. Without \slmult a positive \sl is a minimum
            // height (rule 3) and a negative one an exact height (rule 4).
            const int32_t v = s.sl < 0 ? -s.sl : s.sl;
            pf.bLineSpacingRule = 5;
            pf.dyLineSpacing = (v + 6) / 12; // 240ths of a line to 20ths
        } else if (s.sl > 0) {
            pf.bLineSpacingRule = 3;
            pf.dyLineSpacing = s.sl;
        } else {
            pf.bLineSpacingRule = 4;
            pf.dyLineSpacing = -s.sl;
        }
        return CanonicalParaFormat(pf);
    }

    const FontEntry* FontOf(const State& s) const {
        // \deff is applied here and not when text is read into the state, so it also serves states
        // saved before it was known. Null means the table has no such font, and Resolve then keeps
        // the format's own face.
        auto it = fonts_.find(s.font >= 0 ? s.font : deff_);
        return it == fonts_.end() ? nullptr : &it->second;
    }

    CharFormat Resolve(const State& s) const {
        CharFormat cf = s.cf;
        if (const FontEntry* f = FontOf(s)) {
            cf.szFaceName = f->name;
            cf.bCharSet = f->charset;
            cf.bPitchAndFamily = static_cast<uint8_t>(f->family | f->pitch);
        }
        return cf;
    }

    // Does nothing unless an entry is open, so every place that might end one can call it. The
    // first definition of a number wins, and later duplicates are dropped.
    void CommitFont() {
        if (!fontOpen_)
            return;
        fontOpen_ = false;
        font_.name = NormalizeFaceName(fontName_);
        fontName_.clear();
        if (!fonts_.contains(fontNumber_) && fonts_.size() < 4096)
            fonts_.emplace(fontNumber_, font_);
    }

    void OnByte(unsigned char b) {
        // Only a raw ';' ends an entry. One written as \'3b goes straight to OnChar and becomes
        // part of the name, which is what EscapeRtfFontName relies on.
        if (b == ';' && st_.dest == Dest::FontTable) {
            CommitFont();
            return;
        }
        if (b == ';' && st_.dest == Dest::ColorTable) {
            // An entry without components still takes a place, because \cf counts positions.
            // ";\red255;" stores nothing at 0 and 0x000000FF at 1, so \cf1 is red.
            if (colors_.size() < 4096) {
                if (colorGiven_)
                    colors_.push_back(static_cast<COLORREF>(red_ | (green_ << 8) | (blue_ << 16)));
                else
                    colors_.push_back(std::nullopt);
            }
            red_ = green_ = blue_ = 0;
            colorGiven_ = false;
            return;
        }
        OnChar(Decode(b));
    }

    // A byte of the text in the current font's character set.
    char32_t Decode(unsigned char b) const {
        if (b < 0x80)
            return b;
        // Inside the font table the entry being read decides, so its \fcharset must come before
        // the name. A symbol font's byte is kept as its own code: 0xB7 stays U+00B7. Bytes of
        // other character sets are read as Windows-1252.
        const FontEntry* f = st_.dest == Dest::FontTable ? &font_ : FontOf(st_);
        return f && f->charset == SYMBOL_CHARSET ? char32_t(b) : Cp1252ToUnicode(b);
    }

    void OnUnicode(int32_t n) {
        skip_ = st_.uc;
        if (n < 0)
            n += 65536;
        char32_t c = (n < 0 || n > 0xFFFF) ? char32_t(0xFFFD) : char32_t(n);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (highSurrogate_) {
                // Cleared first, or OnChar would report the same unpaired half again.
                highSurrogate_ = 0;
                OnChar(0xFFFD);
            }
            highSurrogate_ = c; // completed by the next \u
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            // A low half with nothing waiting becomes the replacement character.
            c = highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00)
                               : char32_t(0xFFFD);
            highSurrogate_ = 0;
        }
        OnChar(c);
    }

    void OnChar(char32_t c) {
        if (highSurrogate_ && !(c >= 0xDC00 && c <= 0xDFFF)) {
            // The waiting half was not completed, so a replacement character goes in before c. It
            // must be cleared before the nested call, which would otherwise repeat without end.
            highSurrogate_ = 0;
            OnChar(0xFFFD);
        }
        switch (st_.dest) {
        case Dest::Text:
            // Read drops raw line ends, so these come from escapes such as \'0d. Other control
            // characters except the tab and the line break are left out.
            if (c == '\r' || c == '\n')
                doc_.AppendParagraphMark(Resolve(st_), Paragraph(st_));
            else if (c >= 0x20 || c == Tab || c == LineBreak)
                doc_.Append(c, Resolve(st_));
            break;
        case Dest::FontTable:
            if (fontOpen_ && fontName_.size() < 256 && c >= 0x20)
                AppendUtf8(fontName_, c);
            break;
        case Dest::PnTextBefore:
            if (pnBefore_.size() < MaxTextInPn && c >= 0x20)
                AppendUtf8(pnBefore_, c);
            break;
        case Dest::PnTextAfter:
            if (pnAfter_.size() < MaxTextInPn && c >= 0x20)
                AppendUtf8(pnAfter_, c);
            break;
        default:
            break;
        }
    }

    std::string_view in_;
    bool fragment_;
    size_t pos_ = 0;
    State st_;
    // State at the end of the outermost group or of the input; it formats the end mark.
    State final_;
    std::vector<State> stack_;
    size_t overflow_ = 0;
    bool limited_ = false;
    bool star_ = false;
    int skip_ = 0; // fallback characters of \u still to skip
    char32_t highSurrogate_ = 0;

    int deff_ = 0;
    std::map<int, FontEntry> fonts_;
    bool fontOpen_ = false;
    int fontNumber_ = 0;
    FontEntry font_;
    std::string fontName_;

    std::vector<std::optional<COLORREF>> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    std::string pnBefore_, pnAfter_;
    bool pnContinue_ = false;

    Document doc_;
};

bool LooksLikeRtf(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    return s.substr(i, 5) == "{\\rtf";
}

} // namespace

Document ReadRtf(std::string_view rtf, RtfReadReport* report, bool fragment) {
    RtfReadReport local;
    RtfReadReport& r = report ? *report : local;
    // Clears results left over from an earlier call, so a report can be reused.
    r = RtfReadReport();
    if (!LooksLikeRtf(rtf)) {
        r.rtf = false;
        Document doc;
        // The whole input, leading blanks included, becomes text in the default format.
        doc.Replace(0, 0, rtf, DefaultCharFormat());
        return doc;
    }
    return Reader(rtf, fragment).Read(r);
}

} // namespace RichText
