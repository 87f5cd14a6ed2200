#pragma once
#include "Server/model/services/ComponentFactory.h"

namespace DmRenderer {

// The factory that gives shapes the renderer's shape and text components,
// connectors and slides theirs.
class ShapeComponentFactory : public ComponentFactory {
public:
    std::unique_ptr<Component> CreateShapeComponent(DmData::ShapeObjBase* shape, Component* textComponent,
                                                    bool ghost) override;
    std::unique_ptr<Component> CreateTextComponent(DmData::ShapeObjBase* shape, bool ghost) override;
    std::unique_ptr<Component> CreateConnectorComponent(DmData::Connector* connector) override;
    std::unique_ptr<Component> CreateSlideComponent(DmData::Slide* slide, bool ghost) override;
};

} // namespace DmRenderer
