/*
 * Selects the factory that makes render components: the installed one first, then the built-in
 * one, then a fallback whose components are all null. The two pointers are process-wide and not
 * owned, and Get reads them anew on each call.
 */
#include "Server/model/services/ComponentFactory.h"

#include <atomic>

namespace DmRenderer {

namespace {

std::atomic<ComponentFactory*> installed{nullptr};
std::atomic<ComponentFactory*> builtIn{nullptr};

// Without a renderer items draw nothing.
class NoComponents : public ComponentFactory {
public:
    std::unique_ptr<Component> CreateShapeComponent(DmData::ShapeObjBase*, Component*, bool) override {
        return nullptr;
    }
    std::unique_ptr<Component> CreateTextComponent(DmData::ShapeObjBase*, bool) override { return nullptr; }
    std::unique_ptr<Component> CreateConnectorComponent(DmData::Connector*) override { return nullptr; }
};

} // namespace

ComponentFactory& ComponentFactory::Get() {
    if (ComponentFactory* f = installed.load())
        return *f;
    if (ComponentFactory* f = builtIn.load())
        return *f;
    // Created on first use and kept until the program ends, so callers get a valid reference even
    // before SetBuiltIn has run.
    static NoComponents none;
    return none;
}

void ComponentFactory::Set(ComponentFactory* factory) {
    installed.store(factory);
}

void ComponentFactory::SetBuiltIn(ComponentFactory* factory) {
    builtIn.store(factory);
}

} // namespace DmRenderer
