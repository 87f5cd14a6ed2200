/*
 * Holds the one chart reader and forwards elements to it.
 */
#include "Server/model/services/SceneChart.h"

namespace DmData {

namespace {

// A function-local static exists from its first use, whatever the initialisation order.
SceneChart::Reader& InstalledReader() {
    static SceneChart::Reader reader;
    return reader;
}

} // namespace

void SceneChart::SetReader(Reader reader) {
    InstalledReader() = std::move(reader);
}

std::unique_ptr<SceneChart> SceneChart::Read(const XmlElement& element, double frameWidth,
                                             double frameHeight) {
    // Calling an empty std::function throws, so it is tested first.
    const Reader& reader = InstalledReader();
    return reader ? reader(element, frameWidth, frameHeight) : nullptr;
}

bool SceneChart::IsChartElement(const XmlElement& element) {
    return element && element.NameIsNoCase("Chart");
}

} // namespace DmData
