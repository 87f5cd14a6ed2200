/*
 * Small helpers over pugixml for reading and editing Office XML. They turn attributes into whole
 * numbers and back, find and remove elements, and insert children where the schema's order wants
 * them. That order comes from the tables below, which callers hand to EnsureChild. The rest
 * compares ASCII text without case and checks that text can be stored in XML.
 */
#include "Platform/office/model/Xml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Office {

namespace Order {
// Position in these lists is what counts: EnsureChild puts a new child before the first one that
// has a later position. An element in the wrong place breaks the schema's sequence.
const std::initializer_list<const char*> SpPr = {"a:xfrm",      "a:custGeom", "a:prstGeom",  "a:noFill",
                                                 "a:solidFill", "a:gradFill", "a:blipFill",  "a:pattFill",
                                                 "a:grpFill",   "a:ln",       "a:effectLst", "a:effectDag",
                                                 "a:scene3d",   "a:sp3d",     "a:extLst"};
const std::initializer_list<const char*> Ln = {"a:noFill",   "a:solidFill", "a:gradFill", "a:pattFill",
                                               "a:prstDash", "a:custDash",  "a:round",    "a:bevel",
                                               "a:miter",    "a:headEnd",   "a:tailEnd",  "a:extLst"};
const std::initializer_list<const char*> NvPr = {"p:ph",          "a:audioCd",   "a:wavAudioFile",
                                                 "a:audioFile",   "a:videoFile", "a:quickTimeFile",
                                                 "p:custDataLst", "p:extLst"};
const std::initializer_list<const char*> RPr = {
    "a:ln",         "a:noFill",         "a:solidFill", "a:gradFill",  "a:blipFill", "a:pattFill",
    "a:grpFill",    "a:effectLst",      "a:effectDag", "a:highlight", "a:uLnTx",    "a:uLn",
    "a:uFillTx",    "a:uFill",          "a:latin",     "a:ea",        "a:cs",       "a:sym",
    "a:hlinkClick", "a:hlinkMouseOver", "a:rtl",       "a:extLst"};
const std::initializer_list<const char*> PPr = {
    "a:lnSpc",   "a:spcBef",  "a:spcAft",   "a:buClrTx", "a:buClr",  "a:buSzTx",
    "a:buSzPct", "a:buSzPts", "a:buFontTx", "a:buFont",  "a:buNone", "a:buAutoNum",
    "a:buChar",  "a:buBlip",  "a:tabLst",   "a:defRPr",  "a:extLst"};
// The fills a shape or a run can have, of which the schema allows one at a time. Lines take fewer:
// Ln has neither a:blipFill nor a:grpFill.
const std::initializer_list<const char*> Fills = {"a:noFill",   "a:solidFill", "a:gradFill",
                                                  "a:blipFill", "a:pattFill",  "a:grpFill"};
} // namespace Order

std::string FormatInt(long long v) {
    char buf[32];
    // A long long needs at most 20 characters with its sign, so the buffer cannot run out.
    // to_chars writes no end mark, hence the length from `p`.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

// The whole text must be a number: "12pt", "+12" and " 12" all fail. `out` keeps its value when
// there are no digits or the number overflows, but "12pt" sets it to 12 before failing, so check
// the result.
bool ParseInt(std::string_view text, long long& out) {
    if (text.empty())
        return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

long long AttrInt(pugi::xml_node node, const char* name, long long fallback) {
    pugi::xml_attribute a = node.attribute(name);
    long long v;
    // `v` has no start value and is read only after a successful parse; a missing, empty or
    // malformed attribute gives the fallback.
    if (!a || !ParseInt(a.value(), v))
        return fallback;
    return v;
}

void SetAttr(pugi::xml_node node, const char* name, std::string_view value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    // The view need not end in a zero byte, which set_value relies on, so it is copied into a
    // string first.
    a.set_value(std::string(value).c_str());
}

void SetAttrInt(pugi::xml_node node, const char* name, long long value) {
    SetAttr(node, name, FormatInt(value));
}

void RemoveAttr(pugi::xml_node node, const char* name) {
    node.remove_attribute(name);
}

long long PointsToEmu(double points) {
    // Rounds to the nearest unit, halves away from zero, where a cast would cut the fraction off.
    return std::llround(points * EmuPerPoint);
}

// An existing child is returned as it is. Otherwise, with the PPr order and a parent holding
// a:lnSpc and a:buChar, a new a:spcBef goes before a:buChar. Children not in the list are passed
// over; a name not in the list, or with nothing later present, is appended.
pugi::xml_node EnsureChild(pugi::xml_node parent, const char* name,
                           std::initializer_list<const char*> order) {
    if (pugi::xml_node c = parent.child(name))
        return c;
    const auto self =
        std::find_if(order.begin(), order.end(), [&](const char* n) { return !std::strcmp(n, name); });
    if (self != order.end()) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            const auto pos = std::find_if(order.begin(), order.end(),
                                          [&](const char* n) { return !std::strcmp(n, c.name()); });
            if (pos != order.end() && pos > self)
                return parent.insert_child_before(name, c);
        }
    }
    return parent.append_child(name);
}

void RemoveNode(pugi::xml_node node) {
    const pugi::xml_node top = node.parent();
    if (!node || !top)
        return;
    // Goes down to a leaf, removes it and steps back to its parent, until `node` itself is gone
    // and `n` is `top`. Each removal thus frees a node without children, and deep nesting costs no
    // stack.
    for (pugi::xml_node n = node; n != top;) {
        if (pugi::xml_node child = n.first_child()) {
            n = child;
            continue;
        }
        pugi::xml_node parent = n.parent();
        parent.remove_child(n);
        n = parent;
    }
}

void RemoveChildren(pugi::xml_node parent, std::initializer_list<const char*> names) {
    for (const char* n : names)
        while (pugi::xml_node c = parent.child(n))
            parent.remove_child(c);
}

pugi::xml_node FirstOf(pugi::xml_node parent, std::initializer_list<const char*> names) {
    // The first match in document order wins, whatever the order of `names`.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        for (const char* n : names)
            if (!std::strcmp(n, c.name()))
                return c;
    return {};
}

// Passes over text and comments between elements. An empty node gives an empty node, which is what
// ends the callers' loops.
pugi::xml_node FirstElement(pugi::xml_node parent) {
    pugi::xml_node c = parent.first_child();
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}

pugi::xml_node LastElement(pugi::xml_node parent) {
    pugi::xml_node c = parent.last_child();
    while (c && c.type() != pugi::node_element)
        c = c.previous_sibling();
    return c;
}

pugi::xml_node NextElement(pugi::xml_node node) {
    pugi::xml_node c = node.next_sibling();
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}

std::string UpperAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

// Decodes each character by hand and stops at the first bad one. Empty text passes.
bool IsXmlSafeUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp;
        size_t len;
        // The lead byte gives the length and the top bits. A continuation byte or 0xF8 and above
        // cannot start a character.
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else
            return false;
        if (i + len > text.size())
            return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each further byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9,
            // "é".
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point for each length, indexed by `len`. It turns away overlong forms:
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach. Surrogates are no
        // characters in UTF-8 either.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Well-formed UTF-8 that XML 1.0 still does not allow, even as a character reference:
        // control characters other than tab, line feed and carriage return, and the two
        // noncharacters.
        if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += len;
    }
    return true;
}

} // namespace Office
