#pragma once
#include "Server/model/Memento.h"
#include "Server/model/base/DisplayProperties.h"
#include "Server/model/base/Position.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DmData {

class Group;
class ShapeAdjustments;

// The placement of an item: a shape or slide keeps its position and text
// factor; a group its bounding position and one nested memento per child;
// the selection one nested memento per selected item. Copies are deep.
class PositionMemento : public Memento {
public:
    using NestedMap = std::map<DisplayItem*, std::unique_ptr<PositionMemento>>;

    PositionMemento() = default;
    PositionMemento(const PositionMemento& other);
    PositionMemento& operator=(const PositionMemento& other) { return Assign(other); }
    ~PositionMemento() override;

    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override;
    void RestoreTo(DisplayItem* item) override;
    bool GetNotifyHint() const override { return notifyHint; }

    // Here and in every nested memento, at every depth.
    virtual void SetNotifyHint(bool hint);
    // Keeps the position memento of each item that gives one, under the item.
    void CaptureNested(const std::vector<DisplayItem*>& items);
    // Puts every nested item back where its memento found it.
    void RestoreNested() const;
    virtual PositionMemento& Assign(const PositionMemento& other);
    // Deep copies of the nested mementos, then position, notify hint and
    // text factor.
    virtual void CopyFrom(const PositionMemento& other);
    // Drops the nested mementos.
    virtual void Clear();

    // Adds (or replaces) the nested memento of an item.
    void SetNested(DisplayItem* item, std::unique_ptr<PositionMemento> memento);

    NestedMap nested;
    Position position;
    bool notifyHint = false;
    double textFactor = 1.0;
};

// The text of a shape: its vertical alignment and RTF, written and read by
// the shape.
class TextMemento : public Memento {
public:
    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override;
    void RestoreTo(DisplayItem* item) override;

    int verticalAlignment = 0;
    std::string rtf;
};

// A copy of an item's display properties; a shape also keeps its picture
// name and picture wrap here.
class DisplayPropertiesMemento : public Memento {
public:
    DisplayPropertiesMemento() = default;
    explicit DisplayPropertiesMemento(const DisplayProperties& p) : properties(p) {}

    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override;
    void RestoreTo(DisplayItem* item) override;

    DisplayProperties properties{0};
    std::string pictureId;
    bool pictureWrap = false;
};

// The kind-related state of a shape, filled by the item; a group fills
// only the position part. Cannot serve as a maker.
class ShapePropertiesMemento : public Memento {
public:
    ShapePropertiesMemento();
    ~ShapePropertiesMemento() override;

    int shapeKind = 0;
    bool useTextTexture = false;
    double textOffsetX = 0.0;
    double textOffsetY = 0.0;
    std::unique_ptr<ShapeAdjustments> adjustments;
    std::unique_ptr<Memento> positionPart;
    std::unique_ptr<Memento> propertiesPart;
};

// A font colour lives in the display properties and in the rich text's
// colours; this keeps both.
class FontColorMemento : public Memento {
public:
    std::unique_ptr<Memento> CreateFor(DisplayItem* item) override;
    void RestoreTo(DisplayItem* item) override;

    std::unique_ptr<Memento> propertiesPart;
    std::unique_ptr<Memento> textPart;
};

// A copy of a group's child list, in order.
class GroupMemento : public Memento {
public:
    std::vector<DisplayItem*> children;
};

// The record of one regroup, with the records of member groups regrouped
// along with it. Copies are deep.
class RegroupMemento : public Memento {
public:
    using NestedMap = std::map<Group*, std::unique_ptr<RegroupMemento>>;

    RegroupMemento() = default;
    RegroupMemento(const RegroupMemento& other);
    RegroupMemento& operator=(const RegroupMemento& other) { return Assign(other); }
    ~RegroupMemento() override;

    virtual RegroupMemento& Assign(const RegroupMemento& other);
    virtual void CopyFrom(const RegroupMemento& other);
    // Empties the member list and drops the nested records.
    virtual void Clear();

    std::vector<DisplayItem*> memberList;
    NestedMap nested;
    int savedPrimaryItem = -1;
};

// What grouping changed, for its undo: the former groups it emptied and
// removed, and each grouped item's previous group id (-1 for none).
class GroupingMemento : public Memento {
public:
    std::vector<Group*> removedGroups;
    std::map<DisplayItem*, int> previousGroups;
};

// The scene's lights: the ambient strength and, per light, strength and
// direction.
class LightingMemento : public Memento {
public:
    static constexpr int LightCount = 4;
    struct Light {
        double strength = 0.0;
        double x = 0.0, y = 0.0, z = 0.0;
    };

    double ambientStrength = 0.0;
    Light lights[LightCount];
};

} // namespace DmData
