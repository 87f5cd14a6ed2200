#pragma once
#include "Server/render/components/Component.h"

#include <memory>

namespace DmData {
class Connector;
class ShapeObjBase;
} // namespace DmData

namespace DmRenderer {

// Makes the render components of the model's items. Items ask the
// process's factory when they are built. The built-in factory makes shape
// components that draw the shape's body and text components that draw its
// text as 3D text. Tests install factories of their own.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;

    // The component of a shape's body, drawing with its text component
    // (which may be null). A ghost is the faded copy shown at the starting
    // place during a drag: it is not attached to the shape and starts
    // invisible.
    virtual std::unique_ptr<Component> CreateShapeComponent(DmData::ShapeObjBase* shape,
                                                            Component* textComponent, bool ghost);
    // The component of a shape's text, made like the body's.
    virtual std::unique_ptr<Component> CreateTextComponent(DmData::ShapeObjBase* shape, bool ghost);
    // The component that draws a connector.
    virtual std::unique_ptr<Component> CreateConnectorComponent(DmData::Connector* connector);

    // The installed factory, or the built-in one.
    static ComponentFactory& Get();
    // Installs a factory the caller keeps alive; null restores the
    // built-in one. User-interface thread only, while no item is built.
    static void Set(ComponentFactory* factory);
};

} // namespace DmRenderer
