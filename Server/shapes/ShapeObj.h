#pragma once
#include "Server/shapes/ShapeAdjustments.h"
#include "Server/model/base/KeptXml.h"
#include "Server/shapes/ShapeObjBase.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DmRenderer {
class Component;
}

namespace DmData {

// A shape of one of the catalogue's kinds: the kind, its adjustments, the
// text-texture flag and the text offsets on top of the shape base, with
// four render components (body and text, live and as drag ghosts), the
// kind's capabilities and geometry, and the "Shape" element.
class ShapeObj : public ShapeObjBase {
public:
    static constexpr const char* ElementName = "Shape";
    static constexpr const char* TypeAttr = "type";
    static constexpr const char* UseTextTextureAttr = "useTextTexture";
    static constexpr const char* TextOffsetXAttr = "textOffsetX";
    static constexpr const char* TextOffsetYAttr = "textOffsetY";

    // A new shape of the kind with a new id from the scene, the kind's
    // default adjustments and display properties.
    ShapeObj(Scene* scene, int kind);
    // A shape read from a "Shape" element: the kind's defaults first, then
    // what the element stores. The id is the element's.
    ShapeObj(Scene* scene, const XmlElement& element);
    ~ShapeObj() override;

    // Whether the scene reader hands this element to a shape: its name is
    // "Shape", without regard to case.
    static bool IsShapeElement(const XmlElement& element);
    // The scene reader's entry for a "Shape" element; the caller owns the
    // shape.
    static std::unique_ptr<ShapeObj> CreateFromXml(Scene* scene, const XmlElement& element);

    // ---- DisplayItem ----
    XmlElement WriteXml(XmlDocument& document) override;
    bool CanChangeShapeType() const override { return kind_ != 0 && kind_ != 1; }
    // Resets the adjustments to the new kind's and keeps its proportions.
    void SetShapeType(int kind) override;
    SelectionItem* CreateSelectionItem() override;
    int GetShapeType() const override { return kind_; }
    void CollectComponents(ComponentSet& components) override;
    void BeginDragDisplay() override;
    void EndDragDisplay() override;
    bool CanClone() const override { return true; }
    DisplayItem* Clone(Scene* targetScene, ItemOwner* owner) override;
    Vertex GetTextCenter() override;
    // Divided by the text factor; a factor that is not a positive number
    // counts as 1.
    double GetTextWrapWidth() override;
    double GetTextWidth() override;
    double GetTextHeight() override;
    double GetDefaultDepth(bool fullDepth) override;
    bool CanHaveFill() const override;
    bool CanHaveLine() const override;
    bool CanHaveFont() const override { return CanHaveText(); }
    bool CanHaveTransparency() const override { return CanHaveFill(); }
    bool CanHavePictureFill() const override { return true; }
    bool UsesFill() const override;
    // A colour of kind none is ignored while the text is a texture.
    void SetFillColor(const Color& color) override;
    bool CanHaveText() const override { return kind_ != 0 && kind_ != 1; }
    bool GetUseTextTexture() override;
    void SetUseTextTexture(bool use) override;
    bool CanUseTextTexture() override;
    void OffsetText(double dx, double dy) override;
    void SetTextOffset(double x, double y) override;
    bool GetTextOffset(double& x, double& y) override;
    bool GetEnsureTextContrast() override;
    void SetEnsureTextContrast(bool ensure) override;
    std::unique_ptr<Memento> CreateShapePropertiesMemento() override;
    void RestoreShapePropertiesMemento(Memento* memento) override;

    // ---- shape base ----
    int GetSiteCount() const override;
    // The zero vector for a site outside 0 .. GetSiteCount - 1.
    Vertex GetSitePosition(int site) override;
    void GetSiteOutline(int site, std::vector<Vertex>& outline) override;
    void SetAdjustment(int index, double h, double v, double d, bool raw) override;
    void GetAdjustment(int index, double& h, double& v, double& d) const override;
    Plane GetAdjustmentPlane() override;
    void ConstrainProportions(int mode) override;
    // The base import, then a picture of fills that are not solid (and of
    // pictures and unknown kinds), the adjustments and the arc's fit.
    bool ImportFromPowerPoint(const PptShape& shape, const DrawingSurface& surface,
                              const PPHelper::ScratchPresentation& scratch) override;

    // ---- catalogue shapes ----
    using ShapeObjBase::Assign;
    using ShapeObjBase::CopyPropertiesFrom;
    // The base's Assign, then kind, texture flag, offsets and adjustments.
    virtual ShapeObj& Assign(const ShapeObj& other);
    virtual ShapeObj& CopyPropertiesFrom(const ShapeObj& other);
    // Builds the four components through the renderer's component factory
    // and attaches the two live ones.
    virtual void CreateComponents();
    virtual void DetachComponents();
    // The middle of a 3D arrow's shaft on its surface.
    virtual Vertex GetSurfacePoint(const Vertex& a1, const Vertex& a2, const Vertex& a3, double s, double t);
    // An offset of the reference orientation in the kind's own.
    virtual void FlipAdjustmentValues(double& x, double& y);
    // The kind's display-property defaults, applied before XML values.
    void ApplyKindDefaults();

    const ShapeAdjustments& GetAdjustments() const { return adjustments_; }

private:
    // Widens the arc's box to its circle's square and sets its end points
    // from the start and end angles, in degrees.
    void FitArc(double startDegrees, double endDegrees);
    // Kind, texture flag, text offsets, adjustments and what was kept.
    void CopyKindValues(const ShapeObj& other);
    // Keeps what the element holds that this shape does not read or write.
    void KeepUnread(const XmlElement& element);
    int kind_;
    bool useTextTexture_;
    double textOffsetX_ = 0.0;
    double textOffsetY_ = 0.0;
    ShapeAdjustments adjustments_;
    // Written back as read: the "type" of an unknown kind, the attributes
    // and children the shape does not know (for an unknown kind also its
    // text and details, which it cannot have).
    std::string keptTypeName_;
    KeptXml kept_;
    std::unique_ptr<DmRenderer::Component> shapeComponent_;
    std::unique_ptr<DmRenderer::Component> textComponent_;
    std::unique_ptr<DmRenderer::Component> ghostShapeComponent_;
    std::unique_ptr<DmRenderer::Component> ghostTextComponent_;
};

} // namespace DmData
