#pragma once
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/Mementos.h"

#include <map>

namespace DmData {
class Group;
class List;
} // namespace DmData

namespace DmView {

// Makes a group (or a list) of the top-level root items. Redo brings back
// the same group.
class GroupCmd : public RootCommand {
public:
    explicit GroupCmd(DmData::SelectionHolder& selection, bool list = false);

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;
    void ApplyToItem(DmData::DisplayItem* item) override;

    virtual DmData::Group* GetGroup() const { return group_; }
    virtual DmData::List* GetList() const;

private:
    DmData::Group* group_ = nullptr;
    bool list_;
    DmData::GroupingMemento memento_;
    // Grouping numbers the members; undo gives them back their numbers.
    std::map<DmData::DisplayItem*, int> seqs_;
};

// Dissolves the selected groups; their members become the selection.
class UngroupCmd : public RootCommand {
public:
    explicit UngroupCmd(DmData::SelectionHolder& selection);

    void Execute() override;
    void Undo() override;

private:
    DmData::ItemSet released_;
};

// Re-forms the groups the selected items last belonged to, each once.
class RegroupCmd : public ItemCommand {
public:
    RegroupCmd(DmData::Scene* scene, DmData::SelectionHolder& selection);
    explicit RegroupCmd(DmData::SelectionHolder& selection);

    void Execute() override;
    void Undo() override;

private:
    void ChooseItems(DmData::SelectionHolder& selection);
    DmData::Group* LastGroupOf(DmData::DisplayItem* item) const;

    std::map<DmData::Group*, DmData::DisplayItem*> chosen_;
    std::map<DmData::DisplayItem*, std::unique_ptr<DmData::RegroupMemento>> regroups_;
};

} // namespace DmView
