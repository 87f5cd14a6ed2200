#pragma once
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A small DOM over pugixml. Documents and elements are handles: an element
// keeps its document alive, so elements of a loaded document may be kept
// after the call that loaded it. Text is UTF-8 throughout.
namespace DmData {

// Every failure of the XML layer: writing through a null element, a move
// the tree cannot take, a document that cannot be parsed where the caller
// expects one.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlDocument;

class XmlElement {
public:
    // The null element: readers treat it as "no element", writers throw.
    XmlElement() = default;

    explicit operator bool() const { return !node_.empty(); }
    bool IsNull() const { return node_.empty(); }

    // Empty for the null element.
    std::string Name() const;
    // Exact comparison; NameIsNoCase ignores ASCII case.
    bool NameIs(std::string_view name) const;
    bool NameIsNoCase(std::string_view name) const;

    // The attribute's text, or nothing when it is missing (or the element
    // is null).
    std::optional<std::string_view> GetAttribute(std::string_view name) const;
    // Replaces the value in place, or appends the attribute. Throws on the
    // null element.
    void SetAttribute(std::string_view name, std::string_view value);
    bool HasAttribute(std::string_view name) const { return GetAttribute(name).has_value(); }

    // The first child element of exactly that name; null when none.
    XmlElement FirstChild(std::string_view name) const;
    // The child elements in document order; text and other nodes are left
    // out.
    std::vector<XmlElement> ChildElements() const;

    // Moves child (a new element of the same document, or one already in
    // the tree) to the end of this element's children and returns it.
    // Throws on a null element, a child of another document, or a move of
    // an element into itself.
    XmlElement AppendChild(const XmlElement& child);
    // Appends a deep copy of source, which may belong to any document, and
    // returns the copy. Throws on a null element.
    XmlElement AppendCopy(const XmlElement& source);

    // The concatenated text and CDATA of the direct children.
    std::string Text() const;
    // Replaces every child by one text node. Round-trips byte for byte.
    void SetText(std::string_view text);

    // The serialised element without declaration and without indentation.
    std::string ToXml() const;

    XmlDocument Document() const;

    // For code that needs pugixml directly; the node stays valid while a
    // handle of its document lives.
    pugi::xml_node Raw() const { return node_; }

    friend bool operator==(const XmlElement& a, const XmlElement& b) { return a.node_ == b.node_; }

private:
    friend class XmlDocument;
    struct Shared;
    XmlElement(std::shared_ptr<Shared> doc, pugi::xml_node node) : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<Shared> doc_;
    pugi::xml_node node_;
};

class XmlDocument {
public:
    // A new, empty document.
    XmlDocument();

    // A new element that belongs to this document but to no parent yet;
    // append it to an element or make it the document element.
    XmlElement CreateElement(std::string_view name);
    // A deep copy of an element of any document, belonging to this one but
    // to no parent yet.
    XmlElement ImportCopy(const XmlElement& element);
    // Makes element the document element; throws when there already is one
    // or the element belongs to another document.
    XmlElement AppendChild(const XmlElement& element);
    // Null when the document is empty.
    XmlElement DocumentElement() const;

    // Replaces the content by the parsed text. Exactly one document element
    // is required and no text outside it; an XML declaration is accepted
    // and its encoding ignored (the text is UTF-8, see LoadXmlIntoDocument).
    // On failure the document is empty, the result false and error (when
    // given) says what is wrong and where.
    bool LoadXml(std::string_view utf8, std::string* error = nullptr);
    // The document element serialised, without declaration; empty when the
    // document is empty.
    std::string ToXml() const;

    friend bool operator==(const XmlDocument& a, const XmlDocument& b) { return a.doc_ == b.doc_; }

private:
    friend class XmlElement;
    explicit XmlDocument(std::shared_ptr<XmlElement::Shared> doc) : doc_(std::move(doc)) {}

    std::shared_ptr<XmlElement::Shared> doc_;
};

// ASCII case-insensitive comparison of element names.
bool XmlNameEqualsNoCase(std::string_view a, std::string_view b);

} // namespace DmData
