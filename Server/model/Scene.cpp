/*
 * Keeps the items of one drawing in two owning maps by id, active and removed, and moves an item
 * between them so that a removal can be reversed; a third map only points at the items without a
 * parent group. Tab order and group look-ups climb from an item through its parent id, which is
 * resolved among the active items. Default text, shape and connector formats are filled in when
 * they are first asked for, guarded by ready flags that SetDefaults lowers. For pictures, the
 * names used by active items are collected, the data slide is found or created, and the picture
 * store then loads from it or writes to it.
 */
#include "Server/model/Scene.h"

#include "Platform/automation/DispatchException.h"
#include "Server/model/Context.h"
#include "Server/model/DisplayItem.h"
#include "Server/model/Group.h"
#include "Server/model/List.h"
#include "Server/model/Mementos.h"
#include "Server/model/Reporter.h"
#include "Server/model/Slide.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/StringTable.h"
#include "Server/model/services/EditorInterfaces.h"
#include "Server/model/services/Renderer.h"
#include "Server/model/services/SceneChart.h"
#include "Server/powerpoint/PPHelperApplication.h"
#include "Server/powerpoint/PPHelperColors.h"
#include "Server/powerpoint/PPHelperGeometry.h"
#include "Server/powerpoint/PPHelperShapes.h"
#include "Server/powerpoint/PPHelperSlides.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace DmData {

namespace {

constexpr unsigned DataSlideNotice = 59400;
constexpr unsigned DataSlideName = 59402;
constexpr const char* DataSlideTitlePrefix = "Dioramix data ";

// The prefix is compared without regard to case and includes its final blank, so "DIORAMIX DATA 2"
// matches while the 13-character "Dioramix data" is too short for the 14-character prefix.
bool HasDataSlideTitle(const PptSlide& slide) {
    const std::string title = PPHelper::GetSlideTitle(slide);
    const std::size_t n = std::strlen(DataSlideTitlePrefix);
    return title.size() >= n && strncasecmp(title.c_str(), DataSlideTitlePrefix, n) == 0;
}

} // namespace

Scene::Scene(bool isDocument) : isDocument_(isDocument) {
    SetDefaults();
}

// Clearing in the body lets the items be destroyed while every member of the scene still exists,
// rather than in the middle of member destruction.
Scene::~Scene() {
    ClearContents();
}

// Null until the scene has a context; callers must be ready for that.
DmRenderer::Renderer* Scene::GetRenderer() const {
    return context_ ? context_->GetRenderer() : nullptr;
}

// ---- items ----

void Scene::AddItem(DisplayItem* item) {
    if (!item)
        return;
    // The slot is claimed before ownership is taken. If the id is already active, the scene
    // neither takes the item nor announces it, and the item stays with the caller.
    auto [it, inserted] = activeItems_.try_emplace(item->GetId());
    if (!inserted)
        return;
    it->second.reset(item);
    NotifyItemAdded(item);
}

// Hands ownership back to the caller: the item is still alive afterwards and must be put
// elsewhere, as RemoveItem does with AddRemoved, or it leaks. A different object that merely has
// the same id is left alone.
void Scene::EraseActive(DisplayItem* item) {
    if (!item)
        return;
    auto it = activeItems_.find(item->GetId());
    if (it == activeItems_.end() || it->second.get() != item)
        return;
    // Released before the entry is erased, because erasing an owning entry would delete the item
    // that is about to be used in the notification.
    it->second.release();
    activeItems_.erase(it);
    NotifyItemRemoved(item);
}

// Takes ownership without announcing anything, since EraseActive has already told the listeners.
// If the id is taken in the removed map, the item stays with the caller.
void Scene::AddRemoved(DisplayItem* item) {
    if (!item)
        return;
    auto [it, inserted] = removedItems_.try_emplace(item->GetId());
    if (inserted)
        it->second.reset(item);
}

// The counterpart of EraseActive for the removed map: ownership goes to the caller, and no one is
// notified.
void Scene::EraseRemoved(DisplayItem* item) {
    if (!item)
        return;
    auto it = removedItems_.find(item->GetId());
    if (it == removedItems_.end() || it->second.get() != item)
        return;
    it->second.release();
    removedItems_.erase(it);
}

// The id -1 stands for "no parent". A group that has been removed from the scene also gives null
// here; RestoreItem looks for those separately.
Group* Scene::ActiveGroup(int id) const {
    if (id == -1)
        return nullptr;
    DisplayItem* item = FindItem(id);
    return item && item->IsGroup() ? dynamic_cast<Group*>(item) : nullptr;
}

// Moves the item to the removed map instead of deleting it, so RestoreItem can bring it back by
// the same id. With fixParent false, the parent group and the top-level map keep their reference
// to the item, and the caller has to deal with them.
void Scene::RemoveItem(int id, bool fixParent) {
    DisplayItem* item = FindItem(id);
    if (!item)
        return;
    SelectionHolder& selection = GetSelection();
    // Done while the item is still active, so the selection does not go on holding an item that
    // has left the scene.
    if (selection.IsSelected(item))
        selection.Deselect(item);
    EraseActive(item);
    AddRemoved(item);
    if (!fixParent)
        return;
    const int parent = item->GetParentGroup();
    if (parent == -1) {
        EraseTopLevel(item);
        return;
    }
    if (Group* group = ActiveGroup(parent)) {
        group->RemoveChild(item);
        // A group that has lost its last child is taken out as well, with its own parent links
        // fixed, so emptying nested groups can work its way upwards.
        if (!group->HasChildren())
            group->RemoveFromScene(true);
    }
}

// Reverses RemoveItem. The item's own parent id decides where it goes: to the top level for -1,
// otherwise back into its group. An id that is not in the removed map is ignored.
void Scene::RestoreItem(int id, bool fixParent) {
    DisplayItem* item = FindRemovedItem(id);
    if (!item)
        return;
    EraseRemoved(item);
    AddItem(item);
    if (!fixParent)
        return;
    const int parent = item->GetParentGroup();
    if (parent == -1) {
        AddTopLevel(item);
        return;
    }
    Group* group = ActiveGroup(parent);
    // The group may have been removed when it lost its last child. It is then restored first, so
    // that the item joins an active group; if the parent is in neither map, the item is active but
    // attached to nothing.
    if (!group) {
        DisplayItem* removed = FindRemovedItem(parent);
        group = removed && removed->IsGroup() ? dynamic_cast<Group*>(removed) : nullptr;
        if (!group)
            return;
        group->RestoreToScene(true);
    }
    group->AddChild(item);
}

void Scene::AddTopLevel(DisplayItem* item) {
    if (!item)
        return;
    // The map does not own the item, so an entry has to go before its item is destroyed. An
    // existing entry with the same id is kept, yet the parent id of the given item is reset either
    // way.
    topLevelItems_.try_emplace(item->GetId(), item);
    item->SetParentGroup(-1);
}

void Scene::EraseTopLevel(DisplayItem* item) {
    if (item)
        topLevelItems_.erase(item->GetId());
}

// Ids rise from 0 and are not reused until SetDefaults restarts the count, so -1 stays free to
// mean "none". As the maps are sorted by id, walking them follows the order in which the ids were
// given out.
int Scene::NewItemId() {
    return nextItemId_++;
}

// Restarts the id count as well as emptying the scene, so ids and item pointers kept from before
// must not be used afterwards.
void Scene::Reset() {
    SetDefaults();
    ClearContents();
    camera_.Reset();
    baseCamera_.Reset();
    animationEffect_.Init();
}

DisplayItem* Scene::FindItem(int id) const {
    auto it = activeItems_.find(id);
    return it == activeItems_.end() ? nullptr : it->second.get();
}

DisplayItem* Scene::FindRemovedItem(int id) const {
    auto it = removedItems_.find(id);
    return it == removedItems_.end() ? nullptr : it->second.get();
}

// The caller owns the returned set but not the items in it. Members of groups are not included,
// only the groups themselves.
std::unique_ptr<ItemSet> Scene::CollectTopLevelItems() const {
    auto set = std::make_unique<ItemSet>();
    for (const auto& [id, item] : topLevelItems_)
        set->insert(item);
    return set;
}

void Scene::RefreshPictures() {
    for (const auto& [id, item] : activeItems_)
        item->RefreshPicture();
}

// ---- groups and tab order ----

void Scene::FindOutermost(DisplayItem* item, DisplayItem*& outermost, DisplayItem*& child) const {
    // Each step climbs one level; the bound stops a cycle of parent links.
    std::size_t steps = activeItems_.size() + 1;
    while (item && steps-- > 0) {
        Group* group = ActiveGroup(item->GetParentGroup());
        if (!group)
            break;
        // Child trails one level behind the climb: from item 5 in group 3 in group 1, it ends as 3
        // and outermost as 1. If the starting item has no active parent, child keeps the value the
        // caller gave it.
        child = item;
        item = group;
    }
    outermost = item;
}

// Finds the outermost group around the item and that group's direct child on the way down to it.
// For item 5 in group 3 in group 1 the results are group 1 and child 3; for item 7 directly in
// group 1 they are group 1 and item 7 itself. Outside any active group, outermost is null and
// child is the item.
void Scene::GetOutermostGroupPath(DisplayItem* item, Group*& outermost, DisplayItem*& child) const {
    outermost = nullptr;
    child = item;
    if (!item)
        return;
    Group* parent = ActiveGroup(item->GetParentGroup());
    if (!parent)
        return;
    DisplayItem* top = nullptr;
    // Preset to the item because FindOutermost leaves it untouched when the parent is already the
    // outermost group.
    DisplayItem* below = item;
    FindOutermost(parent, top, below);
    outermost = dynamic_cast<Group*>(top);
    child = below;
}

Group* Scene::GetOutermostGroup(DisplayItem* item) const {
    Group* outermost = nullptr;
    DisplayItem* child = nullptr;
    GetOutermostGroupPath(item, outermost, child);
    return outermost;
}

namespace {

// A group that is currently ungrouped is not a stop of its own, so the walks over the top level
// pass over it.
bool CountsInTabOrder(DisplayItem* item) {
    if (!item->IsGroup())
        return true;
    auto* group = dynamic_cast<Group*>(item);
    return group && group->IsCurrentlyGrouped();
}

} // namespace

// Tab order goes into a group before moving past it: a group asks for its member with no starting
// point, a member asks its outermost group for the following one, and otherwise the next top-level
// item by id is taken. Null starts at the first item. The walk does not wrap round; after the last
// item it returns null.
DisplayItem* Scene::GetNextItem(DisplayItem* item) {
    if (item && item->IsGroup())
        if (auto* group = dynamic_cast<Group*>(item))
            return group->GetNextMemberById(nullptr);
    if (item && item->IsInGroup()) {
        if (Group* outermost = GetOutermostGroup(item)) {
            if (DisplayItem* next = outermost->GetNextMemberById(item))
                return next;
            // With the members used up, the search goes on from the group itself: with top-level
            // ids 2, 5 and 9, the last member of group 5 leads to 9.
            item = outermost;
        }
    }
    const int reference = item ? item->GetId() : -1;
    auto it = item ? topLevelItems_.upper_bound(reference) : topLevelItems_.begin();
    for (; it != topLevelItems_.end(); ++it)
        if (CountsInTabOrder(it->second))
            return it->second;
    return nullptr;
}

// Mirrors GetNextItem, going down in id. Null starts from the highest top-level id, and null is
// returned when nothing lies before the item.
DisplayItem* Scene::GetPreviousItem(DisplayItem* item) {
    if (item && item->IsGroup())
        if (auto* group = dynamic_cast<Group*>(item))
            return group->GetPreviousMemberById(nullptr);
    if (item && item->IsInGroup()) {
        if (Group* outermost = GetOutermostGroup(item)) {
            if (DisplayItem* previous = outermost->GetPreviousMemberById(item))
                return previous;
            item = outermost;
        }
    }
    // A reverse iterator reads the element before the position it is built from. With ids 2, 5 and
    // 9 and item 5, lower_bound stops at 5 and the walk begins at 2, so the item itself is not
    // returned.
    auto end = item ? topLevelItems_.lower_bound(item->GetId()) : topLevelItems_.end();
    for (auto it = std::make_reverse_iterator(end); it != topLevelItems_.rend(); ++it)
        if (CountsInTabOrder(it->second))
            return it->second;
    return nullptr;
}

// ---- queries ----

bool Scene::IsEmpty() const {
    // Only the top level is looked at, and ungrouped groups are ignored, so a scene that holds
    // nothing but such leftovers counts as empty.
    for (const auto& [id, item] : topLevelItems_) {
        auto* group = item->IsGroup() ? dynamic_cast<Group*>(item) : nullptr;
        if (!group || group->IsCurrentlyGrouped())
            return false;
    }
    return true;
}

// Returns the list with the lowest id that is grouped and whose first child has a text item. Lists
// inside other groups are not considered, and a list without children is skipped.
List* Scene::GetList() const {
    for (const auto& [id, item] : topLevelItems_) {
        if (!item->IsList())
            continue;
        auto* list = dynamic_cast<List*>(item);
        if (!list || !list->IsCurrentlyGrouped())
            continue;
        DisplayItem* first = list->GetFirstChild();
        if (first && list->GetTextItem(first))
            return list;
    }
    return nullptr;
}

void Scene::SetListData(const std::vector<std::string>& texts, double fontSize) {
    if (List* list = GetList())
        list->SetItemTexts(texts, fontSize);
}

// Looks at all active items, so pictures inside groups count too, but removed items do not.
bool Scene::ContainsPicture() const {
    return std::any_of(activeItems_.begin(), activeItems_.end(),
                       [](const auto& entry) { return !entry.second->GetPictureId().empty(); });
}

bool Scene::ContainsSlideReference() const {
    return std::any_of(activeItems_.begin(), activeItems_.end(), [](const auto& entry) {
        auto* slide = dynamic_cast<Slide*>(entry.second.get());
        // A slide item whose id is -1 refers to no slide of the presentation.
        return slide && slide->GetPpSlideId() != -1;
    });
}

bool Scene::ContainsTopLevelList() const {
    return std::any_of(topLevelItems_.begin(), topLevelItems_.end(),
                       [](const auto& entry) { return entry.second->IsList(); });
}

bool Scene::ContainsTopLevelSlide() const {
    return std::any_of(topLevelItems_.begin(), topLevelItems_.end(),
                       [](const auto& entry) { return dynamic_cast<Slide*>(entry.second) != nullptr; });
}

void Scene::SetChart(std::unique_ptr<SceneChart> chart) {
    chart_ = std::move(chart);
}

// ---- settings ----

void Scene::SetDraftQuality(bool draft) {
    // Two flags allow three states: SetDefaults leaves both false, meaning no choice was made, and
    // after this call exactly one is true.
    draftQuality_ = draft;
    notDraftQuality_ = !draft;
}

void Scene::NotifyBackgroundChanged() {
    if (context_)
        if (DmView::EditorView* view = context_->GetView())
            view->BackgroundChanged();
}

bool Scene::GetBackgroundColor(COLORREF& color) const {
    // Without a background colour the caller's variable is left as it was, so the result must be
    // checked before the colour is used.
    if (hasBackgroundColor_)
        color = backgroundColor_;
    return hasBackgroundColor_;
}

void Scene::SetBackgroundColor(bool has, COLORREF color) {
    hasBackgroundColor_ = has;
    backgroundColor_ = color;
    NotifyBackgroundChanged();
}

void Scene::SetTransparentBackground(bool transparent) {
    transparentBackground_ = transparent;
    NotifyBackgroundChanged();
}

void Scene::SetFollowFrameEdges(bool horizontal, bool vertical) {
    followFrameEdgesX_ = horizontal;
    followFrameEdgesY_ = vertical;
}

// The frame is held in double precision and narrowed to float here, so values passed to SetFrame
// may come back slightly rounded.
void Scene::GetFrame(float& left, float& top, float& width, float& height) const {
    left = static_cast<float>(frameLeft_);
    top = static_cast<float>(frameTop_);
    width = static_cast<float>(frameWidth_);
    height = static_cast<float>(frameHeight_);
}

void Scene::SetTargetOffset(double x, double y) {
    targetOffsetX_ = x;
    targetOffsetY_ = y;
}

void Scene::GetTargetOffset(double& x, double& y) const {
    x = targetOffsetX_;
    y = targetOffsetY_;
}

void Scene::SetScale(double x, double y) {
    scaleX_ = x;
    scaleY_ = y;
}

void Scene::SetFrame(double left, double top, double width, double height) {
    frameLeft_ = left;
    frameTop_ = top;
    frameWidth_ = width;
    frameHeight_ = height;
}

// ---- clipboard ----

void Scene::CopyToClipboard(const ItemSet& items, bool cut) {
    clipboard_.Copy(*this, items, cut);
}

bool Scene::CanPaste() {
    return !clipboard_.IsEmpty();
}

bool Scene::Paste() {
    clipboard_.PasteInto(*this);
    return true;
}

void Scene::ClearSelectionAndPasteOffset() {
    GetSelection().Clear();
    clipboard_.ResetPasteCount();
}

void Scene::ResetPasteOffset() {
    clipboard_.ResetPasteCount();
}

// ---- defaults ----

void Scene::SetDefaults() {
    nextItemId_ = 0;
    draftQuality_ = false;
    notDraftQuality_ = false;
    frameMarker_ = false;

    defaultTextFormat_ = CHARFORMAT();
    defaultTextFormat_.cbSize = CharFormatSize;
    // Start values in case the helper changes nothing.
    std::string face = "Arial";
    int size = 18;
    PPHelper::GetDefaultTextFont(face, size);
    // Long font names are cut to leave room for the terminating zero in the fixed-size field.
    const std::size_t n = std::min<std::size_t>(face.size(), FaceNameSize - 1);
    std::memcpy(defaultTextFormat_.szFaceName, face.data(), n);
    defaultTextFormat_.szFaceName[n] = '\0';
    // yHeight counts twentieths of a point, so 18 points become 360.
    defaultTextFormat_.yHeight = size * 20;
    ResetDefaultCharFormatMask();

    scaleX_ = 1.0;
    scaleY_ = 1.0;
    frameLeft_ = frameTop_ = frameWidth_ = frameHeight_ = 0.0;

    // Lowering these flags discards the earlier defaults without rebuilding them; the getters do
    // that on their next call.
    defaultTextFormatResolved_ = false;
    defaultShapePropertiesReady_ = false;
    defaultConnectorPropertiesReady_ = false;
    defaultShapePropertiesChanged_ = false;
    autosize_ = false;
    hasBackgroundColor_ = false;
    backgroundColor_ = 0;
    transparentBackground_ = true;
    preDataVersion132CombinedViewport_ = false;
    followFrameEdgesX_ = true;
    followFrameEdgesY_ = true;

    SetAmbientLightStrength(0.75);
    for (int light = 0; light < LightCount; ++light) {
        // Only light 0 shines at first; the others share its direction, so giving one a strength
        // is enough to make it work.
        SetLightStrength(light, light == 0 ? 0.3 : 0.0);
        SetLightDirection(light, 0.0, -0.4, 1.0);
    }
}

void Scene::ClearContents() {
    // Listeners are told while the items still exist. Clipboard, selection and the top-level map
    // are emptied next, before the items are destroyed, so that they are not left with dangling
    // pointers.
    NotifyAllItemsRemoved();
    clipboard_.Clear();
    GetSelection().Clear();
    topLevelItems_.clear();
    pictureStore_.Clear();
    // The maps are emptied before the items go, so that nothing reaches a
    // half-destroyed item through them.
    for (OwnedItemMap* map : {&activeItems_, &removedItems_}) {
        OwnedItemMap items = std::move(*map);
        // A moved-from map is only promised to be valid, not empty, so it is cleared explicitly.
        map->clear();
        for (auto& [id, item] : items)
            item.reset();
    }
    unreadElements_.clear();
    chart_.reset();
}

void Scene::ResetDefaultCharFormatMask() {
    defaultTextFormat_.dwMask = DefaultCharFormatMask;
}

// Merges the format into the current default by letting a hidden text box do the work: both are
// applied to its emptied content and the result is read back. Fields that the mask of the new
// format leaves out keep their old value, so a format that sets only bold does not change the face
// or the size.
void Scene::SetDefaultCharFormat(const CHARFORMAT& format) {
    TextBox::HiddenInstance box = TextBox::GetHiddenInstance();
    box->SetSel(0, -1);
    box->ReplaceSel("");
    box->SetSel(0, -1);
    // The old default has to go in first; in the other order it would overwrite the new settings.
    box->SetSelectionCharFormat(ToRichTextFormat(defaultTextFormat_));
    box->SetSelectionCharFormat(ToRichTextFormat(format));
    RichText::CharFormat result;
    box->GetSelectionCharFormat(result);
    defaultTextFormat_ = FromRichTextFormat(result);
    // The format read back carries its own mask, which is replaced by the standard one that
    // GetDefaultCharFormat returns.
    ResetDefaultCharFormatMask();
    defaultTextFormatResolved_ = true;
}

// Resolves the default on first use. Without stored RTF the values from SetDefaults stand;
// otherwise the format is read from the RTF and merged over them. Both ways raise the resolved
// flag, so later calls just copy the result.
std::uint32_t Scene::GetDefaultCharFormat(CHARFORMAT& format) {
    if (!defaultTextFormatResolved_) {
        if (defaultTextFormatRtf_.empty()) {
            defaultTextFormatResolved_ = true;
        } else {
            RichText::CharFormat read;
            {
                // The inner block ends this use of the hidden box before SetDefaultCharFormat asks
                // for it again.
                TextBox::HiddenInstance box = TextBox::GetHiddenInstanceWithRtf(defaultTextFormatRtf_);
                box->GetSelectionCharFormat(read);
            }
            SetDefaultCharFormat(FromRichTextFormat(read));
        }
    }
    format = defaultTextFormat_;
    return defaultTextFormat_.dwMask;
}

// Returns the scene's own object, so changes made through the reference last. The values are built
// only while the ready flag is down.
DisplayProperties& Scene::GetDefaultShapeProperties() {
    if (!defaultShapePropertiesReady_) {
        defaultShapeProperties_.Clear();
        defaultShapeProperties_.SetFillColor(SchemeColor(5));
        defaultShapeProperties_.SetLine(Color(), 1.0f);
        defaultShapeProperties_.SetFontColor(SchemeColor(2));
        // Read last so that the colours of the presentation's default shape, if there is one, take
        // precedence over the fallbacks set above.
        if (PptShape shape = PPHelper::GetDefaultShape())
            PPHelper::GetShapeColors(shape, defaultShapeProperties_, false, false);
        defaultShapePropertiesReady_ = true;
    }
    return defaultShapeProperties_;
}

// Built on demand like the shape defaults, but from fixed values alone; the presentation is not
// consulted.
DisplayProperties& Scene::GetDefaultConnectorProperties() {
    if (!defaultConnectorPropertiesReady_) {
        const Color cyan(MakeRgb(0, 255, 255));
        defaultConnectorProperties_.Clear();
        defaultConnectorProperties_.SetTransparency(0.2);
        defaultConnectorProperties_.SetFillColor(cyan);
        defaultConnectorProperties_.SetLine(cyan, 0.7f);
        defaultConnectorProperties_.SetFontColor(Color(MakeRgb(0, 0, 0)));
        defaultConnectorProperties_.SetLineWidth(10.0);
        defaultConnectorPropertiesReady_ = true;
    }
    return defaultConnectorProperties_;
}

// Replaces the whole set and raises the ready flag, without which the next getter call would
// overwrite it. Unlike the SetDefaultShape methods, it does not mark the defaults as changed.
void Scene::EstablishDefaultShapeProperties(const DisplayProperties& properties) {
    defaultShapeProperties_ = properties;
    defaultShapePropertiesReady_ = true;
}

void Scene::EstablishDefaultConnectorProperties(const DisplayProperties& properties) {
    defaultConnectorProperties_ = properties;
    defaultConnectorPropertiesReady_ = true;
}

void Scene::SetDefaultShapeFill(const DisplayProperties& source) {
    // Going through the getter makes sure the base values exist first. Writing to the member
    // directly would be undone when the getter later clears and fills it.
    DisplayProperties& p = GetDefaultShapeProperties();
    p.SetFillColor(source.GetFillColor());
    p.SetTransparency(source.GetTransparency());
    defaultShapePropertiesChanged_ = true;
}

void Scene::SetDefaultShapeLine(const DisplayProperties& source) {
    DisplayProperties& p = GetDefaultShapeProperties();
    p.SetLineWidth(source.GetLineWidth());
    p.SetLineColor(source.GetLineColor());
    defaultShapePropertiesChanged_ = true;
}

void Scene::SetDefaultShapeFont(const DisplayProperties& source) {
    GetDefaultShapeProperties().SetFontColor(source.GetFontColor());
    defaultShapePropertiesChanged_ = true;
}

void Scene::SetDefaultShapeProperties(const DisplayProperties& properties) {
    GetDefaultShapeProperties().ApplyFrom(properties, false);
    defaultShapePropertiesChanged_ = true;
}

void Scene::SetDefaultConnectorFill(const DisplayProperties& source) {
    // No changed flag is kept for connector defaults, so none of the connector setters raises one.
    GetDefaultConnectorProperties().SetFillColor(source.GetFillColor());
}

void Scene::SetDefaultConnectorLine(const DisplayProperties& source) {
    DisplayProperties& p = GetDefaultConnectorProperties();
    p.SetLineColor(source.GetLineColor());
    p.SetLineWidth(source.GetLineWidth());
    p.SetBeginArrowheadStyle(source.GetBeginArrowheadStyle());
    p.SetEndArrowheadStyle(source.GetEndArrowheadStyle());
}

void Scene::SetDefaultConnectorFont(const DisplayProperties& source) {
    GetDefaultConnectorProperties().SetFontColor(source.GetFontColor());
}

void Scene::SetDefaultConnectorProperties(const DisplayProperties& properties) {
    GetDefaultConnectorProperties().ApplyFrom(properties, false);
}

// ---- lights ----

void Scene::SetLightStrength(int light, double strength) {
    // An index out of range is ignored here and in SetLightDirection, while the getters answer it
    // with zeros.
    if (IsValidLight(light))
        lightStrength_[light] = strength;
}

double Scene::GetLightStrength(int light) const {
    return IsValidLight(light) ? lightStrength_[light] : 0.0;
}

void Scene::GetLightDirection(int light, double& x, double& y, double& z) const {
    if (!IsValidLight(light)) {
        x = y = z = 0.0;
        return;
    }
    x = lightDirection_[light][0];
    y = lightDirection_[light][1];
    z = lightDirection_[light][2];
}

void Scene::SetLightDirection(int light, double x, double y, double z) {
    if (!IsValidLight(light))
        return;
    lightDirection_[light][0] = x;
    lightDirection_[light][1] = y;
    lightDirection_[light][2] = z;
}

// Copies the ambient strength and the strength and direction of every light, so
// RestoreLightingMemento can put back the complete lighting without depending on the current
// state.
std::unique_ptr<LightingMemento> Scene::CreateLightingMemento() const {
    auto memento = std::make_unique<LightingMemento>();
    memento->ambientStrength = ambientLightStrength_;
    for (int i = 0; i < LightCount; ++i) {
        memento->lights[i].strength = lightStrength_[i];
        memento->lights[i].x = lightDirection_[i][0];
        memento->lights[i].y = lightDirection_[i][1];
        memento->lights[i].z = lightDirection_[i][2];
    }
    return memento;
}

void Scene::RestoreLightingMemento(const LightingMemento& memento) {
    ambientLightStrength_ = memento.ambientStrength;
    for (int i = 0; i < LightCount; ++i) {
        lightStrength_[i] = memento.lights[i].strength;
        lightDirection_[i][0] = memento.lights[i].x;
        lightDirection_[i][1] = memento.lights[i].y;
        lightDirection_[i][2] = memento.lights[i].z;
    }
}

// ---- scheme colours ----

bool Scene::UpdateSchemeColor(bool useDefaultScheme, Color& color) {
    if (!color.IsSchemeBased())
        return false;
    // The result tells the caller whether to write the colour back. Colours not based on the
    // scheme, and those whose current and stored values agree, are left alone.
    if (color.GetRgb() == color.GetStoredRgb())
        return false;
    if (useDefaultScheme)
        color.ApplyDefaultScheme();
    else
        color.Set(true, color.GetStoredRgb());
    return true;
}

void Scene::UpdateSchemeColors(bool useDefaultScheme) {
    for (const auto& [id, entry] : activeItems_) {
        DisplayItem* item = entry.get();
        // Groups are skipped because their active members are entries of this map themselves and
        // get their turn.
        if (item->IsGroup())
            continue;
        // Each colour is changed as a copy and set only if it differs, so items that are up to
        // date do not have their setters called.
        Color fill = item->GetFillColor();
        if (UpdateSchemeColor(useDefaultScheme, fill))
            item->SetFillColor(fill);
        Color line = item->GetLineColor();
        if (UpdateSchemeColor(useDefaultScheme, line))
            item->SetLineColor(line);
        Color font = item->GetFontColor();
        if (UpdateSchemeColor(useDefaultScheme, font))
            item->SetFontColor(font);
    }
}

// ---- the data slide ----

void Scene::ReportAutomationFailure(const std::exception& failure) {
    if (!context_)
        return;
    // Showing the message at once also opens boxes for any collected earlier, so this belongs on
    // the user-interface thread. In quiet mode the message stays in the reporter; without a
    // context or reporter it is dropped.
    if (DmControl::Reporter* reporter = context_->GetReporter()) {
        reporter->AddMessage(failure.what());
        reporter->ShowMessages();
    }
}

// Gathers pictures and masks, each name once. Removed items are not visited, so a picture used
// only by them does not appear.
void Scene::CollectUsedPictureNames(std::set<std::string>& names) const {
    for (const auto& [id, item] : activeItems_) {
        std::string picture = item->GetPictureId();
        if (!picture.empty())
            names.insert(std::move(picture));
        std::string mask = item->GetPictureMaskId();
        if (!mask.empty())
            names.insert(std::move(mask));
    }
}

PptSlide Scene::FindDataSlideByName(const PptSlides& slides) {
    try {
        return slides.GetItem(DmControl::LoadResourceString(DataSlideName));
    } catch (const Automation::Exception&) {
        return PptSlide();
    }
}

PptSlide Scene::FindDataSlideByTitle(const PptSlides& slides) {
    try {
        const long count = slides.GetCount();
        if (count == 0)
            return PptSlide();
        // The last slide is tried first because CreateDataSlide appends there. Slides count from
        // 1, so five slides are checked in the order 5, 1, 2, 3, 4.
        PptSlide last = slides.GetItem(count);
        if (HasDataSlideTitle(last))
            return last;
        for (long i = 1; i < count; ++i) {
            PptSlide slide = slides.GetItem(i);
            if (HasDataSlideTitle(slide))
                return slide;
        }
    } catch (const Automation::Exception& failure) {
        ReportAutomationFailure(failure);
    }
    return PptSlide();
}

// Either value forgets what was remembered, so calling it again with true forces a fresh look-up.
// While it is on, FindDataSlide does not notice slides that are added or deleted elsewhere.
void Scene::KeepDataSlideLookup(bool keep) {
    keepDataSlide_ = keep;
    dataSlideKnown_ = false;
    keptDataSlide_ = PptSlide();
}

PptSlide Scene::FindDataSlide() {
    // The separate flag lets "there is no data slide" be remembered too, which an empty slide
    // alone could not express.
    if (keepDataSlide_ && dataSlideKnown_) {
        if (keptDataSlide_)
            pictureStore_.IndexDataSlide(keptDataSlide_);
        return keptDataSlide_;
    }
    PptSlide found;
    bool looked = false;
    try {
        PptPresentation presentation = PPHelper::GetActivePresentation(PPHelper::GetApplication());
        if (!presentation)
            return PptSlide();
        PptSlides slides = presentation.GetSlides();
        found = FindDataSlideByName(slides);
        if (!found) {
            found = FindDataSlideByTitle(slides);
            // Naming the slide lets the next look-up find it directly instead of reading titles.
            if (found)
                found.SetName(DmControl::LoadResourceString(DataSlideName));
        }
        // Reached only if nothing above threw. If just the renaming fails, the slide found is
        // still indexed and returned, but the next call searches again.
        looked = true;
    } catch (const Automation::Exception& failure) {
        ReportAutomationFailure(failure);
    }
    if (found)
        pictureStore_.IndexDataSlide(found);
    // A look-up that failed is not remembered.
    if (keepDataSlide_ && looked) {
        dataSlideKnown_ = true;
        keptDataSlide_ = found;
    }
    return found;
}

// Appends a hidden slide covered by a notice text and makes it the data slide. Returns an empty
// slide when there is no presentation or when adding or naming fails.
PptSlide Scene::CreateDataSlide() {
    PptSlide slide;
    try {
        PptApplication app = PPHelper::GetApplication();
        PptPresentation presentation = PPHelper::GetActivePresentation(app);
        if (!presentation)
            return PptSlide();
        PptSlides slides = presentation.GetSlides();
        PptSlide added = slides.Add(slides.GetCount() + 1, 12);
        added.SetName(DmControl::LoadResourceString(DataSlideName));
        // Assigned only once the name is set, so a slide that could not be named is not passed on.
        // A failure in the decoration below is reported, but the slide is still returned and can
        // hold pictures.
        slide = added;
        slide.GetSlideShowTransition().SetHidden(-1);
        float w = 720.0f, h = 540.0f;
        PPHelper::GetSlideSize(app, w, h);
        PptShape box = slide.GetShapes().AddTextbox(1, 0.0f, 0.0f, w, h);
        PptFillFormat fill = box.GetFill();
        fill.MakeSolid();
        fill.SetTransparency(0.1f);
        fill.GetForeColor().SetRGB(MakeRgb(255, 255, 255));
        PptTextRange text = PPHelper::SetupTextFrame(box, DmControl::LoadResourceString(DataSlideNotice),
                                                     "Courier New", 20.0f, MakeRgb(0, 0, 0), 1);
        if (text)
            text.GetParagraphs(1, 1).GetFont().SetBold(-1);
        // Filling in the text can resize the box, so its size is set once more to cover the slide.
        box.SetWidth(w);
        box.SetHeight(h);
    } catch (const Automation::Exception& failure) {
        ReportAutomationFailure(failure);
    }
    if (slide)
        pictureStore_.IndexDataSlide(slide);
    // Replaces a remembered "none": in StoreNewPictures the preceding FindDataSlide may just have
    // stored an empty result, which later look-ups would otherwise keep returning.
    if (keepDataSlide_ && slide) {
        dataSlideKnown_ = true;
        keptDataSlide_ = slide;
    }
    return slide;
}

void Scene::LoadDataSlidePictures() {
    // Finding the slide also brings the store's index up to date, which must happen before
    // loading. An empty slide is acceptable, as file links are loaded without it.
    PptSlide slide = FindDataSlide();
    std::set<std::string> names;
    CollectUsedPictureNames(names);
    pictureStore_.LoadPictures(slide, names);
}

void Scene::StoreNewPictures() {
    std::set<std::string> names;
    CollectUsedPictureNames(names);
    // Checked first so that a presentation does not gain a data slide when there is nothing to
    // write.
    if (!pictureStore_.HasUnstoredPictures(names))
        return;
    PptSlide slide = FindDataSlide();
    if (!slide)
        slide = CreateDataSlide();
    pictureStore_.StorePictures(slide, names);
}

} // namespace DmData
