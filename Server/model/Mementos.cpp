/*
 * Saves and restores items by double dispatch: CreateFor asks the item for a memento of the
 * matching kind, and RestoreTo passes the memento to the item's matching restore method. Position
 * and regroup records form trees that own their nested records but hold items and groups as plain
 * pointers, so those must still exist when a record is restored.
 */
#include "Server/model/Mementos.h"

#include "Server/model/DisplayItem.h"
#include "Server/shapes/ShapeAdjustments.h"

namespace DmData {

// Starts from the member defaults and lets CopyFrom fill them. During construction the virtual
// call reaches this class's CopyFrom, not an override in a derived class.
PositionMemento::PositionMemento(const PositionMemento& other) : Memento() {
    CopyFrom(other);
}

PositionMemento::~PositionMemento() = default;

std::unique_ptr<Memento> PositionMemento::CreateFor(DisplayItem* item) {
    return item ? item->CreatePositionMemento() : nullptr;
}

void PositionMemento::RestoreTo(DisplayItem* item) {
    if (item)
        item->RestorePositionMemento(this);
}

void PositionMemento::SetNotifyHint(bool hint) {
    notifyHint = hint;
    for (auto& [item, memento] : nested)
        if (memento)
            memento->SetNotifyHint(hint);
}

void PositionMemento::CaptureNested(const std::vector<DisplayItem*>& items) {
    for (DisplayItem* item : items) {
        std::unique_ptr<Memento> own = item->CreatePositionMemento();
        // Ownership passes on only after the cast succeeds; a memento of another kind stays in own
        // and is deleted with it, and the item gets no entry. The list must hold no null items, as
        // each one is called unchecked.
        if (auto* position = dynamic_cast<PositionMemento*>(own.get())) {
            own.release();
            SetNested(item, std::unique_ptr<PositionMemento>(position));
        }
    }
}

// The order is that of the map's pointer keys, not the order in which the items were captured.
void PositionMemento::RestoreNested() const {
    for (const auto& [item, memento] : nested)
        if (item && memento)
            item->RestorePositionMemento(memento.get());
}

PositionMemento& PositionMemento::Assign(const PositionMemento& other) {
    CopyFrom(other);
    return *this;
}

void PositionMemento::CopyFrom(const PositionMemento& other) {
    if (this == &other)
        return;
    // The copies are built aside, so an allocation that throws leaves this memento as it was. Each
    // make_unique runs the copy constructor, which comes back here for the next level down.
    NestedMap copies;
    for (const auto& [item, memento] : other.nested)
        copies[item] = memento ? std::make_unique<PositionMemento>(*memento) : nullptr;
    nested = std::move(copies);
    position = other.position;
    notifyHint = other.notifyHint;
    textFactor = other.textFactor;
}

void PositionMemento::Clear() {
    nested.clear();
}

void PositionMemento::SetNested(DisplayItem* item, std::unique_ptr<PositionMemento> memento) {
    nested[item] = std::move(memento);
}

std::unique_ptr<Memento> TextMemento::CreateFor(DisplayItem* item) {
    return item ? item->CreateTextMemento() : nullptr;
}

void TextMemento::RestoreTo(DisplayItem* item) {
    if (item)
        item->RestoreTextMemento(this);
}

std::unique_ptr<Memento> DisplayPropertiesMemento::CreateFor(DisplayItem* item) {
    return item ? item->CreateDisplayPropertiesMemento() : nullptr;
}

void DisplayPropertiesMemento::RestoreTo(DisplayItem* item) {
    if (item)
        item->RestoreDisplayPropertiesMemento(this);
}

ShapePropertiesMemento::ShapePropertiesMemento() = default;
ShapePropertiesMemento::~ShapePropertiesMemento() = default;

std::unique_ptr<Memento> FontColorMemento::CreateFor(DisplayItem* item) {
    if (!item)
        return nullptr;
    auto memento = std::make_unique<FontColorMemento>();
    memento->propertiesPart = item->CreateDisplayPropertiesMemento();
    memento->textPart = item->CreateTextMemento();
    return memento;
}

// The two parts are restored independently, properties first and text second; a part the item did
// not supply is skipped.
void FontColorMemento::RestoreTo(DisplayItem* item) {
    if (!item)
        return;
    if (propertiesPart)
        item->RestoreDisplayPropertiesMemento(propertiesPart.get());
    if (textPart)
        item->RestoreTextMemento(textPart.get());
}

RegroupMemento::RegroupMemento(const RegroupMemento& other) : Memento() {
    CopyFrom(other);
}

RegroupMemento::~RegroupMemento() {
    Clear();
}

RegroupMemento& RegroupMemento::Assign(const RegroupMemento& other) {
    CopyFrom(other);
    return *this;
}

void RegroupMemento::CopyFrom(const RegroupMemento& other) {
    if (this == &other)
        return;
    NestedMap copies;
    // Only the nested records are duplicated. The group keys and the entries of memberList still
    // point to the same objects as in the source.
    for (const auto& [group, memento] : other.nested)
        copies[group] = memento ? std::make_unique<RegroupMemento>(*memento) : nullptr;
    nested = std::move(copies);
    memberList = other.memberList;
    savedPrimaryItem = other.savedPrimaryItem;
}

void RegroupMemento::Clear() {
    memberList.clear();
    nested.clear();
}

} // namespace DmData
