/*
 * Runs a change on a set of items and undoes it with mementos taken per item. CaptureBefore must
 * run before Execute and CaptureAfter once the change is done; Undo then replays before_, and a
 * further Execute replays after_. Subclasses steer this by overriding which items are collected,
 * how a memento is taken and how it is restored. The root and tree variants differ in how they
 * read the selection and collect items.
 */
#include "Server/editor/commands/ItemCommand.h"

#include "Server/model/DisplayItem.h"
#include "Server/model/Mementos.h"
#include "Server/model/SelectionHolder.h"

namespace DmView {

ItemCommand::ItemCommand() = default;

ItemCommand::ItemCommand(DmData::DisplayItem* item) {
    items_.insert(item);
}

ItemCommand::ItemCommand(const DmData::ItemSet& items) : items_(items) {}

ItemCommand::ItemCommand(DmData::Scene* scene, DmData::SelectionHolder* selection,
                         const DmData::ItemSet& items)
    : Command(scene, selection), items_(items) {}

ItemCommand::~ItemCommand() {
    ClearMementos();
}

void ItemCommand::Execute() {
    // Any entry marks a redo, even one with a null memento, and ApplyToItem is then skipped; items
    // with a null memento stay as they are.
    if (!after_.empty()) {
        for (auto& [item, memento] : after_) {
            if (memento)
                memento->RestoreTo(item);
        }
        return;
    }
    for (DmData::DisplayItem* item : items_)
        ApplyToItem(item);
}

void ItemCommand::Undo() {
    for (auto& [item, memento] : before_)
        RestoreItem(item, memento.get());
}

void ItemCommand::CaptureBefore() {
    DmData::ItemSet collected;
    CollectItems(collected);
    for (DmData::DisplayItem* item : collected) {
        // The first snapshot wins, so a repeated call only adds items not yet captured and can't
        // overwrite the original state.
        if (item && !before_.contains(item))
            before_.emplace(item, TakeMemento(item));
    }
}

void ItemCommand::CaptureAfter() {
    // Follows the keys of before_, so an item that wasn't captured before the change gets no after
    // state either.
    for (auto& entry : before_) {
        if (!after_.contains(entry.first))
            after_.emplace(entry.first, TakeMemento(entry.first));
    }
}

// The maker serves as a factory for TakeMemento. Set it before capturing, or the default version
// stores null mementos.
void ItemCommand::SetMementoMaker(std::unique_ptr<DmData::Memento> maker) {
    maker_ = std::move(maker);
}

bool ItemCommand::Contains(DmData::DisplayItem* item) const {
    return items_.contains(item);
}

void ItemCommand::ClearMementos() {
    before_.clear();
    after_.clear();
    // The maker goes too, so a new one is needed before the default TakeMemento can produce
    // anything again.
    maker_.reset();
}

// Collects nothing by default, so CaptureBefore takes no snapshots unless a subclass overrides
// this.
void ItemCommand::CollectItems(DmData::ItemSet&) {}

void ItemCommand::ApplyToItem(DmData::DisplayItem*) {}

void ItemCommand::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    if (memento)
        memento->RestoreTo(item);
}

std::unique_ptr<DmData::Memento> ItemCommand::TakeMemento(DmData::DisplayItem* item) {
    return maker_ ? maker_->CreateFor(item) : nullptr;
}

namespace {

// A free function, so constructors can call it before the base exists. The result is a copy, and
// later selection changes don't reach the command.
DmData::ItemSet RootItemsOf(const DmData::SelectionHolder& selection) {
    DmData::ItemSet items;
    selection.GetItems(items, false, true);
    return items;
}

DmData::ItemSet TreeItemsOf(const DmData::SelectionHolder& selection) {
    DmData::ItemSet items;
    selection.GetItems(items, true, false);
    return items;
}

} // namespace

RootCommand::RootCommand() = default;

RootCommand::RootCommand(DmData::SelectionHolder& selection) : ItemCommand(RootItemsOf(selection)) {}

RootCommand::RootCommand(DmData::Scene* scene, DmData::SelectionHolder& selection)
    : ItemCommand(scene, &selection, RootItemsOf(selection)) {}

RootCommand::~RootCommand() = default;

void RootCommand::CollectItems(DmData::ItemSet& out) {
    out.insert(items_.begin(), items_.end());
}

TreeCommand::TreeCommand() = default;

TreeCommand::TreeCommand(DmData::DisplayItem* item) : ItemCommand(item) {}

TreeCommand::TreeCommand(const DmData::ItemSet& items) : ItemCommand(items) {}

TreeCommand::TreeCommand(DmData::SelectionHolder& selection) : ItemCommand(TreeItemsOf(selection)) {}

TreeCommand::~TreeCommand() = default;

// Each item decides through AddToSet what joins the set, so more than items_ may be captured;
// items_ must hold no null here.
void TreeCommand::CollectItems(DmData::ItemSet& out) {
    for (DmData::DisplayItem* item : items_)
        item->AddToSet(out);
}

TextTreeCommand::~TextTreeCommand() = default;

// The item makes its own text memento, so no maker is needed.
std::unique_ptr<DmData::Memento> TextTreeCommand::TakeMemento(DmData::DisplayItem* item) {
    return item->CreateTextMemento();
}

void TextTreeCommand::RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) {
    // The cast also turns away null, so only text mementos reach the item.
    if (dynamic_cast<DmData::TextMemento*>(memento))
        item->RestoreTextMemento(memento);
}

} // namespace DmView
