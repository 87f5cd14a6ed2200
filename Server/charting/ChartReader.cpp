/*
 * Registers a callback with SceneChart that builds a Chart from its XML element and returns it as
 * an owning SceneChart pointer.
 */
#include "Server/charting/ChartReader.h"

#include "Server/charting/Chart.h"

namespace DmData {

void InstallChartReader() {
    SceneChart::SetReader([](const XmlElement& element, double frameWidth, double frameHeight) {
        return std::unique_ptr<SceneChart>(Chart::CreateFromXml(element, frameWidth, frameHeight));
    });
}

} // namespace DmData
