#pragma once
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/base/XYZ.h"

#include <map>
#include <memory>

namespace DmData {
class GroupMemento;
class List;
} // namespace DmData

namespace DmView {

// The list commands keep the positions of the list and of every item in
// it, so undo puts each item back where it was.
class ListTreeCommand : public TreeCommand {
public:
    explicit ListTreeCommand(DmData::List* list);
    ~ListTreeCommand() override;

    std::unique_ptr<DmData::Memento> TakeMemento(DmData::DisplayItem* item) override;
    void RestoreItem(DmData::DisplayItem* item, DmData::Memento* memento) override;

    DmData::List* GetList() const { return list_; }

protected:
    DmData::List* list_;
};

// Inserts a copy of a list item after it (at the front without one). Redo
// brings back the same item.
class InsertListItemCmd : public ListTreeCommand {
public:
    InsertListItemCmd(DmData::List* list, DmData::DisplayItem* after);
    ~InsertListItemCmd() override;

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;

    virtual DmData::DisplayItem* GetInsertedItem() const { return inserted_; }

private:
    DmData::DisplayItem* after_;
    DmData::DisplayItem* inserted_ = nullptr;
    // Inserting numbers the list items anew; undo gives back their numbers.
    std::map<DmData::DisplayItem*, int> seqs_;
};

// Takes a list item out of its list; the others close up.
class DeleteListItemCmd : public ListTreeCommand {
public:
    DeleteListItemCmd(DmData::List* list, DmData::DisplayItem* listItem);
    ~DeleteListItemCmd() override;

    void CaptureBefore() override;
    void Execute() override;
    void Undo() override;

private:
    DmData::DisplayItem* listItem_;
    std::unique_ptr<DmData::GroupMemento> groupMemento_;
};

// Changes the settings of a list that were given, then lays it out again.
class FormatListCmd : public ListTreeCommand {
public:
    explicit FormatListCmd(DmData::List* list);
    ~FormatListCmd() override;

    void Execute() override;
    void Undo() override;

    virtual void SetGap(const DmData::XYZ& value);
    virtual void SetSizeIncrease(int type, const DmData::XYZ& value);
    virtual void SetItemRotation(const DmData::XYZ& value);
    virtual void SetFixedItem(int value);
    virtual void SetIsVertical(bool value);
    virtual void SetIsHorizontal(bool value);
    virtual void SetUsesAutomaticColors(bool value);

    // One setting: its new value, whether it changes, and the value it had.
    template <typename T> struct Setting {
        T value{};
        bool change = false;
        T old{};
    };

private:
    Setting<DmData::XYZ> gap_;
    Setting<DmData::XYZ> sizeIncrease_;
    Setting<int> sizeIncreaseType_; // changes together with sizeIncrease_
    Setting<DmData::XYZ> itemRotation_;
    Setting<int> fixedItem_;
    Setting<bool> vertical_;
    Setting<bool> horizontal_;
    Setting<bool> automaticColors_;
};

} // namespace DmView
