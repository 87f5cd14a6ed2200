/*
 * Reads and edits a shape's text through ranges given as a start and a length in code points.
 * Paras lays the paragraphs out on one number line, where a paragraph end and a line break take
 * one position each, and the other methods compare the range with these positions. Reading a
 * format looks at the text itself first and then at the inherited styles from LevelChain; writing
 * goes to the elements that RunProps or ParaProps create where missing. Positions are worked out
 * again from the XML on each call, but the start and length of a range are fixed numbers, so an
 * edit through one range does not move the others.
 */
#include "Platform/office/model/Text.h"

#include "Platform/office/model/Xml.h"
#include "Platform/office/package/OfficeError.h"

#include <algorithm>
#include <cstring>

namespace Office {

namespace {

bool Is(pugi::xml_node n, const char* name) {
    return !std::strcmp(n.name(), name);
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter counts
// as one.
int CountCp(std::string_view s) {
    int n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// Byte offset of the code point with index cp, or the size when the text is shorter. In "aé",
// three bytes long, index 1 gives 1 and index 2 gives 3.
size_t CpOffset(std::string_view s, int cp) {
    size_t i = 0;
    int n = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == cp)
                return i;
            ++n;
        }
        ++i;
    }
    return s.size();
}

std::string SubCp(std::string_view s, int start, int length) {
    const size_t a = CpOffset(s, start), b = CpOffset(s, start + length);
    return std::string(s.substr(a, b - a));
}

// The text of one paragraph, with a line break as "\v". RunProps counts positions by the same
// elements, so a change to what counts here must be made there too.
std::string ParaText(pugi::xml_node p) {
    std::string t;
    for (pugi::xml_node c : p.children()) {
        if (Is(c, "a:r") || Is(c, "a:fld"))
            t += c.child("a:t").text().get();
        else if (Is(c, "a:br"))
            t += '\v';
    }
    return t;
}

// Fills a paragraph with text: runs split at "\v" into line breaks.
void FillPara(pugi::xml_node p, const std::string& text, pugi::xml_node rPr) {
    // An empty piece makes no run, so "a\v" becomes one run and one break.
    size_t pos = 0;
    while (true) {
        const size_t brk = text.find('\v', pos);
        const std::string piece = text.substr(pos, brk == std::string::npos ? std::string::npos : brk - pos);
        // Runs and breaks must stand before a:endParaRPr, which has to stay the last child.
        pugi::xml_node before = p.child("a:endParaRPr");
        if (!piece.empty()) {
            pugi::xml_node r = before ? p.insert_child_before("a:r", before) : p.append_child("a:r");
            if (rPr)
                r.append_copy(rPr);
            else
                SetAttr(r.append_child("a:rPr"), "lang", "en-US");
            r.append_child("a:t").text().set(piece.c_str());
        }
        if (brk == std::string::npos)
            break;
        pugi::xml_node br = before ? p.insert_child_before("a:br", before) : p.append_child("a:br");
        if (rPr)
            br.append_copy(rPr);
        pos = brk + 1;
    }
}

} // namespace

TextRange TextRange::Whole(const std::shared_ptr<Shape>& shape) {
    TextRange r(shape, 0, 0, Unit::Whole);
    r.length_ = CountCp(r.Text());
    r.start_ = 0;
    r.length_ = 0;
    // The end of the last paragraph is the length of the whole: "ab" and "c" lie at 0 and 3, which
    // gives 3 + 1 = 4. A shape without paragraphs gives 0.
    for (const Para& p : r.Paras())
        r.length_ = p.start + p.length;
    return r;
}

std::vector<TextRange::Para> TextRange::Paras() const {
    std::vector<Para> out;
    pugi::xml_node body = shape_->TxBody(false);
    int pos = 0;
    for (pugi::xml_node p : body.children("a:p")) {
        const int len = CountCp(ParaText(p));
        out.push_back({p, pos, len});
        // The extra 1 is the place of the "\r" that Text puts between paragraphs; the two must
        // agree. Because of this gap, the end of one paragraph is always less than the start of
        // the next.
        pos += len + 1;
    }
    return out;
}

std::string TextRange::Text() const {
    std::string all;
    bool first = true;
    for (const Para& p : Paras()) {
        if (!first)
            all += '\r';
        first = false;
        all += ParaText(p.node);
    }
    // Cut by code points after joining, so a range may start or end inside a paragraph.
    return SubCp(all, start_, length_);
}

// Replaces whole paragraphs and gives the new ones the paragraph and character format of the first
// one replaced. Each line of the text becomes a paragraph and "\v" a line break; an empty text
// leaves one empty paragraph.
void TextRange::SetText(const std::string& text) {
    if (!IsXmlSafeUtf8(text) && text.find('\v') == std::string::npos)
        throw Error("The text holds characters that cannot be stored.");
    pugi::xml_node body = shape_->TxBody(true);
    if (!body)
        throw Error("This shape has no text frame.");
    std::vector<Para> paras = Paras();
    // The paragraphs the range covers; only whole paragraphs are replaced.
    std::vector<Para> covered;
    for (const Para& p : paras)
        if (p.start + p.length >= start_ && p.start <= start_ + length_)
            covered.push_back(p);
    // The range must begin at the start of one paragraph and finish at the end of one. The
    // exception is a body without paragraphs, where position 0 is accepted.
    if (covered.empty() || covered.front().start != start_ ||
        covered.back().start + covered.back().length != start_ + length_) {
        if (!(paras.empty() && start_ == 0))
            throw Error("Only whole paragraphs of a text can be replaced.");
    }
    pugi::xml_node proto = covered.empty() ? pugi::xml_node() : covered.front().node;
    pugi::xml_node rPr = proto.select_node(".//a:rPr").node();
    if (!rPr)
        rPr = proto.child("a:endParaRPr");
    // The formats are copied into documents of their own, because the nodes they come from are
    // removed below. The copy is renamed since it may come from a:endParaRPr but is used in runs.
    pugi::xml_document keep;
    if (rPr) {
        pugi::xml_node copy = keep.append_copy(rPr);
        copy.set_name("a:rPr");
        rPr = copy;
    }
    pugi::xml_node pPr = proto.child("a:pPr");
    pugi::xml_document keepP;
    if (pPr)
        pPr = keepP.append_copy(pPr);
    // Must be found before the removal. Without a following element the new paragraphs go at the
    // end of the body.
    pugi::xml_node anchor = covered.empty() ? pugi::xml_node() : NextElement(covered.back().node);
    for (const Para& p : covered)
        body.remove_child(p.node);
    std::string norm;
    // Makes every line end a single "\r": "a\r\nb\nc" becomes "a\rb\rc", which is three paragraphs
    // and a length of 5.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        norm += text[i] == '\n' ? '\r' : text[i];
    }
    size_t pos = 0;
    while (true) {
        const size_t end = norm.find('\r', pos);
        const std::string line = norm.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pugi::xml_node p = anchor ? body.insert_child_before("a:p", anchor) : body.append_child("a:p");
        // The order within the paragraph matters: a:pPr first, then the runs, then a:endParaRPr.
        if (pPr)
            p.append_copy(pPr);
        FillPara(p, line, rPr);
        pugi::xml_node end_ = p.append_child("a:endParaRPr");
        // Only the attributes go to the paragraph end, such as size and language, not child
        // elements such as the colour.
        if (rPr)
            for (pugi::xml_attribute a : rPr.attributes())
                end_.append_attribute(a.name()) = a.value();
        else
            SetAttr(end_, "lang", "en-US");
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    // The range now covers the new text, so it can be formatted or replaced again.
    length_ = CountCp(norm);
    shape_->Changed();
}

// Start and length of each paragraph or line touching the range. Lines are split only at stored
// line breaks; wrapping at the shape's edge is not measured. "ab\vc" at position 0 gives the lines
// (0, 2) and (3, 1).
std::vector<std::pair<int, int>> TextRange::Spans(bool lines) const {
    std::vector<std::pair<int, int>> spans;
    for (const Para& p : Paras()) {
        if (!lines) {
            spans.emplace_back(p.start, p.length);
            continue;
        }
        const std::string t = ParaText(p.node);
        int s = p.start, n = 0;
        // Runs one step past the last byte to close the last line, which also gives an empty
        // paragraph one line of length 0.
        for (size_t i = 0; i <= t.size(); ++i) {
            if (i == t.size() || t[i] == '\v') {
                spans.emplace_back(s, n);
                s += n + 1;
                n = 0;
            } else if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80)
                ++n;
        }
    }
    // Only those that overlap this range.
    std::vector<std::pair<int, int>> in;
    // An empty span at the very end of a non-empty range is left out, so "ab" followed by an empty
    // paragraph counts as one.
    for (const auto& sp : spans)
        if (sp.first + sp.second >= start_ && sp.first <= start_ + length_ &&
            !(sp.second == 0 && sp.first == start_ + length_ && length_ > 0))
            in.push_back(sp);
    return in;
}

// Picks units by a 1-based start and a count within this range. With "ab", "cd" and "e" at 0, 3
// and 6, Paragraphs(2, 2) runs from 3 to 6 + 1 = 7, a length of 4, which is "cd\re". The separator
// after the last unit is not included.
TextRange TextRange::Units(bool lines, int start, int length) const {
    const auto spans = Spans(lines);
    const Unit unit = lines ? Unit::Line : Unit::Paragraph;
    // -1 keeps the range as it is and only sets the unit, so that Count tells how many units it
    // has.
    if (start == -1) {
        TextRange r = *this;
        r.unit_ = unit;
        return r;
    }
    if (start < 1)
        start = 1; // position 0 reads as the first
    if (length < 1)
        length = 1;
    const int count = static_cast<int>(spans.size());
    // Past the last unit the result is an empty range at the end, not an error.
    if (start > count)
        return TextRange(shape_, start_ + length_, 0, unit);
    const int last = std::min(count, start + length - 1);
    // Clipped to this range, since its first and last units may reach beyond it.
    const int s = std::max(spans[static_cast<size_t>(start - 1)].first, start_);
    const int e =
        std::min(spans[static_cast<size_t>(last - 1)].first + spans[static_cast<size_t>(last - 1)].second,
                 start_ + length_);
    return TextRange(shape_, s, std::max(0, e - s), unit);
}

TextRange TextRange::Paragraphs(int start, int length) const {
    return Units(false, start, length);
}
TextRange TextRange::Lines(int start, int length) const {
    return Units(true, start, length);
}

// The start is 1-based and relative to this range, and the result stays within it. In a range from
// 3 to 7, Characters(2, 10) starts at 3 + 2 - 1 = 4 and is cut to 3 characters.
TextRange TextRange::Characters(int start, int length) const {
    const int s = std::clamp(start_ + std::max(start, 1) - 1, start_, start_ + length_);
    return TextRange(shape_, s, std::clamp(length, 0, start_ + length_ - s), Unit::Character);
}

int TextRange::Count() const {
    switch (unit_) {
    case Unit::Paragraph:
        return static_cast<int>(Spans(false).size());
    case Unit::Line:
        return static_cast<int>(Spans(true).size());
    case Unit::Character:
        return length_;
    default:
        return 1;
    }
}

// The inherited styles for a paragraph's outline level, nearest first, so callers take the first
// entry that has what they look for. It begins with the shape's own list style, goes on to the
// placeholders it inherits from, and then to the text styles of the master and the presentation.
std::vector<pugi::xml_node> TextRange::LevelChain(pugi::xml_node para) const {
    // The stored level counts from 0 and the element names from 1, so lvl="1" reads a:lvl2pPr.
    // Values outside 0 to 8 are clamped.
    const int level = static_cast<int>(std::clamp(AttrInt(para.child("a:pPr"), "lvl", 0), 0LL, 8LL)) + 1;
    const std::string lvl = "a:lvl" + std::to_string(level) + "pPr";
    std::vector<pugi::xml_node> chain;
    std::shared_ptr<Shape> s = shape_;
    bool placeholder = s->IsPlaceholder();
    std::string phType = s->NvPr().child("p:ph").attribute("type").value();
    // At most three steps: the shape itself and two placeholders it inherits from.
    for (int depth = 0; s && depth < 3; ++depth) {
        if (pugi::xml_node n = s->TxBody(false).child("a:lstStyle").child(lvl.c_str()))
            chain.push_back(n);
        s = s->InheritedPlaceholder();
    }
    auto master = shape_->Owner().Master();
    if (placeholder && master) {
        // A placeholder without a type is a content placeholder and so takes the body style.
        const char* style = (phType == "title" || phType == "ctrTitle") ? "p:titleStyle"
                            : (phType == "body" || phType == "obj" || phType == "subTitle" || phType.empty())
                                ? "p:bodyStyle"
                                : "p:otherStyle";
        if (pugi::xml_node n = master->Root().child("p:txStyles").child(style).child(lvl.c_str()))
            chain.push_back(n);
    }
    if (pugi::xml_node n = shape_->Pres().Root().child("p:defaultTextStyle").child(lvl.c_str()))
        chain.push_back(n);
    if (!placeholder && master)
        if (pugi::xml_node n = master->Root().child("p:txStyles").child("p:otherStyle").child(lvl.c_str()))
            chain.push_back(n);
    return chain;
}

// The character properties the range touches. A run is not split: if the range covers part of it,
// the properties of the whole run are returned. With create, missing elements are added, so
// callers that only read must pass false.
std::vector<pugi::xml_node> TextRange::RunProps(bool create) const {
    std::vector<pugi::xml_node> out;
    for (const Para& p : Paras()) {
        if (p.start + p.length < start_ || p.start > start_ + length_)
            continue;
        int pos = p.start;
        bool any = false;
        for (pugi::xml_node c : p.node.children()) {
            if (!Is(c, "a:r") && !Is(c, "a:fld") && !Is(c, "a:br"))
                continue;
            const int len = Is(c, "a:br") ? 1 : CountCp(c.child("a:t").text().get());
            // An empty range matches the run that starts exactly at its position.
            const bool overlaps =
                (pos < start_ + length_ && pos + len > start_) || (length_ == 0 && pos == start_);
            // A break takes up a position but its properties are not returned.
            if (overlaps && !Is(c, "a:br")) {
                pugi::xml_node r = c.child("a:rPr");
                if (!r && create)
                    SetAttr(r = c.prepend_child("a:rPr"), "lang", "en-US");
                if (r)
                    out.push_back(r);
                any = true;
            }
            pos += len;
        }
        // When no run matches, as in an empty paragraph, the paragraph end carries the format.
        // When writing it is always included, so the end mark follows the text.
        if (!any || create) {
            pugi::xml_node e = p.node.child("a:endParaRPr");
            if (!e && create)
                e = pugi::xml_node(p.node).append_child("a:endParaRPr");
            if (e)
                out.push_back(e);
        }
    }
    return out;
}

// The value that applies where the range starts: from its first properties, otherwise from its
// first paragraph and the inherited styles. Empty when none of them sets it.
std::string TextRange::FontAttr(const char* name) const {
    auto props = RunProps(false);
    if (!props.empty())
        if (pugi::xml_attribute a = props.front().attribute(name))
            return a.value();
    const auto paras = Paras();
    // The first paragraph that ends at or after the start is the one holding it. The loop stops
    // there, so later paragraphs have no say.
    for (const Para& p : paras)
        if (p.start + p.length >= start_) {
            if (pugi::xml_attribute a = p.node.child("a:pPr").child("a:defRPr").attribute(name))
                return a.value();
            for (pugi::xml_node lvl : LevelChain(p.node))
                if (pugi::xml_attribute a = lvl.child("a:defRPr").attribute(name))
                    return a.value();
            break;
        }
    return {};
}

void TextRange::SetFontAttr(const char* name, const std::string& value) {
    for (pugi::xml_node r : RunProps(true))
        SetAttr(r, name, value);
    shape_->Changed();
}

std::string TextRange::FontName() const {
    auto props = RunProps(false);
    std::string face;
    if (!props.empty())
        face = props.front().child("a:latin").attribute("typeface").value();
    if (face.empty())
        for (const Para& p : Paras())
            if (p.start + p.length >= start_) {
                for (pugi::xml_node lvl : LevelChain(p.node))
                    if (pugi::xml_node l = lvl.child("a:defRPr").child("a:latin")) {
                        face = l.attribute("typeface").value();
                        break;
                    }
                break;
            }
    // With no face found, the theme's body font is taken. The name goes through ThemeFont because
    // it may be a theme reference such as "+mn-lt".
    if (face.empty())
        face = "+mn-lt";
    return shape_->Owner().ThemeFont(face);
}

void TextRange::SetFontName(const std::string& name) {
    if (!IsXmlSafeUtf8(name))
        throw Error("The font name holds characters that cannot be stored.");
    for (pugi::xml_node r : RunProps(true))
        SetAttr(EnsureChild(r, "a:latin", Order::RPr), "typeface", name);
    shape_->Changed();
}

ColorSlot TextRange::FontColor() const {
    // The functions below hold a copy of the range, so the slot can be used after this object is
    // gone. The copy keeps the start and length of this moment.
    TextRange self = *this;
    auto find = [self]() -> pugi::xml_node {
        auto props = self.RunProps(false);
        if (!props.empty())
            if (pugi::xml_node f = props.front().child("a:solidFill"))
                return f;
        for (const Para& p : self.Paras())
            if (p.start + p.length >= self.start_) {
                for (pugi::xml_node lvl : self.LevelChain(p.node))
                    if (pugi::xml_node f = lvl.child("a:defRPr").child("a:solidFill"))
                        return f;
                break;
            }
        return {};
    };
    auto make = [self]() -> pugi::xml_node {
        auto props = self.RunProps(true);
        if (props.empty())
            return {};
        // Run properties may have only one kind of fill, so the others go before the solid one is
        // added.
        RemoveChildren(props.front(), {"a:noFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"});
        return EnsureChild(props.front(), "a:solidFill", Order::RPr);
    };
    ColorSlot slot(FormatTarget{shape_, nullptr}, find, make, 0);
    // make fills only the first run's properties; this copies the written colour to the rest of
    // the range.
    slot.SetSpread([self](pugi::xml_node written) {
        for (pugi::xml_node r : self.RunProps(true)) {
            // The element just written must be skipped, or the fill being copied would be removed.
            if (r == written.parent())
                continue;
            RemoveChildren(
                r, {"a:noFill", "a:solidFill", "a:gradFill", "a:blipFill", "a:pattFill", "a:grpFill"});
            pugi::xml_node f = EnsureChild(r, "a:solidFill", Order::RPr);
            for (pugi::xml_node c : written.children())
                f.append_copy(c);
        }
    });
    return slot;
}

// The properties of the paragraphs the range touches, even in part. Without create, a paragraph
// that has none gives an empty node, so the list still has one entry per paragraph.
std::vector<pugi::xml_node> TextRange::ParaProps(bool create) const {
    std::vector<pugi::xml_node> out;
    for (const Para& p : Paras()) {
        if (p.start + p.length < start_ || p.start > start_ + length_)
            continue;
        pugi::xml_node pPr = p.node.child("a:pPr");
        // a:pPr has to be the first child of its paragraph.
        if (!pPr && create)
            pPr = pugi::xml_node(p.node).prepend_child("a:pPr");
        out.push_back(pPr);
    }
    return out;
}

std::string TextRange::ParaAttr(const char* name) const {
    for (const Para& p : Paras())
        if (p.start + p.length >= start_) {
            if (pugi::xml_attribute a = p.node.child("a:pPr").attribute(name))
                return a.value();
            for (pugi::xml_node lvl : LevelChain(p.node))
                if (pugi::xml_attribute a = lvl.attribute(name))
                    return a.value();
            break;
        }
    return {};
}

void TextRange::SetParaAttr(const char* name, const std::string& value) {
    for (pugi::xml_node p : ParaProps(true))
        SetAttr(p, name, value);
    shape_->Changed();
}

double TextRange::Spacing(const char* name, bool& inLines) const {
    inLines = !std::strcmp(name, "a:lnSpc");
    for (const Para& p : Paras())
        if (p.start + p.length >= start_) {
            std::vector<pugi::xml_node> chain{p.node.child("a:pPr")};
            for (pugi::xml_node lvl : LevelChain(p.node))
                chain.push_back(lvl);
            for (pugi::xml_node n : chain)
                if (pugi::xml_node s = n.child(name)) {
                    if (pugi::xml_node pct = s.child("a:spcPct")) {
                        inLines = true;
                        return AttrInt(pct, "val", 100000) / 100000.0;
                    }
                    inLines = false;
                    return AttrInt(s.child("a:spcPts"), "val", 0) / 100.0;
                }
            break;
        }
    return inLines ? 1.0 : 0.0;
}

// The bullet element that applies to the first paragraph, either of any kind ("kind") or of the
// given name. a:buNone counts as found, so it stops an inherited bullet. The node may belong to a
// layout or master, so writing to it would change other shapes.
pugi::xml_node TextRange::Bullet(const char* which) const {
    for (const Para& p : Paras())
        if (p.start + p.length >= start_) {
            std::vector<pugi::xml_node> chain{p.node.child("a:pPr")};
            for (pugi::xml_node lvl : LevelChain(p.node))
                chain.push_back(lvl);
            for (pugi::xml_node n : chain) {
                if (!std::strcmp(which, "kind")) {
                    if (pugi::xml_node b = FirstOf(n, {"a:buNone", "a:buChar", "a:buAutoNum", "a:buBlip"}))
                        return b;
                } else if (pugi::xml_node b = n.child(which))
                    return b;
            }
            break;
        }
    return {};
}

void TextRange::SetBulletType(int type) {
    for (pugi::xml_node p : ParaProps(true)) {
        // The kinds exclude each other, so the old one must go before another is set.
        RemoveChildren(p, {"a:buNone", "a:buChar", "a:buAutoNum", "a:buBlip"});
        switch (type) {
        case 0:
            EnsureChild(p, "a:buNone", Order::PPr);
            break;
        case 1:
            SetAttr(EnsureChild(p, "a:buChar", Order::PPr), "char", "\xE2\x80\xA2");
            break;
        case 2:
            SetAttr(EnsureChild(p, "a:buAutoNum", Order::PPr), "type", "arabicPeriod");
            break;
        default:
            throw Error("The bullet type " + std::to_string(type) + " is not available.");
        }
    }
    shape_->Changed();
}

// Counts from the shape's first paragraph, as the number is not stored. Each numbered paragraph
// adds one and a paragraph without numbering starts the count again: numbered, numbered, plain,
// numbered gives 1, 2, 0, 1. With startAt 3 the first two would be 3 and 4. 0 means no number.
int TextRange::BulletNumber() const {
    const auto paras = Paras();
    int number = 0;
    for (const Para& p : paras) {
        TextRange one(shape_, p.start, p.length, Unit::Paragraph);
        pugi::xml_node kind = one.Bullet("kind");
        if (kind && Is(kind, "a:buAutoNum"))
            number = number ? number + 1 : static_cast<int>(AttrInt(kind, "startAt", 1));
        else
            number = 0;
        if (p.start + p.length >= start_)
            return number;
    }
    return 0;
}

// An estimate from line counts, not a measurement: one font size is used for all lines, and the
// width is that of the frame less its side insets.
Box TextRange::Bounds() const {
    const Box frame = shape_->GetBox();
    pugi::xml_node bodyPr = shape_->TxBody(false).child("a:bodyPr");
    // The defaults are 91440 EMU or 7.2 points at the sides, and 45720 or 3.6 points at top and
    // bottom.
    const double l = EmuToPoints(AttrInt(bodyPr, "lIns", 91440)),
                 r = EmuToPoints(AttrInt(bodyPr, "rIns", 91440));
    const double t = EmuToPoints(AttrInt(bodyPr, "tIns", 45720)),
                 b = EmuToPoints(AttrInt(bodyPr, "bIns", 45720));
    long long size100 = 1800;
    ParseInt(FontAttr("sz"), size100);
    // The size is in hundredths of a point and a line is taken as 1.2 times the size: 1800 gives
    // 18 * 1.2 = 21.6 points.
    const double lineHeight = size100 / 100.0 * 1.2;
    const auto all = TextRange::Whole(shape_).Spans(true);
    const auto mine = Spans(true);
    int before = 0;
    // Lines of the whole text that start above the range push it down by one line height each.
    for (const auto& sp : all)
        if (!mine.empty() && sp.first < mine.front().first)
            ++before;
    const double height = lineHeight * static_cast<double>(mine.size());
    const double total = lineHeight * static_cast<double>(all.size());
    const std::string anchor = bodyPr.attribute("anchor").value();
    double top = frame.top + t;
    // The whole text is anchored, not just the range. Three lines of 21.6 points centred in a
    // frame of 100 start at (100 - 64.8) / 2 = 17.6 below its top.
    if (anchor == "ctr")
        top = frame.top + (frame.height - total) / 2;
    else if (anchor == "b")
        top = frame.top + frame.height - b - total;
    return Box{frame.left + l, top + before * lineHeight, std::max(0.0, frame.width - l - r), height};
}

} // namespace Office
