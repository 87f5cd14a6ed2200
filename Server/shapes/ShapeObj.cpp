/*
 * Keeps a shape's kind number together with the values that depend on it, and answers most
 * questions about the shape by switching on that number or passing it to the geometry functions.
 * Those functions work in unit-box or half-axis terms, and the methods here feed them the shape's
 * current axes, flips and adjustments and turn the results into scene vectors. The kind has to be
 * known first: defaults, adjustments, stored attributes and proportions are all derived from it.
 * Setters that change the look end in Notify(0), while the copy methods and the XML constructor
 * set the fields directly.
 */
#include "Server/shapes/ShapeObj.h"

#include "Server/model/ItemOwner.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/shapes/DetailHandle.h"
#include "Server/shapes/ShapeGeometry.h"
#include "Server/shapes/ShapeTypes.h"

namespace DmData {

namespace {

const ShapeTypes& Types() {
    return ShapeTypes::GetInstance();
}

// Maps each unit coordinate from 0..1 to -1..1 and scales the half-axes with it, so the result is
// relative to the shape's centre. The point (0.5, 0.5, 0.5) gives the zero vector, and (1, 0.5, 0)
// gives r - d, the middle of the right edge of the front face.
Vertex UnitBoxOffset(const XYZ& p, const Vertex& r, const Vertex& u, const Vertex& d) {
    return r * (2 * p.x - 1) + u * (2 * p.y - 1) + d * (2 * p.z - 1);
}

} // namespace

ShapeObj::ShapeObj(Scene* scene, int kind)
    : ShapeObjBase(scene), kind_(kind), useTextTexture_(Types().GetDefaultUseTextTexture(kind)),
      adjustments_(kind) {
    // Ids come from the scene, so a shape built without one carries -1.
    id_ = scene ? scene->NewItemId() : -1;
    CreateComponents();
    ApplyKindDefaults();
}

ShapeObj::ShapeObj(Scene* scene, const XmlElement& element) : ShapeObjBase(scene) {
    // kind_ has no initialiser here, so it must be set before the lines below use it for the
    // texture default, the adjustments and the display defaults.
    kind_ = Types().GetKindFromStoredName(GetAttributeString(element, TypeAttr, ""),
                                          GetAttributeBool(element, ShapeTypes::FlatTextBoxAttribute, false));
    useTextTexture_ = GetAttributeBool(element, UseTextTextureAttr, Types().GetDefaultUseTextTexture(kind_));
    textOffsetX_ = GetAttributeDouble(element, TextOffsetXAttr, 0.0);
    textOffsetY_ = GetAttributeDouble(element, TextOffsetYAttr, 0.0);
    adjustments_.ReadXml(kind_, element);
    // The defaults go in before the base reads the element, so that stored colours and alignment
    // replace them. In the opposite order the defaults would overwrite what was read.
    ApplyKindDefaults();
    ShapeObjBase::ReadXml(element);
    KeepUnread(element);
    // Runs last, when the values read are in place. Called from a constructor, this virtual call
    // runs ShapeObj's own version even if a derived class overrides it.
    CreateComponents();
}

// The two callbacks name what is read elsewhere, and the rest is kept for WriteXml. An attribute
// or child newly read by the constructor has to be named here too, or it would also count as
// unread.
void ShapeObj::KeepUnread(const XmlElement& element) {
    const bool unknown = kind_ == ShapeTypes::UnknownKind;
    if (unknown)
        keptTypeName_ = GetAttributeString(element, TypeAttr, "");
    // An unknown kind writes no text nor details: they are kept as read.
    kept_.Keep(
        element,
        [unknown](std::string_view name) {
            // The flat text box attribute counts as read only for a known kind. For an unknown one
            // it stays with the kept attributes, beside the type name saved above.
            return ShapeObjBase::ReadsAttribute(name) || name == TypeAttr || name == UseTextTextureAttr ||
                   name == TextOffsetXAttr || name == TextOffsetYAttr ||
                   (!unknown && name == ShapeTypes::FlatTextBoxAttribute);
        },
        [&](const XmlElement& child) {
            return ReadsChild(element, child, !unknown) ||
                   (!unknown && child.NameIs(ShapeAdjustments::DetailElement));
        });
}

ShapeObj::~ShapeObj() {
    // The live pair is detached while both objects still exist. The ghosts were not attached, so
    // they only need to be destroyed.
    DetachComponents();
    ghostTextComponent_.reset();
    ghostShapeComponent_.reset();
    textComponent_.reset();
    shapeComponent_.reset();
}

bool ShapeObj::IsShapeElement(const XmlElement& element) {
    return element.NameIsNoCase(ElementName);
}

std::unique_ptr<ShapeObj> ShapeObj::CreateFromXml(Scene* scene, const XmlElement& element) {
    return std::make_unique<ShapeObj>(scene, element);
}

// ---- components ----

void ShapeObj::CreateComponents() {
    DmRenderer::ComponentFactory& factory = DmRenderer::ComponentFactory::Get();
    // The text component is made first because the shape component is handed a pointer to it. The
    // factory's result is checked for null before it is attached.
    textComponent_ = factory.CreateTextComponent(this, false);
    if (textComponent_)
        Attach(textComponent_.get());
    shapeComponent_ = factory.CreateShapeComponent(this, textComponent_.get(), false);
    if (shapeComponent_)
        Attach(shapeComponent_.get());
    // The ghost pair is built in the same order but not attached, which is why DetachComponents
    // leaves it out.
    ghostTextComponent_ = factory.CreateTextComponent(this, true);
    ghostShapeComponent_ = factory.CreateShapeComponent(this, ghostTextComponent_.get(), true);
}

void ShapeObj::DetachComponents() {
    if (shapeComponent_)
        Detach(shapeComponent_.get());
    if (textComponent_)
        Detach(textComponent_.get());
}

// Adds the ghosts as well as the live pair, skipping those that are null.
void ShapeObj::CollectComponents(ComponentSet& components) {
    for (DmRenderer::Component* c :
         {shapeComponent_.get(), textComponent_.get(), ghostShapeComponent_.get(), ghostTextComponent_.get()})
        if (c)
            components.insert(c);
}

// Only the ghosts take part in the drag display; the live pair is not touched here.
void ShapeObj::BeginDragDisplay() {
    if (ghostTextComponent_)
        ghostTextComponent_->BeginDragDisplay();
    if (ghostShapeComponent_)
        ghostShapeComponent_->BeginDragDisplay();
}

void ShapeObj::EndDragDisplay() {
    if (ghostTextComponent_)
        ghostTextComponent_->EndDragDisplay();
    if (ghostShapeComponent_)
        ghostShapeComponent_->EndDragDisplay();
}

// ---- kind and copies ----

void ShapeObj::ApplyKindDefaults() {
    // Runs only during construction. SetShapeType does not call it, so a later change of kind
    // leaves colours, mask and vertical alignment as they were.
    DisplayProperties& p = displayProperties_;
    int mask = DisplayProperties::ShineMask;
    switch (kind_) {
    case 2:
    case 3: // the text boxes
        p.SetFillColor(Color());
        mask = 0;
        break;
    case 28: // SmileyFace
        if (!p.HasLine())
            p.SetLineColor(SchemeColor(2));
        break;
    case 36:
    case 37:
    case 38:
    case 40:
    case 41:
    case 42:
    case 43: // arcs, brackets, braces
        p.SetFillColor(Color());
        if (!p.HasLine())
            p.SetLineColor(SchemeColor(2));
        break;
    case 139:
    case 140:
    case 141:
    case 142: // callouts with a pointer
        vAlignment_.value = 0;
        break;
    default:
        break;
    }
    // Set after the switch so that every kind gets a mask: 0 for kinds 2 and 3, ShineMask for the
    // others.
    p.SetMask(mask);
}

// The adjustments are reset before the proportions are constrained and observers notified, so
// neither step meets the old kind's values. The texture flag and text offsets carry over to the
// new kind.
void ShapeObj::SetShapeType(int kind) {
    kind_ = kind;
    adjustments_.ResetToKind(kind);
    ConstrainProportions(2);
    Notify(0);
    // The adjustment handles follow the new kind's adjustments.
    if (scene_)
        scene_->GetSelection().RenewSelectionItem(this);
}

SelectionItem* ShapeObj::CreateSelectionItem() {
    SelectionItem* made = ShapeObjBase::CreateSelectionItem();
    // Handles are added only if the base made a SlideSelection; another type or null is returned
    // as it is. Each handle carries the index of the adjustment it edits.
    if (auto* top = dynamic_cast<SlideSelection*>(made))
        for (int index = 0; index < adjustments_.GetCount(); ++index)
            top->AddDetailHandle(std::make_unique<DetailHandle>(scene_, this, index));
    return made;
}

// Copies only the fields this class adds; the render components stay with their own shape. The
// kept type name and XML go along so that a copy of an unknown kind still writes what was read.
void ShapeObj::CopyKindValues(const ShapeObj& other) {
    kind_ = other.kind_;
    useTextTexture_ = other.useTextTexture_;
    textOffsetX_ = other.textOffsetX_;
    textOffsetY_ = other.textOffsetY_;
    adjustments_ = other.adjustments_;
    keptTypeName_ = other.keptTypeName_;
    kept_ = other.kept_;
}

ShapeObj& ShapeObj::CopyPropertiesFrom(const ShapeObj& other) {
    ShapeObjBase::CopyPropertiesFrom(other);
    CopyKindValues(other);
    return *this;
}

ShapeObj& ShapeObj::Assign(const ShapeObj& other) {
    ShapeObjBase::Assign(other);
    CopyKindValues(other);
    return *this;
}

DisplayItem* ShapeObj::Clone(Scene* targetScene, ItemOwner* owner) {
    // The new shape is passed on as a raw pointer, so none is created when there is no owner to
    // receive it.
    if (!owner)
        return nullptr;
    auto* copy = new ShapeObj(targetScene, kind_);
    copy->CopyPropertiesFrom(*this);
    owner->AddItem(copy);
    return copy;
}

// ---- XML ----

XmlElement ShapeObj::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    WriteXmlAttributes(element, document);
    const ShapeTypes::StoredName stored = Types().GetStoredName(kind_);
    // An unknown kind writes back the type name it was read with. If it has none, for instance
    // because it was not read from XML, the catalogue's stored name is used.
    const bool keptName = kind_ == ShapeTypes::UnknownKind && !keptTypeName_.empty();
    SetAttributeString(element, TypeAttr, keptName ? keptTypeName_ : stored.name);
    if (stored.flatTextBox)
        SetAttributeBool(element, ShapeTypes::FlatTextBoxAttribute, true);
    // Written only when it differs from the default that the XML constructor assumes for a missing
    // attribute. The defaults on both sides must therefore stay the same, here and for the offsets
    // below.
    SetAttributeBoolIfNot(element, UseTextTextureAttr, useTextTexture_,
                          Types().GetDefaultUseTextTexture(kind_));
    SetAttributeDoubleIfNot(element, TextOffsetXAttr, textOffsetX_, 0.0);
    SetAttributeDoubleIfNot(element, TextOffsetYAttr, textOffsetY_, 0.0);
    // An unknown kind's details are among the kept children, as read.
    if (kind_ != ShapeTypes::UnknownKind)
        for (const XmlElement& detail : adjustments_.WriteXml(document))
            element.AppendChild(detail);
    kept_.WriteTo(element);
    return element;
}

// ---- capabilities ----

double ShapeObj::GetDefaultDepth(bool fullDepth) {
    switch (kind_) {
    case 0:
    case 1:
        return 0.0;
    case 2:
        return 0.25;
    case 3:
        return 0.01;
    // Only these three kinds look at fullDepth: they get 1.0 with it and 0.01 without.
    case 24:
    case 25:
    case 29:
        return fullDepth ? 1.0 : 0.01;
    default:
        return 1.0;
    }
}

bool ShapeObj::CanHaveFill() const {
    return kind_ != 0 && kind_ != 1;
}

// Not the counterpart of CanHaveFill: kind 1 can have a line but no fill, while kinds 45 and 56 to
// 59 can have a fill but no line.
bool ShapeObj::CanHaveLine() const {
    switch (kind_) {
    case 0:
    case 45:
    case 56:
    case 57:
    case 58:
    case 59:
        return false;
    default:
        return true;
    }
}

// Narrower than CanHaveFill. Kinds 2, 3, 36 to 38 and 40 to 43 accept a fill yet answer false
// here; they are the same kinds whose fill ApplyKindDefaults sets to a default Color. Kind 39 is
// in neither list.
bool ShapeObj::UsesFill() const {
    switch (kind_) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 36:
    case 37:
    case 38:
    case 40:
    case 41:
    case 42:
    case 43:
        return false;
    default:
        return true;
    }
}

void ShapeObj::SetFillColor(const Color& color) {
    // Works together with SetUseTextTexture, which supplies a fill when the flag goes on; this
    // test keeps the fill from being unset afterwards. It reads the stored flag, so it also holds
    // for kinds that cannot show the texture.
    if (useTextTexture_ && !color.IsSet())
        return;
    ShapeObjBase::SetFillColor(color);
}

bool ShapeObj::GetUseTextTexture() {
    // The stored flag survives a kind that cannot use it: changing to kind 50 makes this false,
    // and changing back to a kind that can use it restores the earlier choice.
    return CanUseTextTexture() && useTextTexture_;
}

void ShapeObj::SetUseTextTexture(bool use) {
    useTextTexture_ = use;
    if (use && !displayProperties_.HasFill())
        displayProperties_.SetFillColor(SchemeColor(1));
    Notify(0);
}

bool ShapeObj::CanUseTextTexture() {
    return CanHaveText() && kind_ != 50 && kind_ != 58 && kind_ != 59;
}

// Adds to the current offset, whereas SetTextOffset replaces it. Two calls with dx 2 move the text
// by 4.
void ShapeObj::OffsetText(double dx, double dy) {
    textOffsetX_ += dx;
    textOffsetY_ += dy;
    Notify(0);
}

void ShapeObj::SetTextOffset(double x, double y) {
    textOffsetX_ = x;
    textOffsetY_ = y;
    Notify(0);
}

bool ShapeObj::GetTextOffset(double& x, double& y) {
    x = textOffsetX_;
    y = textOffsetY_;
    return true;
}

bool ShapeObj::GetEnsureTextContrast() {
    return displayProperties_.GetEnsureTextContrast();
}

void ShapeObj::SetEnsureTextContrast(bool ensure) {
    displayProperties_.SetEnsureTextContrast(ensure);
    Notify(0);
}

// ---- mementos ----

std::unique_ptr<Memento> ShapeObj::CreateShapePropertiesMemento() {
    auto memento = std::make_unique<ShapePropertiesMemento>();
    memento->shapeKind = kind_;
    memento->useTextTexture = useTextTexture_;
    memento->textOffsetX = textOffsetX_;
    memento->textOffsetY = textOffsetY_;
    // A copy of its own, so later edits of the shape's adjustments do not alter the snapshot.
    memento->adjustments = std::make_unique<ShapeAdjustments>(adjustments_);
    memento->positionPart = CreatePositionMemento();
    memento->propertiesPart = CreateDisplayPropertiesMemento();
    return memento;
}

void ShapeObj::RestoreShapePropertiesMemento(Memento* memento) {
    auto* m = dynamic_cast<ShapePropertiesMemento*>(memento);
    if (!m)
        return;
    // Has to come first, because it resets the adjustments and may resize the shape. The saved
    // adjustments and position restored below then replace those results.
    SetShapeType(m->shapeKind);
    useTextTexture_ = m->useTextTexture;
    textOffsetX_ = m->textOffsetX;
    textOffsetY_ = m->textOffsetY;
    if (m->adjustments)
        adjustments_ = *m->adjustments;
    RestorePositionMemento(m->positionPart.get());
    RestoreDisplayPropertiesMemento(m->propertiesPart.get());
}

// ---- sites and adjustments ----

int ShapeObj::GetSiteCount() const {
    return Types().GetSiteCountWithFaces(kind_);
}

Vertex ShapeObj::GetSitePosition(int site) {
    if (site < 0 || site >= GetSiteCount())
        return Vertex();
    const XYZ p = ComputeSiteUnitPoint(kind_, site, GetShapeAdjustmentArrays(this, kind_, true),
                                       horizontalFlip_, verticalFlip_);
    // Relative to the shape's centre, unlike the points of GetSiteOutline, which have the centre
    // added.
    return UnitBoxOffset(p, GetRightAxis(), GetUpAxis(), GetDepthAxis());
}

// Appends to the caller's list without clearing it.
void ShapeObj::GetSiteOutline(int site, std::vector<Vertex>& outline) {
    std::vector<XYZ> points;
    Types().GetSiteOutline(kind_, site, points);
    const Vertex center = GetCenter(), r = GetRightAxis(), u = GetUpAxis(), d = GetDepthAxis();
    for (const XYZ& p : points)
        outline.push_back(center + UnitBoxOffset(p, r, u, d));
}

void ShapeObj::SetAdjustment(int index, double h, double v, double d, bool raw) {
    adjustments_.SetAdjustment(index, h, v, d, raw);
    Notify(0);
}

void ShapeObj::GetAdjustment(int index, double& h, double& v, double& d) const {
    const AdjustmentPoint p = adjustments_.GetAdjustment(index);
    h = p.h;
    v = p.v;
    d = p.d;
}

Plane ShapeObj::GetAdjustmentPlane() {
    const Vertex r = GetRightAxis(), u = GetUpAxis(), d = GetDepthAxis();
    switch (kind_) {
    case 46:
    case 48:
    case 49:
    case 50: {
        // The top face (the bottom one when flipped), where these kinds'
        // adjustment points lie.
        const Vertex p = verticalFlip_ ? GetCenter() - u : GetCenter() + u;
        // Three points fix the plane: one on the face, one a right half-axis away and one a depth
        // half-axis away.
        return Plane(p, p + r, p + d);
    }
    default: {
        Plane plane = GetPlane();
        // Moves the plane by one depth half-axis towards the front, since the depth axis runs from
        // front to back.
        plane.point = plane.point - d;
        return plane;
    }
    }
}

void ShapeObj::ConstrainProportions(int mode) {
    double w = GetRightAxis().Length(), h = GetUpAxis().Length(), d = GetDepthAxis().Length();
    ConstrainHalfLengths(kind_, mode, w, h, d);
    // The axes are half-lengths while SetSize takes full sizes, so half-lengths 3 and 2 become 6
    // and 4. Nothing is notified here; SetShapeType does that after the call.
    position_.SetSize(2 * w, 2 * h, 2 * d);
}

// ---- text geometry ----

Vertex ShapeObj::GetTextCenter() {
    // The stored textOffsetX_ and textOffsetY_ are not part of this result; callers get them from
    // GetTextOffset.
    return GetCenter() + ComputeTextCenterOffset(kind_, GetShapeAdjustmentArrays(this, kind_, true),
                                                 GetRightAxis(), GetUpAxis(), GetDepthAxis(), horizontalFlip_,
                                                 verticalFlip_);
}

double ShapeObj::GetTextWrapWidth() {
    const double w =
        ComputeTextWrapWidth(kind_, GetShapeAdjustmentArrays(this, kind_, true), GetRightAxis().Length(),
                             GetDepthAxis().Length(), GetUseTextTexture());
    // A larger text factor leaves less room per line: a width of 6 with a factor of 1.5 wraps at
    // 4. GetTextWidth and GetTextHeight do not apply the factor.
    return w / GetUsableTextFactor();
}

double ShapeObj::GetTextWidth() {
    return ComputeTextWidth(kind_, GetShapeAdjustmentArrays(this, kind_, true), GetRightAxis().Length(),
                            GetDepthAxis().Length());
}

double ShapeObj::GetTextHeight() {
    return ComputeTextHeight(kind_, GetShapeAdjustmentArrays(this, kind_, true), GetUpAxis().Length(),
                             GetDepthAxis().Length());
}

Vertex ShapeObj::GetSurfacePoint(const Vertex& a1, const Vertex& a2, const Vertex& a3, double s, double t) {
    // The DmData:: prefix is needed because the member of the same name hides the free function.
    // FlipAdjustmentValues below needs it for the same reason.
    return DmData::GetSurfacePoint(a1, a2, a3, GetDepthAxis(), s, t);
}

void ShapeObj::FlipAdjustmentValues(double& x, double& y) {
    DmData::FlipAdjustmentValues(kind_, x, y);
}

} // namespace DmData
