/*
 * Lays out the members of a group one after another, each placed from its predecessor by that
 * item's extent, a gap, growth and a turn. An insertion or removal follows a fixed order: bring
 * the first item to the fixed item's place and take the turns off, change the children, then lay
 * everything out again from the first item. Replacing the texts is built from such insertions and
 * removals and ends by blending the colours. The layout settings also travel to and from XML
 * attributes; changing one through its setter moves nothing until a layout runs.
 */
#include "Server/model/List.h"

#include "Server/model/Context.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/model/base/Position.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Command.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/SelectionCommands.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DmData {

namespace {

constexpr std::string_view IsVerticalAttr = "isVertical";
constexpr std::string_view IsHorizontalAttr = "isHorizontal";
constexpr std::string_view GapAttr = "gap";
constexpr std::string_view SizeIncreaseTypeAttr = "sizeIncreaseType";
constexpr std::string_view SizeIncreaseAttr = "sizeIncrease";
constexpr std::string_view ItemRotationAttr = "itemRotation";
constexpr std::string_view FixedItemAttr = "fixedItem";
constexpr std::string_view UsesAutomaticColorsAttr = "usesAutomaticColors";
// Gap and size increase are held in points and divided by this for internal units: 22 points
// become 0.5 units.
constexpr double PointsPerUnit = 44.0;

XYZ Scaled(const XYZ& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

} // namespace

List::List(Scene* scene) : Group(scene) {
    Reset();
}

List::List(Scene* scene, int primaryItemId) : Group(scene, primaryItemId) {
    Reset();
}

List::List(Scene* scene, const XmlElement& element) : Group(scene, element) {
    // Called here because a virtual call made while Group is being constructed cannot reach the
    // list's override, which would leave the list attributes unread.
    List::ReadXmlAttributes(element);
}

bool List::IsListElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

XmlElement List::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    WriteXmlAttributes(element);
    kept_.WriteTo(element);
    return element;
}

std::unique_ptr<Group> List::CreateEmptyLike(Scene* scene, int primaryItemId) const {
    return std::make_unique<List>(scene, primaryItemId);
}

// A source that is not a list passes on only what Group copies; the layout settings here then stay
// as they are.
void List::CopySeq(const DisplayItem* item) {
    Group::CopySeq(item);
    if (const auto* other = dynamic_cast<const List*>(item)) {
        isVertical_ = other->isVertical_;
        isHorizontal_ = other->isHorizontal_;
        gap_ = other->gap_;
        sizeIncreaseType_ = other->sizeIncreaseType_;
        sizeIncrease_ = other->sizeIncrease_;
        itemRotation_ = other->itemRotation_;
        fixedItem_ = other->fixedItem_;
        usesAutomaticColors_ = other->usesAutomaticColors_;
    }
}

void List::Reset() {
    Group::Reset();
    isVertical_ = isHorizontal_ = false;
    sizeIncreaseType_ = 0;
    fixedItem_ = 1;
    usesAutomaticColors_ = true;
}

void List::AssignList(const List& other) {
    Assign(other);
    CopySeq(&other);
}

void List::ReadXmlAttributes(const XmlElement& element) {
    Group::ReadXmlAttributes(element);
    isVertical_ = GetAttributeBool(element, IsVerticalAttr, false);
    isHorizontal_ = GetAttributeBool(element, IsHorizontalAttr, false);
    gap_ = GetAttributeXyz(element, GapAttr);
    sizeIncreaseType_ = GetAttributeInt(element, SizeIncreaseTypeAttr, 0);
    sizeIncrease_ = GetAttributeXyz(element, SizeIncreaseAttr);
    itemRotation_ = GetAttributeXyz(element, ItemRotationAttr);
    fixedItem_ = GetAttributeInt(element, FixedItemAttr, 1);
    usesAutomaticColors_ = GetAttributeBool(element, UsesAutomaticColorsAttr, true);
    kept_.Keep(element, ReadsAttribute, [](const XmlElement&) { return false; });
}

// Must name the same attributes as ReadXmlAttributes, which passes this function to Keep to tell
// the attributes it reads from the others.
bool List::ReadsAttribute(std::string_view name) {
    if (Group::ReadsAttribute(name))
        return true;
    for (std::string_view read : {IsVerticalAttr, IsHorizontalAttr, GapAttr, SizeIncreaseTypeAttr,
                                  SizeIncreaseAttr, ItemRotationAttr, FixedItemAttr, UsesAutomaticColorsAttr})
        if (name == read)
            return true;
    return false;
}

// The defaults left out here must equal those ReadXmlAttributes falls back on, or an omitted value
// would come back changed. The fixed item is written even at its default.
void List::WriteXmlAttributes(XmlElement& element) const {
    Group::WriteXmlAttributes(element);
    SetAttributeBoolIfNot(element, IsVerticalAttr, isVertical_, false);
    SetAttributeBoolIfNot(element, IsHorizontalAttr, isHorizontal_, false);
    SetAttributeXyz(element, GapAttr, gap_);
    SetAttributeIntIfNot(element, SizeIncreaseTypeAttr, sizeIncreaseType_, 0);
    SetAttributeXyz(element, SizeIncreaseAttr, sizeIncrease_);
    SetAttributeXyz(element, ItemRotationAttr, itemRotation_);
    SetAttributeInt(element, FixedItemAttr, fixedItem_);
    SetAttributeBoolIfNot(element, UsesAutomaticColorsAttr, usesAutomaticColors_, true);
}

// The share of the way from the first item to the last at which the list is held: 0 for the first,
// 0.5 for the middle, 1 for the last. Unknown values hold the first. With an even count, 0.5 falls
// between the two middle items.
double List::GetFixedItemFraction() const {
    return fixedItem_ == 1 ? 0.5 : fixedItem_ == 2 ? 1.0 : 0.0;
}

// Gives how many size increases the item at the index has over the first one. Type 0 grows
// steadily without limit, 1 swells to the middle and shrinks back, 2 rises fast and then levels
// off, 3 starts slowly and ends fast; the last three stay between 0 and 1. For index 2 of 5 the
// results are 2, 1, about 0.71 and about 0.29.
double List::GetSizeIncreaseFactor(int index, int count) const {
    // A single item has nothing to grow against, and the division below would be by zero.
    if (count <= 1)
        return 0.0;
    const double t = static_cast<double>(index) / (count - 1);
    constexpr double pi = std::numbers::pi;
    switch (sizeIncreaseType_) {
    case 0:
        return index;
    case 1:
        return std::sin(pi * t);
    case 2:
        return std::sin(pi / 2 * t);
    case 3:
        return std::sin(pi / 2 * t - pi / 2) + 1.0;
    default:
        return 0.0;
    }
}

// The axes are half extents, so twice the axis is the item's full height or width. A vertical list
// runs against the up axis, and a positive y gap also points down: an item 2 units high with a gap
// of 22 points gives a step of 2.5 units. Vertical wins when both flags are set; with neither,
// only the gap separates the centres.
Vertex List::GetItemOffset(DisplayItem* item) const {
    const Vertex right = item->GetRightAxis();
    const Vertex up = item->GetUpAxis();
    const Vertex normal = item->GetNormal();
    Vertex g =
        (right.WithLength(gap_.x) + up.WithLength(-gap_.y) + normal.WithLength(gap_.z)) / PointsPerUnit;
    if (isVertical_)
        return g - up * 2.0;
    if (isHorizontal_)
        return g + right * 2.0;
    return g;
}

// The centre moves by half of the growth over the predecessor, because the other half extends the
// far side. With type 0 and a height increase of 44 points, each step is 0.5 units longer. The
// index must be at least 1, as the item before it is looked at.
Vertex List::GetItemSizeStep(const Position& position, int index, int count) const {
    const double d = GetSizeIncreaseFactor(index, count) - GetSizeIncreaseFactor(index - 1, count);
    const XYZ s = Scaled(sizeIncrease_, 1.0 / PointsPerUnit);
    if (isVertical_)
        return position.GetTopOffset().WithLength(-0.5 * s.y * d);
    if (isHorizontal_)
        return position.GetRightOffset().WithLength(0.5 * s.x * d);
    return Vertex();
}

// The item is really turned for the second measurement and then turned back, so even this const
// method briefly changes the item's frame.
Vertex List::GetTurnedItemOffset(DisplayItem* item) const {
    Vertex step = GetItemOffset(item) * 0.5;
    item->Rotate(itemRotation_);
    step = step + GetItemOffset(item) * 0.5;
    item->RotateInverse(Scaled(itemRotation_, -1.0));
    return step;
}

// Expects the first item at the fixed item's place with the former turns taken off, as
// AnchorFixedItem leaves it; running it twice in a row would turn the first item again.
void List::LayoutItems() {
    if (children_.empty())
        return;
    const std::vector<DisplayItem*> items = children_;
    const int n = static_cast<int>(items.size());
    const double f = GetFixedItemFraction();
    const XYZ& r = itemRotation_;
    const XYZ s = Scaled(sizeIncrease_, 1.0 / PointsPerUnit);
    // The first item is turned back by (n - 1) x f rotations so that the held point ends unturned.
    // With five items and the middle one fixed, the turns are -2, -1, 0, 1 and 2 times the item
    // rotation.
    items[0]->RotateInverse(Scaled(r, (1 - n) * f));
    const bool groups = items[0]->IsGroup();
    double w0 = 0, h0 = 0, d0 = 0;
    items[0]->GetSize(w0, h0, d0);
    Vertex acc;
    for (int k = 1; k < n; ++k) {
        DisplayItem* prev = items[k - 1];
        const Vertex step = GetTurnedItemOffset(prev);
        Position pos;
        prev->GetPosition(pos);
        pos.MoveBy(step);
        acc = acc + step;
        // Groups keep their own size and are only moved and turned. Their turn is added to the
        // orientation they already have, whereas single items take over the predecessor's whole
        // position and turn once more from there.
        if (groups) {
            items[k]->MoveTo(pos.GetCenter());
            items[k]->RotateInverse(Scaled(r, k - (n - 1) * f));
        } else {
            const Vertex size = GetItemSizeStep(pos, k, n);
            pos.MoveBy(size);
            acc = acc + size;
            items[k]->SetPosition(pos);
            items[k]->Rotate(r);
            // Growth is counted from the first item's size, not the predecessor's, so it does not
            // pile up: with type 0 and a width increase of 22 points, the third item is 1 unit
            // wider than the first.
            const double grow = GetSizeIncreaseFactor(k, n);
            items[k]->ResizeTo(w0 + s.x * grow, h0 + s.y * grow, d0 + s.z * grow);
        }
    }
    // The sum leads from the first centre to the last. Moving the whole list back by the fixed
    // share of it puts the fixed item where the first one stood at the start.
    MoveBy(acc * -f);
}

// Works out the old offsets from the present count and sizes, so it must run before the children
// change; LayoutItems afterwards uses the new count.
void List::AnchorFixedItem(bool removingFirst) {
    if (children_.empty())
        return;
    const std::vector<DisplayItem*> items = children_;
    const int n = static_cast<int>(items.size());
    const double f = GetFixedItemFraction();
    const XYZ& r = itemRotation_;
    if (f != 0.0) {
        Vertex b;
        for (int k = 0; k + 1 < n; ++k) {
            b = b + GetTurnedItemOffset(items[k]);
            Position pos;
            items[k]->GetPosition(pos);
            b = b + GetItemSizeStep(pos, k + 1, n);
        }
        // The reverse of the final move in LayoutItems: the first item now stands where the fixed
        // item was. With the first item fixed there is nothing to shift.
        MoveBy(b * f);
    }
    if (removingFirst)
        MoveBy(GetItemOffset(items[0]) * -1.0);
    const XYZ a = Scaled(r, (n - 1) * f);
    // Each group carries its own turn and has it taken off separately. For single items the first
    // is enough, as the layout derives the others from it.
    if (items[0]->IsGroup()) {
        for (int k = 0; k < n; ++k)
            items[k]->Rotate({a.x - r.x * k, a.y - r.y * k, a.z - r.z * k});
    } else {
        items[0]->Rotate(a);
    }
}

// In an empty list, or when after is not a member, the item comes back without being added, so a
// result alone does not prove an insertion.
DisplayItem* List::InsertItemAfter(DisplayItem* after, DisplayItem* item) {
    if (children_.empty())
        return item;
    if (after && std::find(children_.begin(), children_.end(), after) == children_.end())
        return item;
    const bool atFront = after == nullptr;
    if (atFront)
        after = children_.front();
    AnchorFixedItem(false);
    if (item)
        item->MoveTo(after->GetCenter());
    else if (scene_)
        item = after->Clone(scene_, scene_);
    if (!item)
        return nullptr;
    std::vector<DisplayItem*> order = children_;
    auto at = std::find(order.begin(), order.end(), after);
    order.insert(atFront ? order.begin() : at + 1, item);
    // AddChild and AddMember are given no position, so the order is carried by sequence numbers
    // set beforehand. Inserting after A in A, B gives A 0, the new item 1 and B 2.
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k]->SetSeq(static_cast<int>(k));
    AddChild(item);
    AddMember(item);
    LayoutItems();
    return item;
}

// An item deeper inside a member is found through its outermost group, so this works only while
// the list itself is that group.
DisplayItem* List::GetListItemOf(DisplayItem* item) {
    if (!item)
        return nullptr;
    if (std::find(children_.begin(), children_.end(), item) != children_.end())
        return item;
    if (!scene_)
        return nullptr;
    Group* outermost = nullptr;
    DisplayItem* child = nullptr;
    scene_->GetOutermostGroupPath(item, outermost, child);
    if (outermost == this && child)
        return child;
    return nullptr;
}

void List::RemoveItem(DisplayItem* item) {
    DisplayItem* member = GetListItemOf(item);
    if (!member)
        return;
    // Done while the member still counts, since the old offsets include it. The whole member goes,
    // even when the caller passed a leaf inside it.
    AnchorFixedItem(member == children_.front());
    member->RemoveFromScene(true);
    LayoutItems();
}

DisplayItem* List::GetTextItem(DisplayItem* entry) {
    if (!entry)
        return nullptr;
    ItemSet leaves;
    entry->AddToSet(leaves);
    // The set is ordered by identity, so among several matching leaves the choice does not follow
    // their order in the list.
    for (DisplayItem* leaf : leaves)
        if (!leaf->IsGroup() && leaf->HasPlaceholderText())
            return leaf;
    return nullptr;
}

void List::SetItemTexts(const std::vector<std::string>& texts, double fontSize) {
    // Surplus members are removed from the second place on, which spares both ends, and missing
    // ones are cloned from the first. Three texts for A, B, C, D leave A and D, then give A, a
    // copy of A, and D. With one text or none only the first member stays, and with none its text
    // is unchanged.
    const std::size_t keep = texts.size() >= 2 ? 2 : 1;
    while (children_.size() > keep) {
        const std::size_t before = children_.size();
        RemoveItem(children_[1]);
        // A removal that does not shrink the list would otherwise repeat forever.
        if (children_.size() == before)
            break;
    }
    while (!children_.empty() && children_.size() < texts.size())
        if (!InsertItemAfter(children_.front(), nullptr))
            break;
    const std::vector<DisplayItem*> items = children_;
    for (std::size_t i = 0; i < texts.size() && i < items.size(); ++i) {
        DisplayItem* leaf = GetTextItem(items[i]);
        if (!leaf)
            continue;
        TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(leaf->GetRtf());
        box->ReplaceAll(texts[i]);
        box->SelectAll();
        // Larger text is reduced to the limit; smaller text keeps its size.
        if (box->GetSelectionFontSize() > fontSize)
            box->SetSelectionFontSize(fontSize);
        leaf->SetRtf(box->GetRtf());
    }
    ApplyAutomaticColors();
}

namespace {

// The order must match the names and wanted arrays in RedistributeListColors, which share its
// index.
constexpr ColorKind kColorKinds[] = {ColorKind::Fill, ColorKind::Line, ColorKind::Font};

} // namespace

// Issues one command per colour kind for each leaf of the first member. It works without a history
// too, unlike RedistributeListColors, which does nothing then.
void List::ApplyAutomaticColors() {
    DisplayItem* first = GetFirstChild();
    SelectionCommands* commands = SelectionCommands::Get();
    DmControl::Context* context = DmControl::Context::Current();
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    if (!usesAutomaticColors_ || !first || !commands)
        return;
    ItemSet members;
    first->AddToSet(members);
    for (DisplayItem* member : members) {
        if (member->IsGroup())
            continue;
        for (ColorKind kind : kColorKinds) {
            std::unique_ptr<DmView::Command> command = commands->MakeListColors(*this, member, kind);
            if (!command)
                continue;
            // Recorded into the macro of the change that called for it;
            // outside one the colours change without an undo step of their own.
            if (history && history->IsRecordingMacro()) {
                history->ExecuteAndRecord(std::move(command), 0);
            } else {
                command->CaptureBefore();
                command->Execute();
            }
        }
    }
}

void RedistributeListColors(SelectionHolder& selection, bool fill, bool line, bool font) {
    SelectionCommands* commands = SelectionCommands::Get();
    DmControl::Context* context = DmControl::Context::Current();
    DmView::CommandHistory* history = context ? context->GetHistory() : nullptr;
    if (!commands || !history)
        return;
    ItemSet items;
    selection.GetItems(items, true, false);
    for (DisplayItem* item : items) {
        List* list = item->GetList();
        if (!list || list->GetChildCount() <= 1 || !list->GetUsesAutomaticColors())
            continue;
        DisplayItem* entry = list->GetListItemOf(item);
        // A colour change on a middle member starts no new blend; the search goes on with the next
        // selected item.
        if (!entry || (entry != list->GetFirstChild() && entry != list->GetLastChild()))
            continue;
        static constexpr unsigned names[] = {3036, 3037, 3038};
        const bool wanted[] = {fill, line, font};
        for (int i = 0; i < 3; ++i) {
            if (!wanted[i])
                continue;
            if (std::unique_ptr<DmView::Command> command =
                    commands->MakeListColors(*list, item, kColorKinds[i]))
                history->ExecuteAndRecord(std::move(command), names[i]);
        }
        // Stops after the first match even if no command came of it, so one call touches at most
        // one list.
        return;
    }
}

void RedistributeListFillColors(SelectionHolder& selection) {
    RedistributeListColors(selection, true, false, false);
}

void RedistributeListLineColors(SelectionHolder& selection) {
    RedistributeListColors(selection, false, true, false);
}

void RedistributeListFontColors(SelectionHolder& selection) {
    RedistributeListColors(selection, false, false, true);
}

} // namespace DmData
