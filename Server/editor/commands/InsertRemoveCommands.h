#pragma once
#include "Platform/desktop/Geometry.h"
#include "Server/editor/commands/ItemCommand.h"
#include "Server/model/services/Command.h"

#include <memory>
#include <string>
#include <vector>

namespace DmData {
class Area;
class Connector;
class ShapeObj;
class ShapeObjBase;
} // namespace DmData

namespace DmView {

// Creates a shape (or picture frame) from a window rectangle. Redo brings
// back the same shape.
class CreateShapeCmd : public ItemCommand {
public:
    CreateShapeCmd();
    ~CreateShapeCmd() override;

    // Corners in view client pixels; sizeGiven tells whether the user
    // dragged the rectangle.
    virtual void SetShape(int kind, int x1, int y1, int x2, int y2, bool sizeGiven);
    virtual void SetPicture(const std::string& path, bool fileLink);
    void Execute() override;
    void Undo() override;

    DmData::ShapeObj* GetShape() const { return shape_; }

private:
    DmData::ShapeObj* shape_ = nullptr;
    int kind_ = 0;
    Desktop::Point first_, second_;
    bool sizeGiven_ = false;
    bool picture_ = false;
    std::string picturePath_;
    bool fileLink_ = false;
};

// Creates a connector of a drawing tool between ends.
class CreateConnectorCmd : public Command {
public:
    CreateConnectorCmd(int toolCommand, const std::vector<const DmData::Area*>& ends);
    ~CreateConnectorCmd() override;

    void Execute() override;
    void Undo() override;

    DmData::Connector* GetConnector() const { return connector_; }

private:
    DmData::Connector* connector_ = nullptr;
    int toolCommand_;
    std::vector<std::unique_ptr<DmData::Area>> ends_;
};

// Gives a connector new ends.
class SetConnectorEndsCmd : public Command {
public:
    SetConnectorEndsCmd(DmData::Connector* connector, std::vector<std::unique_ptr<DmData::Area>> newEnds);
    ~SetConnectorEndsCmd() override;

    void Execute() override;
    void Undo() override;

private:
    void Apply(const std::vector<std::unique_ptr<DmData::Area>>& ends);

    DmData::Connector* connector_;
    std::vector<std::unique_ptr<DmData::Area>> newEnds_;
    std::vector<std::unique_ptr<DmData::Area>> oldEnds_;
};

// Sets one adjustment of a shape.
class SetAdjustmentCmd : public Command {
public:
    struct Value {
        double h = 0.0, v = 0.0, d = 0.0;
    };
    SetAdjustmentCmd(DmData::ShapeObjBase* shape, int index, Value oldValue, Value newValue);

    void Execute() override;
    void Undo() override;

private:
    DmData::ShapeObjBase* shape_;
    int index_;
    Value old_, new_;
};

// Brings generated items into the scene.
class AddShapesCmd : public Command {
public:
    explicit AddShapesCmd(const DmData::ItemSet& items);

    void Execute() override;
    void Undo() override;

private:
    DmData::ItemSet items_;
    bool executedOnce_ = false;
};

// Describes items just pasted or duplicated (they are selected).
class PasteCmd : public RootCommand {
public:
    explicit PasteCmd(DmData::SelectionHolder& selection);

    void Execute() override;
    void Undo() override;
};

// Takes the root items out of the scene.
class DeleteCmd : public RootCommand {
public:
    explicit DeleteCmd(DmData::SelectionHolder& selection);

    void Execute() override;
    void Undo() override;
};

// Deletes the root items the way each item deletes itself (a slide keeps
// its place and loses its picture).
class ClearCmd : public RootCommand {
public:
    explicit ClearCmd(DmData::SelectionHolder& selection);

    void Execute() override;
    void Undo() override;

private:
    MementoMap deleted_;
};

// The same for one item.
class ClearItemCmd : public ItemCommand {
public:
    explicit ClearItemCmd(DmData::DisplayItem* item);

    void Execute() override;
    void Undo() override;

private:
    MementoMap deleted_;
};

} // namespace DmView
