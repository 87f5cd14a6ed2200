#pragma once
#include "Server/model/base/XmlDocument.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace DmData {

class Scene;

// The chart a scene may own: it generates its shapes into the scene and is
// written with the description. Declared beside the model; the charts
// (Server/charting) implement it and the application installs their
// reader. Without a reader the scene reads no chart.
class SceneChart {
public:
    virtual ~SceneChart() = default;

    // The "Chart" element under the given name, with every child the chart
    // did not know as it was read.
    virtual XmlElement WriteXml(XmlDocument& document, std::string_view name) const = 0;
    // Builds the shapes of a chart that has none yet.
    virtual void Generate(Scene& scene) = 0;
    virtual std::string GetTypeName() const = 0;

    // Makes the chart of a "Chart" element for a frame of the size; null
    // for a kind it does not know.
    using Reader = std::function<std::unique_ptr<SceneChart>(const XmlElement& element, double frameWidth,
                                                             double frameHeight)>;
    // Installs the reader; an empty one removes it. User-interface thread
    // only, while no description is read.
    static void SetReader(Reader reader);
    // The installed reader's chart, or null without a reader.
    static std::unique_ptr<SceneChart> Read(const XmlElement& element, double frameWidth, double frameHeight);
    // The element's name is "Chart", ignoring case.
    static bool IsChartElement(const XmlElement& element);
};

} // namespace DmData
