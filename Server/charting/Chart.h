#pragma once
#include "Server/model/XmlDocument.h"

#include <memory>
#include <string_view>

namespace DmData {

class Scene;

// The chart of a picture, realised as generated shapes. The scene owns at
// most one and deletes it through this base.
class Chart {
public:
    static constexpr std::string_view ElementName = "Chart";

    virtual ~Chart() = default;

    // The element's name is "Chart", ignoring case.
    static bool IsChartElement(const XmlElement& element);
    // A chart of the element's "type" ("bar" or "pie"), or null for another
    // type; the caller owns it.
    static std::unique_ptr<Chart> CreateFromXml(const XmlElement& element, double targetWidth,
                                                double targetHeight);

    // A new element under the name, not yet appended.
    virtual XmlElement WriteXml(XmlDocument& document, std::string_view name) const = 0;
    // Realises the chart as items of the scene.
    virtual void Generate(Scene& scene) = 0;
};

} // namespace DmData
