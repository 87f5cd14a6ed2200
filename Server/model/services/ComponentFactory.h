#pragma once
#include "Server/model/services/Component.h"

#include <memory>

namespace DmData {
class Connector;
class ConnectorSelection;
class Handle;
class MovementBar;
class ShapeObjBase;
class SlideRotationHandle;
class Slide;
} // namespace DmData

namespace DmRenderer {

// Makes the render components of the model's items. The renderer provides
// the factory that draws (ShapeComponentFactory), which the application
// makes the built-in one; without it items get no components.
class ComponentFactory {
public:
    virtual ~ComponentFactory() = default;

    // The component of a shape's body, drawing with its text component
    // (which may be null). A ghost is the faded copy shown at the starting
    // place during a drag: it is not attached to the shape and starts
    // invisible.
    virtual std::unique_ptr<Component> CreateShapeComponent(DmData::ShapeObjBase* shape,
                                                            Component* textComponent, bool ghost) = 0;
    // The component of a shape's text, made like the body's.
    virtual std::unique_ptr<Component> CreateTextComponent(DmData::ShapeObjBase* shape, bool ghost) = 0;
    // The component that draws a connector.
    virtual std::unique_ptr<Component> CreateConnectorComponent(DmData::Connector* connector) = 0;
    // The component that draws a slide with its picture, made like a
    // shape's body; none unless the factory draws slides.
    virtual std::unique_ptr<Component> CreateSlideComponent(DmData::Slide*, bool) { return nullptr; }
    // The drawings of the selection: a handle, a movement bar, a slide's
    // rotation handle and a selected connector; none unless the factory
    // draws the selection.
    virtual std::unique_ptr<Component> CreateHandleComponent(DmData::Handle*) { return nullptr; }
    virtual std::unique_ptr<Component> CreateMovementBarComponent(DmData::MovementBar*) { return nullptr; }
    virtual std::unique_ptr<Component> CreateRotationHandleComponent(DmData::SlideRotationHandle*) {
        return nullptr;
    }
    virtual std::unique_ptr<Component> CreateConnectorSelectionComponent(DmData::ConnectorSelection*) {
        return nullptr;
    }

    // The installed factory, else the built-in one, else one that makes no
    // components.
    static ComponentFactory& Get();
    // Installs a factory the caller keeps alive; null restores the
    // built-in one. User-interface thread only, while no item is built.
    static void Set(ComponentFactory* factory);
    // The factory used when none is installed (the application's); the
    // caller keeps it alive.
    static void SetBuiltIn(ComponentFactory* factory);
};

} // namespace DmRenderer
