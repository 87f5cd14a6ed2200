/*
 * Implements a scene item that is an empty placeholder, shows a picture by its ID, or is linked to
 * a PowerPoint slide by that slide's ID. The link kind steers what goes to XML, what a memento
 * restores and whether regions can be collected. Picture coordinates span width_ by height_ with y
 * growing upwards, and GetFullFrame ties them to the scene in both directions, even when the item
 * shows just a cropped part. Crop corners keep PowerPoint's downward y, so code that mixes the two
 * has to flip one of them. Regions are gathered from the linked slide when first asked for and
 * then serve as targets for connections.
 */
#include "Server/model/Slide.h"

#include "Platform/automation/DispatchException.h"
#include "Platform/desktop/CursorShape.h"
#include "Platform/desktop/Keyboard.h"
#include "Platform/desktop/Screens.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/GroupedItemSelection.h"
#include "Server/model/ItemOwner.h"
#include "Server/model/List.h"
#include "Server/model/Mementos.h"
#include "Server/model/MessageBoxService.h"
#include "Server/model/Scene.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/UserOptions.h"
#include "Server/model/WaitCursor.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/ComponentFactory.h"
#include "Server/model/services/PPTRenderer.h"
#include "Server/model/services/Renderer.h"
#include "Server/powerpoint/DrawingSurface.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperSlidePictures.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/shapes/SelectionDrag.h"
#include "Server/shapes/ShapeObj.h"
#include "Server/shapes/SlideArea.h"
#include "Server/shapes/SurfaceImport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DmData {

namespace {

constexpr std::string_view IdAttr = "id";
constexpr std::string_view SeqAttr = "seq";
constexpr std::string_view WidthAttr = "width";
constexpr std::string_view HeightAttr = "height";
constexpr std::string_view ParentGroupAttr = "parentGroup";
constexpr std::string_view LastGroupAttr = "lastGroup";
constexpr std::string_view TextFactorAttr = "textFactor";
constexpr std::string_view PictureIdAttr = "pictureID";
constexpr std::string_view PictureMaskIdAttr = "pictureMaskID";
constexpr std::string_view SlideIdAttr = "ppSlideID";
constexpr std::string_view IncludeBackgroundAttr = "includeBackground";
constexpr std::string_view IncludeMasterAttr = "includeMaster";
constexpr std::string_view IsCroppedAttr = "isCropped";
constexpr std::string_view CropAttrs[4] = {"cropX1", "cropY1", "cropX2", "cropY2"};
// ReadXml treats an attribute outside this list as foreign and keeps it verbatim. A new attribute
// has to be added here as well, or its old text would come back whenever WriteXml leaves the
// attribute out as a default.
constexpr std::string_view KnownAttrs[] = {
    IdAttr,         SeqAttr,       WidthAttr,         HeightAttr,   ParentGroupAttr,       LastGroupAttr,
    TextFactorAttr, PictureIdAttr, PictureMaskIdAttr, SlideIdAttr,  IncludeBackgroundAttr, IncludeMasterAttr,
    IsCroppedAttr,  CropAttrs[0],  CropAttrs[1],      CropAttrs[2], CropAttrs[3]};

constexpr int HoverCursorId = 174;
constexpr int HoverRelativeCursorId = 287;
constexpr int DragCursorId = 175;
constexpr int DragRelativeCursorId = 273;
constexpr int CopyCursorId = 188;
constexpr int CopyObjectTextId = 3014;
constexpr unsigned MsgNoPowerPoint = 2018;
constexpr unsigned MsgNoPresentation = 2025;
// The placeholder menu: Add Slide, and Add Picture with its placements.
constexpr int PlaceholderMenu = 247;
constexpr unsigned MsgNoSlide = 2026;
// The depth of the surface the slide's shapes are made on, and the kind of
// the rectangle that stands for the slide's background.
constexpr double ShapesDepth = 0.2;
constexpr int BackgroundKind = 5;
// The fill a picture slide without fill gets: the scheme's fifth colour.
constexpr int PictureFillSchemeIndex = 5;

// Shape types whose paragraphs are regions of their own, and groups.
constexpr long TextBoxType = 17;
constexpr long PlaceholderType = 14;
constexpr long GroupType = 6;

void ShowText(const std::string& text) {
    DmControl::GetMessageBoxService().ShowMessage(text, DmControl::MbOk | DmControl::MbIconError);
}

void ShowResource(unsigned id) {
    ShowText(DmControl::LoadResourceString(id));
}

// The attribute's text when it is there but gives no value.
std::optional<std::string> Unreadable(const XmlElement& element, std::string_view name, bool readable) {
    const std::optional<std::string_view> text = element.GetAttribute(name);
    // A missing attribute is no damage: the fallback then simply applies and there is no text to
    // preserve.
    if (!text || readable)
        return std::nullopt;
    return std::string(*text);
}

// Turns a box measured downwards from the top of the slide into picture coordinates that grow
// upwards. The smaller y therefore lands in top: at a picture height of 540, a box with top 40 and
// height 100 gets top 400 and bottom 500. Fractions are cut off.
SlideRegion RegionFrom(double left, double top, double width, double height, int pictureHeight, int zOrder,
                       int isParagraph) {
    SlideRegion r;
    r.left = static_cast<int>(left);
    r.right = static_cast<int>(left + width);
    r.bottom = static_cast<int>(pictureHeight - top);
    r.top = static_cast<int>(pictureHeight - top - height);
    r.zOrder = zOrder;
    r.isParagraph = isParagraph;
    return r;
}

// The regions of the shapes in collection order: each shape, then the
// paragraphs of a text box or placeholder holding text, then the members
// of a group. Failures go to the caller with what was had so far.
template <typename Shapes>
void AppendShapeRegions(const Shapes& shapes, int height, std::vector<SlideRegion>& out) {
    const long count = shapes.GetCount();
    // PowerPoint collections count from 1, so the last index is the count itself.
    for (long i = 1; i <= count; ++i) {
        const PptShape shape = shapes.GetItem(i);
        const int z = static_cast<int>(shape.GetZOrderPosition());
        out.push_back(
            RegionFrom(shape.GetLeft(), shape.GetTop(), shape.GetWidth(), shape.GetHeight(), height, z, 0));
        const long type = shape.GetType();
        // The order of the tests matters: the text frame is requested only from a shape that has
        // just said it has one.
        if ((type == TextBoxType || type == PlaceholderType) && shape.GetHasTextFrame() &&
            shape.GetTextFrame().GetHasText()) {
            const PptTextRange text = shape.GetTextFrame().GetTextRange();
            // Start and length of -1 ask for the whole run of paragraphs, here just to count them;
            // the loop then fetches them one at a time.
            const long paragraphs = text.GetParagraphs(-1, -1).GetCount();
            for (long p = 1; p <= paragraphs; ++p) {
                const PptTextRange paragraph = text.GetParagraphs(p, 1);
                out.push_back(RegionFrom(paragraph.GetBoundLeft(), paragraph.GetBoundTop(),
                                         paragraph.GetBoundWidth(), paragraph.GetBoundHeight(), height, z,
                                         1));
            }
        } else if (type == GroupType) {
            // The group's own box is already in the list, so its members come after it and win the
            // backward search in CreateConnectionArea.
            AppendShapeRegions(shape.GetGroupItems(), height, out);
        }
    }
}

} // namespace

// ---- construction ----

Slide::Slide(Scene* scene) : scene_(scene) {
    // Without a scene there is nobody to hand out IDs, and the slide keeps -1, the same value
    // ReadXml takes for a missing ID.
    id_ = scene_ ? scene_->NewItemId() : -1;
    // scene_ has to be set by now, because the default display properties are taken from it.
    InitFields();
    LoadItemCursors();
}

Slide::Slide(Scene* scene, const XmlElement& element) : scene_(scene) {
    // The defaults go in before the element is read, since ReadXml leaves some fields alone: for a
    // slide without a link it touches neither the background and master flags nor isCropped_.
    InitFields();
    LoadItemCursors();
    ReadXml(element);
}

Slide::~Slide() {
    // Detaching has to precede the resets: with liveComponent_ already null, DetachComponent would
    // do nothing and the destroyed component would remain attached.
    DetachComponent();
    liveComponent_.reset();
    ghostComponent_.reset();
}

bool Slide::IsSlideElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

// Puts the slide into the state of an empty placeholder. The value -1 stands for no parent group
// and for no linked slide, and other methods test for exactly that value.
void Slide::InitFields() {
    textFactor_ = 1.0;
    seq_ = 0;
    parentGroup_ = -1;
    lastGroup_ = -1;
    width_ = DefaultWidth;
    height_ = DefaultHeight;
    linkKind_ = Empty;
    linkedSlideId_ = -1;
    includeBackground_ = true;
    includeMaster_ = true;
    isCropped_ = false;
    pictureId_.clear();
    pictureMaskId_.clear();
    CreateComponents();
    if (scene_)
        displayProperties_.ApplyFrom(scene_->GetDefaultShapeProperties(), true);
}

void Slide::LoadItemCursors() {
    hoverCursor_ = Desktop::LoadCursorShape(HoverCursorId);
    hoverRelativeCursor_ = Desktop::LoadCursorShape(HoverRelativeCursorId);
    dragCursor_ = Desktop::LoadCursorShape(DragCursorId);
    dragRelativeCursor_ = Desktop::LoadCursorShape(DragRelativeCursorId);
    copyCursor_ = Desktop::LoadCursorShape(CopyCursorId);
}

// Can run on a slide that already has components, as the old live one is detached before it is
// replaced. The ghost is not attached; BeginDragDisplay and EndDragDisplay address it directly.
void Slide::CreateComponents() {
    DetachComponent();
    DmRenderer::ComponentFactory& factory = DmRenderer::ComponentFactory::Get();
    liveComponent_ = factory.CreateSlideComponent(this, false);
    ghostComponent_ = factory.CreateSlideComponent(this, true);
    if (liveComponent_)
        Attach(liveComponent_.get());
}

void Slide::DetachComponent() {
    if (liveComponent_)
        Detach(liveComponent_.get());
}

// ---- XML ----

void Slide::ReadXml(const XmlElement& element) {
    // A value that cannot be read gives the fallback and keeps its text.
    const auto read = [&](std::string_view name, auto fallback, auto parse) {
        const std::optional<std::string_view> text = element.GetAttribute(name);
        const auto value = text ? parse(*text) : std::nullopt;
        if (auto kept = Unreadable(element, name, value.has_value())) {
            damaged_[std::string(name)] = *kept;
            // The fallback is stored beside the text so that WriteXml can tell whether the value
            // has changed since. If seq holds abc, seq_ becomes 0; as long as it stays 0 the file
            // gets abc back, and once it is 3 the file gets 3.
            damagedValues_[std::string(name)] = fallback;
        }
        return value ? *value : fallback;
    };
    const auto readInt = [&](std::string_view name, int fallback) {
        return read(name, fallback, XmlTextToInt);
    };
    const auto readDouble = [&](std::string_view name, double fallback) {
        return read(name, fallback, XmlTextToDouble);
    };
    const auto readBool = [&](std::string_view name, bool fallback) {
        return read(name, fallback, XmlTextToBool);
    };
    // A size that is not positive would divide by zero in every mapping: it
    // is kept as damaged and the default used.
    const auto readSize = [&](std::string_view name, int fallback) {
        const int value = readInt(name, fallback);
        if (value > 0)
            return value;
        // The fallback passed in has to be positive. Then a missing or unreadable attribute has
        // returned above, and one that gets here is present, so the dereference holds. A width of
        // 0, for example, is kept as text while the slide works with the default.
        damaged_[std::string(name)] = std::string(*element.GetAttribute(name));
        damagedValues_[std::string(name)] = fallback;
        return fallback;
    };

    id_ = readInt(IdAttr, -1);
    // A damaged ID is replaced as well. Since id_ then differs from the recorded fallback of -1,
    // WriteXml stores the new number and not the damaged text.
    if (id_ == -1 && scene_)
        id_ = scene_->NewItemId();
    seq_ = readInt(SeqAttr, 0);
    parentGroup_ = readInt(ParentGroupAttr, -1);
    lastGroup_ = readInt(LastGroupAttr, -1);
    width_ = readSize(WidthAttr, DefaultWidth);
    height_ = readSize(HeightAttr, DefaultHeight);
    textFactor_ = readDouble(TextFactorAttr, 1.0);
    pictureId_ = GetAttributeString(element, PictureIdAttr, "");
    pictureMaskId_ = GetAttributeString(element, PictureMaskIdAttr, "");
    linkedSlideId_ = readInt(SlideIdAttr, -1);
    // The link kind has no attribute of its own and is derived here. The slide ID takes
    // precedence: an element with both a slide ID and a picture ID is a linked slide whose picture
    // is already known.
    if (linkedSlideId_ == -1) {
        linkKind_ = pictureId_.empty() ? Empty : Picture;
    } else {
        linkKind_ = Linked;
        includeBackground_ = readBool(IncludeBackgroundAttr, true);
        includeMaster_ = readBool(IncludeMasterAttr, true);
        isCropped_ = readBool(IsCroppedAttr, false);
        // The corners are read whatever isCropped_ says, although readable ones are written back
        // just for a cropped slide.
        float* crops[4] = {&cropX1_, &cropY1_, &cropX2_, &cropY2_};
        for (int i = 0; i < 4; ++i)
            *crops[i] = static_cast<float>(readDouble(CropAttrs[i], 0.0));
    }

    for (const pugi::xml_attribute& a : element.Raw().attributes()) {
        const std::string_view name = a.name();
        if (std::find(std::begin(KnownAttrs), std::end(KnownAttrs), name) == std::end(KnownAttrs))
            unknownAttributes_.emplace_back(a.name(), a.value());
    }
    const XmlElement position = element.FirstChild(Position::ElementName);
    if (position)
        position_.ReadXml(position);
    const XmlElement properties = element.FirstChild(DisplayProperties::ElementName);
    if (properties)
        displayProperties_.ReadXml(properties);
    // Just the first position and the first properties element are consumed. A second one of
    // either name is kept like a foreign child.
    for (const XmlElement& child : element.ChildElements())
        if (!(child == position) && !(child == properties))
            keptChildren_.push_back(child);
}

void Slide::KeepDamaged(std::string_view name, bool unchanged, XmlElement& element) const {
    if (!unchanged)
        return;
    if (auto it = damaged_.find(name); it != damaged_.end())
        element.SetAttribute(name, it->second);
}

// Builds a new element in a fixed order: known attributes, foreign attributes, position, display
// properties, kept children. A foreign child that stood before the position in the file therefore
// comes back after it.
XmlElement Slide::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    // A damaged attribute goes back as it was read while its value is the
    // one it gave; then it takes the place of the value's own text.
    const auto damagedValue = [&](std::string_view name, double value) {
        auto it = damagedValues_.find(name);
        return it != damagedValues_.end() && it->second == value;
    };
    const auto intAttr = [&](std::string_view name, int value, int fallback, bool always = false) {
        if (damagedValue(name, value))
            KeepDamaged(name, true, element);
        else if (always)
            SetAttributeInt(element, name, value);
        else
            SetAttributeIntIfNot(element, name, value, fallback);
    };
    const auto boolAttr = [&](std::string_view name, bool value, bool fallback) {
        // Recorded fallbacks are compared as numbers, so a flag takes part as 1.0 or 0.0.
        if (damagedValue(name, value ? 1.0 : 0.0))
            KeepDamaged(name, true, element);
        else
            SetAttributeBoolIfNot(element, name, value, fallback);
    };

    // The ID is written even when it is -1. For the others the fallbacks must equal those in
    // ReadXml, because an omitted attribute is read back as the fallback given there.
    intAttr(IdAttr, id_, -1, true);
    intAttr(SeqAttr, seq_, 0);
    intAttr(WidthAttr, width_, DefaultWidth);
    intAttr(HeightAttr, height_, DefaultHeight);
    intAttr(ParentGroupAttr, parentGroup_, -1);
    intAttr(LastGroupAttr, lastGroup_, -1);
    if (damagedValue(TextFactorAttr, textFactor_))
        KeepDamaged(TextFactorAttr, true, element);
    else
        SetAttributeDoubleIfNot(element, TextFactorAttr, textFactor_, 1.0);
    SetAttributeStringIfNot(element, PictureIdAttr, pictureId_, "");
    SetAttributeStringIfNot(element, PictureMaskIdAttr, pictureMaskId_, "");
    if (linkKind_ == Linked) {
        intAttr(SlideIdAttr, linkedSlideId_, -1);
        boolAttr(IncludeBackgroundAttr, includeBackground_, true);
        boolAttr(IncludeMasterAttr, includeMaster_, true);
        boolAttr(IsCroppedAttr, isCropped_, false);
        const float crops[4] = {cropX1_, cropY1_, cropX2_, cropY2_};
        // A damaged corner goes back even for an uncropped slide while its value is still 0.
        // Readable corners are written just with a crop, and then zeros are written too, as 0 is a
        // valid edge.
        for (int i = 0; i < 4; ++i) {
            if (damagedValue(CropAttrs[i], crops[i]))
                KeepDamaged(CropAttrs[i], true, element);
            else if (isCropped_)
                SetAttributeDouble(element, CropAttrs[i], crops[i]);
        }
    } else if (damagedValue(SlideIdAttr, -1)) {
        // A slide ID that could not be read made the slide load without a link. Writing its text
        // back keeps that information through a save.
        KeepDamaged(SlideIdAttr, true, element);
    }
    // What was written above has precedence; a foreign attribute never replaces one the slide has
    // set itself.
    for (const auto& [name, value] : unknownAttributes_)
        if (!element.HasAttribute(name))
            element.SetAttribute(name, value);
    element.AppendChild(position_.WriteXml(document));
    element.AppendChild(displayProperties_.WriteXml(document, ""));
    // Copies are appended, so the kept children remain with the slide for the next save.
    for (const XmlElement& child : keptChildren_)
        element.AppendCopy(child);
    return element;
}

// ---- identity and cursors ----

bool Slide::IsScreenPlaneMovement() const {
    DmControl::Context* context = scene_ ? scene_->GetContext() : nullptr;
    DmControl::UserOptions* options = context ? context->GetUserOptions() : nullptr;
    // A missing scene, context or options object counts as switched off, which leads to the
    // relative cursors below.
    return options && options->IsScreenPlaneMovement();
}

const Desktop::CursorShape* Slide::GetCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return copyCursor_;
    return IsScreenPlaneMovement() ? hoverCursor_ : hoverRelativeCursor_;
}

const Desktop::CursorShape* Slide::GetDragCursor(int) {
    if (Desktop::SystemKeyboard().IsControlDown())
        return copyCursor_;
    return IsScreenPlaneMovement() ? dragCursor_ : dragRelativeCursor_;
}

bool Slide::IsRemoved() const {
    return scene_ && scene_->IsRemovedItem(id_);
}

List* Slide::GetList() const {
    if (!scene_)
        return nullptr;
    Group* outermost = scene_->GetOutermostGroup(const_cast<Slide*>(this));
    // The question goes to the outermost group alone: a list nested in a plain group gives null.
    // IsList vouches for the static cast.
    return outermost && outermost->IsList() ? static_cast<List*>(outermost) : nullptr;
}

Group* Slide::GetParentGroupItem() const {
    // The cast gives null when the ID finds nothing, and also when it belongs to an item that is
    // not a group.
    return scene_ && parentGroup_ != -1 ? dynamic_cast<Group*>(scene_->FindItem(parentGroup_)) : nullptr;
}

// The kind of selection item depends on group membership at this moment, so a slide that is
// grouped or ungrouped while selected needs a new one. The object passes to the caller; the
// selection keeps such items in unique pointers.
SelectionItem* Slide::CreateSelectionItem() {
    if (GetParentGroup() != -1)
        return new GroupedItemSelection(scene_, this);
    return new SlideSelection(scene_, this);
}

void Slide::CollectComponents(ComponentSet& components) {
    for (DmRenderer::Component* c : {liveComponent_.get(), ghostComponent_.get()})
        if (c)
            components.insert(c);
}

void Slide::BeginDragDisplay() {
    if (ghostComponent_)
        ghostComponent_->BeginDragDisplay();
}

void Slide::EndDragDisplay() {
    if (ghostComponent_)
        ghostComponent_->EndDragDisplay();
}

// Anything but a placeholder returns at once. For a placeholder the menu opens just when
// PowerPoint can be reached and has slides to offer; otherwise a message names what is missing.
// The slide is returned in each case.
DisplayItem* Slide::ShowContextMenu() {
    if (!IsPlaceholder())
        return this;
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        ShowResource(MsgNoPowerPoint);
    else if (!PPHelper::GetSlides(app))
        ShowResource(MsgNoPresentation);
    else if (DmView::EditorView* view = DmControl::Context::Instance().GetView())
        if (const std::optional<Desktop::Point> pointer = view->GetCursorClientPos())
            view->ShowContextMenu(PlaceholderMenu, view->ClientToScreen(*pointer));
    return this;
}

// ---- dragging ----

void Slide::BeginDrag(Desktop::Point point) {
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->BeginDragDisplay();
    dragStart_ = point;
    // DragTo begins by taking movement_ back from the selection. A value left over from an earlier
    // drag would shift the items on the first step.
    movement_ = Vertex();
}

void Slide::DragTo(Desktop::Point, Desktop::Point current) {
    SelectionHolder* selection = DragSelectionOf(scene_);
    if (!selection)
        return;
    // The previous step is undone before the new one is measured, so with this slide in the
    // selection DragVector sees position_ as it was when the drag began. Steps of 3 and then 5
    // move the items by -3 and 5, which ends 5 from the start and not 8.
    selection->MoveBy(-movement_);
    movement_ =
        scene_->DragVector(position_, dragStart_, current, Desktop::SystemKeyboard().IsShiftDown(), true);
    selection->MoveBy(movement_);
}

void Slide::EndDrag(Desktop::Point start, Desktop::Point end) {
    // By now the items stand where the last step left them, so movement_ holds the whole
    // displacement and is passed on as such.
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        EndSelectionDrag(*selection, start, end, movement_, CopyObjectTextId);
}

void Slide::CancelDrag() {
    if (SelectionHolder* selection = DragSelectionOf(scene_))
        selection->EndDragDisplay();
}

// ---- removal ----

void Slide::RemoveFromScene(bool detach) {
    if (scene_)
        scene_->RemoveItem(id_, detach);
}

void Slide::RestoreToScene(bool attach) {
    if (scene_)
        scene_->RestoreItem(id_, attach);
}

// Deletion has two stages. A slide with content is just emptied and stays in the scene; the
// memento has to be made first, because ClearPicture drops the picture IDs and the link kind. A
// placeholder leaves the scene, and the null result tells Undelete which of the two happened.
std::unique_ptr<Memento> Slide::Delete() {
    if (IsPlaceholder()) {
        RemoveFromScene(true);
        return nullptr;
    }
    std::unique_ptr<Memento> memento = CreateSlideMemento();
    ClearPicture();
    return memento;
}

// A null memento fails the cast too and means that the item itself was removed, so it is put back
// into the scene.
void Slide::Undelete(Memento* memento) {
    if (auto* m = dynamic_cast<SlideMemento*>(memento))
        RestoreSlideMemento(*m);
    else
        RestoreToScene(true);
}

// ---- geometry ----

void Slide::Nudge(int dx, int dy) {
    if (scene_)
        MoveBy(scene_->NudgeVector(position_, dx, dy, false, true));
}

void Slide::MoveBy(const Vertex& delta) {
    position_.MoveBy(delta);
    // The hint 1 goes with a move or a turn about an axis, which leave the size alone; resizing
    // and picture changes pass 0.
    Notify(1);
}

void Slide::Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) {
    // Text follows the horizontal factor alone, and mode 0 marks an axis that is not scaled, whose
    // factor must not count. Doubling the width takes textFactor_ from 1.0 to 2.0, which
    // ConvertToShapes later uses as the scale of its surface.
    if (modeX != 0)
        textFactor_ *= factorX;
    position_.ScaleAnchored(modeX, factorX, modeY, factorY, modeZ, factorZ);
    Notify(0);
}

void Slide::SetSize(double width, double height, double depth) {
    position_.SetSize(width, height, depth);
    Notify(0);
}

void Slide::RotateAbout(const Line& axis, double angle) {
    position_.RotateAbout(axis, angle);
    Notify(1);
}

void Slide::SetRotation(double angleY, double angleX, double angleZ) {
    position_.SetRotationAngles(angleY, angleX, angleZ);
    Notify(0);
}

void Slide::Transform(const Matrix& matrix) {
    position_.Transform(matrix);
    Notify(0);
}

void Slide::AddCornerVertices(std::vector<Vertex>& corners) {
    position_.GetCorners(corners);
}

void Slide::SetPosition(const Position& position) {
    position_ = position;
    Notify(0);
}

void Slide::CopyPositionFrom(Slide& other) {
    SetPosition(other.position_);
}

// The copy gets an ID from the target scene and belongs to no group, since CopyPictureFields
// leaves identity and membership alone. It is handed to the owner, so without one no copy is made;
// the returned pointer is for further use by the caller.
DisplayItem* Slide::Clone(Scene* targetScene, ItemOwner* owner) {
    if (!owner)
        return nullptr;
    auto* copy = new Slide(targetScene);
    copy->CopyPictureFields(*this);
    owner->AddItem(copy);
    return copy;
}

// ---- display properties ----

void Slide::SetPictureAndMask(const std::string& picture, const std::string& mask) {
    // The mask goes first because SetPictureId notifies: whoever reacts then finds both IDs in
    // place.
    pictureMaskId_ = mask;
    SetPictureId(picture);
}

void Slide::SetPictureId(const std::string& picture) {
    pictureId_ = picture;
    if (!picture.empty()) {
        // While a slide ID is set the kind is left alone, so a linked slide that receives its
        // picture stays linked. An empty picture ID changes neither kind nor fill.
        if (linkedSlideId_ == -1)
            linkKind_ = Picture;
        if (!displayProperties_.HasFill())
            displayProperties_.SetFillColor(SchemeColor(PictureFillSchemeIndex));
    }
    Notify(0);
}

// ---- mementos ----

std::unique_ptr<Memento> Slide::CreatePositionMemento() {
    auto memento = std::make_unique<PositionMemento>();
    memento->position = position_;
    // Scale changes the text factor together with the position, so undoing a resize needs both.
    memento->textFactor = textFactor_;
    return memento;
}

void Slide::RestorePositionMemento(Memento* memento) {
    auto* m = dynamic_cast<PositionMemento*>(memento);
    if (!m)
        return;
    position_ = m->position;
    textFactor_ = m->textFactor;
    Notify(m->GetNotifyHint() ? 1 : 0);
}

std::unique_ptr<Memento> Slide::CreateDisplayPropertiesMemento() {
    auto memento = std::make_unique<DisplayPropertiesMemento>(displayProperties_);
    memento->pictureId = pictureId_;
    return memento;
}

void Slide::RestoreDisplayPropertiesMemento(Memento* memento) {
    auto* m = dynamic_cast<DisplayPropertiesMemento*>(memento);
    if (!m)
        return;
    displayProperties_.Assign(m->properties);
    // The ID is assigned directly, because SetPictureId could change the link kind and add a fill
    // to the properties just restored.
    pictureId_ = m->pictureId;
    Notify(0);
}

// Covers the link, the crop, the picture IDs and the position. Regions are left out, as
// RefreshPicture can collect them again from the linked slide, and so are the display properties,
// which have a memento of their own.
std::unique_ptr<SlideMemento> Slide::CreateSlideMemento() const {
    auto m = std::make_unique<SlideMemento>();
    m->position = position_;
    m->pictureId = pictureId_;
    m->pictureMaskId = pictureMaskId_;
    m->linkKind = linkKind_;
    m->linkedSlideId = linkedSlideId_;
    m->includeBackground = includeBackground_;
    m->includeMaster = includeMaster_;
    m->isCropped = isCropped_;
    m->cropX1 = cropX1_;
    m->cropY1 = cropY1_;
    m->cropX2 = cropX2_;
    m->cropY2 = cropY2_;
    return m;
}

// Brings back the saved kind of content first, then the position and the pictures. The steps
// notify on their own as well, and the last Notify reports the completed state.
void Slide::RestoreSlideMemento(const SlideMemento& m) {
    if (m.linkKind == Empty) {
        ClearPicture();
    } else if (m.linkKind == Linked) {
        LinkToSlide(m.linkedSlideId);
        // LinkToSlide resets the flags and the crop to those of a fresh link, so the saved values
        // have to follow it.
        includeBackground_ = m.includeBackground;
        includeMaster_ = m.includeMaster;
        isCropped_ = m.isCropped;
        cropX1_ = m.cropX1;
        cropY1_ = m.cropY1;
        cropX2_ = m.cropX2;
        cropY2_ = m.cropY2;
    }
    position_ = m.position;
    SetPictureAndMask(m.pictureId, m.pictureMaskId);
    // SetPictureId switches to Picture just while no slide ID is set, and an earlier link may have
    // left one behind. The kind is therefore set explicitly.
    if (m.linkKind == Picture)
        linkKind_ = Picture;
    Notify(0);
}

// ---- picture fields and links ----

void Slide::CopyPictureFields(const Slide& other) {
    // Copies content, place and look, but not scene, ID, group membership or regions. Nothing is
    // notified here, which leaves that to the caller.
    linkKind_ = other.linkKind_;
    seq_ = other.seq_;
    linkedSlideId_ = other.linkedSlideId_;
    includeBackground_ = other.includeBackground_;
    includeMaster_ = other.includeMaster_;
    isCropped_ = other.isCropped_;
    cropX1_ = other.cropX1_;
    cropY1_ = other.cropY1_;
    cropX2_ = other.cropX2_;
    cropY2_ = other.cropY2_;
    position_ = other.position_;
    width_ = other.width_;
    height_ = other.height_;
    textFactor_ = other.textFactor_;
    pictureId_ = other.pictureId_;
    pictureMaskId_ = other.pictureMaskId_;
    displayProperties_.Assign(other.displayProperties_);
    // The damage records travel with the values they are compared with; without them the copy
    // would lose the unreadable texts when it is saved.
    damaged_ = other.damaged_;
    damagedValues_ = other.damagedValues_;
    unknownAttributes_ = other.unknownAttributes_;
    keptChildren_ = other.keptChildren_;
}

// Takes over identity and group membership too, so both slides then answer to the same ID. Use
// Clone for an independent item. The components stay each slide's own.
void Slide::Assign(const Slide& other) {
    CopyPictureFields(other);
    scene_ = other.scene_;
    id_ = other.id_;
    parentGroup_ = other.parentGroup_;
    lastGroup_ = other.lastGroup_;
    regions_ = other.regions_;
}

// Gives each variant of a slide's image its own name, so they do not overwrite one another. The
// mask of slide 257 without background but with master is named Slide ID 257 mask noBkgd. The crop
// has no part in the key. The longest possible text is well below the buffer's 96 characters.
std::string Slide::GetPictureKey(bool mask) const {
    char key[96];
    std::snprintf(key, sizeof key, "Slide ID %d%s%s%s", linkedSlideId_, mask ? " mask" : "",
                  ExcludesBackground() ? " noBkgd" : "", IncludesMaster() ? "" : " noMaster");
    return key;
}

int Slide::GetPpSlideId() const {
    // The kind has to be tested because ClearPicture leaves linkedSlideId_ as it is, so a number
    // there does not prove a link.
    return linkKind_ == Linked ? linkedSlideId_ : -1;
}

void Slide::ClearPicture() {
    linkKind_ = Empty;
    pictureId_.clear();
    pictureMaskId_.clear();
    regions_.clear();
    Notify(0);
}

// A new link starts with the full slide: background, master and no crop. The regions must be
// emptied, since RefreshPicture does nothing while there are some and would go on using those of
// the former slide. The picture IDs are not touched.
void Slide::LinkToSlide(int slideId) {
    linkKind_ = Linked;
    linkedSlideId_ = slideId;
    includeBackground_ = true;
    includeMaster_ = true;
    isCropped_ = false;
    regions_.clear();
    Notify(0);
}

void Slide::ClearLinkedPicture() {
    // A slide without a link keeps its picture, because there is no slide from which it could be
    // made again.
    if (!IsLinked())
        return;
    pictureId_.clear();
    pictureMaskId_.clear();
    Notify(0);
}

bool Slide::IsCurrentSlide() const {
    const PptApplication app = PPHelper::GetApplication();
    return app && IsLinked() && PPHelper::GetCurrentSlideID(app) == linkedSlideId_;
}

void Slide::SetCropped(bool cropped) {
    // The crop is dropped first and set again just when an extent was found. Without PowerPoint,
    // without the slide or without visible shapes the item thus ends up uncropped. A slide that
    // cannot be found is passed over silently, while other automation errors are shown.
    isCropped_ = false;
    if (!cropped)
        return;
    try {
        const PptApplication app = PPHelper::GetApplication();
        if (!app)
            return;
        const PptSlide slide = PPHelper::GetSlideByID(app, linkedSlideId_);
        float l = 0, t = 0, r = 0, b = 0;
        if (PPHelper::GetVisibleShapesExtent(slide, l, t, r, b)) {
            isCropped_ = true;
            cropX1_ = l;
            cropY1_ = t;
            cropX2_ = r;
            cropY2_ = b;
        }
    } catch (const PPHelper::PPSlideNotFound&) {
    } catch (const Automation::Exception& e) {
        ShowText(e.what());
    }
}

bool Slide::GetCropRect(float& x1, float& y1, float& x2, float& y2) const {
    if (!isCropped_)
        return false;
    x1 = cropX1_;
    y1 = cropY1_;
    x2 = cropX2_;
    y2 = cropY2_;
    return true;
}

bool Slide::GetCropFractions(float& left, float& top, float& right, float& bottom) const {
    if (!isCropped_)
        return false;
    // The fractions are measured from the upper left corner, as the corners are. A crop from 72 to
    // 360 on a width of 720 gives 0.1 and 0.5.
    left = cropX1_ / static_cast<float>(width_);
    top = cropY1_ / static_cast<float>(height_);
    right = cropX2_ / static_cast<float>(width_);
    bottom = cropY2_ / static_cast<float>(height_);
    return true;
}

bool Slide::ExportPicture(const std::string& fileName, bool mask) {
    const PptApplication app = PPHelper::GetApplication();
    if (!app)
        return false;
    const bool animated = scene_ && scene_->GetAnimationEffect().IsActive();
    const std::vector<Desktop::Rect> screens = Desktop::SystemScreens().WorkAreas();
    // A size is needed even when no screen is reported, hence the fixed 1920 by 1080.
    const Desktop::Rect screen = screens.empty() ? Desktop::Rect{0, 0, 1920, 1080} : screens.front();
    return PPHelper::ExportSlideImages(app, linkedSlideId_, mask, !animated, IncludesMaster(),
                                       screen.right - screen.left, screen.bottom - screen.top, fileName,
                                       "BMP");
}

// ---- mapping between the picture and the scene ----

void Slide::GetFullFrame(Vertex& center, Vertex& right, Vertex& up) const {
    center = position_.GetCenter();
    right = position_.GetRightOffset();
    up = position_.GetTopOffset();
    // position_ frames just the visible part of a cropped slide, while picture coordinates cover
    // the whole of it, so the frame is enlarged here. An empty or inverted crop is ignored, which
    // also keeps cw and ch from being zero.
    if (isCropped_ && cropX1_ < cropX2_ && cropY1_ < cropY2_) {
        const Vertex r = right, u = up;
        const double cw = static_cast<double>(cropX2_) - cropX1_;
        const double ch = static_cast<double>(cropY2_) - cropY1_;
        // The axes are half extents of the crop and grow by the ratio of slide to crop. With a
        // width of 720 and a crop from 0 to 360, cw is 360 and right doubles.
        right = r * (width_ / cw);
        up = u * (height_ / ch);
        // Moves from the middle of the crop to the middle of the slide. In the same example (0 +
        // 360 - 720) / 360 is -1, so the centre goes one old half width to the right, to the
        // crop's right edge at 360. The vertical term has the opposite sign because crop y runs
        // downwards.
        center = center - r * ((static_cast<double>(cropX1_) + cropX2_ - width_) / cw) +
                 u * ((static_cast<double>(cropY1_) + cropY2_ - height_) / ch);
    }
}

// The distance from the centre along the right axis, divided by the half width, runs from -1 at
// the left edge to 1 at the right edge. With a width of 720, a value of 0.5 gives 540. Points
// beyond the edges are not clamped, and a frame without width gives 0.
int Slide::PointToPictureX(const Vertex& point) const {
    Vertex c, r, u;
    GetFullFrame(c, r, u);
    const double length = r.Length();
    if (length <= 0.0)
        return 0;
    const double d = Plane(c, r).SignedDistance(point) / length;
    return static_cast<int>((d + 1.0) * width_ * 0.5);
}

// Works like PointToPictureX but along the up axis, so 0 is the bottom edge and height_ the top
// edge.
int Slide::PointToPictureY(const Vertex& point) const {
    Vertex c, r, u;
    GetFullFrame(c, r, u);
    const double length = u.Length();
    if (length <= 0.0)
        return 0;
    const double d = Plane(c, u).SignedDistance(point) / length;
    return static_cast<int>((d + 1.0) * height_ * 0.5);
}

std::pair<int, int> Slide::PointToPicture(const Vertex& point) const {
    return {PointToPictureX(point), PointToPictureY(point)};
}

// The inverse of PointToPicture for points in the slide's plane, apart from the fractions lost
// there: x of 0 gives factor -1 on the right axis, x of width_ gives 1.
Vertex Slide::PicturePointToWorld(double x, double y) const {
    Vertex c, r, u;
    GetFullFrame(c, r, u);
    return c + r * (2.0 * x / width_ - 1.0) + u * (2.0 * y / height_ - 1.0);
}

Vertex Slide::PictureToWorld(int x, int y) {
    return PicturePointToWorld(x, y);
}

// For a region bottom is the larger y and hence the upper edge. The corners therefore run upper
// left, upper right, lower right, lower left as seen on the slide.
std::array<Vertex, 4> Slide::PictureRectToWorld(int left, int top, int right, int bottom) {
    return {PicturePointToWorld(left, bottom), PicturePointToWorld(right, bottom),
            PicturePointToWorld(right, top), PicturePointToWorld(left, top)};
}

Vertex Slide::UnprojectOnSlide(Desktop::Point point) const {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    // Without a renderer the centre stands in for the point, which on an uncropped slide maps to
    // the middle of the picture.
    return renderer ? renderer->UnprojectOntoPlane(point, position_.GetPlane()) : position_.GetCenter();
}

// These four corners belong to position_, which for a cropped slide means the visible part and not
// the whole frame from GetFullFrame.
Vertex Slide::GetBottomLeft() const {
    return position_.GetCenter() - position_.GetRightOffset() - position_.GetTopOffset();
}

Vertex Slide::GetBottomRight() const {
    return position_.GetCenter() + position_.GetRightOffset() - position_.GetTopOffset();
}

Vertex Slide::GetTopLeft() const {
    return position_.GetCenter() - position_.GetRightOffset() + position_.GetTopOffset();
}

Vertex Slide::GetTopRight() const {
    return position_.GetCenter() + position_.GetRightOffset() + position_.GetTopOffset();
}

void Slide::PlacePicture(int mode, double w, double h) {
    // The axes of the old frame are kept in locals, because the move below needs them after
    // SetSize2D has changed the position.
    const Vertex r = position_.GetRightOffset();
    const Vertex u = position_.GetTopOffset();
    const double fw = 2.0 * r.Length();
    const double fh = 2.0 * u.Length();
    const double g = std::max(fw, fh);
    if (g > 0.0) {
        // The longer side of the frame limits both directions, and the proportions are kept. In a
        // frame of 8 by 6 a picture of 16 by 4 has k of 2 and becomes 8 by 2. With k up to 1 the
        // picture keeps its size.
        const double k = std::max(w / g, h / g);
        if (k > 1.0) {
            w /= k;
            h /= k;
        }
    }
    position_.SetSize2D(w, h);
    Vertex move;
    if (mode == 0) {
        // Moves the centre to where the crop's middle lies in the old frame. A crop from 0 to 360
        // of 720 gives 0.5 - 1, half a half width to the left. The vertical part is subtracted
        // because crop y grows downwards.
        move = r * ((static_cast<double>(cropX1_) + cropX2_) / width_ - 1.0) -
               u * ((static_cast<double>(cropY1_) + cropY2_) / height_ - 1.0);
    } else {
        // Half the room left over is the distance at which the edges meet: a picture 2 wide in a
        // frame 8 wide moves by 3. An axis without length has no direction, so there is no move
        // along it.
        const Vertex c = r.Length() > 0.0 ? r.WithLength((fw - w) / 2.0) : Vertex();
        const Vertex t = u.Length() > 0.0 ? u.WithLength((fh - h) / 2.0) : Vertex();
        // Modes 2 to 4 run along the top edge from left to right, 5 and 6 are the left and right
        // sides, and 7 to 9 run along the bottom edge. Other values leave the picture centred.
        switch (mode) {
        case 2:
            move = -c + t;
            break;
        case 3:
            move = t;
            break;
        case 4:
            move = c + t;
            break;
        case 5:
            move = -c;
            break;
        case 6:
            move = c;
            break;
        case 7:
            move = -c - t;
            break;
        case 8:
            move = -t;
            break;
        case 9:
            move = c - t;
            break;
        default:
            break;
        }
    }
    position_.MoveBy(move);
    Notify(0);
}

void Slide::UpdateGeometry() {
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const Desktop::Size size = renderer->GetViewportSize();
    // An empty viewport has no aspect ratio, and the division below would fail.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    double left = 0, right = size.cx, top = 0, bottom = size.cy;
    const double aspect = static_cast<double>(width_) / height_;
    const double view = static_cast<double>(size.cx) / size.cy;
    // Finds the largest centred rectangle with the slide's proportions. In a view of 1600 by 900 a
    // 4:3 slide is 1200 wide, with left at 200 and right at 1400. With equal proportions the whole
    // view is used.
    if (view > aspect) {
        const double w = size.cy * aspect;
        left = (size.cx - w) / 2.0;
        right = left + w;
    } else if (view < aspect) {
        const double h = size.cx / aspect;
        top = (size.cy - h) / 2.0;
        bottom = top + h;
    }
    const auto at = [](double x, double y) {
        return Desktop::Point{static_cast<int>(x), static_cast<int>(y)};
    };
    const Vertex bl = renderer->UnprojectAtDefaultDepth(at(left, bottom));
    const Vertex tr = renderer->UnprojectAtDefaultDepth(at(right, top));
    const Vertex br = renderer->UnprojectAtDefaultDepth(at(right, bottom));
    const Vertex tl = renderer->UnprojectAtDefaultDepth(at(left, top));
    const Vertex center = (bl + tr) / 2.0;
    // The axes run to the middles of the edges. With the presentation's
    // window they take the lengths of the view surface's axes scaled to the
    // slide, as a placed layout's: the slide gets its own size beside the
    // picture, not the view's; without it they keep the edges' lengths.
    Vertex r = (tr + br) / 2.0 - center;
    Vertex u = (tr + tl) / 2.0 - center;
    const DrawingSurface surface = renderer->GetDrawingSurface();
    Vertex a, b;
    double sx = 0.0, sy = 0.0;
    // No test of scene_ is needed at this point, since a renderer can only have come from an
    // existing scene.
    DmControl::Context* context = scene_->GetContext();
    DmRenderer::PPTRenderer* presentation = context ? context->GetPPTRenderer() : nullptr;
    if (presentation && presentation->GetWindowToSlideScale(sx, sy) &&
        surface.ScaleAxesToSlide(sx, sy, a, b)) {
        r = r.WithLength(a.Length());
        u = u.WithLength(b.Length());
    }
    Position p = position_;
    p.SetCenter(center);
    p.SetRightOffset(r);
    p.SetTopOffset(u);
    position_ = p;
    const Plane plane = position_.GetPlane();
    // With changed axis lengths the slide no longer fills the rectangle at its present depth. The
    // ray through the rectangle's right edge is cut with the plane that stands on the slide's
    // right edge; the cut lies at the depth where that edge would be seen there. The top edge is
    // treated alike.
    const Vertex hitRight =
        renderer->UnprojectOntoPlane(at(right, (top + bottom) / 2.0), Plane(center + r, r));
    const Vertex hitTop = renderer->UnprojectOntoPlane(at((left + right) / 2.0, top), Plane(center + u, u));
    // The two edges can ask for different shifts, and the smaller signed distance is used. Both
    // are measured from the plane saved before the move.
    position_.MoveBy(plane.normal * std::min(plane.SignedDistance(hitRight), plane.SignedDistance(hitTop)));
    Notify(0);
}

// ---- regions and connection ----

void Slide::CollectShapeRegions(const PptShapes& shapes) {
    // Appends straight to regions_, so an error midway leaves the regions found until then. The
    // caller has to start from an empty list, or shapes would appear twice.
    try {
        AppendShapeRegions(shapes, height_, regions_);
    } catch (const Automation::Exception& e) {
        ShowText(e.what());
    }
}

void Slide::RefreshPicture() {
    // An empty list is the sign that nothing has been collected yet. Once there are regions
    // PowerPoint is not asked again, whereas a slide without shapes is queried on each call.
    if (!regions_.empty() || !IsLinked())
        return;
    WaitCursor wait(scene_ ? scene_->GetContext() : nullptr);
    try {
        const PptApplication app = PPHelper::GetApplication();
        if (!app)
            return;
        const PptSlide slide = PPHelper::GetSlideByID(app, linkedSlideId_);
        if (slide)
            CollectShapeRegions(slide.GetShapes());
    } catch (const PPHelper::PPSlideNotFound&) {
    } catch (const Automation::Exception& e) {
        ShowText(e.what());
    }
}

Area* Slide::CreateConnectionArea(Desktop::Point point, bool freePoint) {
    const auto [x, y] = PointToPicture(UnprojectOnSlide(point));
    // A free connection is bound to the exact picture point and ignores the shapes beneath it.
    if (freePoint)
        return new SlideArea(this, x, y);
    // The search runs backwards because later entries lie on top or are finer: a paragraph follows
    // its shape, and a group's member follows the group. The comparison relies on top being the
    // smaller y.
    for (auto it = regions_.rbegin(); it != regions_.rend(); ++it)
        if (x >= it->left && x <= it->right && y >= it->top && y <= it->bottom)
            return new SlideArea(this, it->left, it->top, it->right, it->bottom);
    if (isCropped_)
        return new SlideArea(this, static_cast<int>(cropX1_), static_cast<int>(height_ - cropY2_),
                             static_cast<int>(cropX2_), static_cast<int>(height_ - cropY1_));
    return new SlideArea(this, 0, 0, width_, height_);
}

// Builds a group of shapes in the slide's place and returns it, or null when the slide cannot be
// reached or the import fails. The slide itself is not removed here; that is left to the caller.
Group* Slide::ConvertToShapes() {
    WaitCursor wait(scene_ ? scene_->GetContext() : nullptr);
    const PptApplication app = PPHelper::GetApplication();
    PptSlide slide;
    try {
        // Without PowerPoint, as with a slide that is not found, slide stays null and the common
        // message below is shown. Other errors bring their own text and return at once, so the
        // user does not get two messages.
        if (app)
            slide = PPHelper::GetSlideByID(app, linkedSlideId_);
    } catch (const PPHelper::PPSlideNotFound&) {
    } catch (const Automation::Exception& e) {
        ShowText(e.what());
        return nullptr;
    }
    if (!slide || !scene_) {
        ShowResource(MsgNoSlide);
        return nullptr;
    }
    DrawingSurface surface(position_.GetCenter(), position_.GetRightOffset(), position_.GetTopOffset());
    surface.SetDepth(ShapesDepth);
    const Vertex offset = surface.GetDepthOffset();
    surface.SetScale(textFactor_);
    // The surface is shifted for the import and shifted back afterwards. The imported shapes thus
    // lie two depth offsets away from the background rectangle, which is placed on the surface in
    // its original position.
    surface.Translate(offset * -2.0);
    // Until the import has succeeded the group is held here, so a failure frees it without its
    // having been added to the scene.
    auto group = std::make_unique<Group>(scene_);
    SurfaceImport import(surface);
    if (!import.ImportSlide(scene_, group.get(), false, isCropped_, IncludesMaster(), false, app, slide))
        return nullptr;
    surface.Translate(offset * 2.0);
    Group* converted = group.release();
    scene_->AddItem(converted);
    // The new group takes the slide's place in the hierarchy: inside the same parent group if
    // there is one, otherwise at the top level.
    if (Group* parent = GetParentGroupItem())
        parent->AddChild(converted);
    else
        scene_->AddTopLevel(converted);
    if (includeBackground_) {
        auto* background = new ShapeObj(scene_, BackgroundKind);
        background->PlaceOnSurface(false, surface, 0, 1, 0, 1);
        // A colour that cannot be read costs just the colour; the rectangle is added all the same.
        try {
            background->SetFillColor(Color(PPHelper::GetSlideBackgroundColor(slide)));
        } catch (const Automation::Exception& e) {
            ShowText(e.what());
        }
        scene_->AddItem(background);
        converted->AddChild(background);
    }
    // Both calls come last so that the background, when there is one, is already among the
    // children they work on.
    converted->FinishGrouping();
    converted->UpdateBounds();
    return converted;
}

} // namespace DmData
