/*
 * Turns one site of a live shape into the position, projection plane and outline of a connector
 * end. Update does that work, and runs on construction with a shape, on ResolveBinding and on
 * calls through the observer link. Bind and Unbind change shape_ together with the attachment. An
 * end read from an element holds only an id, a site number and its saved geometry until
 * ResolveBinding finds the shape in a scene.
 */
#include "Server/shapes/ShapeArea.h"

#include "Server/model/Scene.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/shapes/ShapeObjBase.h"

namespace DmData {

namespace {

constexpr std::string_view ShapeIdAttr = "shapeID";
constexpr std::string_view SiteAttr = "site";

} // namespace

ShapeArea::ShapeArea(ShapeObjBase* shape, int site) : shapeId_(shape ? shape->GetId() : -1), site_(site) {
    Bind(shape);
    Update(0);
}

ShapeArea::ShapeArea(const XmlElement& element) {
    if (const XmlElement area = element.FirstChild(Area::ElementName))
        ReadXml(area);
    shapeId_ = GetAttributeInt(element, ShapeIdAttr, -1);
    site_ = GetAttributeInt(element, SiteAttr, -1);
}

ShapeArea::ShapeArea(const ShapeArea& other)
    : Area(other), Observer(other), shapeId_(other.shapeId_), site_(other.site_) {
    // The copy attaches itself as an observer of its own, since its destructor will detach it
    // independently of the source.
    Bind(other.shape_);
}

ShapeArea::~ShapeArea() {
    Unbind();
}

bool ShapeArea::IsShapeAreaElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

void ShapeArea::Bind(ShapeObjBase* shape) {
    shape_ = shape;
    if (shape_)
        shape_->Attach(this);
}

void ShapeArea::Unbind() {
    if (shape_)
        shape_->Detach(this);
    shape_ = nullptr;
}

void ShapeArea::CopyValues(const ShapeArea& other) {
    // Detaching comes first, while shape_ still names the old shape; Bind overwrites the pointer.
    Unbind();
    Assign(other);
    shapeId_ = other.shapeId_;
    site_ = other.site_;
    Bind(other.shape_);
}

std::unique_ptr<Area> ShapeArea::Clone() const {
    return std::make_unique<ShapeArea>(*this);
}

bool ShapeArea::IsAttached() const {
    return shape_ && !shape_->IsRemoved();
}

void ShapeArea::MoveBy(const Vertex& delta) {
    // An attached end takes its place from the shape through Update, so moving it here as well
    // would shift it twice.
    if (!IsAttached())
        Area::MoveBy(delta);
}

void ShapeArea::RotateAbout(const Line& line, double angle) {
    if (!IsAttached())
        Area::RotateAbout(line, angle);
}

void ShapeArea::Transform(const Matrix& matrix) {
    if (!IsAttached())
        Area::Transform(matrix);
}

void ShapeArea::ResolveBinding(Scene& scene) {
    Unbind();
    DisplayItem* item = scene.FindItem(shapeId_);
    auto* shape = dynamic_cast<ShapeObjBase*>(item);
    if (!shape)
        return;
    shape_ = shape;
    Update(0);
    shape_->Attach(this);
}

void ShapeArea::Update(int) {
    if (!shape_)
        return;
    const Vertex centre = shape_->GetCenter();
    const Vertex site =
        site_ >= 0 && site_ < shape_->GetSiteCount() ? shape_->GetSitePosition(site_) : Vertex();
    position_ = centre + site;
    // A site at the centre, or a site number out of range, gives a zero offset, which cannot
    // direct a plane. The shape's normal then takes its place.
    if (site == Vertex()) {
        const Vertex normal = shape_->GetNormal();
        location_ = position_ + normal;
        projectionPlane_ = Plane(position_, normal);
    } else {
        location_ = position_ + site;
        projectionPlane_ = Plane(position_, site);
    }
    points_.clear();
    if (site_ >= 0 && site_ < shape_->GetSiteCount())
        shape_->GetSiteOutline(site_, points_);
    // The same rule as for an end read from a description, so that an end
    // spans the same way before and after saving.
    hasProjectionPlane_ = points_.size() >= 2;
    Notify(0);
}

XmlElement ShapeArea::WriteXml(XmlDocument& document) const {
    XmlElement element = document.CreateElement(ElementName);
    SetAttributeIntIfNot(element, ShapeIdAttr, shapeId_, -1);
    SetAttributeIntIfNot(element, SiteAttr, site_, -1);
    element.AppendChild(Area::WriteXml(document));
    return element;
}

} // namespace DmData
