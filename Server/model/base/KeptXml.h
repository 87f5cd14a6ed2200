#pragma once
#include "Server/model/base/XmlDocument.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DmData {

// What an item's element holds that the item does not read: its unknown
// attributes and children, written back as read.
class KeptXml {
public:
    using ReadsAttribute = std::function<bool(std::string_view)>;
    using ReadsChild = std::function<bool(const XmlElement&)>;

    // Keeps every attribute readsAttribute refuses and every child element
    // readsChild refuses, in document order; drops what was kept before.
    void Keep(const XmlElement& element, const ReadsAttribute& readsAttribute, const ReadsChild& readsChild);
    // Adds the kept attributes the element does not have yet, then appends
    // copies of the kept children.
    void WriteTo(XmlElement& element) const;

private:
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<XmlElement> children_;
};

} // namespace DmData
