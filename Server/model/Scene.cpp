#include "Server/model/Scene.h"

namespace DmData {

Scene::Scene(bool isDocument) : isDocument_(isDocument) {}

Scene::~Scene() = default;

SelectionHolder& Scene::GetSelection() {
    return selection_;
}

} // namespace DmData
