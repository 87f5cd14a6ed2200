/*
 * Lets edits to a list be undone by pairing each command's own state with position mementos taken
 * by the tree command underneath. The capture before the change must run before Execute, because
 * child numbers and the group memento are read from the list while it is still untouched. Each
 * Execute changes the list first and calls the base last, and each Undo likewise puts back
 * membership, numbers or settings before the base restores positions. Items are taken out of the
 * scene and brought back rather than destroyed, so the raw pointers kept here serve undo and redo.
 */
#include "Server/editor/commands/ListCommands.h"

#include "Server/model/List.h"
#include "Server/model/Mementos.h"

namespace DmView {

ListTreeCommand::ListTreeCommand(DmData::List* list) : TreeCommand(list), list_(list) {}

ListTreeCommand::~ListTreeCommand() = default;

std::unique_ptr<DmData::Memento> ListTreeCommand::TakeMemento(DmData::DisplayItem* item) {
    return item->CreatePositionMemento();
}

void ListTreeCommand::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    // The cast gives null for a null memento as well as for one of another kind, so in both cases
    // the item keeps its position.
    if (dynamic_cast<DmData::PositionMemento*>(memento))
        item->RestorePositionMemento(memento);
}

InsertListItemCmd::InsertListItemCmd(DmData::List* list, DmData::DisplayItem* after)
    : ListTreeCommand(list), after_(after) {}

InsertListItemCmd::~InsertListItemCmd() = default;

void InsertListItemCmd::CaptureBefore() {
    // Emptied first so that a repeated capture holds no children from an earlier one.
    seqs_.clear();
    for (DmData::DisplayItem* child : list_->GetChildren())
        seqs_[child] = child->GetSeq();
    ListTreeCommand::CaptureBefore();
}

void InsertListItemCmd::Execute() {
    // Null on the first run, when the list supplies the new item; on redo the removed item must be
    // back in the scene before it is handed to the list again.
    if (inserted_)
        inserted_->RestoreToScene(false);
    inserted_ = list_->InsertItemAfter(after_, inserted_);
    ListTreeCommand::Execute();
}

void InsertListItemCmd::Undo() {
    if (inserted_)
        inserted_->RemoveFromScene(true);
    // Only children present at the capture are in the map, so the inserted item gets no number
    // here.
    for (const auto& [child, seq] : seqs_)
        child->SetSeq(seq);
    ListTreeCommand::Undo();
}

DeleteListItemCmd::DeleteListItemCmd(DmData::List* list, DmData::DisplayItem* listItem)
    : ListTreeCommand(list), listItem_(listItem) {}

DeleteListItemCmd::~DeleteListItemCmd() = default;

void DeleteListItemCmd::CaptureBefore() {
    // Taken while the item is still a member, since Undo needs the list as it was before the
    // removal.
    groupMemento_ = list_->CreateGroupMemento();
    ListTreeCommand::CaptureBefore();
}

void DeleteListItemCmd::Execute() {
    list_->RemoveItem(listItem_);
    ListTreeCommand::Execute();
}

void DeleteListItemCmd::Undo() {
    // The item returns to the scene before the group memento is applied, and positions come last,
    // so they override any placing done by these two steps.
    listItem_->RestoreToScene(true);
    if (groupMemento_)
        list_->RestoreGroupMemento(*groupMemento_);
    ListTreeCommand::Undo();
}

FormatListCmd::FormatListCmd(DmData::List* list) : ListTreeCommand(list) {}

FormatListCmd::~FormatListCmd() = default;

namespace {

template <typename T> void Set(FormatListCmd::Setting<T>& setting, const T& value) {
    setting.value = value;
    setting.change = true;
}

} // namespace

void FormatListCmd::SetGap(const DmData::XYZ& value) {
    Set(gap_, value);
}

void FormatListCmd::SetSizeIncrease(int type, const DmData::XYZ& value) {
    // Both halves are marked, but Execute tests only the flag of sizeIncrease_, so a type set
    // without an increase would be ignored.
    Set(sizeIncreaseType_, type);
    Set(sizeIncrease_, value);
}

void FormatListCmd::SetItemRotation(const DmData::XYZ& value) {
    Set(itemRotation_, value);
}

void FormatListCmd::SetFixedItem(int value) {
    Set(fixedItem_, value);
}

void FormatListCmd::SetIsVertical(bool value) {
    Set(vertical_, value);
}

void FormatListCmd::SetIsHorizontal(bool value) {
    Set(horizontal_, value);
}

void FormatListCmd::SetUsesAutomaticColors(bool value) {
    Set(automaticColors_, value);
}

void FormatListCmd::Execute() {
    DmData::List& list = *list_;
    list.AnchorFixedItem(false);
    // All eight old values are read before the first setter runs, including those that will not
    // change, because Undo writes every one back without looking at the flags.
    gap_.old = list.GetGap();
    sizeIncreaseType_.old = list.GetSizeIncreaseType();
    sizeIncrease_.old = list.GetSizeIncrease();
    itemRotation_.old = list.GetItemRotation();
    fixedItem_.old = list.GetFixedItem();
    vertical_.old = list.GetIsVertical();
    horizontal_.old = list.GetIsHorizontal();
    automaticColors_.old = list.GetUsesAutomaticColors();
    if (gap_.change)
        list.SetGap(gap_.value);
    if (sizeIncrease_.change) {
        list.SetSizeIncreaseType(sizeIncreaseType_.value);
        list.SetSizeIncrease(sizeIncrease_.value);
    }
    if (itemRotation_.change)
        list.SetItemRotation(itemRotation_.value);
    if (fixedItem_.change)
        list.SetFixedItem(fixedItem_.value);
    if (vertical_.change)
        list.SetIsVertical(vertical_.value);
    if (horizontal_.change)
        list.SetIsHorizontal(horizontal_.value);
    if (automaticColors_.change)
        list.SetUsesAutomaticColors(automaticColors_.value);
    // One layout after all the setters, so the items are placed from the complete new settings.
    list.LayoutItems();
    ListTreeCommand::Execute();
}

void FormatListCmd::Undo() {
    DmData::List& list = *list_;
    list.SetGap(gap_.old);
    list.SetSizeIncreaseType(sizeIncreaseType_.old);
    list.SetSizeIncrease(sizeIncrease_.old);
    list.SetItemRotation(itemRotation_.old);
    list.SetFixedItem(fixedItem_.old);
    list.SetIsVertical(vertical_.old);
    list.SetIsHorizontal(horizontal_.old);
    list.SetUsesAutomaticColors(automaticColors_.old);
    // Undo does no layout of its own; the items' earlier places come from the position mementos.
    ListTreeCommand::Undo();
}

} // namespace DmView
