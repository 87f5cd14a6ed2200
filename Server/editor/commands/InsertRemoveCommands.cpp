/*
 * Adds, removes and adjusts items as undoable steps. The creating commands build their object on
 * the first Execute and keep a plain pointer; Undo only takes the object out of the scene, so a
 * redo restores the same one and other commands' pointers to it stay usable. Paste and delete
 * mirror each other with the same two calls, while the clearing commands keep the mementos that
 * the items return from Delete. Connector ends and adjustments are stored as old and new values
 * and applied in either direction.
 */
#include "Server/editor/commands/InsertRemoveCommands.h"

#include "Server/editor/commands/SelectionSteps.h"
#include "Server/model/PictureStore.h"
#include "Server/model/Scene.h"
#include "Server/model/SelectionHolder.h"
#include "Server/shapes/Area.h"
#include "Server/shapes/Connector.h"
#include "Server/shapes/ShapeObj.h"

namespace DmView {

namespace {

// Gives the command its own copies, independent of the caller's areas. Null entries are dropped,
// so {a, null, b} yields two clones and later positions shift.
std::vector<std::unique_ptr<DmData::Area>> CloneAreas(const std::vector<const DmData::Area*>& areas) {
    std::vector<std::unique_ptr<DmData::Area>> clones;
    for (const DmData::Area* area : areas)
        if (area)
            clones.push_back(area->Clone());
    return clones;
}

// The pointers are valid only while the given vector keeps its areas; ownership stays there.
std::vector<const DmData::Area*> Borrow(const std::vector<std::unique_ptr<DmData::Area>>& areas) {
    std::vector<const DmData::Area*> borrowed;
    for (const auto& area : areas)
        borrowed.push_back(area.get());
    return borrowed;
}

} // namespace

CreateShapeCmd::CreateShapeCmd() = default;
CreateShapeCmd::~CreateShapeCmd() = default;

// Must be called before the first Execute, which reads these values once; a redo restores the
// finished shape and ignores them.
void CreateShapeCmd::SetShape(int kind, int x1, int y1, int x2, int y2, bool sizeGiven) {
    kind_ = kind;
    first_ = {x1, y1};
    second_ = {x2, y2};
    sizeGiven_ = sizeGiven;
}

void CreateShapeCmd::SetPicture(const std::string& path, bool fileLink) {
    picture_ = true;
    picturePath_ = path;
    fileLink_ = fileLink;
}

void CreateShapeCmd::Execute() {
    DmData::Scene* scene = GetScene();
    if (shape_) {
        shape_->RestoreToScene(true);
        GetSelection()->Select(shape_, false);
        return;
    }
    auto shape = std::make_unique<DmData::ShapeObj>(scene, kind_);
    if (picture_) {
        DmData::PictureStore& store = scene->GetPictureStore();
        const std::string name = store.AddPicture(picturePath_, fileLink_, {});
        shape->SetPictureId(name);
        int width = 0, height = 0;
        // Without a dragged rectangle the picture's own size sets the second corner: from (10,
        // 20), a 300 by 200 picture reaches (310, 220). If the size can't be read, the corner from
        // SetShape stands.
        if (!sizeGiven_ && store.GetPictureSize(name, width, height))
            second_ = {first_.x + width, first_.y + height};
    }
    // Placed before it joins the scene, so the scene receives the shape with its position set.
    shape->PlaceFromWindowRect(false, first_, second_);
    shape_ = shape.release();
    scene->AddItem(shape_);
    scene->AddTopLevel(shape_);
    GetSelection()->Select(shape_, true);
}

void CreateShapeCmd::Undo() {
    GetSelection()->Clear();
    if (shape_)
        shape_->RemoveFromScene(true);
    SelectItems(*GetSelection(), items_);
}

CreateConnectorCmd::CreateConnectorCmd(int toolCommand, const std::vector<const DmData::Area*>& ends)
    : toolCommand_(toolCommand), ends_(CloneAreas(ends)) {}

CreateConnectorCmd::~CreateConnectorCmd() = default;

void CreateConnectorCmd::Execute() {
    DmData::Scene* scene = GetScene();
    if (connector_) {
        connector_->RestoreToScene(true);
        GetSelection()->Select(connector_, false);
        return;
    }
    // The ends are used only on this first run; a redo brings back the finished connector.
    connector_ = DmData::Connector::FromTool(scene, toolCommand_, Borrow(ends_)).release();
    scene->AddItem(connector_);
    scene->AddTopLevel(connector_);
    GetSelection()->Select(connector_, true);
}

void CreateConnectorCmd::Undo() {
    GetSelection()->Clear();
    if (connector_)
        connector_->RemoveFromScene(true);
}

SetConnectorEndsCmd::SetConnectorEndsCmd(DmData::Connector* connector,
                                         std::vector<std::unique_ptr<DmData::Area>> newEnds)
    : connector_(connector), newEnds_(std::move(newEnds)) {
    // Copies the present ends, so the command must be built before the connector changes. The
    // connector must not be null.
    for (const auto& end : connector_->GetEnds())
        oldEnds_.push_back(end->Clone());
}

SetConnectorEndsCmd::~SetConnectorEndsCmd() = default;

// Shared by both directions. The command keeps owning the ends, so undo and redo can be repeated,
// and each leaves the connector as the selection.
void SetConnectorEndsCmd::Apply(const std::vector<std::unique_ptr<DmData::Area>>& ends) {
    connector_->SetEnds(Borrow(ends));
    GetSelection()->Clear();
    GetSelection()->Select(connector_, false);
}

void SetConnectorEndsCmd::Execute() {
    Apply(newEnds_);
}

void SetConnectorEndsCmd::Undo() {
    Apply(oldEnds_);
}

// The old value comes from the caller and isn't read from the shape, so it must be the value held
// before the change for Undo to be right.
SetAdjustmentCmd::SetAdjustmentCmd(DmData::ShapeObjBase* shape, int index, Value oldValue, Value newValue)
    : shape_(shape), index_(index), old_(oldValue), new_(newValue) {}

void SetAdjustmentCmd::Execute() {
    shape_->SetAdjustment(index_, new_.h, new_.v, new_.d, false);
}

void SetAdjustmentCmd::Undo() {
    shape_->SetAdjustment(index_, old_.h, old_.v, old_.d, false);
}

AddShapesCmd::AddShapesCmd(const DmData::ItemSet& items) : items_(items) {}

void AddShapesCmd::Execute() {
    for (DmData::DisplayItem* item : items_) {
        // Adding happens once; after an undo the items are restored instead. The flag is set after
        // the loop, so the whole first run takes the adding branch.
        if (executedOnce_) {
            item->RestoreToScene(true);
        } else {
            GetScene()->AddItem(item);
            GetScene()->AddTopLevel(item);
        }
    }
    executedOnce_ = true;
}

void AddShapesCmd::Undo() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        item->RemoveFromScene(true);
}

PasteCmd::PasteCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

// Pastes nothing itself: the items exist when the command is built, and this puts them back after
// an undo.
void PasteCmd::Execute() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        item->RestoreToScene(true);
    SelectItems(*GetSelection(), items_);
}

void PasteCmd::Undo() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        item->RemoveFromScene(true);
}

DeleteCmd::DeleteCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

// The items live on outside the scene, so Undo can restore the same objects without mementos.
void DeleteCmd::Execute() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        item->RemoveFromScene(true);
    SelectItems(*GetSelection(), items_);
}

void DeleteCmd::Undo() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        item->RestoreToScene(true);
    SelectItems(*GetSelection(), items_);
}

ClearCmd::ClearCmd(DmData::SelectionHolder& selection) : RootCommand(selection) {}

void ClearCmd::Execute() {
    ClearMementos();
    // Each run starts with an empty map, so Undo uses the mementos of the latest deletion.
    deleted_.clear();
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_)
        deleted_[item] = item->Delete();
    SelectItems(*GetSelection(), items_);
}

void ClearCmd::Undo() {
    GetSelection()->Clear();
    // The map keeps the mementos; Undelete gets a plain pointer.
    for (auto& [item, memento] : deleted_)
        item->Undelete(memento.get());
    SelectItems(*GetSelection(), items_);
}

ClearItemCmd::ClearItemCmd(DmData::DisplayItem* item) : ItemCommand(item) {}

// Unlike ClearCmd, the map isn't emptied first. When the item already has an entry, try_emplace
// leaves the new memento in result, which destroys it at the end of the loop pass.
void ClearItemCmd::Execute() {
    GetSelection()->Clear();
    for (DmData::DisplayItem* item : items_) {
        std::unique_ptr<DmData::Memento> result = item->Delete();
        // A redo keeps the entry of the first run.
        deleted_.try_emplace(item, std::move(result));
    }
    SelectItems(*GetSelection(), items_);
}

void ClearItemCmd::Undo() {
    GetSelection()->Clear();
    for (auto& [item, memento] : deleted_)
        item->Undelete(memento.get());
    SelectItems(*GetSelection(), items_);
}

} // namespace DmView
