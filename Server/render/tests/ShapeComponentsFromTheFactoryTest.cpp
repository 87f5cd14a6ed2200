// A shape's components as the model sees them: made by the installed
// factory, attached while live, shown for a drag. Plain components here
// draw nothing; the renderer's base class serves them.
#include "Server/model/Scene.h"
#include "Server/model/services/Component.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/shapes/ShapeObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DmData;

namespace {

// The count goes up after the base class has handled the hint, so a test can read both the number
// of updates and GetLastHint() from the same object.
class CountingComponent : public DmRenderer::Component {
public:
    explicit CountingComponent(bool visible) : Component(visible) {}
    void Update(int hint) override {
        Component::Update(hint);
        ++updates;
    }
    int updates = 0;
};

class CountingFactory : public DmRenderer::ComponentFactory {
public:
    std::unique_ptr<DmRenderer::Component> CreateShapeComponent(ShapeObjBase*, DmRenderer::Component* text,
                                                                bool ghost) override {
        return Make(ghost ? "ghost shape" : "shape", ghost, text);
    }
    std::unique_ptr<DmRenderer::Component> CreateTextComponent(ShapeObjBase*, bool ghost) override {
        return Make(ghost ? "ghost text" : "text", ghost, nullptr);
    }
    std::unique_ptr<DmRenderer::Component> CreateConnectorComponent(DmData::Connector*) override {
        return nullptr;
    }
    std::vector<std::string> made;
    std::vector<CountingComponent*> components;
    // Runs parallel to made and components: entry i is the text component passed in when component
    // i was made, and null when component i is itself a text.
    std::vector<DmRenderer::Component*> textOfShape;

private:
    // Records the component in three vectors under one index, then gives ownership to the caller.
    // The raw pointers kept in components dangle once the owning shape is destroyed. A ghost
    // starts invisible, a live component visible.
    std::unique_ptr<DmRenderer::Component> Make(const char* what, bool ghost, DmRenderer::Component* text) {
        made.push_back(what);
        auto c = std::make_unique<CountingComponent>(!ghost);
        components.push_back(c.get());
        textOfShape.push_back(text);
        return c;
    }
};

} // namespace

TEST(ShapeComponents, ComponentsComeFromTheFactoryAndOnlyTheLiveOnesObserve) {
    Scene scene{false};
    CountingFactory factory;
    // Installed before the shape exists, because the shape asks for its components while it is
    // constructed. The inner block destroys the shape before the factory is uninstalled and goes
    // out of scope.
    DmRenderer::ComponentFactory::Set(&factory);
    {
        ShapeObj shape(&scene, 5);
        // A text comes before its shape since its pointer is an argument of the shape's creation.
        // The order fixes the indices used below: 0 and 1 are live, 2 and 3 are ghosts.
        EXPECT_EQ((std::vector<std::string>{"text", "shape", "ghost text", "ghost shape"}), factory.made);
        EXPECT_EQ(factory.components[0], factory.textOfShape[1]); // the body draws its text
        EXPECT_EQ(factory.components[2], factory.textOfShape[3]);
        ComponentSet set;
        shape.CollectComponents(set);
        EXPECT_EQ(4u, set.size());

        // Clears whatever construction counted, so that the 1 expected below is the move alone.
        for (CountingComponent* c : factory.components)
            c->updates = 0;
        shape.MoveBy(Vertex(1, 1, 1));
        EXPECT_EQ(1, factory.components[0]->updates);
        EXPECT_EQ(1, factory.components[1]->updates);
        EXPECT_EQ(1, factory.components[1]->GetLastHint());
        EXPECT_EQ(0, factory.components[2]->updates);
        EXPECT_EQ(0, factory.components[3]->updates);

        EXPECT_FALSE(factory.components[3]->IsVisible());
        shape.BeginDragDisplay();
        EXPECT_TRUE(factory.components[2]->IsVisible());
        EXPECT_TRUE(factory.components[3]->IsVisible());
        shape.EndDragDisplay();
        EXPECT_FALSE(factory.components[3]->IsVisible());
    }
    DmRenderer::ComponentFactory::Set(nullptr);
}
