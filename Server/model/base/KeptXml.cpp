/*
 * Carries XML that an item does not understand through a load and a save: Keep collects what the
 * two callbacks refuse, and WriteTo puts it back.
 */
#include "Server/model/base/KeptXml.h"

namespace DmData {

void KeptXml::Keep(const XmlElement& element, const ReadsAttribute& readsAttribute,
                   const ReadsChild& readsChild) {
    attributes_.clear();
    children_.clear();
    for (const pugi::xml_attribute& a : element.Raw().attributes())
        if (!readsAttribute(a.name()))
            attributes_.emplace_back(a.name(), a.value());
    for (const XmlElement& child : element.ChildElements())
        if (!readsChild(child))
            children_.push_back(child);
}

void KeptXml::WriteTo(XmlElement& element) const {
    // Attributes already on the element win, so the item must write its own first.
    for (const auto& [name, value] : attributes_)
        if (!element.HasAttribute(name))
            element.SetAttribute(name, value);
    for (const XmlElement& child : children_)
        element.AppendCopy(child);
}

} // namespace DmData
