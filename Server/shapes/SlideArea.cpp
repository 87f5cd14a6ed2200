/*
 * Keeps a rectangle in a slide's picture coordinates and derives its world position, corners and
 * plane from the slide. The area is an observer of its slide: Bind attaches it, Unbind detaches
 * it, and Update recomputes the world values and passes the change on. The slide's id is stored
 * beside the pointer, so an area read from XML can find its slide later through ResolveBinding.
 * While its slide is present, the area ignores direct moves and follows the slide instead.
 */
#include "Server/shapes/SlideArea.h"

#include "Server/model/Scene.h"
#include "Server/model/Slide.h"
#include "Server/model/base/XmlHelpers.h"

namespace DmData {

namespace {

constexpr std::string_view SlideIdAttr = "slideID";
constexpr std::string_view LeftAttr = "l";
constexpr std::string_view RightAttr = "r";
constexpr std::string_view TopAttr = "t";
constexpr std::string_view BottomAttr = "b";

} // namespace

SlideArea::SlideArea(Slide* slide, int left, int top, int right, int bottom)
    : slideId_(slide ? slide->GetId() : -1) {
    // Binding comes before SetRect, whose Update does nothing without a slide.
    Bind(slide);
    SetRect(left, top, right, bottom);
}

SlideArea::SlideArea(Slide* slide, int x, int y) : SlideArea(slide, x - 25, y - 25, x + 25, y + 25) {}

// Reads the id without looking up the slide; ResolveBinding must follow before Update can compute
// anything.
SlideArea::SlideArea(const XmlElement& element) {
    if (const XmlElement area = element.FirstChild(Area::ElementName))
        ReadXml(area);
    slideId_ = GetAttributeInt(element, SlideIdAttr, -1);
    l_ = GetAttributeInt(element, LeftAttr, 0);
    t_ = GetAttributeInt(element, TopAttr, 0);
    r_ = GetAttributeInt(element, RightAttr, 0);
    b_ = GetAttributeInt(element, BottomAttr, 0);
}

SlideArea::SlideArea(const SlideArea& other)
    : Area(other), Observer(other), slideId_(other.slideId_), l_(other.l_), t_(other.t_), r_(other.r_),
      b_(other.b_) {
    // The copy attaches itself as an observer in its own right, so each area detaches itself
    // independently.
    Bind(other.slide_);
}

SlideArea::~SlideArea() {
    Unbind();
}

bool SlideArea::IsSlideAreaElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

void SlideArea::Bind(Slide* slide) {
    slide_ = slide;
    if (slide_)
        slide_->Attach(this);
}

void SlideArea::Unbind() {
    if (slide_)
        slide_->Detach(this);
    slide_ = nullptr;
}

void SlideArea::CopyValues(const SlideArea& other) {
    // Detaches from the old slide before the pointer is replaced, as Unbind needs it.
    Unbind();
    Assign(other);
    slideId_ = other.slideId_;
    l_ = other.l_;
    t_ = other.t_;
    r_ = other.r_;
    b_ = other.b_;
    Bind(other.slide_);
}

// The third pair of values is stored crosswise: (10, 20, 30, 40) gives l_ = 10, t_ = 40, r_ = 30
// and b_ = 20. The XML constructor reads the fields directly, without this exchange.
void SlideArea::SetRect(int left, int top, int right, int bottom) {
    l_ = left;
    t_ = bottom;
    r_ = right;
    b_ = top;
    Update(0);
}

std::unique_ptr<Area> SlideArea::Clone() const {
    return std::make_unique<SlideArea>(*this);
}

bool SlideArea::IsAttached() const {
    return slide_ && !slide_->IsRemoved();
}

Plane SlideArea::GetProjectionPlane() const {
    return IsAttached() ? slide_->GetPlane() : Plane();
}

// The next Update would overwrite a direct move, so an attached area skips it. Without a slide, or
// once the slide is removed, the area moves like a plain one. Rotation and transformation follow
// the same rule.
void SlideArea::MoveBy(const Vertex& delta) {
    if (!IsAttached())
        Area::MoveBy(delta);
}

void SlideArea::RotateAbout(const Line& line, double angle) {
    if (!IsAttached())
        Area::RotateAbout(line, angle);
}

void SlideArea::Transform(const Matrix& matrix) {
    if (!IsAttached())
        Area::Transform(matrix);
}

void SlideArea::ResolveBinding(Scene& scene) {
    Unbind();
    // The cast gives null both for a missing item and for one that is no slide. The area then
    // stays unbound but keeps its id.
    auto* slide = dynamic_cast<Slide*>(scene.FindItem(slideId_));
    if (!slide)
        return;
    slide_ = slide;
    Update(0);
    slide_->Attach(this);
}

void SlideArea::Update(int) {
    if (!slide_)
        return;
    // Integer halves truncate toward zero.
    position_ = slide_->PictureToWorld(static_cast<int>((static_cast<long long>(l_) + r_) / 2),
                                       static_cast<int>((static_cast<long long>(t_) + b_) / 2));
    const std::array<Vertex, 4> corners = slide_->PictureRectToWorld(l_, t_, r_, b_);
    points_.assign(corners.begin(), corners.end());
    projectionPlane_ = slide_->GetPlane();
    // The viewpoint lies off the area's centre along the slide's normal, as far away as the
    // slide's right axis is long.
    location_ = position_ + projectionPlane_.normal * slide_->GetRightAxis().Length();
    Notify(0);
}

XmlElement SlideArea::WriteXml(XmlDocument& document) const {
    XmlElement element = document.CreateElement(ElementName);
    // Values equal to the reading constructor's defaults, -1 for the id and 0 for the edges, are
    // left out and come back unchanged.
    SetAttributeIntIfNot(element, SlideIdAttr, slideId_, -1);
    SetAttributeIntIfNot(element, LeftAttr, l_, 0);
    SetAttributeIntIfNot(element, RightAttr, r_, 0);
    SetAttributeIntIfNot(element, TopAttr, t_, 0);
    SetAttributeIntIfNot(element, BottomAttr, b_, 0);
    element.AppendChild(Area::WriteXml(document));
    return element;
}

} // namespace DmData
