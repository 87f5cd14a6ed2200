/*
 * Keeps the list of selected items, decides what a click adds or removes, and answers questions
 * about the selection as if it were one item. Its central state is subItemMode_: when set, the
 * list holds a top-level group together with items chosen inside it. Questions about properties
 * then mostly go through Counted, which leaves that group out, while moving, scaling and copying
 * use the group itself. Changes go through AddToSelection, RemoveFromSelection and Clear, which
 * tell the scene, refresh the views and mark the cached text answers as stale. Edits that need
 * undo are handed as commands to the history of the scene's context.
 */
#include "Server/model/SelectionHolder.h"

#include "Server/model/Clipboard.h"
#include "Server/model/Context.h"
#include "Server/model/Group.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionItem.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Color.h"
#include "Server/model/services/CommandHistory.h"
#include "Server/model/services/SelectionCommands.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>

namespace DmData {

namespace {

// Null, unselectable and removed items are turned away here, so Select, ToggleItem and
// SelectWithParents leave the selection as it was for them.
bool Selectable(DisplayItem* item) {
    return item && item->IsSelectable() && !item->IsRemoved();
}

// Null when there is no scene, no context or no history. The command methods test for this and for
// missing SelectionCommands before they build a command.
DmView::CommandHistory* HistoryOf(Scene* scene) {
    DmControl::Context* context = scene ? scene->GetContext() : nullptr;
    return context ? context->GetHistory() : nullptr;
}

} // namespace

SelectionHolder::SelectionHolder(Scene* scene) : scene_(scene) {}

// Clear notifies the scene when something is still selected, so the scene has to outlive its
// holder or at least still accept that call.
SelectionHolder::~SelectionHolder() {
    Clear();
}

// ---- adding and removing ----

void SelectionHolder::UpdateViews() {
    if (DmControl::Context* context = scene_ ? scene_->GetContext() : nullptr)
        context->UpdateAllViews();
}

// Adding twice has no effect. An item may also decline by returning no selection item, so a caller
// that needs to know asks IsSelected afterwards, as Select does before it opens a menu.
void SelectionHolder::AddToSelection(DisplayItem* item) {
    if (item && !IsSelected(item)) {
        if (SelectionItem* made = item->CreateSelectionItem()) {
            items_.emplace_back(made);
            if (scene_)
                scene_->NotifySelectionAdded(made);
            UpdateViews();
        }
    }
    InvalidateCache();
}

void SelectionHolder::RemoveFromSelection(DisplayItem* item) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [item](const auto& selection) { return selection->GetItem() == item; });
    if (it != items_.end()) {
        // The scene and the views are told while the selection item still exists; erasing first
        // would leave the notification with a dangling pointer.
        if (scene_)
            scene_->NotifySelectionRemoved(it->get());
        UpdateViews();
        items_.erase(it);
    }
    InvalidateCache();
}

// Exchanges the selection item of an already selected item in place, so its position in the list,
// on which the getters for the first item depend, stays the same. The new one is made first: if
// the item returns none, the old one stays. The old one is announced as removed before the
// assignment destroys it.
void SelectionHolder::RenewSelectionItem(DisplayItem* item) {
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [item](const auto& selection) { return selection->GetItem() == item; });
    if (it == items_.end())
        return;
    std::unique_ptr<SelectionItem> made(item->CreateSelectionItem());
    if (!made)
        return;
    if (scene_)
        scene_->NotifySelectionRemoved(it->get());
    *it = std::move(made);
    if (scene_)
        scene_->NotifySelectionAdded(it->get());
    UpdateViews();
}

// An empty selection returns at once, without a notification and without touching subItemMode_;
// Select and SelectWithParents therefore set the mode themselves after calling this.
void SelectionHolder::Clear() {
    if (items_.empty())
        return;
    if (scene_)
        scene_->NotifyAllSelectionsRemoved();
    UpdateViews();
    items_.clear();
    subItemMode_ = false;
    InvalidateCache();
}

bool SelectionHolder::IsEmpty() const {
    return items_.empty();
}

int SelectionHolder::GetCount() const {
    return static_cast<int>(items_.size());
}

bool SelectionHolder::IsSelected(const DisplayItem* item) const {
    return item && std::any_of(items_.begin(), items_.end(),
                               [item](const auto& selection) { return selection->GetItem() == item; });
}

// Outside sub-item mode the answer is null even if a group is selected. In that mode it is the
// first selected group that is not itself inside another one.
Group* SelectionHolder::GetSelectedGroup() const {
    if (!subItemMode_)
        return nullptr;
    for (DisplayItem* item : Selected())
        if (!item->IsInGroup())
            if (auto* group = dynamic_cast<Group*>(item))
                return group;
    return nullptr;
}

// Selection items without an item are skipped, so the result can be shorter than GetCount says. It
// is a separate list, which stays usable while the selection changes.
std::vector<DisplayItem*> SelectionHolder::Selected() const {
    std::vector<DisplayItem*> selected;
    for (const auto& selection : items_)
        if (DisplayItem* item = selection->GetItem())
            selected.push_back(item);
    return selected;
}

// In sub-item mode the enclosing top-level group is selected too, but the user is working on what
// is inside it. Leaving it out keeps its own properties from mixing with those of the chosen
// items.
bool SelectionHolder::IsCounted(DisplayItem* item) const {
    return !subItemMode_ || item->IsInGroup();
}

std::vector<DisplayItem*> SelectionHolder::Counted() const {
    std::vector<DisplayItem*> counted;
    for (DisplayItem* item : Selected())
        if (IsCounted(item))
            counted.push_back(item);
    return counted;
}

// The counterpart of Counted for changes of position and size: in sub-item mode it yields the
// enclosing group, so a chosen member is not also moved on its own.
std::vector<DisplayItem*> SelectionHolder::Ungrouped() const {
    std::vector<DisplayItem*> ungrouped;
    for (DisplayItem* item : Selected())
        if (!item->IsInGroup())
            ungrouped.push_back(item);
    return ungrouped;
}

void SelectionHolder::RefreshPicturesFor(DisplayItem* item) {
    if (item->IsConnector() && scene_)
        scene_->RefreshPictures();
}

// ---- what a click selects ----

DisplayItem* SelectionHolder::Select(DisplayItem* item, bool showMenu) {
    if (!Selectable(item))
        return item;
    Group* outermost = scene_ ? scene_->GetOutermostGroup(item) : nullptr;
    // Clicking something already selected, or a member of one of several selected groups, keeps
    // the whole selection. A group selected alone is let through, because the next click on it has
    // to reach the item inside.
    if (IsSelected(item) || (!subItemMode_ && outermost && IsSelected(outermost) && items_.size() > 1))
        return item;
    if (outermost) {
        // Read before Clear, which would make the answer false. For an item in group G without a
        // context menu, the first click selects G; the second finds G selected, adds the item and
        // turns sub-item mode on. A click on another member then gives G and that member.
        const bool groupWasSelected = IsSelected(outermost);
        Clear();
        AddToSelection(outermost);
        if (groupWasSelected || item->HasContextMenu()) {
            AddToSelection(item);
            subItemMode_ = true;
        } else {
            subItemMode_ = false;
        }
    } else {
        Clear();
        AddToSelection(item);
        subItemMode_ = false;
        RefreshPicturesFor(item);
    }
    // With showMenu the result is whatever the item's menu returns, which need not be the clicked
    // item.
    if (showMenu && IsSelected(item))
        return item->ShowContextMenu();
    return item;
}

DisplayItem* SelectionHolder::ToggleItem(DisplayItem* item) {
    if (!Selectable(item))
        return item;
    Group* outermost = scene_ ? scene_->GetOutermostGroup(item) : nullptr;
    if (IsSelected(item)) {
        if (!subItemMode_ || item->IsInGroup()) {
            RemoveFromSelection(item);
            // When the last chosen member has gone, the enclosing group alone is left, and it
            // becomes an ordinary whole selection again.
            if (subItemMode_ && items_.size() == 1)
                subItemMode_ = false;
        } else {
            // The selected top-level group itself.
            Clear();
        }
    } else if (outermost && IsSelected(outermost)) {
        // With this group as the one selected object, or already inside it, the toggle goes to the
        // member. When other objects are selected as well, the member stands for its group, which
        // is taken out of the selection.
        if (subItemMode_ || items_.size() == 1) {
            AddToSelection(item);
            subItemMode_ = true;
        } else {
            RemoveFromSelection(outermost);
        }
    } else {
        DisplayItem* whole = outermost ? static_cast<DisplayItem*>(outermost) : item;
        if (subItemMode_) {
            // Leaves sub-item mode by keeping the group as a whole and adding the new object
            // beside it. The group is looked up before Clear, since afterwards there is no
            // selection left to find it in. Without such a group nothing changes.
            if (Group* group = GetSelectedGroup()) {
                Clear();
                AddToSelection(group);
                AddToSelection(whole);
                subItemMode_ = false;
            }
        } else {
            AddToSelection(whole);
        }
        if (!item->IsInGroup())
            RefreshPicturesFor(item);
    }
    return item;
}

// Works by toggling, so with keep set an item of the set that is already selected is deselected.
void SelectionHolder::SelectSet(const ItemSet& items, bool keep) {
    if (!keep)
        Clear();
    for (DisplayItem* item : items)
        ToggleItem(item);
}

// Selects the item and then its groups from the inside out, so the item is first in the list,
// whereas Select puts the group first. Sub-item mode is on as soon as one enclosing group is
// found.
void SelectionHolder::SelectWithParents(DisplayItem* item) {
    if (!Selectable(item))
        return;
    Clear();
    AddToSelection(item);
    subItemMode_ = false;
    // The bound stops a cycle of parent links.
    std::size_t steps = scene_ ? scene_->GetActiveItems().size() + 1 : 0;
    for (int id = item->GetParentGroup(); id != -1 && steps-- > 0;) {
        DisplayItem* group = scene_->FindItem(id);
        if (!group)
            break;
        subItemMode_ = true;
        AddToSelection(group);
        id = group->GetParentGroup();
    }
    RefreshPicturesFor(item);
}

// Goes through ToggleItem so that sub-item mode is kept right. Deselecting the enclosing group in
// that mode therefore clears the whole selection, chosen members included.
void SelectionHolder::Deselect(DisplayItem* item) {
    if (IsSelected(item))
        ToggleItem(item);
}

// The two flags matter in sub-item mode only; otherwise the whole selection is added. Copy and
// Duplicate pass false and true, which gives the enclosing group and not the members chosen in it.
void SelectionHolder::GetItems(ItemSet& out, bool includeGrouped, bool includeTopLevel) const {
    for (DisplayItem* item : Selected()) {
        if (!subItemMode_ || (item->IsInGroup() ? includeGrouped : includeTopLevel))
            out.insert(item);
    }
}

// In sub-item mode one chosen item means two entries, the group and the member. The search runs
// from the end of the list, so the entry added later is preferred. An item that cannot have text
// is not returned, so null does not mean that the selection is empty.
DisplayItem* SelectionHolder::GetSingleItem() const {
    const std::size_t wanted = subItemMode_ ? 2 : 1;
    if (items_.size() != wanted)
        return nullptr;
    const std::vector<DisplayItem*> selected = Selected();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        if ((*it)->CanHaveText())
            return *it;
    return nullptr;
}

// ---- slides ----

std::vector<Slide*> SelectionHolder::GetSlides() const {
    std::vector<Slide*> slides;
    for (DisplayItem* item : Selected())
        if (auto* slide = dynamic_cast<Slide*>(item))
            slides.push_back(slide);
    return slides;
}

Slide* SelectionHolder::GetFirstSlide() const {
    const std::vector<Slide*> slides = GetSlides();
    return slides.empty() ? nullptr : slides.front();
}

bool SelectionHolder::ContainsLinkedSlide() const {
    const std::vector<Slide*> slides = GetSlides();
    return std::any_of(slides.begin(), slides.end(),
                       [](Slide* slide) { return slide->GetPpSlideId() != -1; });
}

// The guard comes before BeginMacro, so a macro that is opened is also closed. The slides are
// collected up front, so commands that change the selection do not disturb the loop. A slide id of
// -1 marks a slide without a link, which is passed over.
void SelectionHolder::ConvertSlides() {
    DmView::CommandHistory* history = HistoryOf(scene_);
    SelectionCommands* commands = SelectionCommands::Get();
    if (!history || !commands)
        return;
    history->BeginMacro();
    for (Slide* slide : GetSlides()) {
        if (slide->GetPpSlideId() == -1)
            continue;
        if (auto command = commands->MakeConvertSlide(*this, slide))
            history->ExecuteAndRecord(std::move(command), 0);
    }
    history->EndMacro(3046); // "Convert Slide"
}

// ---- simple questions ----

bool SelectionHolder::InvalidateCache() {
    charFormatDirty_ = true;
    paraFormatDirty_ = true;
    hasTextDirty_ = true;
    return true;
}

DisplayItem* SelectionHolder::GetFirstItem() const {
    return items_.empty() ? nullptr : items_.front()->GetItem();
}

DisplayItem* SelectionHolder::GetFirstNonGroup() const {
    for (DisplayItem* item : Selected())
        if (!item->IsGroup())
            return item;
    return nullptr;
}

DisplayItem* SelectionHolder::GetFirstListMember() const {
    for (DisplayItem* item : Selected())
        if (item->IsInList())
            return item;
    return nullptr;
}

// Needs two or more items, all at the top level; one item from inside a group is enough to make
// this false.
bool SelectionHolder::CanGroup() const {
    const std::vector<DisplayItem*> selected = Selected();
    return selected.size() >= 2 && std::all_of(selected.begin(), selected.end(),
                                               [](DisplayItem* item) { return item->IsTopLevel(); });
}

bool SelectionHolder::ContainsGroup() const {
    const std::vector<DisplayItem*> selected = Selected();
    return std::any_of(selected.begin(), selected.end(), [](DisplayItem* item) { return item->IsGroup(); });
}

// True when an item that is in no group now still remembers one it belonged to.
bool SelectionHolder::CanRegroup() const {
    const std::vector<DisplayItem*> selected = Selected();
    return std::any_of(selected.begin(), selected.end(),
                       [](DisplayItem* item) { return !item->IsInGroup() && item->GetLastGroup() != -1; });
}

// The result 0.0 stands both for differing widths and for no item that can have a line, so widths
// of 1 and 2 give 0.0.
double SelectionHolder::GetCommonLineWidth() {
    bool found = false;
    double width = 0.0;
    for (DisplayItem* item : Counted()) {
        if (!item->CanHaveLine())
            continue;
        const double w = item->GetLineWidth();
        if (found && w != width)
            return 0.0;
        found = true;
        width = w;
    }
    return width;
}

// Serves both ends of a line through the getter passed in. False means either no item with
// arrowheads or differing styles, and style is then left as the caller set it.
bool SelectionHolder::CommonArrowhead(int (DisplayItem::*get)(), int& style) {
    bool found = false;
    int common = 0;
    for (DisplayItem* item : Counted()) {
        if (!item->CanHaveArrowheads())
            continue;
        const int s = (item->*get)();
        if (found && s != common)
            return false;
        found = true;
        common = s;
    }
    if (found)
        style = common;
    return found;
}

bool SelectionHolder::GetCommonBeginArrowheadStyle(int& style) {
    return CommonArrowhead(&DisplayItem::GetBeginArrowheadStyle, style);
}

bool SelectionHolder::GetCommonEndArrowheadStyle(int& style) {
    return CommonArrowhead(&DisplayItem::GetEndArrowheadStyle, style);
}

// The first counted item that uses the property decides, and later ones are not compared. A
// connector takes the color from the scene's connector defaults, anything else from the scheme
// index the caller gives; if no item uses the property, an empty Color comes back.
Color SelectionHolder::DefaultColor(bool (DisplayItem::*uses)() const, int schemeIndex,
                                    Color (DisplayProperties::*connectorColor)() const) {
    for (DisplayItem* item : Counted()) {
        if (!(item->*uses)())
            continue;
        if (item->IsConnector() && scene_)
            return (scene_->GetDefaultConnectorProperties().*connectorColor)();
        return SchemeColor(schemeIndex);
    }
    return Color();
}

Color SelectionHolder::GetDefaultFillColor() {
    return DefaultColor(&DisplayItem::UsesFill, 5, &DisplayProperties::GetFillColor);
}

Color SelectionHolder::GetDefaultLineColor() {
    return DefaultColor(&DisplayItem::UsesLine, 2, &DisplayProperties::GetLineColor);
}

Color SelectionHolder::GetDefaultFontColor() {
    return DefaultColor(&DisplayItem::UsesFont, 2, &DisplayProperties::GetFontColor);
}

// ---- commands ----

void SelectionHolder::Copy(bool cut) {
    if (!scene_)
        return;
    ItemSet whole;
    GetItems(whole, false, true);
    scene_->CopyToClipboard(whole, cut);
}

// Hands over a command to be recorded but moves nothing itself; without a history or commands
// nothing happens. Rotate works the same way, while Resize has its command executed.
void SelectionHolder::Translate(const Vertex& vector) {
    DmView::CommandHistory* history = HistoryOf(scene_);
    SelectionCommands* commands = SelectionCommands::Get();
    if (history && commands)
        history->RecordAndCaptureBefore(commands->MakeTranslate(*this, vector), 3015); // "Move Object"
}

void SelectionHolder::Rotate(const Line& axis, double angle) {
    DmView::CommandHistory* history = HistoryOf(scene_);
    SelectionCommands* commands = SelectionCommands::Get();
    if (history && commands)
        history->RecordAndCaptureBefore(commands->MakeRotate(*this, axis, angle), 3017); // "Rotate Object"
}

void SelectionHolder::Resize(int modeX, double factorX, int modeY, double factorY, int modeZ,
                             double factorZ) {
    DmView::CommandHistory* history = HistoryOf(scene_);
    SelectionCommands* commands = SelectionCommands::Get();
    if (history && commands)
        history->ExecuteAndRecord(commands->MakeResize(*this, modeX, factorX, modeY, factorY, modeZ, factorZ),
                                  3018); // "Resize Object"
    else
        Scale(modeX, factorX, modeY, factorY, modeZ, factorZ);
}

void SelectionHolder::Duplicate(const Vertex& offset, bool flag, int undoTextId) {
    if (!scene_)
        return;
    // The offset may belong to a handle of the selection, which the paste
    // replaces.
    const Vertex shift = offset;
    ItemSet whole;
    GetItems(whole, false, true);
    if (whole.empty())
        return;
    Clipboard temporary(false);
    // The copies travel through a temporary clipboard. PasteInto makes them the new selection,
    // which is why MoveBy shifts the copies and not the originals. The command is recorded last,
    // when the copies are in their final place; without a history they stay, but no undo step is
    // recorded.
    temporary.Copy(*scene_, whole, !flag);
    temporary.PasteInto(*scene_, *this);
    MoveBy(shift);
    DmView::CommandHistory* history = HistoryOf(scene_);
    SelectionCommands* commands = SelectionCommands::Get();
    if (history && commands)
        history->RecordAndCaptureBefore(commands->MakePaste(*this), static_cast<unsigned>(undoTextId));
}

// Announces the same selection items again without making new ones; RenewSelectionItem is the
// method that replaces one.
void SelectionHolder::Refresh() {
    if (items_.empty())
        return;
    if (scene_) {
        scene_->NotifyAllSelectionsRemoved();
        for (const auto& selection : items_)
            scene_->NotifySelectionAdded(selection.get());
    }
    UpdateViews();
}

void SelectionHolder::RotateAboutLocalAxis(const Vertex& p, const Vertex& d, double angle) {
    for (DisplayItem* item : Ungrouped()) {
        const Vertex c = item->GetCenter();
        const Vertex r = item->GetRightAxis();
        const Vertex u = item->GetUpAxis();
        const Vertex f = item->GetDepthAxis();
        const Vertex n = item->GetNormal();
        // Both p and d are given in the item's own directions, so each item turns about its own
        // axis. With the center at x = 10, a right axis of (1, 0, 0) and p = (2, 0, 0), the axis
        // starts at x = 12. The z part of p follows the depth axis, while that of d runs against
        // the normal.
        const Vertex a = c + p.x * r + p.y * u + p.z * f;
        item->RotateAbout(Line(a, a + (d.x * r + d.y * u - d.z * n)), angle);
    }
}

// ---- the selection as one item ----

void SelectionHolder::SetMuted(bool muted) {
    for (DisplayItem* item : Selected())
        item->SetMuted(muted);
}

void SelectionHolder::AddToSet(ItemSet& set) {
    for (DisplayItem* item : Selected())
        item->AddToSet(set);
}

bool SelectionHolder::CanChangeShapeType() const {
    const std::vector<DisplayItem*> counted = Counted();
    return std::any_of(counted.begin(), counted.end(),
                       [](DisplayItem* item) { return item->CanChangeShapeType(); });
}

// Gives 0 when nothing counts and also when the types differ.
int SelectionHolder::GetShapeType() const {
    const std::vector<DisplayItem*> counted = Counted();
    if (counted.empty())
        return 0;
    const int kind = counted.front()->GetShapeType();
    for (DisplayItem* item : counted)
        if (item->GetShapeType() != kind)
            return 0;
    return kind;
}

void SelectionHolder::BeginDragDisplay() {
    for (DisplayItem* item : Selected())
        item->BeginDragDisplay();
}

void SelectionHolder::EndDragDisplay() {
    for (DisplayItem* item : Selected())
        item->EndDragDisplay();
}

void SelectionHolder::MoveBy(const Vertex& delta) {
    for (DisplayItem* item : Ungrouped())
        item->MoveBy(delta);
}

void SelectionHolder::Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) {
    for (DisplayItem* item : Ungrouped())
        item->Scale(modeX, factorX, modeY, factorY, modeZ, factorZ);
}

void SelectionHolder::RotateAbout(const Line& axis, double angle) {
    // In sub-item mode the enclosing group turns as a whole. If no such group is found, nothing is
    // turned.
    if (subItemMode_) {
        if (Group* group = GetSelectedGroup())
            group->RotateAbout(axis, angle);
        return;
    }
    for (DisplayItem* item : Ungrouped())
        item->RotateAbout(axis, angle);
}

bool SelectionHolder::CanClone() const {
    const std::vector<DisplayItem*> ungrouped = Ungrouped();
    return std::any_of(ungrouped.begin(), ungrouped.end(),
                       [](DisplayItem* item) { return item->CanClone(); });
}

Vertex SelectionHolder::GetCenter() {
    if (subItemMode_) {
        Group* group = GetSelectedGroup();
        return group ? group->GetCenter() : Vertex();
    }
    const std::vector<DisplayItem*> selected = Selected();
    Vertex sum;
    for (DisplayItem* item : selected)
        sum += item->GetCenter() / static_cast<double>(selected.size());
    return sum;
}

// Merges the counted items' properties into an object the holder owns. It is built anew on each
// call, so the pointer from an earlier call is invalid after the next one.
DisplayProperties* SelectionHolder::GetDisplayProperties() {
    aggregateProperties_ = std::make_unique<DisplayProperties>(0);
    for (DisplayItem* item : Counted())
        if (DisplayProperties* properties = item->GetDisplayProperties())
            aggregateProperties_->MergeMask(*properties);
    return aggregateProperties_.get();
}

namespace {

// Takes the list by reference, so the temporary vector from Selected lives until the search is
// over. The six questions below include the enclosing group in sub-item mode, unlike the getters
// based on Counted.
template <typename Items, typename Predicate> bool AnyOf(const Items& items, Predicate predicate) {
    return std::any_of(items.begin(), items.end(), predicate);
}

} // namespace

bool SelectionHolder::CanHaveFill() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHaveFill(); });
}
bool SelectionHolder::CanHaveLine() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHaveLine(); });
}
bool SelectionHolder::CanHaveFont() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHaveFont(); });
}
bool SelectionHolder::CanHaveTransparency() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHaveTransparency(); });
}
bool SelectionHolder::CanHavePictureFill() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHavePictureFill(); });
}
bool SelectionHolder::CanHaveArrowheads() const {
    return AnyOf(Selected(), [](DisplayItem* item) { return item->CanHaveArrowheads(); });
}

// Returns one item's color and does not check whether the others agree, unlike the getters for a
// common value.
Color SelectionHolder::FirstColorFrom(bool (DisplayItem::*can)() const, Color (DisplayItem::*get)()) {
    const std::vector<DisplayItem*> selected = Selected();
    auto it =
        std::find_if(selected.begin(), selected.end(), [can](DisplayItem* item) { return (item->*can)(); });
    for (; it != selected.end(); ++it)
        if (IsCounted(*it))
            return ((*it)->*get)();
    return Color();
}

Color SelectionHolder::GetFillColor() {
    return FirstColorFrom(&DisplayItem::CanHaveFill, &DisplayItem::GetFillColor);
}

Color SelectionHolder::GetLineColor() {
    return FirstColorFrom(&DisplayItem::CanHaveLine, &DisplayItem::GetLineColor);
}

Color SelectionHolder::GetFontColor() {
    return FirstColorFrom(&DisplayItem::CanHaveFont, &DisplayItem::GetFontColor);
}

double SelectionHolder::GetTransparency() {
    const std::vector<DisplayItem*> selected = Selected();
    auto it = std::find_if(selected.begin(), selected.end(),
                           [](DisplayItem* item) { return item->CanHaveTransparency(); });
    for (; it != selected.end(); ++it)
        if (IsCounted(*it))
            return (*it)->GetTransparency();
    return 1.0;
}

// Returns a mask of the format fields that the counted items share; fields outside it have no
// common value. The result is kept until InvalidateCache, so repeated questions do not ask the
// items again.
std::uint32_t SelectionHolder::GetCharFormat(RichText::CharFormat& format) {
    if (charFormatDirty_) {
        bool first = true;
        charFormatMask_ = 0;
        for (DisplayItem* item : Counted()) {
            RichText::CharFormat own{};
            const std::uint32_t mask = item->GetCharFormat(own);
            if (first) {
                charFormatMask_ = mask;
                charFormat_ = own;
                first = false;
            } else {
                // Comparing with the first item is enough, since items equal to it are equal to
                // one another. A field stays if this item reports it and its value matches: masks
                // 111 and 110 with a comparison of 011 leave 010. With no counted item the mask is
                // 0.
                charFormatMask_ &= mask & CompareCharFormats(charFormat_, own);
            }
        }
        charFormatDirty_ = false;
    }
    format = charFormat_;
    return charFormatMask_;
}

std::uint32_t SelectionHolder::GetParaFormat(RichText::ParaFormat& format) {
    if (paraFormatDirty_) {
        bool first = true;
        paraFormatMask_ = 0;
        for (DisplayItem* item : Counted()) {
            RichText::ParaFormat own{};
            const std::uint32_t mask = item->GetParaFormat(own);
            if (first) {
                paraFormatMask_ = mask;
                paraFormat_ = own;
                first = false;
            } else {
                // The same narrowing as for the character format, with its own stale flag, so the
                // two can be computed at different times.
                paraFormatMask_ &= mask & CompareParaFormats(paraFormat_, own);
            }
        }
        paraFormatDirty_ = false;
    }
    format = paraFormat_;
    return paraFormatMask_;
}

// Items that report no alignment are skipped. When the rest differ, or none is left, the result is
// false and alignment is not changed.
bool SelectionHolder::GetVerticalAlignment(int& alignment) {
    bool found = false;
    int common = 0;
    for (DisplayItem* item : Counted()) {
        int own = 0;
        if (!item->GetVerticalAlignment(own))
            continue;
        if (found && own != common)
            return false;
        found = true;
        common = own;
    }
    if (found)
        alignment = common;
    return found;
}

bool SelectionHolder::HasText() {
    if (hasTextDirty_) {
        hasText_ = false;
        for (DisplayItem* item : Selected())
            if (item->HasText()) {
                hasText_ = true;
                break;
            }
        hasTextDirty_ = false;
    }
    return hasText_;
}

// True when at least one selected item can use the texture and every one that can does use it.
bool SelectionHolder::GetUseTextTexture() {
    bool found = false;
    for (DisplayItem* item : Selected()) {
        if (!item->CanUseTextTexture())
            continue;
        if (!item->GetUseTextTexture())
            return false;
        found = true;
    }
    return found;
}

bool SelectionHolder::CanUseTextTexture() {
    for (DisplayItem* item : Counted())
        if (item->CanUseTextTexture())
            return true;
    return false;
}

// Differing offsets still give true, but with both values set to 0: (1, 0) and (2, 0) yield (0,
// 0). False means that no item has an offset, and x and y then keep the caller's values.
bool SelectionHolder::GetTextOffset(double& x, double& y) {
    bool found = false;
    for (DisplayItem* item : Selected()) {
        double ox = 0.0;
        double oy = 0.0;
        if (!item->GetTextOffset(ox, oy))
            continue;
        if (found && (ox != x || oy != y)) {
            x = 0.0;
            y = 0.0;
            return true;
        }
        found = true;
        x = ox;
        y = oy;
    }
    return found;
}

bool SelectionHolder::GetEnsureTextContrast() {
    for (DisplayItem* item : Selected())
        if (item->GetEnsureTextContrast())
            return true;
    return false;
}

// Writes to every selected item that can take a picture, the enclosing group included in sub-item
// mode, whereas GetPictureId reads the counted items only.
void SelectionHolder::SetPictureId(const std::string& picture) {
    for (DisplayItem* item : Selected())
        if (item->CanHavePictureFill())
            item->SetPictureId(picture);
}

// An empty string can mean differing pictures, no item that can have one, or a shared empty id.
std::string SelectionHolder::GetPictureId() {
    bool found = false;
    std::string common;
    for (DisplayItem* item : Counted()) {
        if (!item->CanHavePictureFill())
            continue;
        std::string id = item->GetPictureId();
        if (found && id != common)
            return {};
        found = true;
        common = std::move(id);
    }
    return common;
}

void SelectionHolder::SetPictureWrap(bool wrap) {
    for (DisplayItem* item : Selected())
        if (item->CanHavePictureFill())
            item->SetPictureWrap(wrap);
}

bool SelectionHolder::GetPictureWrap() {
    bool found = false;
    for (DisplayItem* item : Counted()) {
        if (!item->CanHavePictureFill())
            continue;
        if (!item->GetPictureWrap())
            return false;
        found = true;
    }
    return found;
}

// Captures the positions of the items selected at this moment.
std::unique_ptr<Memento> SelectionHolder::CreatePositionMemento() {
    auto memento = std::make_unique<PositionMemento>();
    memento->CaptureNested(Selected());
    return memento;
}

// Restores from what the memento holds, so the selection may have changed in between. A null
// memento or one of another kind is ignored.
void SelectionHolder::RestorePositionMemento(Memento* memento) {
    auto* position = dynamic_cast<PositionMemento*>(memento);
    if (position)
        position->RestoreNested();
}

} // namespace DmData
