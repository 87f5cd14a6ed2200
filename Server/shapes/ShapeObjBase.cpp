/*
 * Holds the state and default behaviour that concrete shapes build on, with the scene pointer as
 * the way to renderer, context and selection. Edits change the members first, let
 * ConstrainProportions correct the position where size or orientation may have changed, and then
 * call Notify so that observers read finished state. Text has one path: the format setters rewrite
 * the RTF in a hidden text box and hand it to SetRtf, which alone updates hasText_. A drag runs
 * from BeginDrag through DragTo to EndDrag or CancelDrag and shares dragStartPoint_ and
 * dragOffset_. XML and mementos save and restore the same members in two separate ways.
 */
#include "Server/shapes/ShapeObjBase.h"

#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/GroupedItemSelection.h"
#include "Server/model/List.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/services/TextTexture.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/shapes/SelectionDrag.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/SimpleTextRtf.h"
#include "Server/shapes/TextBox.h"

#include <cmath>
#include <limits>

namespace DmData {

namespace {

// These names are shared by ReadXml, ReadsAttribute and WriteXmlAttributes; a new attribute of the
// item needs an entry in all three.
constexpr const char* IdAttr = "id";
constexpr const char* SeqAttr = "seq";
constexpr const char* ParentGroupAttr = "parentGroup";
constexpr const char* LastGroupAttr = "lastGroup";
constexpr const char* TextFactorAttr = "textFactor";
constexpr const char* PictureIdAttr = "pictureID";
constexpr const char* PictureWrapAttr = "pictureWrap";
constexpr const char* HorizontalFlipAttr = "horizontalFlip";
constexpr const char* VerticalFlipAttr = "verticalFlip";
// From here on the names belong to the SimpleText child, not to the item's own element, which is
// why ReadsAttribute does not list them.
constexpr const char* SimpleTextAttr = "text";
constexpr const char* FontNameAttr = "fontname";
constexpr const char* FontSizeAttr = "fontsize";
constexpr const char* JustificationAttr = "justification";

// NaN already fails the comparison with zero; the finiteness test is what keeps positive infinity
// out.
bool IsUsableFactor(double factor) {
    return std::isfinite(factor) && factor > 0.0;
}

} // namespace

// Virtual calls made while this constructor runs stay in this class, so a derived class's override
// of LoadItemCursors or SetRtf is not reached from here.
ShapeObjBase::ShapeObjBase(Scene* scene) : scene_(scene) {
    LoadItemCursors();
    if (scene_)
        displayProperties_.ApplyFrom(scene_->GetDefaultShapeProperties(), true);
    SetRtf("");
}

// Defined here because the header only forward-declares TextTexture, and the unique_ptr member
// needs the complete type to delete it.
ShapeObjBase::~ShapeObjBase() = default;

// ---- observation and cursors ----

void ShapeObjBase::SetMuted(bool muted) {
    Subject::SetMuted(muted);
}

// A missing scene, context or options object counts as the option being off, so the alternative
// cursors are then chosen.
bool ShapeObjBase::IsScreenPlaneMovement() const {
    DmControl::Context* context = scene_ ? scene_->GetContext() : nullptr;
    DmControl::UserOptions* options = context ? context->GetUserOptions() : nullptr;
    return options && options->IsScreenPlaneMovement();
}

const Desktop::CursorShape* ShapeObjBase::GetCursor(int) {
    // The key is read at the time of the call and wins over the movement option, so the copy
    // cursor shows in both movement modes.
    if (Desktop::SystemKeyboard().IsControlDown())
        return copyCursor_;
    return IsScreenPlaneMovement() ? normalCursor_ : normalCursorAlt_;
}

const Desktop::CursorShape* ShapeObjBase::GetDragCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return copyCursor_;
    return IsScreenPlaneMovement() ? dragCursor_ : dragCursorAlt_;
}

// The pointers are plain and this class does not free them; an override can put other cursors into
// the same five members.
void ShapeObjBase::LoadItemCursors() {
    normalCursor_ = Desktop::LoadCursorShape(NormalCursorId);
    normalCursorAlt_ = Desktop::LoadCursorShape(NormalCursorAltId);
    dragCursor_ = Desktop::LoadCursorShape(DragCursorId);
    dragCursorAlt_ = Desktop::LoadCursorShape(DragCursorAltId);
    copyCursor_ = Desktop::LoadCursorShape(CopyCursorId);
}

// ---- identity ----

bool ShapeObjBase::IsRemoved() const {
    // A shape without a scene counts as not removed.
    return scene_ && scene_->IsRemovedItem(id_);
}

List* ShapeObjBase::GetList() const {
    if (!scene_)
        return nullptr;
    // The outermost group decides: a shape in a group inside a list reports the list, while a list
    // nested in an ordinary group is not reported. The cast relies on IsList being true just for
    // List objects.
    Group* outermost = scene_->GetOutermostGroup(const_cast<ShapeObjBase*>(this));
    return outermost && outermost->IsList() ? static_cast<List*>(outermost) : nullptr;
}

ShapeObjBase& ShapeObjBase::CopyPropertiesFrom(const ShapeObjBase& other) {
    // The sequence number travels with the properties, although the id and the group links do not.
    seq_ = other.seq_;
    displayProperties_.Assign(other.displayProperties_);
    // Goes through SetRtf instead of copying the member, so that hasText_ is worked out for the
    // new text.
    SetRtf(std::string(other.rtf_));
    vAlignment_.value = other.vAlignment_.value;
    position_ = other.position_;
    textEditing_ = false;
    textFactor_ = other.textFactor_;
    pictureId_ = other.pictureId_;
    pictureWrap_ = other.pictureWrap_;
    horizontalFlip_ = other.horizontalFlip_;
    verticalFlip_ = other.verticalFlip_;
    return *this;
}

// Afterwards both objects carry the same id and scene. Calls that go through the id, such as
// RemoveFromScene, then act on whatever item the scene holds under it.
ShapeObjBase& ShapeObjBase::Assign(const ShapeObjBase& other) {
    CopyPropertiesFrom(other);
    id_ = other.id_;
    parentGroup_ = other.parentGroup_;
    lastGroup_ = other.lastGroup_;
    scene_ = other.scene_;
    connectorHover_ = false;
    return *this;
}

// ---- connection ----

int ShapeObjBase::FindNearestSite(Desktop::Point point) {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer)
        return -1;
    // Window y counts down from the top while projected y counts up, so the point is mirrored:
    // with a viewport 600 high, y 100 becomes 500.
    const Desktop::Point target{point.x, renderer->GetViewportSize().cy - point.y};
    int best = -1;
    long long bestDistance = std::numeric_limits<long long>::max();
    const int count = GetSiteCount();
    for (int i = 0; i < count; ++i) {
        const Desktop::Point p = renderer->Project(GetCenter() + GetSitePosition(i));
        // Widened before subtracting and squaring, because an int would overflow: a difference of
        // 50000 squares to 2500000000, above the 32-bit limit of 2147483647.
        const long long dx = static_cast<long long>(p.x) - target.x;
        const long long dy = static_cast<long long>(p.y) - target.y;
        const long long distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The new area is bound to this shape and the site index; the shape keeps no pointer to it.
Area* ShapeObjBase::CreateConnectionArea(Desktop::Point point, bool flag) {
    if (flag)
        return nullptr;
    const int site = FindNearestSite(point);
    if (site < 0)
        return nullptr;
    return new ShapeArea(this, site);
}

void ShapeObjBase::SetConnectorHover(bool hover) {
    connectorHover_ = hover;
    Notify(0);
}

SelectionItem* ShapeObjBase::CreateSelectionItem() {
    // A parent group of -1 means no group. Members of a group get a different kind of selection
    // item from free-standing shapes; both are new objects that this class does not keep.
    if (GetParentGroup() != -1)
        return new GroupedItemSelection(scene_, this);
    return new SlideSelection(scene_, this);
}

// ---- dragging ----

SelectionHolder* ShapeObjBase::GetDragSelection() const {
    return DragSelectionOf(scene_);
}

// The offset must start afresh, since DragTo begins by taking dragOffset_ back; a value left from
// an earlier drag would shift the selection.
void ShapeObjBase::BeginDrag(Desktop::Point point) {
    if (SelectionHolder* selection = GetDragSelection())
        selection->BeginDragDisplay();
    dragStartPoint_ = point;
    dragOffset_ = Vertex();
}

void ShapeObjBase::DragTo(Desktop::Point, Desktop::Point current) {
    SelectionHolder* selection = GetDragSelection();
    if (!selection)
        return;
    // The previous step is taken back before the new one is applied, so the vector counts from the
    // start of the drag and steps do not add up. After an offset of 5, a new vector of 8 moves the
    // selection back 5 and forward 8, a net 3.
    selection->MoveBy(-dragOffset_);
    dragOffset_ = scene_->DragVector(position_, dragStartPoint_, current,
                                     Desktop::SystemKeyboard().IsShiftDown(), true);
    selection->MoveBy(dragOffset_);
}

// dragOffset_ is the whole displacement since BeginDrag, not the last step, because DragTo
// replaces it instead of adding to it.
void ShapeObjBase::EndDrag(Desktop::Point start, Desktop::Point end) {
    if (SelectionHolder* selection = GetDragSelection())
        EndSelectionDrag(*selection, start, end, dragOffset_, CopyObjectTextId);
}

void ShapeObjBase::CancelDrag() {
    if (SelectionHolder* selection = GetDragSelection())
        selection->EndDragDisplay();
}

// ---- removal ----

void ShapeObjBase::RemoveFromScene(bool detach) {
    // The scene finds the item by its id, so the id must be assigned before this is called;
    // without a scene nothing happens.
    if (scene_)
        scene_->RemoveItem(id_, detach);
}

void ShapeObjBase::RestoreToScene(bool attach) {
    if (scene_)
        scene_->RestoreItem(id_, attach);
}

// No memento is needed: the object keeps its own state and Undelete finds it again by id, ignoring
// its argument. The id must therefore not change between the two calls.
std::unique_ptr<Memento> ShapeObjBase::Delete() {
    RemoveFromScene(true);
    return nullptr;
}

void ShapeObjBase::Undelete(Memento*) {
    RestoreToScene(true);
}

// ---- geometry ----

void ShapeObjBase::Flip(bool horizontal) {
    // Each call toggles one flag, so a second call with the same argument undoes the first. The
    // position is left alone.
    if (horizontal)
        horizontalFlip_ = !horizontalFlip_;
    else
        verticalFlip_ = !verticalFlip_;
    Notify(0);
}

void ShapeObjBase::Nudge(int dx, int dy) {
    if (!scene_)
        return;
    // Going through the virtual MoveBy gives a nudge the same notification, and the same
    // overrides, as other moves.
    MoveBy(scene_->NudgeVector(position_, dx, dy, false, true));
}

void ShapeObjBase::MoveBy(const Vertex& delta) {
    position_.MoveBy(delta);
    Notify(1);
}

void ShapeObjBase::Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) {
    position_.ScaleAnchored(modeX, factorX, modeY, factorY, modeZ, factorZ);
    // A mode of 0 for an axis means it is not being scaled. Width alone gives 0, height alone 1,
    // both give 2, and a change of depth alone stays at 3.
    int mode = 3;
    if (modeX != 0 && modeY != 0)
        mode = 2;
    else if (modeX != 0)
        mode = 0;
    else if (modeY != 0)
        mode = 1;
    // Runs before Notify, so observers do not see a size that the kind of shape does not allow.
    ConstrainProportions(mode);
    Notify(0);
}

void ShapeObjBase::SetSize(double width, double height, double depth) {
    position_.SetSize(width, height, depth);
    ConstrainProportions(2);
    Notify(0);
}

void ShapeObjBase::RotateAbout(const Line& axis, double angle) {
    position_.RotateAbout(axis, angle);
    ConstrainProportions(2);
    Notify(1);
}

void ShapeObjBase::SetRotation(double angleY, double angleX, double angleZ) {
    position_.SetRotationAngles(angleY, angleX, angleZ);
    ConstrainProportions(2);
    Notify(0);
}

void ShapeObjBase::Transform(const Matrix& matrix) {
    position_.Transform(matrix);
    ConstrainProportions(2);
    // A matrix can stretch a shape as well as move it, so the hint is 0 and not the placement
    // hint.
    Notify(0);
}

void ShapeObjBase::AddCornerVertices(std::vector<Vertex>& corners) {
    position_.GetCorners(corners);
}

// The stored position can differ from the one passed in, because ConstrainProportions may correct
// it. Read it back with GetPosition when the exact result matters.
void ShapeObjBase::SetPosition(const Position& position) {
    position_ = position;
    ConstrainProportions(2);
    Notify(0);
}

void ShapeObjBase::GetPosition(Position& position) {
    position = position_;
}

Plane ShapeObjBase::GetPlane() {
    return position_.GetPlane();
}

Vertex ShapeObjBase::GetNormal() {
    return position_.GetNormal();
}

Vertex ShapeObjBase::GetCenter() {
    return position_.GetCenter();
}

// The three axes are offsets from the centre to a face, so their lengths are half the width,
// height and depth.
Vertex ShapeObjBase::GetRightAxis() {
    return position_.GetRightOffset();
}

Vertex ShapeObjBase::GetUpAxis() {
    return position_.GetTopOffset();
}

Vertex ShapeObjBase::GetDepthAxis() {
    return position_.GetFarOffset();
}

// The base has no dimensions to keep equal. Moving, copying, reading XML and restoring a memento
// do not call this; they take the position as it is.
void ShapeObjBase::ConstrainProportions(int) {}

void ShapeObjBase::PlaceFromWindowRect(bool fullDepth, Desktop::Point first, Desktop::Point second) {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const DmRenderer::ViewCorners view = renderer->GetDefaultViewCorners();
    const Plane plane(view.center, view.center + view.right, view.center + view.up);
    const Vertex a = renderer->UnprojectOntoPlane(first, plane);
    const Vertex c = renderer->UnprojectOntoPlane(second, plane);
    // a and c are opposite corners, and b is the third one, level with a and in line with c. For a
    // = (0,4) and c = (6,0), b is (6,4) and the middle (3,2).
    const Vertex b = Line(a, a + view.right).ClosestPoint(c);
    const Vertex middle = (a + c) / 2.0;
    // This is half the final depth: the centre lies one such step behind the plane and the back
    // face two, which leaves the front face in the plane.
    const Vertex far = view.normal.WithLength(GetDefaultDepth(fullDepth));
    Position p;
    p.SetCenter(middle + far);
    // Midpoint of the side b-c minus the middle. With the corners above this gives (3,0), and the
    // top offset (0,2), so the shape is 6 wide and 4 high. The offsets point right and up when the
    // first point is the top left one.
    p.SetRightOffset((b + c) / 2.0 - middle);
    p.SetTopOffset((b + a) / 2.0 - middle);
    p.SetFarOffset(far);
    SetPosition(p);
}

void ShapeObjBase::PlaceOnSurface(bool fullDepth, const DrawingSurface& surface, float left, float right,
                                  float top, float bottom) {
    const Vertex& x = surface.GetXAxis();
    const Vertex& y = surface.GetYAxis();
    // The origin is the middle of the surface and its axes reach to the edges, so fractions from 0
    // to 1 are mapped to -1 to 1. Left 0 and right 0.5 give -0.5, a quarter of the width from the
    // left edge; top is subtracted because y points up.
    const Vertex center = surface.GetOrigin() + x * (static_cast<double>(left) + right - 1.0) +
                          y * (1.0 - top - static_cast<double>(bottom));
    const Vertex far = surface.GetDepthOffset() * GetDefaultDepth(fullDepth);
    Position p;
    p.SetCenter(center + far);
    // Half the shape's width: the axis is half the surface's width, so left 0 and right 0.5 make
    // this offset half the axis long.
    p.SetRightOffset(x.WithLength(x.Length() * (static_cast<double>(right) - left)));
    p.SetTopOffset(y.WithLength(y.Length() * (static_cast<double>(bottom) - top)));
    p.SetFarOffset(far);
    SetPosition(p);
}

// ---- display properties ----

Color ShapeObjBase::GetFillColor() {
    return displayProperties_.GetFillColor();
}

Color ShapeObjBase::GetFontColor() {
    return displayProperties_.GetFontColor();
}

void ShapeObjBase::SetFillColor(const Color& color) {
    displayProperties_.SetFillColor(color);
    Notify(0);
}

void ShapeObjBase::SetFontColor(const Color& color) {
    displayProperties_.SetFontColor(color);
    RichText::CharFormat format;
    // The mask restricts the change to the colour; font, size and style of the text stay as they
    // are.
    format.dwMask = RichText::CFM_COLOR;
    format.crTextColor = color.GetRgb();
    SetCharFormat(format);
    Notify(0);
}

// ---- text ----

void ShapeObjBase::SetRtf(const std::string& rtf) {
    // The RTF is stored as given, and the box serves just to tell whether it contains text. The
    // inner block releases the box before Notify, so observers do not run while it is held.
    rtf_ = rtf;
    {
        TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(rtf_);
        hasText_ = !box->IsEmpty();
    }
    Notify(0);
}

// Formats the whole text in the box and takes the rewritten RTF back. The box is released before
// SetRtf, which asks for a hidden box of its own.
void ShapeObjBase::SetCharFormat(const RichText::CharFormat& format) {
    std::string rtf;
    {
        TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(rtf_);
        box->SelectAll();
        box->SetSelectionCharFormat(format);
        rtf = box->GetRtf();
    }
    SetRtf(rtf);
}

// Queries the box without reading its RTF back, so rtf_ stays untouched and nobody is notified.
std::uint32_t ShapeObjBase::GetCharFormat(RichText::CharFormat& format) {
    TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(rtf_);
    box->SelectAll();
    return box->GetSelectionCharFormat(format);
}

void ShapeObjBase::SetParaFormat(const RichText::ParaFormat& format) {
    std::string rtf;
    {
        TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(rtf_);
        box->SelectAll();
        box->SetParaFormat2(format);
        rtf = box->GetRtf();
    }
    SetRtf(rtf);
}

std::uint32_t ShapeObjBase::GetParaFormat(RichText::ParaFormat& format) {
    TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(rtf_);
    box->SelectAll();
    return box->GetParaFormat2(format);
}

void ShapeObjBase::SetVerticalAlignment(int alignment) {
    vAlignment_.value = alignment;
    Notify(0);
}

bool ShapeObjBase::GetVerticalAlignment(int& alignment) {
    // The base has an alignment at all times, so this reports success without a check.
    alignment = vAlignment_.value;
    return true;
}

void ShapeObjBase::SetTextEditing(bool editing) {
    textEditing_ = editing;
    Notify(0);
}

void ShapeObjBase::SetSimpleText(const std::string& text, const std::string& font, int size,
                                 int justification) {
    // Replaces the whole previous text, including its formatting, and notifies through SetRtf.
    SetRtf(SimpleTextRtf(text, font, size, justification));
}

// The stored factor can still be unusable, because SetTextFactor and RestorePositionMemento take
// theirs unchecked. Code that divides by the factor should use this value.
double ShapeObjBase::GetUsableTextFactor() const {
    return IsUsableFactor(textFactor_) ? textFactor_ : 1.0;
}

void ShapeObjBase::SetTextTexture(DmRenderer::TextTexture* texture) {
    // Resetting to the pointer already held would delete the texture and leave the member
    // dangling. Passing null drops the current texture.
    if (texture != textTexture_.get())
        textTexture_.reset(texture);
}

// ---- picture fill ----

void ShapeObjBase::SetPictureId(const std::string& picture) {
    pictureId_ = picture;
    // An existing fill is kept. Clearing the picture later does not take away a fill that was
    // added here.
    if (!picture.empty() && !displayProperties_.HasFill())
        displayProperties_.SetFillColor(Color(COLORREF{0}));
    Notify(0);
}

void ShapeObjBase::SetPictureWrap(bool wrap) {
    pictureWrap_ = wrap;
    Notify(0);
}

// ---- adjustments ----

void ShapeObjBase::SetAdjustment(int, double, double, double, bool) {}

// Leaves the three outputs untouched, so callers must initialise them before asking a shape
// without adjustments.
void ShapeObjBase::GetAdjustment(int, double&, double&, double&) const {}

Plane ShapeObjBase::GetAdjustmentPlane() {
    return Plane();
}

// ---- XML ----

void ShapeObjBase::ReadXml(const XmlElement& element) {
    // Missing attributes reset their members to the defaults here. WriteXmlAttributes leaves out
    // values equal to these same defaults, so the two lists must agree.
    id_ = GetAttributeInt(element, IdAttr, -1);
    seq_ = GetAttributeInt(element, SeqAttr, 0);
    parentGroup_ = GetAttributeInt(element, ParentGroupAttr, -1);
    lastGroup_ = GetAttributeInt(element, LastGroupAttr, -1);
    // The text factor divides the wrap width: only a positive number is kept.
    const double factor = GetAttributeDouble(element, TextFactorAttr, 1.0);
    textFactor_ = IsUsableFactor(factor) ? factor : 1.0;
    pictureId_ = GetAttributeString(element, PictureIdAttr, "");
    pictureWrap_ = GetAttributeBool(element, PictureWrapAttr, false);
    horizontalFlip_ = GetAttributeBool(element, HorizontalFlipAttr, false);
    verticalFlip_ = GetAttributeBool(element, VerticalFlipAttr, false);

    // Unlike the attributes, a missing child element leaves the member as it was.
    if (const XmlElement p = element.FirstChild(Position::ElementName))
        position_.ReadXml(p);
    if (const XmlElement d = element.FirstChild(DisplayProperties::ElementName))
        displayProperties_.ReadXml(d);
    if (const XmlElement text = element.FirstChild(TextElement)) {
        SetRtf(text.Text());
        vAlignment_.SetFromName(GetAttributeString(text, VerticalAlignmentAttr, ""));
    }
    // Read after Text, so it wins when an element carries both.
    if (const XmlElement simple = element.FirstChild(SimpleTextElement)) {
        const std::string text = GetAttributeString(simple, SimpleTextAttr, "");
        std::string font = "Arial";
        int size = 18;
        const auto givenFont = simple.GetAttribute(FontNameAttr);
        const auto givenSize = simple.GetAttribute(FontSizeAttr);
        // The lookup can replace both values, so it runs when either is missing and the given one
        // is put back afterwards. With a font name but no size, the name comes from the element
        // and the size from the lookup.
        if (!givenFont || !givenSize)
            PPHelper::GetDefaultTextFont(font, size);
        font = GetAttributeString(simple, FontNameAttr, font);
        size = GetAttributeInt(simple, FontSizeAttr, size);
        const std::string justification = GetAttributeString(simple, JustificationAttr, "");
        // Any value other than exactly "left" or "right", or none at all, centres the text.
        const int j = justification == "left" ? 0 : justification == "right" ? 2 : 1;
        SetSimpleText(text, font, size, j);
        vAlignment_.SetFromName(GetAttributeString(simple, VerticalAlignmentAttr, ""));
    }
}

bool ShapeObjBase::ReadsAttribute(std::string_view name) {
    // Must be kept in step with the attributes ReadXml takes from the item's element; those of the
    // child elements do not belong here.
    for (std::string_view read : {IdAttr, SeqAttr, ParentGroupAttr, LastGroupAttr, TextFactorAttr,
                                  PictureIdAttr, PictureWrapAttr, HorizontalFlipAttr, VerticalFlipAttr})
        if (name == read)
            return true;
    return false;
}

bool ShapeObjBase::ReadsChild(const XmlElement& element, const XmlElement& child, bool withText) {
    for (std::string_view name : {Position::ElementName, DisplayProperties::ElementName})
        if (child == element.FirstChild(name))
            return true;
    return withText &&
           (child == element.FirstChild(TextElement) || child == element.FirstChild(SimpleTextElement));
}

void ShapeObjBase::WriteXmlAttributes(XmlElement& element, XmlDocument& document) {
    // The id is written even when it is -1; the attributes below appear when they differ from what
    // ReadXml assumes.
    SetAttributeInt(element, IdAttr, id_);
    SetAttributeIntIfNot(element, SeqAttr, seq_, 0);
    SetAttributeIntIfNot(element, ParentGroupAttr, parentGroup_, -1);
    SetAttributeIntIfNot(element, LastGroupAttr, lastGroup_, -1);
    SetAttributeDoubleIfNot(element, TextFactorAttr, textFactor_, 1.0);
    SetAttributeStringIfNot(element, PictureIdAttr, pictureId_, "");
    SetAttributeBoolIfNot(element, PictureWrapAttr, pictureWrap_, false);
    SetAttributeBoolIfNot(element, HorizontalFlipAttr, horizontalFlip_, false);
    SetAttributeBoolIfNot(element, VerticalFlipAttr, verticalFlip_, false);

    if (XmlElement p = position_.WriteXml(document))
        element.AppendChild(p);
    if (XmlElement d = displayProperties_.WriteXml(document, ""))
        element.AppendChild(d);
    // A shape read from SimpleText is written as Text too, because its words were turned into RTF
    // on reading.
    if (CanHaveText()) {
        XmlElement text = element.AppendChild(document.CreateElement(TextElement));
        text.SetText(rtf_);
        const std::string name = vAlignment_.GetName();
        if (name != "middle")
            SetAttributeString(text, VerticalAlignmentAttr, name);
    }
}

// ---- mementos ----

std::unique_ptr<Memento> ShapeObjBase::CreateTextMemento() {
    auto memento = std::make_unique<TextMemento>();
    memento->verticalAlignment = vAlignment_.value;
    memento->rtf = rtf_;
    return memento;
}

std::unique_ptr<Memento> ShapeObjBase::CreatePositionMemento() {
    auto memento = std::make_unique<PositionMemento>();
    memento->position = position_;
    // The text factor is saved with the position, so undoing a change of geometry brings back both
    // together.
    memento->textFactor = textFactor_;
    return memento;
}

std::unique_ptr<Memento> ShapeObjBase::CreateDisplayPropertiesMemento() {
    auto memento = std::make_unique<DisplayPropertiesMemento>(displayProperties_);
    // The picture is part of the fill, so its id and wrap flag are saved beside the display
    // properties.
    memento->pictureId = pictureId_;
    memento->pictureWrap = pictureWrap_;
    return memento;
}

void ShapeObjBase::RestoreTextMemento(Memento* memento) {
    // A null memento or one of another kind gives null here and is ignored.
    auto* m = dynamic_cast<TextMemento*>(memento);
    if (!m)
        return;
    // Set before SetRtf, whose notification then covers the alignment as well.
    vAlignment_.value = m->verticalAlignment;
    SetRtf(m->rtf);
}

void ShapeObjBase::RestorePositionMemento(Memento* memento) {
    auto* m = dynamic_cast<PositionMemento*>(memento);
    if (!m)
        return;
    // Assigned directly, without ConstrainProportions, so the saved position comes back unaltered.
    position_ = m->position;
    textFactor_ = m->textFactor;
    // The memento tells whether the change was one of placement alone, which selects hint 1.
    Notify(m->GetNotifyHint() ? 1 : 0);
}

void ShapeObjBase::RestoreDisplayPropertiesMemento(Memento* memento) {
    auto* m = dynamic_cast<DisplayPropertiesMemento*>(memento);
    if (!m)
        return;
    displayProperties_.Assign(m->properties);
    pictureId_ = m->pictureId;
    pictureWrap_ = m->pictureWrap;
    Notify(0);
}

} // namespace DmData
