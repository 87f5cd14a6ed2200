/*
 * Keeps an XML tree in one shared pugixml document and hands out elements that pair a node with a
 * share in that document. A new or imported element starts at the top level and is then moved
 * under a parent or recorded as root, while LoadXml fills the tree from text and records the root
 * itself. A move that involves a null element, another document or the element's own subtree is
 * refused before pugixml changes the tree. Loading destroys the previous nodes, so elements taken
 * before it must not be used afterwards.
 */
#include "Server/model/base/XmlDocument.h"

#include <sstream>

namespace DmData {

// Elements created but not yet appended live as extra top-level children of
// the pugixml document; only the node recorded as root is the document
// element and only it is serialised.
struct XmlElement::Shared {
    // Owns the memory of the nodes; a pugixml node handle is a plain pointer that is usable only
    // while this object lives.
    pugi::xml_document doc;
    // Null until XmlDocument::AppendChild or LoadXml records a node, and null again when that node
    // moves under another element.
    pugi::xml_node root;
};

namespace {

// Line ends are kept as they are (no normalisation of CR LF), so texts such
// as RTF round-trip byte for byte; a text node that is an element's only
// content is kept even when it is blank. Parsing as a fragment keeps text
// outside the document element, which LoadXml then refuses.
constexpr unsigned ParseOptions =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
constexpr unsigned SaveOptions = pugi::format_raw | pugi::format_no_declaration;

pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a : node.attributes())
        if (name == a.name())
            return a;
    return {};
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Starts at node itself, so an element counts as inside itself; the walk ends above the top level,
// where the parent is null.
bool IsInside(pugi::xml_node node, pugi::xml_node ancestor) {
    for (; node; node = node.parent())
        if (node == ancestor)
            return true;
    return false;
}

std::string Serialise(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", SaveOptions, pugi::encoding_utf8);
    return out.str();
}

std::string Offset(std::string_view text, ptrdiff_t offset) {
    size_t line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset && static_cast<size_t>(i) < text.size(); ++i) {
        if (text[static_cast<size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

// Only A to Z are folded, so the bytes of non-ASCII letters must match exactly. The size check
// comes first because the loop indexes both texts with one counter.
bool XmlNameEqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string XmlElement::Name() const {
    return node_.name();
}

bool XmlElement::NameIs(std::string_view name) const {
    return !node_.empty() && name == node_.name();
}

bool XmlElement::NameIsNoCase(std::string_view name) const {
    return !node_.empty() && XmlNameEqualsNoCase(name, node_.name());
}

// The view points into the document's own storage, so it must not be used after the attribute is
// changed or the document is gone. An attribute with an empty value still gives a view, not
// nullopt.
std::optional<std::string_view> XmlElement::GetAttribute(std::string_view name) const {
    const pugi::xml_attribute a = FindAttribute(node_, name);
    if (!a)
        return std::nullopt;
    return std::string_view(a.value());
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
    if (node_.empty())
        throw XmlError("XML: attribute \"" + std::string(name) + "\" set on a null element");
    pugi::xml_attribute a = FindAttribute(node_, name);
    if (!a)
        a = node_.append_attribute(std::string(name).c_str());
    if (!a || !a.set_value(std::string(value).c_str()))
        throw XmlError("XML: cannot set attribute \"" + std::string(name) + "\"");
}

XmlElement XmlElement::FirstChild(std::string_view name) const {
    for (pugi::xml_node c : node_.children())
        if (c.type() == pugi::node_element && name == c.name())
            return XmlElement(doc_, c);
    return {};
}

std::vector<XmlElement> XmlElement::ChildElements() const {
    std::vector<XmlElement> out;
    for (pugi::xml_node c : node_.children())
        if (c.type() == pugi::node_element)
            out.push_back(XmlElement(doc_, c));
    return out;
}

XmlElement XmlElement::AppendChild(const XmlElement& child) {
    if (node_.empty() || child.node_.empty())
        throw XmlError("XML: append to or of a null element");
    if (doc_ != child.doc_)
        throw XmlError("XML: element \"" + child.Name() + "\" belongs to another document");
    if (IsInside(node_, child.node_))
        throw XmlError("XML: element \"" + child.Name() + "\" cannot be appended inside itself");
    // Moving the document element under another element leaves the document without one, so
    // DocumentElement gives null until a new one is set.
    if (doc_->root == child.node_)
        doc_->root = pugi::xml_node();
    // append_move relinks the node itself, so child remains a usable handle to it in its new
    // place.
    const pugi::xml_node moved = node_.append_move(child.node_);
    if (!moved)
        throw XmlError("XML: cannot append element \"" + child.Name() + "\"");
    return XmlElement(doc_, moved);
}

XmlElement XmlElement::AppendCopy(const XmlElement& source) {
    if (node_.empty() || source.node_.empty())
        throw XmlError("XML: append to or of a null element");
    if (IsInside(node_, source.node_))
        throw XmlError("XML: element \"" + source.Name() + "\" cannot be copied inside itself");
    const pugi::xml_node copy = node_.append_copy(source.node_);
    if (!copy)
        throw XmlError("XML: cannot copy element \"" + source.Name() + "\"");
    return XmlElement(doc_, copy);
}

std::string XmlElement::Text() const {
    std::string text;
    for (pugi::xml_node c : node_.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            text += c.value();
    return text;
}

void XmlElement::SetText(std::string_view text) {
    if (node_.empty())
        throw XmlError("XML: text set on a null element");
    // Child elements are removed too, and handles to them must not be used after this.
    while (node_.first_child())
        node_.remove_child(node_.first_child());
    // Empty text leaves the element without children instead of with an empty text node.
    if (!text.empty() && !node_.append_child(pugi::node_pcdata).set_value(std::string(text).c_str()))
        throw XmlError("XML: cannot set text");
}

std::string XmlElement::ToXml() const {
    return node_.empty() ? std::string() : Serialise(node_);
}

XmlDocument XmlElement::Document() const {
    if (!doc_)
        throw XmlError("XML: the null element has no document");
    return XmlDocument(doc_);
}

XmlDocument::XmlDocument() : doc_(std::make_shared<XmlElement::Shared>()) {}

XmlElement XmlDocument::ImportCopy(const XmlElement& element) {
    if (!element)
        throw XmlError("XML: copy of the null element");
    // The copy waits at the top level beside the document element; root is untouched, so the
    // document's ToXml leaves it out until it is appended.
    const pugi::xml_node node = doc_->doc.append_copy(element.node_);
    if (!node)
        throw XmlError("XML: cannot copy element \"" + element.Name() + "\"");
    return XmlElement(doc_, node);
}

XmlElement XmlDocument::CreateElement(std::string_view name) {
    if (name.empty())
        throw XmlError("XML: element without a name");
    const pugi::xml_node node = doc_->doc.append_child(std::string(name).c_str());
    if (!node)
        throw XmlError("XML: cannot create element \"" + std::string(name) + "\"");
    return XmlElement(doc_, node);
}

XmlElement XmlDocument::AppendChild(const XmlElement& element) {
    if (element.node_.empty())
        throw XmlError("XML: a null element cannot be the document element");
    if (element.doc_ != doc_)
        throw XmlError("XML: element \"" + element.Name() + "\" belongs to another document");
    // Setting the same element twice is accepted and changes nothing; this test must precede the
    // one below, which would throw.
    if (doc_->root == element.node_)
        return element;
    if (doc_->root)
        throw XmlError("XML: the document already has a document element");
    // Back to the top level when the element had been appended somewhere.
    const pugi::xml_node moved =
        element.node_.parent() == doc_->doc ? element.node_ : doc_->doc.append_move(element.node_);
    if (!moved)
        throw XmlError("XML: cannot append element \"" + element.Name() + "\"");
    doc_->root = moved;
    return XmlElement(doc_, moved);
}

XmlElement XmlDocument::DocumentElement() const {
    if (!doc_->root)
        return {};
    return XmlElement(doc_, doc_->root);
}

bool XmlDocument::LoadXml(std::string_view utf8, std::string* error) {
    // The load frees the node that root refers to, and after a failed load root has to be null.
    doc_->root = pugi::xml_node();
    const pugi::xml_parse_result r =
        doc_->doc.load_buffer(utf8.data(), utf8.size(), ParseOptions, pugi::encoding_utf8);
    std::string problem;
    if (!r) {
        problem = std::string(r.description()) + " at " + Offset(utf8, r.offset);
    } else {
        // Fragment parsing accepts more or fewer than one top-level element, so they are counted
        // here: "<a/><b/>" gives 2 and is refused. Blank text between them is ignored.
        int elements = 0;
        for (pugi::xml_node c : doc_->doc.children()) {
            if (c.type() == pugi::node_element)
                ++elements;
            else if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && !IsBlank(c.value()))
                problem = "text outside the document element";
        }
        if (problem.empty() && elements == 0)
            problem = "no document element";
        else if (problem.empty() && elements > 1)
            problem = "more than one document element";
    }
    if (!problem.empty()) {
        // Drops the nodes already parsed, so that a refused text leaves nothing behind.
        doc_->doc.reset();
        if (error)
            *error = problem;
        return false;
    }
    doc_->root = doc_->doc.document_element();
    if (error)
        error->clear();
    return true;
}

std::string XmlDocument::ToXml() const {
    return doc_->root ? Serialise(doc_->root) : std::string();
}

} // namespace DmData
