#pragma once
#include "Server/shapes/Area.h"

namespace DmData {

class ShapeObjBase;

// A connector end bound to one connection site of a shape. It observes the
// shape and recomputes its geometry whenever the shape changes; while the
// shape is removed from the scene (or gone) it keeps its last geometry and
// moves like a free end.
class ShapeArea : public Area, public Observer {
public:
    static constexpr const char* ElementName = "ShapeArea";

    // Bound to the site of the shape at once.
    ShapeArea(ShapeObjBase* shape, int site);
    // From a "ShapeArea" element: the geometry of its first "Area" child,
    // "shapeID" and "site"; bound later by ResolveBinding.
    explicit ShapeArea(const XmlElement& element);
    ShapeArea(const ShapeArea& other);
    ~ShapeArea() override;

    static bool IsShapeAreaElement(const XmlElement& element);

    XmlElement WriteXml(XmlDocument& document) const override;
    std::unique_ptr<Area> Clone() const override;
    void MoveBy(const Vertex& delta) override;
    void RotateAbout(const Line& line, double angle) override;
    void Transform(const Matrix& matrix) override;
    // Finds the shape of the stored id in the scene; an id of no shape
    // leaves the end free where it was read.
    void ResolveBinding(Scene& scene) override;
    bool IsAttached() const override;

    // Takes another end's geometry and binding.
    void CopyValues(const ShapeArea& other);

    // ---- Observer ----
    // Recomputes from the shape and notifies.
    void Update(int hint) override;
    void SubjectDestroyed() override { shape_ = nullptr; }

    int GetShapeId() const { return shapeId_; }
    int GetSite() const { return site_; }
    ShapeObjBase* GetShape() const { return shape_; }

private:
    void Bind(ShapeObjBase* shape);
    void Unbind();

    int shapeId_ = -1;
    ShapeObjBase* shape_ = nullptr;
    int site_ = -1;
};

} // namespace DmData
