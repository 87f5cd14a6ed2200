/*
 * Turns model items into the components that draw them. For shapes, small adapters sit in between:
 * each keeps a reference to the shape and answers the ShapeSource or TextSource calls by asking
 * the shape anew, so nothing is cached here and the shape must outlive its component. A holder
 * base owns the adapter, and the component base beside it gets a reference to that adapter. Null
 * items are answered in two ways: the shape, text, connector and slide methods return a plain
 * Component, while the handle, bar and selection methods return null.
 */
#include "Server/render/components/ShapeComponentFactory.h"

#include "Server/model/Scene.h"
#include "Server/render/components/ConnectorComponent.h"
#include "Server/render/components/SelectionComponents.h"
#include "Server/render/components/ShapeComponent.h"
#include "Server/render/components/ShapeSource.h"
#include "Server/render/components/SlideComponent.h"
#include "Server/render/components/TextComponent.h"
#include "Server/shapes/FreeformShape.h"
#include "Server/shapes/ShapeGeometry.h"
#include "Server/shapes/ShapeObjBase.h"

namespace DmRenderer {

namespace {

// What the shape component reads of a shape item.
class ShapeObjSource : public ShapeSource {
public:
    explicit ShapeObjSource(DmData::ShapeObjBase& shape) : shape_(shape) {}

    DmData::DisplayItem& GetItem() override { return shape_; }
    DmData::Subject* GetSubject() override { return &shape_; }
    bool GetHorizontalFlip() const override { return shape_.GetHorizontalFlip(); }
    bool GetVerticalFlip() const override { return shape_.GetVerticalFlip(); }
    std::vector<DmData::AdjustmentPoint> GetAdjustmentArrays() const override {
        const DmData::ShapeAdjustmentArrays arrays =
            DmData::GetShapeAdjustmentArrays(&shape_, shape_.GetShapeType(), true);
        // The length of h sets the number of points, and H, V and D are then read with the same
        // index. A shape without adjustments gives an empty vector.
        std::vector<DmData::AdjustmentPoint> points(arrays.h.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const int index = static_cast<int>(i);
            points[i] = {arrays.H(index), arrays.V(index), arrays.D(index)};
        }
        return points;
    }
    const FreeformPath* GetFreeformPath() const override {
        // The cast decides by the object's real class, not by its shape type. The result points at
        // the path the shape refers to, without a copy, so the caller must not free it or keep it
        // longer than the shape.
        const auto* freeform = dynamic_cast<const DmData::FreeformShape*>(&shape_);
        return freeform ? &freeform->GetOutlinePath() : nullptr;
    }
    bool IsConnectionTarget() const override { return shape_.IsConnectionTarget(); }
    int GetSiteCount() const override { return shape_.GetSiteCount(); }
    DmData::Vertex GetSitePosition(int site) const override { return shape_.GetSitePosition(site); }
    TextTexture* GetTextTexture() const override { return shape_.GetTextTexture(); }
    // Ownership of the bitmap moves on to the shape. The base version would delete it instead, so
    // a source that keeps text bitmaps has to override this together with GetTextTexture.
    void SetTextTexture(TextTexture* bitmap) override { shape_.SetTextTexture(bitmap); }
    const GdiplusBitmap* FindStoredPicture(const std::string& name) const override {
        // A shape that is in no scene has no picture store to ask, so it gives null, just as for
        // an unknown name.
        DmData::Scene* scene = shape_.GetScene();
        return scene ? scene->GetPictureStore().GetPicture(name) : nullptr;
    }

private:
    DmData::ShapeObjBase& shape_;
};

// The source lives before the component that refers to it.
struct ShapeObjSourceHolder {
    explicit ShapeObjSourceHolder(DmData::ShapeObjBase& shape) : source(shape) {}
    ShapeObjSource source;
};

// Bases are built in the order they are listed and destroyed in reverse. The holder has to stay
// first: ShapeComponent receives a reference to source in its constructor, and source is then
// still alive when ShapeComponent is destroyed. As a member, source would be built too late and
// destroyed too early.
class ShapeObjComponent : private ShapeObjSourceHolder, public ShapeComponent {
public:
    ShapeObjComponent(DmData::ShapeObjBase& shape, bool ghost, TextComponent* text)
        : ShapeObjSourceHolder(shape), ShapeComponent(source, ghost, text) {}
};

// What the text component reads of a shape item.
class ShapeObjTextSource : public TextSource {
public:
    explicit ShapeObjTextSource(DmData::ShapeObjBase& shape) : shape_(shape) {}

    DmData::DisplayItem& GetItem() override { return shape_; }
    bool GetHorizontalFlip() const override { return shape_.GetHorizontalFlip(); }
    bool GetVerticalFlip() const override { return shape_.GetVerticalFlip(); }
    // Passes on adjustment 0 alone; GetAdjustment writes the three values into p.
    DmData::AdjustmentPoint GetFirstAdjustment() const override {
        DmData::AdjustmentPoint p;
        shape_.GetAdjustment(0, p.h, p.v, p.d);
        return p;
    }

private:
    DmData::ShapeObjBase& shape_;
};

struct ShapeObjTextSourceHolder {
    explicit ShapeObjTextSourceHolder(DmData::ShapeObjBase& shape) : source(shape) {}
    ShapeObjTextSource source;
};

// The same base order as in ShapeObjComponent, for the same reason: the source must exist before
// TextComponent is given it.
class ShapeObjTextComponent : private ShapeObjTextSourceHolder, public TextComponent {
public:
    ShapeObjTextComponent(DmData::ShapeObjBase& shape, bool ghost)
        : ShapeObjTextSourceHolder(shape), TextComponent(source, ghost) {}
};

} // namespace

// The text component has to be made first, as the shape component is handed a pointer to it. A
// null pointer, or the plain Component that CreateTextComponent gives for a null shape, fails the
// cast and arrives as a null text.
std::unique_ptr<Component> ShapeComponentFactory::CreateShapeComponent(DmData::ShapeObjBase* shape,
                                                                       Component* textComponent, bool ghost) {
    // The flag is inverted on the way: ghost true becomes Component(false), as SlideComponent does
    // with its own base.
    if (!shape)
        return std::make_unique<Component>(!ghost);
    return std::make_unique<ShapeObjComponent>(*shape, ghost, dynamic_cast<TextComponent*>(textComponent));
}

std::unique_ptr<Component> ShapeComponentFactory::CreateTextComponent(DmData::ShapeObjBase* shape,
                                                                      bool ghost) {
    if (!shape)
        return std::make_unique<Component>(!ghost);
    return std::make_unique<ShapeObjTextComponent>(*shape, ghost);
}

std::unique_ptr<Component> ShapeComponentFactory::CreateConnectorComponent(DmData::Connector* connector) {
    if (!connector)
        return std::make_unique<Component>();
    return std::make_unique<ConnectorComponent>(*connector);
}

std::unique_ptr<Component> ShapeComponentFactory::CreateSlideComponent(DmData::Slide* slide, bool ghost) {
    if (!slide)
        return std::make_unique<Component>(!ghost);
    return std::make_unique<SlideComponent>(*slide, ghost);
}

// Null in gives null out, so a caller must test the result before using it. The same holds for the
// three methods below.
std::unique_ptr<Component> ShapeComponentFactory::CreateHandleComponent(DmData::Handle* handle) {
    return handle ? std::make_unique<HandleComponent>(*handle) : nullptr;
}

std::unique_ptr<Component> ShapeComponentFactory::CreateMovementBarComponent(DmData::MovementBar* bar) {
    return bar ? std::make_unique<MovementBarComponent>(*bar) : nullptr;
}

std::unique_ptr<Component>
ShapeComponentFactory::CreateRotationHandleComponent(DmData::SlideRotationHandle* handle) {
    return handle ? std::make_unique<RotationHandleComponent>(*handle) : nullptr;
}

std::unique_ptr<Component>
ShapeComponentFactory::CreateConnectorSelectionComponent(DmData::ConnectorSelection* selection) {
    return selection ? std::make_unique<ConnectorSelectionComponent>(*selection) : nullptr;
}

} // namespace DmRenderer
