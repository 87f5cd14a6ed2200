#pragma once
#include "Server/model/ItemSet.h"
#include "Server/model/Memento.h"
#include "Server/model/services/Command.h"

#include <map>
#include <memory>

namespace DmView {

// A command over a set of scene items that snapshots each item it touches
// in mementos before and after the change. Undo restores the before
// mementos; once after mementos exist, redo restores them instead of
// applying the change again.
class ItemCommand : public Command {
public:
    using MementoMap = std::map<DmData::DisplayItem*, std::unique_ptr<DmData::Memento>>;

    ItemCommand();
    explicit ItemCommand(DmData::DisplayItem* item);
    explicit ItemCommand(const DmData::ItemSet& items);
    ~ItemCommand() override;

    void Execute() override;
    void Undo() override;
    void CaptureBefore() override;
    void CaptureAfter() override;

    // Takes ownership of the maker, the prototype of the mementos taken.
    virtual void SetMementoMaker(std::unique_ptr<DmData::Memento> maker);
    virtual bool Contains(DmData::DisplayItem* item) const;
    // Drops both maps and the maker.
    virtual void ClearMementos();
    // Adds the items whose state is captured; the base adds none.
    virtual void CollectItems(DmData::ItemSet& out);
    // Applies the change to one item; the base does nothing.
    virtual void ApplyToItem(DmData::DisplayItem* item);
    // Brings one item back; the base restores the memento when there is one.
    virtual void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento);
    // A new memento of the item from the maker; null without a maker.
    virtual std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item);

    const DmData::ItemSet& GetItemSet() const { return items_; }
    const MementoMap& GetBeforeMementos() const { return before_; }
    const MementoMap& GetAfterMementos() const { return after_; }

protected:
    // With an explicit scene and selection instead of the context's.
    ItemCommand(DmData::Scene* scene, DmData::SelectionHolder* selection, const DmData::ItemSet& items);

    DmData::ItemSet items_;

private:
    std::unique_ptr<DmData::Memento> maker_;
    MementoMap before_;
    MementoMap after_;
};

// An item command over the root items of a selection; it captures only its
// own items.
class RootCommand : public ItemCommand {
public:
    RootCommand();
    // The selection's whole items (not those inside a group in the
    // sub-item mode).
    explicit RootCommand(DmData::SelectionHolder& selection);
    RootCommand(DmData::Scene* scene, DmData::SelectionHolder& selection);
    ~RootCommand() override;

    void CollectItems(DmData::ItemSet& out) override;
};

// An item command over the selected items that captures, besides each item,
// every member of a grouped group (recursively), so that restoring restores
// the whole tree.
class TreeCommand : public ItemCommand {
public:
    TreeCommand();
    explicit TreeCommand(DmData::DisplayItem* item);
    explicit TreeCommand(const DmData::ItemSet& items);
    // The selected items (in the sub-item mode only those inside a group).
    explicit TreeCommand(DmData::SelectionHolder& selection);
    ~TreeCommand() override;

    void CollectItems(DmData::ItemSet& out) override;
};

// A tree command whose mementos are the items' texts.
class TextTreeCommand : public TreeCommand {
public:
    using TreeCommand::TreeCommand;
    ~TextTreeCommand() override;

    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;
};

} // namespace DmView
