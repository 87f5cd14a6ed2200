/*
 * Declares the overrides through which code that knows only ComponentFactory obtains the
 * renderer's components, each returned as a unique_ptr that the caller then owns.
 */
#pragma once
#include "Server/model/services/ComponentFactory.h"

namespace DmRenderer {

// The factory that gives shapes the renderer's shape and text components,
// connectors, slides and the selection theirs.
class ShapeComponentFactory : public ComponentFactory {
public:
    // The text component stays with the caller and is passed by raw pointer; one that is not a
    // TextComponent is treated as none.
    std::unique_ptr<Component> CreateShapeComponent(DmData::ShapeObjBase* shape, Component* textComponent,
                                                    bool ghost) override;
    std::unique_ptr<Component> CreateTextComponent(DmData::ShapeObjBase* shape, bool ghost) override;
    std::unique_ptr<Component> CreateConnectorComponent(DmData::Connector* connector) override;
    std::unique_ptr<Component> CreateSlideComponent(DmData::Slide* slide, bool ghost) override;
    // From here on a null argument gives a null result, not a plain Component.
    std::unique_ptr<Component> CreateHandleComponent(DmData::Handle* handle) override;
    std::unique_ptr<Component> CreateMovementBarComponent(DmData::MovementBar* bar) override;
    std::unique_ptr<Component> CreateRotationHandleComponent(DmData::SlideRotationHandle* handle) override;
    std::unique_ptr<Component>
    CreateConnectorSelectionComponent(DmData::ConnectorSelection* selection) override;
};

} // namespace DmRenderer
