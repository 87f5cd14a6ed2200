/*
 * Builds, reads, edits, drags and writes back one connector, whose state lies in its list of ends
 * and its display properties. The render component observes the connector and its ends, so ends
 * enter the list through AdoptEnd and leave it through ClearEnds, which pair Attach with Detach.
 * Most setters and geometry methods change the ends or the properties first and then send
 * Notify(0). Dragging works on the whole selection: BeginDrag clears the offset, DragTo replaces
 * the previous offset with a new one, and EndDrag hands over the final one. A connector read from
 * XML needs ResolveEnds afterwards to bind its ends.
 */
#include "Server/shapes/Connector.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Server/model/Context.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/Mementos.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Component.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/powerpoint/PptWrappers.h"
#include "Server/shapes/ConnectorSelection.h"
#include "Server/shapes/SelectionDrag.h"
#include "Server/shapes/ShapeArea.h"
#include "Server/shapes/SlideArea.h"

#include <algorithm>

namespace DmData {

namespace {

constexpr std::string_view IdAttr = "id";
constexpr std::string_view TypeAttr = "type";
constexpr std::string_view ParentGroupAttr = "parentGroup";
constexpr std::string_view LastGroupAttr = "lastGroup";
constexpr std::string_view DisplayPropertiesElement = "DisplayProperties";

struct ToolArrowheads {
    int command;
    int begin;
    int end;
};

// Each row is command, begin style, end style. Tool 34102 leaves the begin bare (1) and puts an
// arrow (2) at the end. Rows holding a 4 also make CanHaveFill true.
constexpr ToolArrowheads kToolArrowheads[] = {
    {34101, 1, 1}, {34102, 1, 2}, {34103, 2, 2}, {34104, 1, 4}, {34105, 4, 4},
};

// Tries the three kinds of end in turn. Null means the element is no end at all, and the reading
// constructor then leaves it to kept_ instead of failing.
std::unique_ptr<Area> ReadEnd(const XmlElement& element) {
    if (Area::IsAreaElement(element))
        return std::make_unique<Area>(element);
    if (SlideArea::IsSlideAreaElement(element))
        return std::make_unique<SlideArea>(element);
    if (ShapeArea::IsShapeAreaElement(element))
        return std::make_unique<ShapeArea>(element);
    return nullptr;
}

// The id of the item an end is tied to. A plain Area gives -1, which is how ResolveEnds tells an
// end that was free from the start from one whose binding failed.
int BoundId(const Area& end) {
    if (auto* shape = dynamic_cast<const ShapeArea*>(&end))
        return shape->GetShapeId();
    if (auto* slide = dynamic_cast<const SlideArea*>(&end))
        return slide->GetSlideId();
    return -1;
}

} // namespace

void ShowAutomationFailure(const Automation::Exception& e) {
    DmControl::GetMessageBoxService().ShowMessage(e.what(), DmControl::MbOk | DmControl::MbIconError);
}

void ImportPowerPointArrowheads(const PptLineFormat& line, DisplayProperties& properties) {
    properties.SetBeginArrowheadStyle(
        MapPowerPointArrowheadStyle(static_cast<int>(line.GetBeginArrowheadStyle())));
    properties.SetEndArrowheadStyle(
        MapPowerPointArrowheadStyle(static_cast<int>(line.GetEndArrowheadStyle())));
}

// ---- construction ----

Connector::Connector(Scene* scene, int type) : type_(type), scene_(scene) {
    LoadCursors();
    // The component is made while there are no ends yet, so it is attached to the connector alone
    // here; AdoptEnd attaches it to each end added later. It is also handed a connector whose id_
    // is still -1 and whose defaults are not yet applied.
    CreateComponent();
    SetDefaults();
}

Connector::Connector(Scene* scene, int type, const std::vector<const Area*>& ends) : Connector(scene, type) {
    // The id must be set before SetEnds, whose Notify reaches the component. Without a scene the
    // id stays -1.
    id_ = scene ? scene->NewItemId() : -1;
    SetEnds(ends);
}

std::unique_ptr<Connector> Connector::FromTool(Scene* scene, int toolCommand,
                                               const std::vector<const Area*>& ends) {
    auto connector = std::make_unique<Connector>(scene, DefaultType, ends);
    // A command missing from the table leaves the arrowheads that SetDefaults took from the scene.
    for (const ToolArrowheads& tool : kToolArrowheads)
        if (tool.command == toolCommand) {
            connector->displayProperties_.SetBeginArrowheadStyle(tool.begin);
            connector->displayProperties_.SetEndArrowheadStyle(tool.end);
        }
    return connector;
}

Connector::Connector(Scene* scene, const XmlElement& element) : Connector(scene, DefaultType) {
    id_ = GetAttributeInt(element, IdAttr, -1);
    parentGroup_ = GetAttributeInt(element, ParentGroupAttr, -1);
    lastGroup_ = GetAttributeInt(element, LastGroupAttr, -1);
    // The type is read after the delegated constructor has run SetDefaults with type 4, so the
    // width of 3.0 that SetDefaults gives to type 2 is not applied to a connector read as type 2.
    type_ = GetAttributeInt(element, TypeAttr, DefaultType);
    const XmlElement properties = element.FirstChild(DisplayPropertiesElement);
    if (properties)
        displayProperties_.ReadXml(properties);
    // Collects the child elements that were understood, so that the rest can be kept for writing.
    std::vector<XmlElement> read{properties};
    for (const XmlElement& child : element.ChildElements())
        if (std::unique_ptr<Area> end = ReadEnd(child)) {
            AdoptEnd(std::move(end));
            read.push_back(child);
        }
    // Both predicates answer true for what has been read into members. If an end were missing from
    // the list, WriteXml would write it twice, once from ends_ and once from kept_.
    kept_.Keep(
        element,
        [](std::string_view name) {
            return name == IdAttr || name == TypeAttr || name == ParentGroupAttr || name == LastGroupAttr;
        },
        [&read](const XmlElement& child) {
            return std::find(read.begin(), read.end(), child) != read.end();
        });
}

// The component is detached from the connector and from the ends while it still exists. ClearEnds
// skips detaching when component_ is null, so resetting the component first would leave the ends
// attached to a destroyed observer.
Connector::~Connector() {
    if (component_)
        Detach(component_.get());
    ClearEnds();
    component_.reset();
}

bool Connector::IsConnectorElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

void Connector::LoadCursors() {
    normalCursor_ = Desktop::LoadCursorShape(NormalCursorId);
    dragCursor_ = Desktop::LoadCursorShape(DragCursorId);
    copyCursor_ = Desktop::LoadCursorShape(CopyCursorId);
}

void Connector::CreateComponent() {
    // The new component is made before the old one is touched, so an exception from the factory
    // leaves the connector as it was.
    std::unique_ptr<DmRenderer::Component> made =
        DmRenderer::ComponentFactory::Get().CreateConnectorComponent(this);
    if (component_) {
        Detach(component_.get());
        for (auto& end : ends_)
            end->Detach(component_.get());
    }
    // This assignment destroys the old component, which is why it has been detached from the
    // connector and every end above. A null result is accepted, and the connector then runs
    // without a component.
    component_ = std::move(made);
    if (component_) {
        Attach(component_.get());
        for (auto& end : ends_)
            end->Attach(component_.get());
    }
}

void Connector::SetDefaults() {
    parentGroup_ = -1;
    lastGroup_ = -1;
    if (scene_)
        displayProperties_.ApplyFrom(scene_->GetDefaultConnectorProperties(), true);
    // Comes after the scene defaults so that it overrides them: with a default width of 1.0, a new
    // type 2 connector that has a line still gets 3.0.
    if (type_ == 2 && displayProperties_.HasLine())
        displayProperties_.SetLineWidth(3.0);
}

// ---- ends ----

void Connector::AdoptEnd(std::unique_ptr<Area> end) {
    if (component_)
        end->Attach(component_.get());
    ends_.push_back(std::move(end));
}

// Detaches the component from each end before the ends are destroyed. It sends no Notify, so
// SetEnds can swap the whole list and notify once.
void Connector::ClearEnds() {
    for (auto& end : ends_)
        if (component_)
            end->Detach(component_.get());
    ends_.clear();
}

// Replaces the ends with clones, so the caller keeps its own areas. The pointers must not refer to
// this connector's current ends, because ClearEnds destroys those before the cloning starts. Null
// entries are skipped, so the connector may end up with fewer ends than were passed.
void Connector::SetEnds(const std::vector<const Area*>& ends) {
    ClearEnds();
    for (const Area* end : ends)
        if (end)
            AdoptEnd(end->Clone());
    Notify(0);
}

void Connector::SetEndsAsPlainAreas(const std::vector<const Area*>& ends) {
    ClearEnds();
    for (const Area* end : ends) {
        if (!end)
            continue;
        // The copy is a base Area whatever the source was, so BoundId gives -1 for it and
        // ResolveEnds does not count it. As in SetEnds, the sources must not be this connector's
        // own ends.
        auto plain = std::make_unique<Area>();
        plain->Assign(*end);
        AdoptEnd(std::move(plain));
    }
}

int Connector::ResolveEnds() {
    int unresolved = 0;
    for (auto& end : ends_) {
        if (scene_)
            end->ResolveBinding(*scene_);
        // Only an end that names an item and is still unattached counts. With one free end and one
        // naming a shape that is not found, the result is 1.
        if (BoundId(*end) != -1 && !end->IsAttached())
            ++unresolved;
    }
    return unresolved;
}

bool Connector::SpansArea() const {
    if (type_ == 3)
        return true;
    if (type_ != 4)
        return false;
    // Three or more ends span an area whether or not they are attached; only the case of two ends
    // needs the plane test below.
    if (ends_.size() >= 3)
        return true;
    if (ends_.size() != 2)
        return false;
    const Area& a = *ends_[0];
    const Area& b = *ends_[1];
    if (!a.IsAttached() || !b.IsAttached() || !a.HasProjectionPlane() || !b.HasProjectionPlane())
        return false;
    const Plane pa = a.GetProjectionPlane();
    const Plane pb = b.GetProjectionPlane();
    // The two planes must coincide: equal normals, and the point of b at a distance of exactly 0
    // from plane a. There is no tolerance in the distance, so a point 0.001 off the plane gives
    // false and the connector is drawn as a chain.
    return pa.normal == pb.normal && pa.SignedDistance(pb.point) == 0.0;
}

bool Connector::IsDamaged() const {
    if (ends_.size() < 2 || type_ < 1 || type_ > 4)
        return true;
    for (const auto& end : ends_)
        if (end->IsDamaged())
            return true;
    return false;
}

// ---- copying ----

Connector& Connector::Assign(const Connector& other) {
    CopyValues(other);
    return *this;
}

void Connector::CopyPropertiesFrom(const Connector& other) {
    displayProperties_ = other.displayProperties_;
}

// Copies the scene and the id as well, so the result stands for the same item, whereas Clone makes
// a new one. Copying onto itself must stop here, since SetEnds would destroy the ends it is about
// to clone.
void Connector::CopyValues(const Connector& other) {
    if (this == &other)
        return;
    type_ = other.type_;
    scene_ = other.scene_;
    id_ = other.id_;
    parentGroup_ = other.parentGroup_;
    lastGroup_ = other.lastGroup_;
    displayProperties_ = other.displayProperties_;
    kept_ = other.kept_;
    std::vector<const Area*> ends;
    for (const auto& end : other.ends_)
        ends.push_back(end.get());
    // Comes last so that its Notify finds all the other values already copied.
    SetEnds(ends);
}

// The copy gets a new id from the target scene and belongs to no group, since neither group id is
// carried over. Without an owner to receive it, nothing is created.
DisplayItem* Connector::Clone(Scene* targetScene, ItemOwner* owner) {
    if (!owner)
        return nullptr;
    std::vector<const Area*> ends;
    for (const auto& end : ends_)
        ends.push_back(end.get());
    auto* copy = new Connector(targetScene, type_, ends);
    // The constructor has just cloned the ends as they are; this replaces them with unbound ones,
    // so the copy does not depend on items of the source scene.
    copy->SetEndsAsPlainAreas(ends);
    copy->CopyPropertiesFrom(*this);
    copy->kept_ = kept_;
    owner->AddItem(copy);
    return copy;
}

// ---- presentation import ----

void Connector::ImportFromPowerPoint(const PptShape& shape) {
    // A failing call ends the import at that point and shows a message. Values already set stay,
    // so the width may be new while colour and arrowheads are still the old ones.
    try {
        const PptLineFormat line = shape.GetLine();
        displayProperties_.SetLineWidth(line.GetWeight());
        // A visible line takes the low 24 bits of the foreground colour; a hidden one takes a
        // default-constructed Color.
        if (line.GetVisible() != 0)
            displayProperties_.SetLineColor(
                Color(static_cast<COLORREF>(line.GetForeColor().GetRGB()) & 0xFFFFFFu));
        else
            displayProperties_.SetLineColor(Color());
        ImportPowerPointArrowheads(line, displayProperties_);
    } catch (const Automation::Exception& e) {
        ShowAutomationFailure(e);
    }
}

// ---- DisplayItem ----

const Desktop::CursorShape* Connector::GetCursor(int) {
    return Desktop::SystemKeyboard().IsControlDown() ? copyCursor_ : normalCursor_;
}

const Desktop::CursorShape* Connector::GetDragCursor(int) {
    return Desktop::SystemKeyboard().IsControlDown() ? copyCursor_ : dragCursor_;
}

// Type 4 and group ids of -1 are left out, and the reading constructor fills in the same values.
// The ends are written in list order, which must be kept because the first and last carry the
// arrowheads and type 2 fans out from the first.
XmlElement Connector::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    SetAttributeInt(element, IdAttr, id_);
    SetAttributeIntIfNot(element, TypeAttr, type_, DefaultType);
    SetAttributeIntIfNot(element, ParentGroupAttr, parentGroup_, -1);
    SetAttributeIntIfNot(element, LastGroupAttr, lastGroup_, -1);
    if (XmlElement properties = displayProperties_.WriteXml(document, DisplayPropertiesElement))
        element.AppendChild(properties);
    for (const auto& end : ends_)
        element.AppendChild(end->WriteXml(document));
    kept_.WriteTo(element);
    return element;
}

bool Connector::IsRemoved() const {
    return scene_ && scene_->IsRemovedItem(id_);
}

void Connector::RemoveFromScene(bool detach) {
    if (scene_)
        scene_->RemoveItem(id_, detach);
}

void Connector::RestoreToScene(bool attach) {
    if (scene_)
        scene_->RestoreItem(id_, attach);
}

// Returns no memento because the scene restores the item by id_ alone; Undelete ignores its
// argument for the same reason.
std::unique_ptr<Memento> Connector::Delete() {
    RemoveFromScene(true);
    return nullptr;
}

void Connector::Undelete(Memento*) {
    RestoreToScene(true);
}

// Type 2 qualifies whatever its arrowheads; other types need style 4 at one end. A connector from
// tool 34104 qualifies, one from 34101 does not.
bool Connector::CanHaveFill() const {
    return type_ == 2 || displayProperties_.GetBeginArrowheadStyle() == 4 ||
           displayProperties_.GetEndArrowheadStyle() == 4;
}

void Connector::CollectComponents(ComponentSet& components) {
    if (component_)
        components.insert(component_.get());
}

// ---- dragging ----

SelectionHolder* Connector::GetDragSelection() const {
    return DragSelectionOf(scene_);
}

void Connector::BeginDrag(Desktop::Point point) {
    if (SelectionHolder* selection = GetDragSelection())
        selection->BeginDragDisplay();
    dragStartPoint_ = point;
    // A zero offset makes the undoing step in the first DragTo move nothing.
    dragOffset_ = Vertex();
}

void Connector::DragTo(Desktop::Point, Desktop::Point current) {
    SelectionHolder* selection = GetDragSelection();
    if (!selection)
        return;
    // Takes back the previous offset first, so that GetCenter below gives the centre from before
    // the drag and the new offset is measured from there. If the last offset was 3 and the new one
    // is 5, the selection moves by -3 and then by 5, ending at 5 and not 8.
    selection->MoveBy(-dragOffset_);
    Position position;
    position.SetCenter(GetCenter());
    dragOffset_ = scene_->DragVector(position, dragStartPoint_, current,
                                     Desktop::SystemKeyboard().IsShiftDown(), false);
    selection->MoveBy(dragOffset_);
}

void Connector::EndDrag(Desktop::Point start, Desktop::Point end) {
    if (SelectionHolder* selection = GetDragSelection())
        EndSelectionDrag(*selection, start, end, dragOffset_, CopyObjectTextId);
}

void Connector::CancelDrag() {
    if (SelectionHolder* selection = GetDragSelection())
        selection->EndDragDisplay();
}

// ---- geometry ----

void Connector::Nudge(int dx, int dy) {
    if (!scene_)
        return;
    Position position;
    position.SetCenter(GetCenter());
    MoveBy(scene_->NudgeVector(position, dx, dy, false, false));
}

void Connector::MoveBy(const Vertex& delta) {
    for (auto& end : ends_)
        end->MoveBy(delta);
    Notify(0);
}

void Connector::RotateAbout(const Line& axis, double angle) {
    // Outside a group, a single attached end blocks the rotation: no end turns and no Notify is
    // sent. Inside a group the ends are rotated whether attached or not.
    if (parentGroup_ == -1)
        for (const auto& end : ends_)
            if (end->IsAttached())
                return;
    for (auto& end : ends_)
        end->RotateAbout(axis, angle);
    Notify(0);
}

void Connector::Transform(const Matrix& matrix) {
    for (auto& end : ends_)
        end->Transform(matrix);
    Notify(0);
}

void Connector::AddCornerVertices(std::vector<Vertex>& corners) {
    for (const auto& end : ends_)
        corners.push_back(end->GetPosition());
}

// The mean of the end positions: (0,0,0) and (4,2,0) give (2,1,0). Without ends the loop never
// runs, so nothing is divided by zero.
Vertex Connector::GetCenter() {
    Vertex centre;
    const double n = static_cast<double>(ends_.size());
    for (const auto& end : ends_)
        centre += end->GetPosition() / n;
    return centre;
}

// ---- display properties ----

void Connector::ApplyDisplayProperties(const DisplayProperties& properties, bool all) {
    displayProperties_.ApplyFrom(properties, all);
    Notify(0);
}

Color Connector::GetFillColor() {
    return displayProperties_.GetFillColor();
}

Color Connector::GetLineColor() {
    return displayProperties_.GetLineColor();
}

void Connector::SetFillColor(const Color& color) {
    displayProperties_.SetFillColor(color);
    Notify(0);
}

void Connector::SetLineColor(const Color& color) {
    displayProperties_.SetLineColor(color);
    Notify(0);
}

double Connector::GetTransparency() {
    return displayProperties_.GetTransparency();
}

void Connector::SetTransparency(double opacity) {
    displayProperties_.SetTransparency(opacity);
    Notify(0);
}

void Connector::SetLineWidth(double width) {
    displayProperties_.SetLineWidth(width);
    Notify(0);
}

double Connector::GetLineWidth() {
    return displayProperties_.GetLineWidth();
}

int Connector::GetBeginArrowheadStyle() {
    return displayProperties_.GetBeginArrowheadStyle();
}

int Connector::GetEndArrowheadStyle() {
    return displayProperties_.GetEndArrowheadStyle();
}

void Connector::SetBeginArrowheadStyle(int style) {
    displayProperties_.SetBeginArrowheadStyle(style);
    Notify(0);
}

void Connector::SetEndArrowheadStyle(int style) {
    displayProperties_.SetEndArrowheadStyle(style);
    Notify(0);
}

std::unique_ptr<Memento> Connector::CreateDisplayPropertiesMemento() {
    return std::make_unique<DisplayPropertiesMemento>(displayProperties_);
}

void Connector::RestoreDisplayPropertiesMemento(Memento* memento) {
    // A null memento or one of another kind fails the cast and changes nothing.
    auto* m = dynamic_cast<DisplayPropertiesMemento*>(memento);
    if (!m)
        return;
    displayProperties_ = m->properties;
    Notify(0);
}

// ---- free functions ----

Vertex ComputeAreasCentroid(const Connector::Ends& ends) {
    Vertex centre;
    const double n = static_cast<double>(ends.size());
    // Averages GetLocation of the ends, where GetCenter averages GetPosition.
    for (const auto& end : ends)
        centre += end->GetLocation() / n;
    return centre;
}

// Style 4 is never a result, so imported arrowheads cannot make CanHaveFill true.
int MapPowerPointArrowheadStyle(int style) {
    if (style == 1)
        return 1;
    if (style == 5 || style == 6)
        return 3;
    return 2;
}

// Four points give three lines for types 1 and 2, and four lines for types 3 and 4.
std::vector<std::pair<Desktop::Point, Desktop::Point>>
ConnectorPreviewLines(int type, const std::vector<Desktop::Point>& points) {
    std::vector<std::pair<Desktop::Point, Desktop::Point>> lines;
    if (points.size() < 2 || type < 1 || type > 4)
        return lines;
    if (type == 1) {
        for (std::size_t i = 1; i < points.size(); ++i)
            lines.emplace_back(points[i - 1], points[i]);
    } else if (type == 2) {
        for (std::size_t i = 1; i < points.size(); ++i)
            lines.emplace_back(points[0], points[i]);
    } else {
        // The sums are 64-bit so that adding many int coordinates does not overflow. Points (0,0),
        // (3,0) and (4,5) sum to (7,5) and average to (2,1).
        long long sx = 0, sy = 0;
        for (const Desktop::Point& p : points) {
            sx += p.x;
            sy += p.y;
        }
        const long long n = static_cast<long long>(points.size());
        const Desktop::Point average{static_cast<int>(sx / n), static_cast<int>(sy / n)};
        for (const Desktop::Point& p : points)
            lines.emplace_back(p, average);
    }
    return lines;
}

// The selection item keeps a plain pointer to this connector and does not own it, so the connector
// must outlive it.
SelectionItem* Connector::CreateSelectionItem() {
    return new ConnectorSelection(scene_, this);
}

} // namespace DmData
