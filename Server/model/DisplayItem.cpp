/*
 * Gives every operation of a scene item a harmless default, so that a concrete item overrides just
 * what it supports. Queries answer no, null, zero or an empty value, and most commands do nothing.
 * A few methods hold real logic built on other virtual ones: moving to a point, resizing, rotating
 * about the item's own axes, measuring, and turning rich text into plain text. These start to work
 * once a derived class supplies the primitives beneath them, chiefly MoveBy, Scale, RotateAbout,
 * the center and axis getters, and GetRtf.
 */
#include "Server/model/DisplayItem.h"

#include "Server/model/Memento.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/XmlDocument.h"
#include "Server/shapes/TextBox.h"

namespace DmData {

DisplayItem::~DisplayItem() = default;

void DisplayItem::SetMuted(bool) {}
const Desktop::CursorShape* DisplayItem::GetCursor(int) {
    return nullptr;
}
const Desktop::CursorShape* DisplayItem::GetDragCursor(int) {
    return nullptr;
}

// An empty element stands for an item that writes nothing into the description.
XmlElement DisplayItem::WriteXml(XmlDocument&) {
    return XmlElement();
}
// Inserts this item alone; an item made of others has to override it to bring them along.
void DisplayItem::AddToSet(ItemSet& set) {
    set.insert(this);
}
int DisplayItem::GetId() const {
    return -1;
}
void DisplayItem::SetSeq(int) {}
int DisplayItem::GetSeq() const {
    return 0;
}
// -1 stands for no group. IsInGroup tests for exactly this value, so an override has to keep it
// for items outside a group.
int DisplayItem::GetParentGroup() const {
    return -1;
}
int DisplayItem::GetLastGroup() const {
    return -1;
}
void DisplayItem::SetParentGroup(int) {}
void DisplayItem::SetLastGroup(int) {}
bool DisplayItem::IsGroup() const {
    return false;
}
bool DisplayItem::IsInGroup() const {
    return GetParentGroup() != -1;
}
bool DisplayItem::IsRemoved() const {
    return false;
}
// A plain item is its own single leaf at index 0, so this and GetLeafAt ignore their arguments. An
// item that contains others needs to override both together.
int DisplayItem::GetLeafIndex(DisplayItem*) {
    return 0;
}
DisplayItem* DisplayItem::GetLeafAt(int) {
    return this;
}
bool DisplayItem::IsList() const {
    return false;
}
bool DisplayItem::IsInList() const {
    return false;
}
List* DisplayItem::GetList() const {
    return nullptr;
}

// Unlike the neighbouring capability queries this one defaults to yes, so an item that must not be
// picked has to say so.
bool DisplayItem::IsPickable() const {
    return true;
}
bool DisplayItem::CanChangeShapeType() const {
    return false;
}
void DisplayItem::SetShapeType(int) {}
int DisplayItem::GetShapeType() const {
    return 0;
}
bool DisplayItem::IsConnector() const {
    return false;
}
bool DisplayItem::CanConnect() const {
    return false;
}
Area* DisplayItem::CreateConnectionArea(Desktop::Point, bool) {
    return nullptr;
}
void DisplayItem::RefreshPicture() {}
void DisplayItem::SetConnectorHover(bool) {}
bool DisplayItem::IsSelectable() const {
    return false;
}
// Null matches IsSelectable's default of false. An item that turns selection on must supply this
// object as well.
SelectionItem* DisplayItem::CreateSelectionItem() {
    return nullptr;
}
bool DisplayItem::IsTopLevel() const {
    return false;
}
void DisplayItem::CollectComponents(ComponentSet&) {}

void DisplayItem::BeginDragDisplay() {}
void DisplayItem::EndDragDisplay() {}
bool DisplayItem::HasContextMenu() const {
    return false;
}
// Returns the item itself, not null, although no menu is shown.
DisplayItem* DisplayItem::ShowContextMenu() {
    return this;
}
void DisplayItem::BeginDrag(Desktop::Point) {}
void DisplayItem::EndDrag(Desktop::Point, Desktop::Point) {}
void DisplayItem::CancelDrag() {}
void DisplayItem::DragTo(Desktop::Point, Desktop::Point) {}

void DisplayItem::RemoveFromScene(bool) {}
void DisplayItem::RestoreToScene(bool) {}
// Null means there is nothing to restore, and Undelete correspondingly ignores its argument.
std::unique_ptr<Memento> DisplayItem::Delete() {
    return nullptr;
}
void DisplayItem::Undelete(Memento*) {}

void DisplayItem::Flip(bool) {}
void DisplayItem::Nudge(int, int) {}
void DisplayItem::MoveBy(const Vertex&) {}
// Turns an absolute target into a shift: with the center at (1, 2, 0) and the target (4, 2, 0),
// MoveBy gets (3, 0, 0). An item that overrides MoveBy and GetCenter therefore needs no version of
// its own.
void DisplayItem::MoveTo(const Vertex& center) {
    MoveBy(center - GetCenter());
}
// Being moved along with a group is the same as being moved alone, unless an item overrides it.
void DisplayItem::MoveWithGroup(const Vertex& delta) {
    MoveBy(delta);
}
void DisplayItem::Scale(int, double, int, double, int, double) {}

// Turns the wanted size into factors relative to the current one: a width of 4 resized to 6 gives
// 1.5. GetSize and Scale must therefore agree on what the three axes are.
void DisplayItem::ResizeTo(double width, double height, double depth) {
    double w = 0.0, h = 0.0, d = 0.0;
    GetSize(w, h, d);
    // An axis without extent cannot be scaled to a size; factor 0 keeps it
    // at zero.
    auto factor = [](double wanted, double current) { return current == 0.0 ? 0.0 : wanted / current; };
    Scale(3, factor(width, w), 3, factor(height, h), 3, factor(depth, d));
}

void DisplayItem::SetSize(double, double, double) {}
void DisplayItem::RotateAbout(const Line&, double) {}

// The order matters. Each step reads the center and axis afresh, so the Y turn uses the axis as
// the X turn left it, and the Z turn follows both.
void DisplayItem::Rotate(const XYZ& angles) {
    RotateAboutOwnX(angles.x);
    RotateAboutOwnY(angles.y);
    RotateAboutOwnZ(angles.z);
}

// Takes the axes in the opposite order to Rotate, which is what undoing it needs. The angles are
// used as given and not negated here, so the caller has to pass them with the opposite sign.
void DisplayItem::RotateInverse(const XYZ& angles) {
    RotateAboutOwnZ(angles.z);
    RotateAboutOwnY(angles.y);
    RotateAboutOwnX(angles.x);
}

// The rotation line runs through the item's center, so the item turns in place. An item that
// implements RotateAbout must also supply its center and axes, or the line has no useful
// direction.
void DisplayItem::RotateAboutOwnX(double angle) {
    const Vertex center = GetCenter();
    RotateAbout(Line(center, center + GetRightAxis()), angle);
}

void DisplayItem::RotateAboutOwnY(double angle) {
    const Vertex center = GetCenter();
    RotateAbout(Line(center, center + GetUpAxis()), angle);
}

// The angle is negated here, unlike for X and Y, so a positive Z angle reaches RotateAbout as a
// negative turn about the normal. Code that calls RotateAbout directly with the normal has to
// allow for that.
void DisplayItem::RotateAboutOwnZ(double angle) {
    const Vertex center = GetCenter();
    RotateAbout(Line(center, center + GetNormal()), -angle);
}

void DisplayItem::SetRotation(double, double, double) {}
void DisplayItem::Transform(const Matrix&) {}

bool DisplayItem::CanClone() const {
    return false;
}
// Null goes with CanClone's default of false; the two have to be overridden together.
DisplayItem* DisplayItem::Clone(Scene*, ItemOwner*) {
    return nullptr;
}

bool DisplayItem::HasPosition() const {
    return false;
}
void DisplayItem::AddCornerVertices(std::vector<Vertex>&) {}
void DisplayItem::SetPosition(const Position&) {}
void DisplayItem::GetPosition(Position&) {}

// The axis vectors reach from the center to the edge, so they are half extents: a right axis of
// length 3 gives a width of 6. An override of the axis getters has to keep to this, because
// ResizeTo takes its factors from here.
void DisplayItem::GetSize(double& width, double& height, double& depth) {
    width = 2.0 * GetRightAxis().Length();
    height = 2.0 * GetUpAxis().Length();
    depth = 2.0 * GetDepthAxis().Length();
}

Plane DisplayItem::GetPlane() {
    return Plane();
}
Vertex DisplayItem::GetNormal() {
    return Vertex();
}
Vertex DisplayItem::GetCenter() {
    return Vertex();
}
Vertex DisplayItem::GetRightAxis() {
    return Vertex();
}
Vertex DisplayItem::GetUpAxis() {
    return Vertex();
}
Vertex DisplayItem::GetDepthAxis() {
    return Vertex();
}
Vertex DisplayItem::GetTextCenter() {
    return Vertex();
}
double DisplayItem::GetTextWrapWidth() {
    return 0.0;
}
double DisplayItem::GetTextWidth() {
    return 0.0;
}
double DisplayItem::GetTextHeight() {
    return 0.0;
}
double DisplayItem::GetDefaultDepth(bool) {
    return 0.0;
}

void DisplayItem::ApplyDisplayProperties(const DisplayProperties&, bool) {}
// Null for an item without such properties, so callers have to test the result before using it.
DisplayProperties* DisplayItem::GetDisplayProperties() {
    return nullptr;
}
bool DisplayItem::CanHaveFill() const {
    return false;
}
bool DisplayItem::CanHaveLine() const {
    return false;
}
bool DisplayItem::CanHaveFont() const {
    return false;
}
bool DisplayItem::CanHaveTransparency() const {
    return false;
}
bool DisplayItem::CanHavePictureFill() const {
    return false;
}
bool DisplayItem::CanHaveArrowheads() const {
    return false;
}
// The three Uses queries follow the matching CanHave ones. Overriding CanHaveFill alone changes
// both answers; this one needs its own override only when an item can have a fill but is not using
// it.
bool DisplayItem::UsesFill() const {
    return CanHaveFill();
}
bool DisplayItem::UsesLine() const {
    return CanHaveLine();
}
bool DisplayItem::UsesFont() const {
    return CanHaveFont();
}
Color DisplayItem::GetFillColor() {
    return Color();
}
Color DisplayItem::GetLineColor() {
    return Color();
}
Color DisplayItem::GetFontColor() {
    return Color();
}
void DisplayItem::SetFillColor(const Color&) {}
void DisplayItem::SetLineColor(const Color&) {}
void DisplayItem::SetFontColor(const Color&) {}
double DisplayItem::GetTransparency() {
    return 0.0;
}
void DisplayItem::SetTransparency(double) {}
void DisplayItem::SetLineWidth(double) {}
double DisplayItem::GetLineWidth() {
    return 0.0;
}

void DisplayItem::SetCharFormat(const RichText::CharFormat&) {}
// Returns 0 and leaves the caller's format as it was, so its fields must not be read as the item's
// own. GetParaFormat does the same.
std::uint32_t DisplayItem::GetCharFormat(RichText::CharFormat&) {
    return 0;
}
void DisplayItem::SetParaFormat(const RichText::ParaFormat&) {}
std::uint32_t DisplayItem::GetParaFormat(RichText::ParaFormat&) {
    return 0;
}
void DisplayItem::SetVerticalAlignment(int) {}
// False tells the caller that the reference was not written; GetTextOffset follows the same rule.
bool DisplayItem::GetVerticalAlignment(int&) {
    return false;
}
bool DisplayItem::CanHaveText() const {
    return false;
}
bool DisplayItem::HasText() {
    return false;
}

// The capability is tested first, so GetRtf is not consulted for an item that cannot have text.
bool DisplayItem::HasPlaceholderText() {
    if (!CanHaveText())
        return false;
    return TextBox::IsPlaceholderRtf(GetRtf());
}

std::string DisplayItem::GetRtf() const {
    return std::string();
}
void DisplayItem::SetRtf(const std::string&) {}

// The conversion is left to TextBox: its hidden instance is given the item's RTF and asked for the
// text. Items that cannot have text return before that and never touch the text box.
std::string DisplayItem::GetPlainText() {
    if (!CanHaveText())
        return std::string();
    return TextBox::GetHiddenInstanceWithRtf(GetRtf())->GetText();
}

// The line end is added only to a text that is not empty, so joining the lines of several items
// leaves no blank line for one without text: "Hi" gives "Hi" and a line end, an empty text stays
// empty.
std::string DisplayItem::GetPlainTextLine() {
    std::string text = GetPlainText();
    if (!text.empty())
        text += "\r\n";
    return text;
}

void DisplayItem::SetTextEditing(bool) {}
bool DisplayItem::IsTextEditing() const {
    return false;
}
bool DisplayItem::GetUseTextTexture() {
    return false;
}
void DisplayItem::SetUseTextTexture(bool) {}
bool DisplayItem::CanUseTextTexture() {
    return false;
}
// 1.0 and not 0.0 as for the other measures, so multiplying by it leaves a size unchanged.
double DisplayItem::GetTextFactor() const {
    return 1.0;
}
void DisplayItem::SetTextFactor(double) {}
void DisplayItem::OffsetText(double, double) {}
void DisplayItem::SetTextOffset(double, double) {}
bool DisplayItem::GetTextOffset(double&, double&) {
    return false;
}
bool DisplayItem::GetEnsureTextContrast() {
    return false;
}
void DisplayItem::SetEnsureTextContrast(bool) {}

void DisplayItem::SetPictureAndMask(const std::string&, const std::string&) {}
void DisplayItem::SetPictureId(const std::string&) {}
std::string DisplayItem::GetPictureId() {
    return std::string();
}
std::string DisplayItem::GetPictureMaskId() {
    return std::string();
}
void DisplayItem::SetPictureWrap(bool) {}
bool DisplayItem::GetPictureWrap() {
    return false;
}

// The setters below ignore their value, so both ends keep reporting 1 until an item overrides
// getters and setters alike.
int DisplayItem::GetBeginArrowheadStyle() {
    return 1;
}
int DisplayItem::GetEndArrowheadStyle() {
    return 1;
}
void DisplayItem::SetBeginArrowheadStyle(int) {}
void DisplayItem::SetEndArrowheadStyle(int) {}

// Each Create method here has a Restore method below. An item that overrides one has to override
// the other, because the default Restore ignores the memento and nothing would be put back.
std::unique_ptr<Memento> DisplayItem::CreateTextMemento() {
    return nullptr;
}
std::unique_ptr<Memento> DisplayItem::CreatePositionMemento() {
    return nullptr;
}
std::unique_ptr<Memento> DisplayItem::CreateDisplayPropertiesMemento() {
    return nullptr;
}
std::unique_ptr<Memento> DisplayItem::CreateShapePropertiesMemento() {
    return nullptr;
}
void DisplayItem::RestoreTextMemento(Memento*) {}
void DisplayItem::RestorePositionMemento(Memento*) {}
void DisplayItem::RestoreDisplayPropertiesMemento(Memento*) {}
void DisplayItem::RestoreShapePropertiesMemento(Memento*) {}

} // namespace DmData
