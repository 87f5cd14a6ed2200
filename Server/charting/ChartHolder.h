#pragma once
#include "Server/charting/Chart.h"

#include <string>

namespace DmData {

// A chart read from a description and kept as it was read: it writes its
// element back unchanged (under the name asked for) and generates nothing.
class ChartHolder : public Chart {
public:
    // Keeps a copy of the element with its attributes and children.
    explicit ChartHolder(const XmlElement& element);

    XmlElement WriteXml(XmlDocument& document, std::string_view name) const override;
    void Generate(Scene& scene) override;

    // The kept element's "type".
    std::string GetType() const;

private:
    XmlDocument copy_;
};

} // namespace DmData
