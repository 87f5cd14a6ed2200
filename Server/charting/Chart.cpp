#include "Server/charting/Chart.h"

#include "Server/charting/ChartHolder.h"
#include "Server/model/XmlHelpers.h"

namespace DmData {

bool Chart::IsChartElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

std::unique_ptr<Chart> Chart::CreateFromXml(const XmlElement& element, double, double) {
    const std::string type = GetAttributeString(element, "type", "");
    if (type != "bar" && type != "pie")
        return nullptr;
    return std::make_unique<ChartHolder>(element);
}

} // namespace DmData
