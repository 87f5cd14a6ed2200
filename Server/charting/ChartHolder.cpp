/*
 * Keeps a chart's element as a private XML copy and hands that content back on request, without
 * interpreting more than its type.
 */
#include "Server/charting/ChartHolder.h"

#include "Server/model/XmlHelpers.h"

namespace DmData {

namespace {

// Attributes and whole child subtrees are copied, since a pugixml node belongs to its own
// document. The element's name is left to the caller.
void CopyContent(const XmlElement& source, XmlElement& target) {
    pugi::xml_node node = target.Raw();
    for (pugi::xml_attribute attribute : source.Raw().attributes())
        node.append_copy(attribute);
    for (pugi::xml_node child : source.Raw().children())
        node.append_copy(child);
}

} // namespace

ChartHolder::ChartHolder(const XmlElement& element) {
    // A null element leaves the copy empty, and WriteXml then returns a bare element.
    if (!element)
        return;
    XmlElement root = copy_.CreateElement(element.Name());
    CopyContent(element, root);
    copy_.AppendChild(root);
}

XmlElement ChartHolder::WriteXml(XmlDocument& document, std::string_view name) const {
    XmlElement out = document.CreateElement(name);
    const XmlElement source = copy_.DocumentElement();
    if (!source)
        return out;
    CopyContent(source, out);
    return out;
}

void ChartHolder::Generate(Scene&) {}

std::string ChartHolder::GetType() const {
    return GetAttributeString(copy_.DocumentElement(), "type", "");
}

} // namespace DmData
