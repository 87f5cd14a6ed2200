/*
 * Makes plain components, invisible at first for ghosts, and gives access to the factory in use:
 * the installed one, or a built-in one while none is installed.
 */
#include "Server/render/ComponentFactory.h"

#include <atomic>

namespace DmRenderer {

namespace {
std::atomic<ComponentFactory*> installed{nullptr};
} // namespace

std::unique_ptr<Component> ComponentFactory::CreateShapeComponent(DmData::ShapeObjBase*, Component*,
                                                                  bool ghost) {
    return std::make_unique<Component>(!ghost);
}

std::unique_ptr<Component> ComponentFactory::CreateTextComponent(DmData::ShapeObjBase*, bool ghost) {
    return std::make_unique<Component>(!ghost);
}

ComponentFactory& ComponentFactory::Get() {
    if (ComponentFactory* f = installed.load())
        return *f;
    static ComponentFactory builtIn;
    return builtIn;
}

// The pointer is not owned, so the factory must outlive its use. Null brings back the built-in
// one.
void ComponentFactory::Set(ComponentFactory* factory) {
    installed.store(factory);
}

} // namespace DmRenderer
