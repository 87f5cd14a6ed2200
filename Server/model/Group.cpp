/*
 * Treats several items as one by forwarding operations to them and keeping a box, position_,
 * around them. While grouped, the items are in children_, ordered by sequence number; after
 * Ungroup they are in members_, from which the Regroup methods bring them back. Both hold plain
 * pointers, and groups may nest, so most operations recurse. Grouping runs AddChild for the items
 * and then FinishGrouping, which relies on the links AddChild has set. Geometry methods call
 * EnsureBounds before they use position_, and afterwards either carry the box along or measure it
 * again with UpdateBounds.
 */
#include "Server/model/Group.h"

#include "Server/model/Context.h"
#include "Server/model/Mementos.h"
#include "Server/model/Scene.h"
#include "Server/model/SlideSelection.h"
#include "Server/model/UserOptions.h"
#include "Server/model/base/Color.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Line.h"
#include "Server/model/base/XmlHelpers.h"
#include "Server/model/services/Renderer.h"
#include "Server/shapes/TextBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DmData {

Group::Group(Scene* scene) : Group(scene, -1) {}

// Takes a new id from the scene; without a scene the id stays -1. primaryItemId names the item
// whose axes orient the box, and -1 means none.
Group::Group(Scene* scene, int primaryItemId)
    : scene_(scene), id_(scene ? scene->NewItemId() : -1), primaryItem_(primaryItemId) {
    Reset();
}

// The id comes from the element, not from the scene's counter. Reset has to run before the
// attributes are read, since it would wipe the sequence number, the group links and the grouped
// flag.
Group::Group(Scene* scene, const XmlElement& element) : scene_(scene), id_(-1), primaryItem_(-1) {
    Reset();
    ReadXmlAttributes(element);
}

Group::~Group() = default;

// The element is tested first, so a null element gives false without its name being read.
bool Group::IsGroupElement(const XmlElement& element) {
    return element && element.NameIsNoCase(ElementName);
}

// The removed state is held by the scene under the item's id; a group without a scene never counts
// as removed.
bool Group::IsRemoved() const {
    return scene_ && scene_->IsRemovedItem(id_);
}

// ---- identity, XML and membership ----

Group& Group::Assign(const Group& other) {
    // Copies the pointers, not the items: afterwards both groups list the same children and carry
    // the same id. The merged display properties are not copied, because GetDisplayProperties
    // builds them anew on each call.
    if (this == &other)
        return *this;
    scene_ = other.scene_;
    id_ = other.id_;
    parentGroup_ = other.parentGroup_;
    lastGroup_ = other.lastGroup_;
    primaryItem_ = other.primaryItem_;
    isCurrentlyGrouped_ = other.isCurrentlyGrouped_;
    CopySeq(&other);
    children_ = other.children_;
    members_ = other.members_;
    position_ = other.position_;
    kept_ = other.kept_;
    return *this;
}

std::unique_ptr<Group> Group::CreateEmptyLike(Scene* scene, int primaryItemId) const {
    return std::make_unique<Group>(scene, primaryItemId);
}

// The defaults here must match the values that WriteXmlAttributes leaves out: a missing sequence
// number reads as 0, a missing parent or last group as -1. A missing grouped flag leaves the
// current value, which is false after Reset.
void Group::ReadXmlAttributes(const XmlElement& element) {
    id_ = GetAttributeInt(element, IdAttr, -1);
    seq_ = GetAttributeInt(element, SeqAttr, 0);
    primaryItem_ = GetAttributeInt(element, PrimaryItemAttr, -1);
    isCurrentlyGrouped_ = GetAttributeBool(element, IsCurrentlyGroupedAttr, isCurrentlyGrouped_);
    parentGroup_ = GetAttributeInt(element, ParentGroupAttr, -1);
    lastGroup_ = GetAttributeInt(element, LastGroupAttr, -1);
    // A group's children are items of their own: the element has none it reads.
    kept_.Keep(element, ReadsAttribute, [](const XmlElement&) { return false; });
}

// The names must stay in step with ReadXmlAttributes, since this test tells kept_ which attributes
// the group handles itself. An attribute added there has to be added here too.
bool Group::ReadsAttribute(std::string_view name) {
    for (std::string_view read :
         {IdAttr, SeqAttr, PrimaryItemAttr, IsCurrentlyGroupedAttr, ParentGroupAttr, LastGroupAttr})
        if (name == read)
            return true;
    return false;
}

// Id, primary item and grouped flag are written in any case; the others only when they differ from
// the default used for reading. A top-level group with sequence number 0 therefore gets neither a
// sequence nor a parent attribute.
void Group::WriteXmlAttributes(XmlElement& element) const {
    SetAttributeInt(element, IdAttr, id_);
    SetAttributeIntIfNot(element, SeqAttr, seq_, 0);
    SetAttributeInt(element, PrimaryItemAttr, primaryItem_);
    SetAttributeBool(element, IsCurrentlyGroupedAttr, isCurrentlyGrouped_);
    SetAttributeIntIfNot(element, ParentGroupAttr, parentGroup_, -1);
    SetAttributeIntIfNot(element, LastGroupAttr, lastGroup_, -1);
}

XmlElement Group::WriteXml(XmlDocument& document) {
    XmlElement element = document.CreateElement(ElementName);
    WriteXmlAttributes(element);
    kept_.WriteTo(element);
    return element;
}

// Children go in before the group itself, at any depth. An ungrouped group adds only itself, as
// its former members stand on their own in the scene.
void Group::AddToSet(ItemSet& set) {
    if (isCurrentlyGrouped_)
        for (DisplayItem* child : children_)
            child->AddToSet(set);
    set.insert(this);
}

std::string Group::GetPlainTextLine() {
    std::string text;
    for (DisplayItem* child : children_)
        text += child->GetPlainTextLine();
    return text;
}

SelectionItem* Group::CreateSelectionItem() {
    // A group inside another cannot be selected.
    if (GetParentGroup() != -1)
        return nullptr;
    return new SlideSelection(scene_, this);
}

// Only the group passes on the caller's detach flag; the children get false. children_ itself is
// left filled, which is what lets RestoreToScene bring the same items back later.
void Group::RemoveFromScene(bool detach) {
    if (!scene_)
        return;
    scene_->RemoveItem(id_, detach);
    // The children may change while they leave; walk a copy.
    const std::vector<DisplayItem*> children = children_;
    for (DisplayItem* child : children)
        child->RemoveFromScene(false);
}

// Runs in the reverse order of RemoveFromScene: the children return first, then the group that
// refers to them.
void Group::RestoreToScene(bool attach) {
    if (!scene_)
        return;
    const std::vector<DisplayItem*> children = children_;
    for (DisplayItem* child : children)
        child->RestoreToScene(false);
    scene_->RestoreItem(id_, attach);
}

// Needs no memento, because the removed group still holds its children; Undelete accordingly
// ignores its argument.
std::unique_ptr<Memento> Group::Delete() {
    RemoveFromScene(true);
    return nullptr;
}

void Group::Undelete(Memento*) {
    RestoreToScene(true);
}

// Inserts by sequence number, so children_ must already be sorted by it. An item with an equal
// number goes in front: with 0, 2, 5 present, a new 2 lands at index 1. Both group links are set
// to this group, and a duplicate is not detected. The box is not measured again here.
void Group::AddChild(DisplayItem* item) {
    if (!item)
        return;
    const int seq = item->GetSeq();
    auto at = std::lower_bound(children_.begin(), children_.end(), seq,
                               [](DisplayItem* child, int s) { return child->GetSeq() < s; });
    children_.insert(at, item);
    item->SetParentGroup(id_);
    item->SetLastGroup(id_);
}

void Group::AddMember(DisplayItem* item) {
    if (item)
        members_.insert(item);
}

// Matches by id rather than by pointer, and does nothing when the id is absent. The item's own
// parent and last group links are not touched, nor is the box.
void Group::RemoveChild(DisplayItem* item) {
    if (!item)
        return;
    const int id = item->GetId();
    auto it = std::find_if(children_.begin(), children_.end(),
                           [id](DisplayItem* child) { return child->GetId() == id; });
    if (it != children_.end())
        children_.erase(it);
}

// Completes grouping after the AddChild calls. The children are renumbered from 0 in their present
// order, so numbers such as 3, 3, 8 become 0, 1, 2 and the list stays sorted.
void Group::FinishGrouping(GroupingMemento* memento) {
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetSeq(static_cast<int>(i));
    if (memento && scene_) {
        // The list starts empty so that a memento used a second time doesn't keep entries from the
        // earlier run.
        memento->removedGroups.clear();
        for (const auto& [item, previous] : memento->previousGroups) {
            if (previous == -1)
                continue;
            DisplayItem* found = scene_->FindItem(previous);
            auto* former = found && found->IsGroup() ? dynamic_cast<Group*>(found) : nullptr;
            // A former group counts as empty once its items have moved here, since AddChild
            // changed their last group and HasChildren checks it for ungrouped groups. This works
            // only if the children were added before. The removed groups are recorded for
            // RestoreMembers.
            if (former && former != this && !former->HasChildren()) {
                former->RemoveFromScene(true);
                memento->removedGroups.push_back(former);
            }
        }
    }
    isCurrentlyGrouped_ = true;
}

// Undoes a grouping: the emptied former groups come back first, then the children return to the
// top level with their earlier last group, so that HasChildren of a former group counts them
// again. Unlike Ungroup, it doesn't put the children into members_, so this group can't regroup
// them.
void Group::RestoreMembers(GroupingMemento& memento) {
    for (Group* former : memento.removedGroups)
        former->RestoreToScene(true);
    for (DisplayItem* child : children_) {
        if (scene_)
            scene_->AddTopLevel(child);
        auto it = memento.previousGroups.find(child);
        if (it != memento.previousGroups.end())
            child->SetLastGroup(it->second);
    }
    children_.clear();
    isCurrentlyGrouped_ = false;
}

// Moves the children to the top level and remembers them in members_ for a later regrouping. Their
// last group link is not changed here, and it is this link that HasChildren and RegroupWithMemento
// test. If a set is given, it receives the released children.
void Group::Ungroup(ItemSet* set) {
    const std::vector<DisplayItem*> children = std::move(children_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    children_.clear();
    for (DisplayItem* child : children) {
        if (scene_)
            scene_->AddTopLevel(child);
        members_.insert(child);
        if (set)
            set->insert(child);
    }
    isCurrentlyGrouped_ = false;
}

// Takes back all remembered members, without the tests for removed or regrouped items that
// RegroupWithMemento makes. The bounds come last because they are measured over the restored
// children.
void Group::Regroup() {
    for (DisplayItem* member : members_) {
        if (scene_)
            scene_->EraseTopLevel(member);
        AddChild(member);
    }
    members_.clear();
    isCurrentlyGrouped_ = true;
    UpdateBounds();
}

// Regroups the members that still belong here, along with nested groups that are ungrouped, and
// records what RestoreRegroupMemento needs. The memento should be new, since entries are appended
// to its member list without clearing it. newPrimary may be null, which keeps the present primary
// item.
void Group::RegroupWithMemento(RegroupMemento& memento, DisplayItem* newPrimary) {
    // Members in id order, so that the record does not depend on addresses.
    std::vector<DisplayItem*> members(members_.begin(), members_.end());
    std::sort(members.begin(), members.end(),
              [](DisplayItem* a, DisplayItem* b) { return a->GetId() < b->GetId(); });
    members_.clear();
    isCurrentlyGrouped_ = true; // a member cycle stops here
    for (DisplayItem* member : members) {
        // Recorded before the test below, so that undo also restores members that are skipped now
        // because they were removed or have since joined another group.
        memento.memberList.push_back(member);
        if (member->IsRemoved() || member->GetLastGroup() != id_)
            continue;
        if (scene_)
            scene_->EraseTopLevel(member);
        AddChild(member);
        auto* group = member->IsGroup() ? dynamic_cast<Group*>(member) : nullptr;
        if (group && !group->IsCurrentlyGrouped()) {
            // The nested group fills its children now, before this group measures itself:
            // AddCornerVertices reaches items only through children_, so a nested group still
            // ungrouped would add no corners.
            auto nested = std::make_unique<RegroupMemento>();
            group->RegroupWithMemento(*nested, nullptr);
            memento.nested[group] = std::move(nested);
        }
    }
    // The old primary item is saved first and the new one set before UpdateBounds, which takes the
    // axes of the box from it.
    memento.savedPrimaryItem = primaryItem_;
    if (newPrimary)
        primaryItem_ = newPrimary->GetId();
    UpdateBounds();
}

// Reverses RegroupWithMemento from the outside in: this group releases its children and refills
// members_ from the full recorded list, then the nested groups that were regrouped along with it
// do the same.
void Group::RestoreRegroupMemento(RegroupMemento& memento) {
    for (DisplayItem* child : children_)
        if (scene_)
            scene_->AddTopLevel(child);
    children_.clear();
    isCurrentlyGrouped_ = false;
    for (DisplayItem* member : memento.memberList)
        members_.insert(member);
    primaryItem_ = memento.savedPrimaryItem;
    for (auto& [group, nested] : memento.nested)
        if (group && nested)
            group->RestoreRegroupMemento(*nested);
}

// Records only the list of child pointers and their order. It doesn't own the items, and their
// group links and the box are not part of it.
std::unique_ptr<GroupMemento> Group::CreateGroupMemento() const {
    auto memento = std::make_unique<GroupMemento>();
    memento->children = children_;
    return memento;
}

void Group::RestoreGroupMemento(const GroupMemento& memento) {
    children_ = memento.children;
}

// While ungrouped, a member counts only if it is not removed and its last group is still this one.
// A member that has joined another group stays in members_ but no longer counts.
bool Group::HasChildren() const {
    if (isCurrentlyGrouped_)
        return !children_.empty();
    return std::any_of(members_.begin(), members_.end(), [this](DisplayItem* member) {
        return !member->IsRemoved() && member->GetLastGroup() == id_;
    });
}

namespace {

// The group's leaves: its members at every depth that are not groups.
std::vector<DisplayItem*> CollectLeaves(Group& group) {
    // AddToSet does the descent, so a group that is ungrouped yields no leaves, whether it is this
    // one or a nested one.
    ItemSet set;
    group.AddToSet(set);
    std::vector<DisplayItem*> leaves;
    for (DisplayItem* item : set)
        if (!item->IsGroup())
            leaves.push_back(item);
    return leaves;
}

Group* AsGroup(DisplayItem* item) {
    return item && item->IsGroup() ? dynamic_cast<Group*>(item) : nullptr;
}

} // namespace

// Searches all leaves for the smallest id above the item's, since the order of the set is not
// relied on. With leaves 4, 7 and 9, the item 4 gives 7, 9 gives null, and a null item gives 4 as
// the start.
DisplayItem* Group::GetNextMemberById(DisplayItem* item) {
    const int reference = item ? item->GetId() : -1;
    DisplayItem* best = nullptr;
    for (DisplayItem* leaf : CollectLeaves(*this)) {
        const int id = leaf->GetId();
        if ((item == nullptr || id > reference) && (!best || id < best->GetId()))
            best = leaf;
    }
    return best;
}

// The mirror image of GetNextMemberById: the largest id below the item's. A null item gives the
// leaf with the largest id, so a backward walk starts at the end.
DisplayItem* Group::GetPreviousMemberById(DisplayItem* item) {
    const int reference = item ? item->GetId() : -1;
    DisplayItem* best = nullptr;
    for (DisplayItem* leaf : CollectLeaves(*this)) {
        const int id = leaf->GetId();
        if ((item == nullptr || id < reference) && (!best || id > best->GetId()))
            best = leaf;
    }
    return best;
}

// Steps in child order and doesn't enter nested groups. The iterator is advanced only after the
// end test, so an item that is not a child gives null, as the last child does.
DisplayItem* Group::GetNextChild(DisplayItem* item) const {
    auto it = std::find(children_.begin(), children_.end(), item);
    if (it == children_.end() || ++it == children_.end())
        return nullptr;
    return *it;
}

DisplayItem* Group::GetPreviousChild(DisplayItem* item) const {
    auto it = std::find(children_.begin(), children_.end(), item);
    if (it == children_.end() || it == children_.begin())
        return nullptr;
    return *(it - 1);
}

DisplayItem* Group::GetFirstChild() const {
    return children_.empty() ? nullptr : children_.front();
}

DisplayItem* Group::GetLastChild() const {
    return children_.empty() ? nullptr : children_.back();
}

void Group::CopySeq(const DisplayItem* item) {
    if (item)
        seq_ = item->GetSeq();
}

// Clears links, flag and both item lists, but leaves scene, id, primary item and box alone; the
// constructors rely on this, as they set scene, id and primary item before calling it.
void Group::Reset() {
    seq_ = 0;
    parentGroup_ = -1;
    lastGroup_ = -1;
    isCurrentlyGrouped_ = false;
    children_.clear();
    members_.clear();
}

// Looks the item up by id on each call, so no pointer to it can go stale in the group.
DisplayItem* Group::GetPrimaryItem() const {
    if (primaryItem_ == -1 || !scene_)
        return nullptr;
    return scene_->FindItem(primaryItem_);
}

// Counts the leaves passed on the way to the item, depth first. For children A, a group of B and
// C, and D, the indices are 0, 1, 2 and 3. A group is entered but never compared, so looking for a
// group fails. After a failure the counter holds the number of leaves passed and is no index.
bool Group::FindLeafIndex(DisplayItem* item, int& counter) {
    for (DisplayItem* child : children_) {
        if (Group* group = AsGroup(child)) {
            if (group->FindLeafIndex(item, counter))
                return true;
            continue;
        }
        if (child == item)
            return true;
        ++counter;
    }
    return false;
}

// The inverse of FindLeafIndex: the counter falls by one for each leaf passed and the leaf met at
// 0 is the result. With A, a group of B and C, and D, index 2 passes A and B and returns C. A
// negative index or one past the last leaf gives null.
DisplayItem* Group::FindLeafAt(int& counter) {
    for (DisplayItem* child : children_) {
        if (Group* group = AsGroup(child)) {
            if (DisplayItem* found = group->FindLeafAt(counter))
                return found;
            continue;
        }
        if (counter == 0)
            return child;
        --counter;
    }
    return nullptr;
}

int Group::GetLeafIndex(DisplayItem* item) {
    int counter = 0;
    return FindLeafIndex(item, counter) ? counter : -1;
}

DisplayItem* Group::GetLeafAt(int index) {
    return FindLeafAt(index);
}

// ---- geometry ----

void Group::UpdateBounds() {
    // The box takes its orientation from the primary item, or from the first child with a position
    // if the primary has none. Without either, the default view of the renderer supplies the axes,
    // and without a renderer the coordinate axes do.
    DisplayItem* reference = GetPrimaryItem();
    if (reference && !reference->HasPosition())
        reference = nullptr;
    if (!reference)
        for (DisplayItem* child : children_)
            if (child->HasPosition()) {
                reference = child;
                break;
            }

    Vertex origin;
    Vertex a(1, 0, 0), b(0, 1, 0), c(0, 0, 1);
    if (reference) {
        origin = reference->GetCenter();
        a = reference->GetRightAxis();
        b = reference->GetUpAxis();
        c = -reference->GetNormal();
    } else if (DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr) {
        const DmRenderer::ViewCorners corners = renderer->GetDefaultViewCorners();
        origin = corners.center;
        a = corners.right;
        b = corners.up;
        c = corners.normal;
    }

    const Line lines[3] = {Line(origin, origin + a), Line(origin, origin + b), Line(origin, origin + c)};
    // Starting from 0 keeps the origin inside the box: corners at 3 and 5 along an axis give the
    // range 0 to 5. With no corners at all the box shrinks to the origin.
    double minimum[3] = {0, 0, 0};
    double maximum[3] = {0, 0, 0};
    std::vector<Vertex> corners;
    for (DisplayItem* child : children_)
        child->AddCornerVertices(corners);
    for (const Vertex& corner : corners)
        for (int i = 0; i < 3; ++i) {
            const double t = lines[i].Parameter(corner);
            minimum[i] = std::min(minimum[i], t);
            maximum[i] = std::max(maximum[i], t);
        }

    // Half the range is the half-axis and its middle shifts the centre. Corners from -2 to 6 give
    // a half-axis of 4 and move the centre by 2 along that direction.
    double extent[3], middle[3];
    for (int i = 0; i < 3; ++i) {
        extent[i] = (maximum[i] - minimum[i]) / 2.0;
        middle[i] = (maximum[i] + minimum[i]) / 2.0;
    }
    position_.SetCenter(origin + lines[0].direction.WithLength(middle[0]) +
                        lines[1].direction.WithLength(middle[1]) + lines[2].direction.WithLength(middle[2]));
    position_.SetRightOffset(lines[0].direction.WithLength(extent[0]));
    position_.SetTopOffset(lines[1].direction.WithLength(extent[1]));
    position_.SetFarOffset(lines[2].direction.WithLength(extent[2]));
}

void Group::GetPosition(Position& position) {
    EnsureBounds();
    position = position_;
}

Plane Group::GetPlane() {
    EnsureBounds();
    return position_.GetPlane();
}

Vertex Group::GetNormal() {
    EnsureBounds();
    return position_.GetNormal();
}

Vertex Group::GetCenter() {
    EnsureBounds();
    return position_.GetCenter();
}

// Returns the half-axis of the box, whose length is half the extent, not a unit vector. The up and
// depth axes work the same way.
Vertex Group::GetRightAxis() {
    EnsureBounds();
    return position_.GetRightOffset();
}

Vertex Group::GetUpAxis() {
    EnsureBounds();
    return position_.GetTopOffset();
}

Vertex Group::GetDepthAxis() {
    EnsureBounds();
    return position_.GetFarOffset();
}

void Group::AddCornerVertices(std::vector<Vertex>& corners) {
    for (DisplayItem* child : children_)
        child->AddCornerVertices(corners);
}

// The box must exist before the children move, since it is shifted by the same delta afterwards.
// Were it first measured after the move, the shift would count twice.
void Group::MoveBy(const Vertex& delta) {
    EnsureBounds();
    for (DisplayItem* child : children_)
        child->MoveBy(delta);
    position_.MoveBy(delta);
}

void Group::MoveWithGroup(const Vertex& delta) {
    EnsureBounds();
    for (DisplayItem* child : children_)
        child->MoveWithGroup(delta);
    position_.MoveBy(delta);
}

// The box is turned together with the children instead of being measured again, so it must be
// valid beforehand.
void Group::RotateAbout(const Line& axis, double angle) {
    EnsureBounds();
    for (DisplayItem* child : children_)
        child->RotateAbout(axis, angle);
    position_.RotateAbout(axis, angle);
}

// Measures the box again afterwards, because a general matrix may change sizes as well as
// positions. The old box is not used, so it isn't ensured first.
void Group::Transform(const Matrix& matrix) {
    for (DisplayItem* child : children_)
        child->Transform(matrix);
    UpdateBounds();
}

// The three sizes go to each child unchanged; they are not the size of the whole box, which is
// measured again from the result.
void Group::SetSize(double width, double height, double depth) {
    EnsureBounds();
    for (DisplayItem* child : children_)
        child->SetSize(width, height, depth);
    UpdateBounds();
}

// Scales the children one axis of the box at a time. The box stays as it was until all children
// are done, so they all measure from the same centre and faces; only then is it updated.
void Group::Scale(int modeX, double factorX, int modeY, double factorY, int modeZ, double factorZ) {
    EnsureBounds();
    const Vertex right = position_.GetRightOffset();
    const Vertex top = position_.GetTopOffset();
    const Vertex far = position_.GetFarOffset();
    const Vertex normal = position_.GetNormal();
    for (DisplayItem* child : children_) {
        if (!child->HasPosition())
            continue;
        // The child's directions are read once as unit vectors before the first of the three
        // calls, so its changing size doesn't affect which of its own axes is chosen.
        const Vertex mr = child->GetRightAxis().WithLength(1.0);
        const Vertex mu = child->GetUpAxis().WithLength(1.0);
        const Vertex mn = child->GetNormal().WithLength(1.0);
        ScaleMember(child, mr, mu, mn, right, right, modeX, factorX);
        ScaleMember(child, mr, mu, mn, top, top, modeY, factorY);
        ScaleMember(child, mr, mu, mn, normal, far, modeZ, factorZ);
    }
    UpdateBounds();
}

// Scales one child along one axis of the group in two steps: it changes the child's size about its
// own centre, then moves the child so that its distance from the fixed point grows by the same
// factor.
void Group::ScaleMember(DisplayItem* member, const Vertex& mr, const Vertex& mu, const Vertex& mn,
                        const Vertex& axis, const Vertex& offset, int mode, double factor) {
    if (mode == 0 || !member)
        return;
    const Vertex direction = axis.WithLength(1.0);
    auto along = [&direction](const Vertex& v) {
        return std::abs(static_cast<double>(v.x) * direction.x + static_cast<double>(v.y) * direction.y +
                        static_cast<double>(v.z) * direction.z);
    };
    // A child can scale only along its own axes, so the one closest to the group's direction is
    // used. Absolute values make opposite directions count alike. For a child turned by a quarter
    // within the plane, scaling the group's width changes the child's height.
    const double r = along(mr), u = along(mu), n = along(mn);
    if (r > u && r > n)
        member->Scale(3, factor, 0, 1.0, 0, 1.0);
    else if (u > n)
        member->Scale(0, 1.0, 3, factor, 0, 1.0);
    else
        member->Scale(0, 1.0, 0, 1.0, 3, factor);

    // The fixed point is the centre unless the mode selects a face. With a half-axis of 10, a
    // child at 4 and factor 2, mode 1 moves it by (4 - 10) * 1 = -6 to -2, doubling its distance
    // from the face at 10 from 6 to 12. Mode 2 moves it by 14 to 18, and other modes by 4 to 8.
    Vertex anchor;
    if (mode == 1)
        anchor = -offset;
    else if (mode == 2)
        anchor = offset;
    const Vertex groupCenter = position_.GetCenter();
    const Line line(groupCenter, groupCenter + axis);
    const Vertex d = line.ClosestPoint(member->GetCenter()) - groupCenter;
    member->MoveWithGroup((d + anchor) * (factor - 1.0));
}

// Flips each child in itself, then mirrors its place within the group. For this the child is moved
// to the origin and turned by the group's rotation matrix, mirrored there along x or y, then
// turned and moved back. The steps back must run in exactly the reverse order.
void Group::Flip(bool horizontal) {
    EnsureBounds();
    const Vertex g = position_.GetCenter();
    const Matrix m = position_.GetRotationMatrix();
    Matrix mi = m;
    mi.Invert();
    for (DisplayItem* child : children_) {
        child->Flip(horizontal);
        child->MoveBy(-g);
        child->Transform(m);
        // Only the centre is mirrored here: a centre at x = 3 is moved by -6 and ends at -3.
        const Vertex p = child->GetCenter();
        if (horizontal)
            child->MoveBy(Vertex(-2.0f * p.x, 0.0f, 0.0f));
        else
            child->MoveBy(Vertex(0.0f, -2.0f * p.y, 0.0f));
        child->Transform(mi);
        child->MoveBy(g);
    }
}

namespace {

// The plane a drag of the group moves on.
Plane DragPlane(Group& group, Scene* scene, DmRenderer::Renderer& renderer) {
    bool screenPlane = false;
    if (DmControl::Context* context = scene ? scene->GetContext() : nullptr)
        if (DmControl::UserOptions* options = context->GetUserOptions())
            screenPlane = options->IsScreenPlaneMovement();
    if (!screenPlane)
        return group.GetPlane();
    // The plane faces as the default view does but passes through the group's centre, so screen
    // distances are converted at the group's own depth.
    Plane plane = renderer.GetDefaultViewPlane();
    plane.point = group.GetCenter();
    return plane;
}

} // namespace

// Turns a step in screen units into a move on the drag plane. Both points go through the same
// conversion and only their difference is used, so an offset between the projected point and the
// true centre cancels out.
void Group::Nudge(int dx, int dy) {
    EnsureBounds();
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer || (dx == 0 && dy == 0))
        return;
    const Plane plane = DragPlane(*this, scene_, *renderer);
    const Desktop::Point start = renderer->Project(position_.GetCenter());
    const Desktop::Point end{start.x + dx, start.y + dy};
    MoveBy(renderer->UnprojectOntoPlane(end, plane) - renderer->UnprojectOntoPlane(start, plane));
}

void Group::DragTo(Desktop::Point start, Desktop::Point current) {
    EnsureBounds();
    DmRenderer::Renderer* renderer = scene_ ? scene_->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const Plane plane = DragPlane(*this, scene_, *renderer);
    const Vertex delta =
        renderer->UnprojectOntoPlane(current, plane) - renderer->UnprojectOntoPlane(start, plane);
    // With a selection present, the whole selection moves by the delta and the group doesn't move
    // itself in addition; otherwise it would be the only one to move.
    if (DmControl::Context* context = scene_->GetContext())
        if (SelectionHolder* selection = context->GetSelection()) {
            selection->MoveBy(delta);
            return;
        }
    MoveBy(delta);
}

void Group::BeginDragDisplay() {
    for (DisplayItem* child : children_)
        child->BeginDragDisplay();
}

void Group::EndDragDisplay() {
    for (DisplayItem* child : children_)
        child->EndDragDisplay();
}

// ---- cloning ----

bool Group::CanClone() const {
    // One child that can be cloned is enough, because Clone skips children that return null.
    return std::any_of(children_.begin(), children_.end(), [](DisplayItem* c) { return c->CanClone(); });
}

// Clones the children first and builds a group around the results. If no child yields a clone, it
// returns null and creates no group.
DisplayItem* Group::Clone(Scene* targetScene, ItemOwner* owner) {
    std::vector<DisplayItem*> clones;
    int newPrimary = -1;
    for (DisplayItem* child : children_) {
        DisplayItem* clone = child->Clone(targetScene, owner);
        if (!clone)
            continue;
        // The primary item is stored as an id, so it has to be translated to the clone's id. If
        // the primary child was not cloned, the new group has none.
        if (child->GetId() == primaryItem_)
            newPrimary = clone->GetId();
        clones.push_back(clone);
    }
    if (clones.empty())
        return nullptr;
    std::unique_ptr<Group> group = CreateEmptyLike(targetScene, newPrimary);
    group->CopySeq(this);
    group->kept_ = kept_;
    for (DisplayItem* clone : clones)
        group->AddChild(clone);
    // Renumbers the clones and marks the group as grouped; without a memento no former groups are
    // looked at. The parent link stays -1 until an enclosing group's Clone adds this one as a
    // child.
    group->FinishGrouping(nullptr);
    Group* result = group.release();
    if (owner)
        owner->AddItem(result);
    return result;
}

// ---- kinds and formats ----

namespace {

template <typename Pred> bool AnyChild(const std::vector<DisplayItem*>& children, Pred pred) {
    return std::any_of(children.begin(), children.end(), pred);
}

// The value all qualifying children share; fallback when two differ or
// none qualifies.
template <typename T, typename Qualifies, typename Get>
T CommonValue(const std::vector<DisplayItem*>& children, Qualifies qualifies, Get get, T fallback) {
    bool first = true;
    T common = fallback;
    for (DisplayItem* child : children) {
        if (!qualifies(child))
            continue;
        T value = get(child);
        if (first) {
            common = value;
            first = false;
        } else if (!(value == common)) {
            return fallback;
        }
    }
    return common;
}

} // namespace

bool Group::CanChangeShapeType() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanChangeShapeType(); });
}

void Group::SetShapeType(int kind) {
    for (DisplayItem* child : children_)
        child->SetShapeType(kind);
    // A new shape type may change the extent of the children, so the box is measured again.
    UpdateBounds();
}

int Group::GetShapeType() const {
    return CommonValue<int>(
        children_, [](DisplayItem*) { return true; }, [](DisplayItem* c) { return c->GetShapeType(); }, 0);
}

void Group::ApplyDisplayProperties(const DisplayProperties& properties, bool all) {
    for (DisplayItem* child : children_)
        child->ApplyDisplayProperties(properties, all);
}

// Merges the children's records into a fresh one that the group keeps. Each call replaces the
// previous record, so a returned pointer must not be used after the next call.
DisplayProperties* Group::GetDisplayProperties() {
    mergedProperties_ = std::make_unique<DisplayProperties>(0);
    for (DisplayItem* child : children_)
        if (DisplayProperties* properties = child->GetDisplayProperties())
            mergedProperties_->MergeMask(*properties);
    return mergedProperties_.get();
}

bool Group::CanHaveFill() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHaveFill(); });
}

bool Group::CanHaveLine() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHaveLine(); });
}

bool Group::CanHaveFont() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHaveFont(); });
}

bool Group::CanHaveTransparency() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHaveTransparency(); });
}

bool Group::CanHavePictureFill() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHavePictureFill(); });
}

bool Group::CanHaveArrowheads() const {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanHaveArrowheads(); });
}

// Returns the colour of the first child that can have a fill, even if others differ, unlike the
// getters built on CommonValue. The line and font colours follow the same rule.
Color Group::GetFillColor() {
    for (DisplayItem* child : children_)
        if (child->CanHaveFill())
            return child->GetFillColor();
    return Color();
}

Color Group::GetLineColor() {
    for (DisplayItem* child : children_)
        if (child->CanHaveLine())
            return child->GetLineColor();
    return Color();
}

Color Group::GetFontColor() {
    for (DisplayItem* child : children_)
        if (child->CanHaveFont())
            return child->GetFontColor();
    return Color();
}

void Group::SetFillColor(const Color& color) {
    for (DisplayItem* child : children_)
        if (child->CanHaveFill())
            child->SetFillColor(color);
}

void Group::SetLineColor(const Color& color) {
    for (DisplayItem* child : children_)
        if (child->CanHaveLine())
            child->SetLineColor(color);
}

void Group::SetFontColor(const Color& color) {
    for (DisplayItem* child : children_)
        if (child->CanHaveFont())
            child->SetFontColor(color);
}

// Gives 0 both when the opacities differ and when no child qualifies.
double Group::GetTransparency() {
    return CommonValue<double>(
        children_, [](DisplayItem* c) { return c->CanHaveTransparency(); },
        [](DisplayItem* c) { return c->GetTransparency(); }, 0.0);
}

void Group::SetTransparency(double opacity) {
    for (DisplayItem* child : children_)
        if (child->CanHaveFill())
            child->SetTransparency(opacity);
}

double Group::GetLineWidth() {
    return CommonValue<double>(
        children_, [](DisplayItem* c) { return c->CanHaveLine(); },
        [](DisplayItem* c) { return c->GetLineWidth(); }, 0.0);
}

void Group::SetLineWidth(double width) {
    for (DisplayItem* child : children_)
        if (child->CanHaveLine())
            child->SetLineWidth(width);
}

void Group::SetPictureId(const std::string& picture) {
    for (DisplayItem* child : children_)
        if (child->CanHavePictureFill())
            child->SetPictureId(picture);
}

std::string Group::GetPictureId() {
    return CommonValue<std::string>(
        children_, [](DisplayItem* c) { return c->CanHavePictureFill(); },
        [](DisplayItem* c) { return c->GetPictureId(); }, std::string());
}

void Group::SetPictureWrap(bool wrap) {
    for (DisplayItem* child : children_)
        if (child->CanHavePictureFill())
            child->SetPictureWrap(wrap);
}

// True only if at least one child can have a picture fill and all such children wrap. The flag
// keeps a group without such children from answering true.
bool Group::GetPictureWrap() {
    bool any = false;
    for (DisplayItem* child : children_) {
        if (!child->CanHavePictureFill())
            continue;
        if (!child->GetPictureWrap())
            return false;
        any = true;
    }
    return any;
}

void Group::SetCharFormat(const RichText::CharFormat& format) {
    for (DisplayItem* child : children_)
        child->SetCharFormat(format);
}

// The first child supplies the values, and the mask loses the attributes in which a later child is
// undefined or differs. Comparing with the first child alone is enough, since whatever equals it
// in all children is common to them. An empty group returns 0 and leaves the format untouched.
std::uint32_t Group::GetCharFormat(RichText::CharFormat& format) {
    if (children_.empty())
        return 0;
    std::uint32_t mask = children_.front()->GetCharFormat(format);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        RichText::CharFormat scratch;
        const std::uint32_t childMask = children_[i]->GetCharFormat(scratch);
        mask &= childMask & CompareCharFormats(format, scratch);
    }
    format.dwMask = mask;
    return mask;
}

void Group::SetParaFormat(const RichText::ParaFormat& format) {
    for (DisplayItem* child : children_)
        child->SetParaFormat(format);
}

// Works as GetCharFormat does: values from the first child, with the mask narrowed by each further
// child.
std::uint32_t Group::GetParaFormat(RichText::ParaFormat& format) {
    if (children_.empty())
        return 0;
    std::uint32_t mask = children_.front()->GetParaFormat(format);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        RichText::ParaFormat scratch;
        const std::uint32_t childMask = children_[i]->GetParaFormat(scratch);
        mask &= childMask & CompareParaFormats(format, scratch);
    }
    format.dwMask = mask;
    return mask;
}

void Group::SetVerticalAlignment(int alignment) {
    for (DisplayItem* child : children_)
        child->SetVerticalAlignment(alignment);
}

// Succeeds only if all children that report an alignment agree, and children without one are
// skipped. The output is written on success alone, so on false the caller's value is unchanged.
bool Group::GetVerticalAlignment(int& alignment) {
    bool found = false;
    int first = 0;
    for (DisplayItem* child : children_) {
        int value = 0;
        if (!child->GetVerticalAlignment(value))
            continue;
        if (!found) {
            first = value;
            found = true;
        } else if (value != first) {
            return false;
        }
    }
    if (found)
        alignment = first;
    return found;
}

bool Group::HasText() {
    return AnyChild(children_, [](DisplayItem* c) { return c->HasText(); });
}

bool Group::GetUseTextTexture() {
    return AnyChild(children_, [](DisplayItem* c) { return c->GetUseTextTexture(); });
}

void Group::SetUseTextTexture(bool use) {
    for (DisplayItem* child : children_)
        child->SetUseTextTexture(use);
}

bool Group::CanUseTextTexture() {
    return AnyChild(children_, [](DisplayItem* c) { return c->CanUseTextTexture(); });
}

void Group::OffsetText(double dx, double dy) {
    for (DisplayItem* child : children_)
        child->OffsetText(dx, dy);
}

void Group::SetTextOffset(double x, double y) {
    for (DisplayItem* child : children_)
        child->SetTextOffset(x, y);
}

bool Group::GetEnsureTextContrast() {
    return AnyChild(children_, [](DisplayItem* c) { return c->GetEnsureTextContrast(); });
}

void Group::SetEnsureTextContrast(bool ensure) {
    for (DisplayItem* child : children_)
        child->SetEnsureTextContrast(ensure);
}

// ---- mementos ----

std::unique_ptr<Memento> Group::CreatePositionMemento() {
    auto memento = std::make_unique<PositionMemento>();
    EnsureBounds();
    memento->position = position_;
    memento->CaptureNested(children_);
    return memento;
}

// A null memento or one of another kind is ignored. The children are restored first and the box is
// then set from the record, so nothing has to be measured again.
void Group::RestorePositionMemento(Memento* memento) {
    auto* position = dynamic_cast<PositionMemento*>(memento);
    if (!position)
        return;
    position->RestoreNested();
    position_ = position->position;
}

// Stores the positions, since for a group SetShapeType can alter the box and the children's
// extents. The children's shape types are not recorded here.
std::unique_ptr<Memento> Group::CreateShapePropertiesMemento() {
    auto memento = std::make_unique<ShapePropertiesMemento>();
    memento->positionPart = CreatePositionMemento();
    return memento;
}

void Group::RestoreShapePropertiesMemento(Memento* memento) {
    if (auto* shape = dynamic_cast<ShapePropertiesMemento*>(memento))
        RestorePositionMemento(shape->positionPart.get());
}

} // namespace DmData
